#pragma once
// The operations on one chosen item (copy, deletion, alias or link, visibility), the chooser that shows
// invisible items, the start folder of the choosers, and the File-menu commands that pick an item and
// hand it over. Each operation asks its own questions and gives its own feedback (a sound, or one beep
// for a failure); the caller keeps the last chosen item, which the operations update by reference.

#include "FileItem.h"
#include "FnctsFiles.h"

#include <QString>

namespace ItemOps {

using Platform::FileItem;

// ---- The work on one item, shared with the commands on the selected rows; true when it was done.

// Copies the item into the folder under its own name; never replaces or merges. With chosen (the item's
// status when it was chosen), another item put in its place since is not copied.
bool copyInto(const FileItem& item, const FileItem& folder, const Platform::FileStatus* chosen = nullptr);
// Makes an alias (asAlias) or a symbolic link bearing the item's full name in the folder; a name
// already there is a failure and nothing is replaced.
bool makeLinkIn(const FileItem& item, const FileItem& folder, bool asAlias);
// Sets the item's visibility and reads it back; false when it did not take (always for a dot-name made
// visible).
bool setVisible(const FileItem& item, bool visible);

// ---- App's operations on one item. derEltSelect is App.DerEltSelect.

void CopyFichDoss(const FileItem& item, FileItem& derEltSelect);
void SuppElt(const FileItem& item, FileItem& derEltSelect);
void CreerAlias(const FileItem& item, bool asAlias, FileItem& derEltSelect);
// ask: confirm first and sound the outcome. Without ask the result is true when the flag was not changed.
bool SwitchVisible(const FileItem& item, bool ask);
// isFile "True" chooses a file, "False" a folder. The chosen item, or null (cancelled, or one beep after a
// failure).
FileItem ScptDiagEltInvis(const FileItem& start, const QString& prompt, const QString& isFile);
using Fncts::RetDefDoss;

// ---- The File menu's commands on one chosen item.

enum class Pick { File, Folder };
enum class Operation { Copy, Delete, Alias, SymbolicLink, Visibility };

// Picks the item (the chooser that shows invisible items while Option or Control is held) and hands it
// to the operation; the visibility is switched only when an item was picked.
void runSingleItemCommand(Pick pick, Operation operation, FileItem& derEltSelect);

} // namespace ItemOps
