#pragma once
// The check of the extension table before the engine uses it: equal column lengths and every row sound,
// extensions lowered on the way. Showing the table window and quitting on failure are the caller's part.

#include "ExtTable.h"

namespace Rename {

// True when the table is sound. Rows up to the first unsound one have their extension lowered; the rows
// after it, and a table whose columns differ in length, are left untouched.
bool VerifListeExt(ExtTable& table);

} // namespace Rename
