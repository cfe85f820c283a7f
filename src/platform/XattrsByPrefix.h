#pragma once
// Removing the user extended attributes of one item whose names (without "user.") begin with a prefix,
// matched ignoring ASCII letter case. The item is reached through its parent folder opened level by level
// without following a link, and the item itself is never followed: a link is handled as the link.
// Only the matching names are touched; values are never read.

#include "FileItem.h"

#include <QList>

namespace Platform {

// 0 or an errno value: ELOOP/ENOTDIR when a parent is a link, ENOTSUP when the file system keeps no user
// attributes, EPERM for a locked item that holds a matching name. removed receives the names removed
// (without "user."), in the order the file system lists them. A name that cannot be removed does not stop
// the others; the first such failure is the answer. With expected (the item's status read earlier), the
// item opened must be that one (same device and inode), else ESTALE and nothing is removed.
int removeXattrsByPrefix(const FileItem& item, const QByteArray& prefix, QList<QByteArray>* removed = nullptr,
                         const FileStatus* expected = nullptr);

// Whether name begins with prefix, ASCII letters compared without case.
bool startsWithIgnoringCase(const QByteArray& name, const QByteArray& prefix);

} // namespace Platform
