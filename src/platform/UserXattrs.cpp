#include "UserXattrs.h"

#include <cerrno>
#include <sys/xattr.h>

namespace Platform {

namespace {

constexpr char kUserPrefix[] = "user.";

void fail(XattrClearResult& result, const FileItem& item, int error)
{
    if (result.failedItems++ == 0) {
        result.firstError = error;
        result.firstFailure = item.path();
    }
}

// The attribute names of the item itself, never of what a link leads to.
int listNames(const QByteArray& path, QByteArray* names)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = llistxattr(path.constData(), nullptr, 0);
        if (size < 0)
            return errno;
        names->resize(size);
        if (size == 0)
            return 0;
        const ssize_t got = llistxattr(path.constData(), names->data(), size_t(size));
        if (got >= 0) {
            names->resize(got);
            return 0;
        }
        // The list grew between the two calls: ask again.
        if (errno != ERANGE)
            return errno;
    }
    return ERANGE;
}

void clearOne(const FileItem& item, XattrClearResult& result)
{
    QByteArray names;
    if (const int error = listNames(item.path(), &names)) {
        fail(result, item, error);
        return;
    }
    bool failed = false;
    for (const QByteArray& name : names.split('\0')) {
        if (!name.startsWith(kUserPrefix))
            continue;
        if (lremovexattr(item.path().constData(), name.constData()) == 0) {
            ++result.removed;
        } else if (errno != ENODATA && !failed) {
            failed = true;
            fail(result, item, errno);
        }
    }
}

void clearTree(const FileItem& item, XattrClearResult& result)
{
    const FileStatus status = item.status();
    if (!status.exists) {
        fail(result, item, status.error ? status.error : ENOENT);
        return;
    }
    if (status.isSymlink)
        return;
    clearOne(item, result);
    if (!status.isFolder)
        return;
    int error = 0;
    const QList<FileItem> children = item.children(&error);
    if (error)
        fail(result, item, error);
    for (const FileItem& child : children)
        clearTree(child, result);
}

} // namespace

XattrClearResult clearUserXattrs(const FileItem& item, bool recursive)
{
    XattrClearResult result;
    if (item.isNull()) {
        fail(result, item, EINVAL);
        return result;
    }
    if (recursive) {
        clearTree(item, result);
        return result;
    }
    const FileStatus status = item.status();
    if (!status.exists)
        fail(result, item, status.error ? status.error : ENOENT);
    else if (!status.isSymlink)
        clearOne(item, result);
    return result;
}

} // namespace Platform
