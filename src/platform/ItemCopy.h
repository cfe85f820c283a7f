#pragma once
// Copying or moving one file, folder or link into a folder under its own name. The copy never replaces or
// merges into an existing item, never goes into the item it copies, keeps links as links and keeps modes and
// times; a copy that fails midway takes away what it made. The source is reached through its parent
// folder opened level by level without following a link, so a link swapped in for a parent never leads
// the copy elsewhere.

#include "FileItem.h"

namespace Platform {

// 0 or an errno value: EEXIST when the destination already holds the name, EINVAL when the destination
// is the source or lies inside it (or for a null item), ELOOP/ENOTDIR when a parent of the source is a
// link, ENOTSUP for an item that is neither a file, a folder nor a link (inside a folder too). An item
// opened is compared with its status read just before (EAGAIN when another was swapped in between); with
// expected (the source's status read earlier), a source that is another item now gives ESTALE.
int copyItem(const FileItem& source, const FileItem& destinationFolder, FileItem* made = nullptr,
             const FileStatus* expected = nullptr);

// Moves the item (a link as itself) into the folder under its own name by a rename, never replacing an
// existing item. 0 or an errno value: EEXIST for a taken name, EXDEV when the folder is on another file
// system (nothing moved).
int moveItemInto(const FileItem& item, const FileItem& destinationFolder);

} // namespace Platform
