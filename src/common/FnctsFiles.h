#pragma once
// Re-obtaining and testing file items for the whole program: refresh and alias resolution, the usable-
// item test, the folder test that counts a package as a file, and the extension of an item. They keep no
// state; the disk is asked afresh each time. A null item stands for "no item".

#include "FileItem.h"

#include <QDateTime>
#include <QString>

namespace Fncts {

using Platform::FileItem;

// A new handle on the same place. With resolve, an alias gives its target, or null when it leads
// nowhere. The root folder gives itself; a null item gives null.
FileItem GetItemMoT_f(const FileItem& item, bool resolve);

// An item given by a drop or a chooser as the tools take it: an alias gives its target, or null when it
// leads nowhere; any other item gives itself.
FileItem ResolveGivenItem(const FileItem& item);

// The item exists and, with checkAlias, an alias among them still reaches its target. Null gives false.
bool PasNil_Existe_Alias(const FileItem& item, bool checkAlias);

// A real folder that is not a package (a link is never a folder). Null gives false.
bool IsDoss_f(const FileItem& item);

// A folder whose extension is on the package list. Null gives false.
bool IsPackage_f(const FileItem& item);

// RetDefDoss: the folder where a chooser starts for item (a folder itself, else its parent), or for
// derEltSelect, the last item chosen in the program, when item is null; null for none.
FileItem RetDefDoss(const FileItem& item, const FileItem& derEltSelect);

// "." and the item's extension, or "" when it has none, for a dot-name such as ".profile", and, with
// foldersHaveNone, for a folder (packages keep theirs). Null gives "".
QString Extension_f(const FileItem& item, bool foldersHaveNone);

// The extension of a name by the same rule, for callers that hold only the name.
QString ExtensionOfName(const QString& name);

// A date of one's own: QDateTime is a value, so every holder already has its own; an invalid date
// stands for no date.
inline QDateTime MemeDate(const QDateTime& date)
{
    return date;
}

} // namespace Fncts
