#pragma once
// Copying or moving one file, folder or link into a folder under its own name. The copy never replaces or
// merges into an existing item, never goes into the item it copies, keeps links as links and keeps modes and
// times; a copy that fails midway takes away what it made, and only that. The source is reached through its
// parent folder opened level by level without following a link, so a link swapped in for a parent never leads
// the copy elsewhere.

#include "FileItem.h"

#include <functional>

namespace Platform {

// 0 or an errno value: EEXIST when the destination already holds the name, EINVAL when the destination
// is the source or lies inside it (or for a null item), ELOOP/ENOTDIR when a parent of the source is a
// link, ENOTSUP for an item that is neither a file, a folder nor a link (inside a folder too). An item
// opened is compared with its status read just before (EAGAIN when another was swapped in between); with
// expected (the source's status read earlier), a source that is another item now gives ESTALE. A folder
// made is opened and compared with the one made (EAGAIN when another took its place), and folders take
// their modes once everything is copied. After a failure, only the items made that are still in their
// places are removed: whatever else is found there, or inside a folder made, is left, and nothing is
// unlocked to be removed.
int copyItem(const FileItem& source, const FileItem& destinationFolder, FileItem* made = nullptr,
             const FileStatus* expected = nullptr);

// The moment a folder has been made, before it is opened, in one place so that tests can change the
// destination in between. Empty: nothing happens there.
struct ItemCopyCalls
{
    std::function<void(int folderFd, const QByteArray& name)> folderMade;
};
// The calls in force; set them before a copy starts, never while one runs.
ItemCopyCalls& itemCopyCalls();

// Moves the item (a link as itself) into the folder under its own name by a rename, never replacing an
// existing item. 0 or an errno value: EEXIST for a taken name, EXDEV when the folder is on another file
// system (nothing moved).
int moveItemInto(const FileItem& item, const FileItem& destinationFolder);

} // namespace Platform
