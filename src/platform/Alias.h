#pragma once
// Aliases as symbolic links: making one makes an absolute link in a folder, never replacing an item;
// resolving one is FileItem::resolved() (the target, or null when it is missing).

#include "FileItem.h"

namespace Platform {

// Makes folder/name, a symbolic link holding the target's absolute path. 0 or an errno value: EEXIST
// when the name is taken (nothing is replaced), EINVAL for a bad name or a null item.
int makeSymlink(const FileItem& target, const FileItem& folder, const QByteArray& name,
                FileItem* made = nullptr);

} // namespace Platform
