#pragma once
// Which dragged items a drop target takes: the general acceptance rule of one item, and the decisions of
// the folder drop zone of the tool windows over the facts of what is dragged.
// Finding those facts on disk and acting on the answer is the drop zone's (FolderDropZone).

#include <QString>
#include <QStringList>

namespace Fncts {

// An alias answers acceptAliases; else a folder answers acceptFolders; else a file is taken when exts
// holds ".*", or when its extension is not empty and exts holds it.
bool RetAcceptFilDrop(bool isFolder, bool isAlias, const QString& extension, bool acceptFolders,
                      bool acceptAliases, const QStringList& exts);

// What the folder drop zone knows of a drag's first item.
struct DraggedItem
{
    bool usable = false; // a file item that exists
    bool isFolder = false;
    bool isAlias = false;
    QString extension;
};

// DragEnter of the folder drop zone: true accepts (and shows the highlight).
bool folderZoneAcceptsDrag(bool zoneEnabled, int itemCount, const DraggedItem& first);

// What the folder drop zone knows of a drop once an alias has been followed.
struct DroppedFolder
{
    bool present = false;  // the item, or the alias's target, is there
    bool isFolder = false; // meaningful only when present
};

enum class FolderDropOutcome {
    Busy,         // the zone is off: one beep
    NotOneFolder, // one beep and the "only a folder" message
    Accept,
};

FolderDropOutcome folderZoneDropOutcome(bool zoneEnabled, int itemCount, const DroppedFolder& folder);

} // namespace Fncts
