#include "SameItem.h"

#include "AtomicWrite.h"
#include "FileItem.h"

#include <QRandomGenerator>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {

namespace {

// The entry's status, a link's own.
int statNoFollow(int folderFd, const QByteArray& name, struct stat* st)
{
    return ::fstatat(folderFd, name.constData(), st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}

QByteArray readFailed(int* error, int e)
{
    if (error)
        *error = e;
    return {};
}

QByteArray readIfSame(int fd, const ItemId& expected, int* error, qint64 limit, struct stat* st)
{
    if (fd < 0)
        return readFailed(error, errno);
    if (const int e = checkOpenedItem(fd, expected, st)) {
        ::close(fd);
        return readFailed(error, e);
    }
    return readWholeOpened(fd, error, limit);
}

} // namespace

ItemId itemIdOf(const struct stat& st)
{
    return {quint64(st.st_dev), quint64(st.st_ino)};
}

int itemIdAt(const QByteArray& path, bool followLink, ItemId* id)
{
    if (path.isEmpty() || path.contains('\0'))
        return EINVAL;
    struct stat st;
    if ((followLink ? ::stat(path.constData(), &st) : ::lstat(path.constData(), &st)) != 0)
        return errno;
    *id = itemIdOf(st);
    return 0;
}

int checkOpenedItem(int fd, const ItemId& expected, struct stat* st)
{
    struct stat own;
    struct stat& s = st ? *st : own;
    if (::fstat(fd, &s) != 0)
        return errno;
    return itemIdOf(s) == expected ? 0 : NotTheSameItem;
}

QByteArray readWholeFileIf(const QByteArray& path, const ItemId& expected, int* error, qint64 limit,
                           struct stat* st)
{
    if (path.isEmpty() || path.contains('\0'))
        return readFailed(error, EINVAL);
    // Non-blocking so that a FIFO in the file's place cannot hang the caller.
    return readIfSame(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC), expected, error, limit,
                      st);
}

QByteArray readWholeFileAtIf(int folderFd, const QByteArray& name, const ItemId& expected, int* error,
                             qint64 limit, struct stat* st)
{
    if (folderFd < 0 || !isValidEntryName(name))
        return readFailed(error, EINVAL);
    return readIfSame(::openat(folderFd, name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC),
                      expected, error, limit, st);
}

QByteArray readWholeFileAtWithId(int folderFd, const QByteArray& name, ItemId* id, int* error, qint64 limit)
{
    if (folderFd < 0 || !isValidEntryName(name))
        return readFailed(error, EINVAL);
    const int fd = ::openat(folderFd, name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return readFailed(error, errno);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        return readFailed(error, e);
    }
    *id = itemIdOf(st);
    return readWholeOpened(fd, error, limit);
}

int replaceFileAtIf(int folderFd, const QByteArray& name, const QByteArray& content, const ItemId& expected)
{
    if (folderFd < 0 || !isValidEntryName(name))
        return EINVAL;
    struct stat old;
    if (const int e = statNoFollow(folderFd, name, &old))
        return e;
    if (itemIdOf(old) != expected)
        return NotTheSameItem;
    if (!S_ISREG(old.st_mode))
        return EINVAL;
    if (!(old.st_mode & S_IWUSR))
        return EPERM; // locked
    // The new file is made whole under a name that the stale-temporary clean-up recognises, then swapped in.
    QByteArray fresh;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fresh = '.' + name.left(200) + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        struct stat taken;
        if (statNoFollow(folderFd, fresh, &taken) == ENOENT)
            break;
    }
    if (const int e = writeFileAtomicallyAt(folderFd, fresh, content))
        return e;
    int err = 0;
    // The new file takes the old one's permissions, and its owner when we may give it.
    if (::geteuid() == 0 &&
        ::fchownat(folderFd, fresh.constData(), old.st_uid, old.st_gid, AT_SYMLINK_NOFOLLOW))
        err = errno;
    if (err == 0 && ::fchmodat(folderFd, fresh.constData(), old.st_mode & 07777, 0) != 0)
        err = errno;
    if (err == 0) {
        if (::renameat2(folderFd, fresh.constData(), folderFd, name.constData(), RENAME_EXCHANGE) == 0) {
            struct stat swapped;
            if (statNoFollow(folderFd, fresh, &swapped) == 0 && itemIdOf(swapped) != expected) {
                // Another item took the name meanwhile: it goes back, and is never removed under our name.
                if (::renameat2(folderFd, fresh.constData(), folderFd, name.constData(), RENAME_EXCHANGE) !=
                    0)
                    return NotTheSameItem;
                err = NotTheSameItem;
            }
        } else if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
            // A file system that cannot swap: look once more, then rename over. The window between the two is
            // the best such a file system allows.
            struct stat now;
            err = statNoFollow(folderFd, name, &now);
            if (err == 0 && itemIdOf(now) != expected)
                err = NotTheSameItem;
            if (err == 0 && ::renameat(folderFd, fresh.constData(), folderFd, name.constData()) != 0)
                err = errno;
        } else {
            err = errno;
        }
    }
    // After a swap this is the old file; otherwise the new one, never used.
    ::unlinkat(folderFd, fresh.constData(), 0);
    return err;
}

} // namespace Platform
