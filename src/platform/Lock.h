#pragma once
// The lock as the owner's missing write permission. Locking clears every write bit, unlocking sets
// the owner's. Refusing changes to a locked item is done by each setter, not here.

#include "FileItem.h"

namespace Platform {

// 0 or an errno value; a link cannot carry a lock on Linux (EOPNOTSUPP).
int setLocked(const FileItem& item, bool locked);

} // namespace Platform
