#pragma once
// The colon path of an item: its volume's name, each folder and the item joined by ":", a ":" inside a
// name written "/", every level in NFC, and a trailing ":" for a folder when asked. Writing and reading it
// back; the volumes come from the platform's volume list.

#include "FileItem.h"

#include <QElapsedTimer>
#include <QString>

namespace Fncts {

using Platform::FileItem;

// toDisplay: every ":" becomes "/", then NFC when normalise is set. Otherwise every "/" becomes ":"
// (the name handed to the disk) and normalise is ignored.
QString Naff(const QString& name, bool toDisplay, bool normalise);

// The colon path of a non-null item (null gives ""). The trailing ":" follows the platform's folder
// flag, so a package gets it too.
QString AbsPath_f(const FileItem& item, bool trailingColon);

// AbsPath_f(item, true) for the items of a list, which come folder after folder: the folder's part is
// made once for all its items, for a second at most. isFolder is the item's platform folder flag as the
// caller read it; a folder (which may be a volume of its own) is written whole.
class AbsPathCache
{
public:
    QString text(const FileItem& item, bool isFolder);

private:
    QByteArray folder_;
    QString folderText_;
    QElapsedTimer age_; // as the volume list, the folder's part is made again after a second
};

// The item a colon path names, on the first mounted volume of that name that holds it, or null. Only the
// levels above the last must exist. Parts that are "", "." or ".." or hold NUL give null, so a stored
// path never climbs out of its volume. Each level is matched by its exact bytes first, else by the one
// entry whose display form in NFC equals it (a name stored decomposed, or one that is not UTF-8).
// With resolve, an alias at the last level gives its target, or null when it leads nowhere.
FileItem GetFitemAbsPath(const QString& text, bool resolve);

} // namespace Fncts
