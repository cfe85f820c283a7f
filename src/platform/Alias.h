#pragma once
// Aliases as symbolic links: making one makes an absolute link in a folder, never replacing an item;
// replacing one swaps a new link in for the old; resolving one is FileItem::resolved() (the target, or
// null when it is missing), and a whole path resolves with canonicalPath.

#include "FileItem.h"
#include "SameItem.h"

namespace Platform {

// Makes folder/name, a symbolic link holding the target's absolute path. 0 or an errno value: EEXIST
// when the name is taken (nothing is replaced), EINVAL for a bad name or a null item.
int makeSymlink(const FileItem& target, const FileItem& folder, const QByteArray& name,
                FileItem* made = nullptr);

// How replacing a link ended.
enum class LinkReplacement { Replaced, NotALink, NotMade };

// Puts a new link to targetPath in place of the link `name` of the open folder: the new link is made
// under a temporary name beside it and swapped in, so the name always holds one link or the other. Only
// a link is ever replaced: a file or folder found there stays as it is (NotALink), and so does, with
// expected, a link other than that one. NotMade when the new link could not be made; the old one stays.
// The swap and its undo follow swapIntoPlace: an item put under either name meanwhile ends as NotALink.
LinkReplacement replaceLinkAt(int folderFd, const QByteArray& name, const QByteArray& targetPath,
                              const ItemId* expected = nullptr);

// The path with every link on the way resolved, as targets that links resolve to are written; empty when
// it leads nowhere.
QByteArray canonicalPath(const QByteArray& path);

} // namespace Platform
