#include "DropRule.h"

namespace Fncts {

bool RetAcceptFilDrop(bool isFolder, bool isAlias, const QString& extension, bool acceptFolders,
                      bool acceptAliases, const QStringList& exts)
{
    if (isAlias)
        return acceptAliases;
    if (isFolder)
        return acceptFolders;
    if (exts.contains(QStringLiteral(".*")))
        return true;
    if (extension.isEmpty())
        return false;
    return exts.contains(extension, Qt::CaseInsensitive);
}

bool folderZoneAcceptsDrag(bool zoneEnabled, int itemCount, const DraggedItem& first)
{
    if (!zoneEnabled || itemCount != 1 || !first.usable)
        return false;
    // The zone never takes a plain file by its extension.
    return RetAcceptFilDrop(first.isFolder, first.isAlias, first.extension, true, true, QStringList());
}

FolderDropOutcome folderZoneDropOutcome(bool zoneEnabled, int itemCount, const DroppedFolder& folder)
{
    if (!zoneEnabled)
        return FolderDropOutcome::Busy;
    // Nothing usable is refused before any folder test is made on it.
    if (!folder.present || itemCount != 1 || !folder.isFolder)
        return FolderDropOutcome::NotOneFolder;
    return FolderDropOutcome::Accept;
}

} // namespace Fncts
