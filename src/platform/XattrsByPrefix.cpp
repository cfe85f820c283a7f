#include "XattrsByPrefix.h"

#include "CountedCalls.h"

#include "FolderHandle.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace Platform {

namespace {

// An O_PATH descriptor takes no attribute call of its own; its /proc entry leads to exactly the object
// it holds (the link itself for a link), without looking at any path again.
QByteArray procPath(int fd)
{
    return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
}

int listNames(const QByteArray& path, QList<QByteArray>* names)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = sys::listxattr(path.constData(), nullptr, 0);
        if (size < 0)
            return errno;
        QByteArray buf(size, '\0');
        const ssize_t got = size == 0 ? 0 : sys::listxattr(path.constData(), buf.data(), size_t(buf.size()));
        if (got >= 0) {
            buf.truncate(got);
            for (const QByteArray& n : buf.split('\0')) {
                if (!n.isEmpty())
                    names->append(n);
            }
            return 0;
        }
        if (errno != ERANGE)
            return errno;
    }
    return ERANGE;
}

} // namespace

bool startsWithIgnoringCase(const QByteArray& name, const QByteArray& prefix)
{
    return name.size() >= prefix.size() &&
           qstrnicmp(name.constData(), prefix.constData(), prefix.size()) == 0;
}

int removeXattrsByPrefix(const FileItem& item, const QByteArray& prefix, QList<QByteArray>* removed,
                         const FileStatus* expected)
{
    if (item.isNull() || !item.hasParent() || prefix.isEmpty())
        return EINVAL;
    FolderHandle parent;
    if (const int err = parent.open(item.parent().path()))
        return err;
    const int fd = sys::openat(parent.fd(), item.nameBytes().constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const QByteArray path = procPath(fd);
    struct stat st;
    ItemId opened;
    int err = readStatusOf(fd, &st, &opened);
    if (err == 0 && expected && opened != expected->id())
        err = ESTALE;
    QList<QByteArray> names;
    if (err == 0)
        err = listNames(path, &names);
    int failed = 0;
    for (const QByteArray& name : std::as_const(names)) {
        if (err != 0)
            break;
        if (!name.startsWith("user.") || !startsWithIgnoringCase(name.mid(5), prefix))
            continue;
        // Locked: the owner may not write, as the rename and flag setters see it.
        if (!S_ISLNK(st.st_mode) && !(st.st_mode & 0200)) {
            err = EPERM;
            break;
        }
        if (sys::removexattr(path.constData(), name.constData()) != 0) {
            // The other names are still tried; the first failure is the answer.
            failed = failed != 0 ? failed : errno;
            continue;
        }
        if (removed)
            removed->append(name.mid(5));
    }
    sys::close(fd);
    return err != 0 ? err : failed;
}

} // namespace Platform
