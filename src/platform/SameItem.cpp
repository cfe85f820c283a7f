#include "SameItem.h"

#include "AtomicWrite.h"
#include "FileItem.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace Platform {

namespace {

// The entry's status, a link's own.
int statNoFollow(int folderFd, const QByteArray& name, struct stat* st, ItemId* id)
{
    return readStatusAt(folderFd, name.constData(), AT_SYMLINK_NOFOLLOW, st, id);
}

struct timespec timespecOf(const struct statx_timestamp& t)
{
    struct timespec ts;
    ts.tv_sec = t.tv_sec;
    ts.tv_nsec = t.tv_nsec;
    return ts;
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

int readStatusAt(int folderFd, const char* path, int flags, struct stat* st, ItemId* id)
{
    // statx is one call like fstatat, and the only one that tells the birth time.
    struct statx sx;
    if (::statx(folderFd, path, flags, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
        return errno;
    const dev_t device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    if (st) {
        *st = {};
        st->st_dev = device;
        st->st_ino = sx.stx_ino;
        st->st_mode = sx.stx_mode;
        st->st_nlink = sx.stx_nlink;
        st->st_uid = sx.stx_uid;
        st->st_gid = sx.stx_gid;
        st->st_rdev = makedev(sx.stx_rdev_major, sx.stx_rdev_minor);
        st->st_size = off_t(sx.stx_size);
        st->st_blksize = blksize_t(sx.stx_blksize);
        st->st_blocks = blkcnt_t(sx.stx_blocks);
        st->st_atim = timespecOf(sx.stx_atime);
        st->st_mtim = timespecOf(sx.stx_mtime);
        st->st_ctim = timespecOf(sx.stx_ctime);
    }
    if (id) {
        const qint64 birth =
            (sx.stx_mask & STATX_BTIME) ? qint64(sx.stx_btime.tv_sec) * 1000000000 + sx.stx_btime.tv_nsec : 0;
        *id = ItemId(quint64(device), quint64(sx.stx_ino), birth);
    }
    return 0;
}

int itemIdAt(const QByteArray& path, bool followLink, ItemId* id)
{
    if (path.isEmpty() || path.contains('\0'))
        return EINVAL;
    return readStatusAt(AT_FDCWD, path.constData(), followLink ? 0 : AT_SYMLINK_NOFOLLOW, nullptr, id);
}

int checkOpenedItem(int fd, const ItemId& expected, struct stat* st)
{
    ItemId opened;
    if (const int e = readStatusOf(fd, st, &opened))
        return e;
    return opened == expected ? 0 : NotTheSameItem;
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
    if (const int e = readStatusOf(fd, nullptr, id)) {
        ::close(fd);
        return readFailed(error, e);
    }
    return readWholeOpened(fd, error, limit);
}

ReplaceFileCalls& replaceFileCalls()
{
    static ReplaceFileCalls calls;
    return calls;
}

bool entryIsItem(int folderFd, const QByteArray& name, const ItemId& id)
{
    const int fd = ::openat(folderFd, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool same = checkOpenedItem(fd, id) == 0;
    ::close(fd);
    return same;
}

int swapIntoPlace(int folderFd, const QByteArray& temporary, const ItemId& made, const QByteArray& name,
                  const ItemId& expected)
{
    const ReplaceFileCalls& calls = replaceFileCalls();
    auto removeMade = [&] {
        if (entryIsItem(folderFd, temporary, made))
            ::unlinkat(folderFd, temporary.constData(), 0);
    };
    if (calls.beforeSwap)
        calls.beforeSwap(folderFd, temporary);
    int e = 0;
    if (calls.swap)
        e = calls.swap(folderFd, temporary, name);
    else if (::renameat2(folderFd, temporary.constData(), folderFd, name.constData(), RENAME_EXCHANGE) != 0)
        e = errno;
    if (e != 0) {
        if (e != EINVAL && e != ENOSYS && e != EOPNOTSUPP) {
            removeMade();
            return e;
        }
        // A file system that cannot swap: look at both names once more, then rename over. The window
        // between the look and the rename is the best such a file system allows; what the rename put in
        // place is checked after it, and reported when it is not the item made.
        int err = 0;
        if (!entryIsItem(folderFd, name, expected) || !entryIsItem(folderFd, temporary, made))
            err = NotTheSameItem;
        else if (::renameat(folderFd, temporary.constData(), folderFd, name.constData()) != 0)
            err = errno;
        else if (!entryIsItem(folderFd, name, made))
            err = NotTheSameItem;
        if (err != 0)
            removeMade();
        return err;
    }
    if (calls.afterSwap)
        calls.afterSwap(folderFd, temporary);
    // The swap shows both names to a watcher of the folder, which may put another item under either of
    // them at once: the old item taken from under the temporary name is then gone, and is not ours to
    // bring back.
    if (entryIsItem(folderFd, name, made)) {
        if (!entryIsItem(folderFd, temporary, expected))
            return NotTheSameItem;
        ::unlinkat(folderFd, temporary.constData(), 0);
        return 0;
    }
    // Another item holds the name: only the old item, as it opens now, may go back there.
    if (entryIsItem(folderFd, temporary, expected))
        ::renameat2(folderFd, temporary.constData(), folderFd, name.constData(), RENAME_EXCHANGE);
    // Our item is dropped only once the old one is in place; otherwise both names stay as they were found.
    if (entryIsItem(folderFd, name, expected))
        removeMade();
    return NotTheSameItem;
}

int replaceFileAtIf(int folderFd, const QByteArray& name, const QByteArray& content, const ItemId& expected)
{
    if (folderFd < 0 || !isValidEntryName(name))
        return EINVAL;
    struct stat old;
    ItemId oldId;
    if (const int e = statNoFollow(folderFd, name, &old, &oldId))
        return e;
    if (oldId != expected)
        return NotTheSameItem;
    if (!S_ISREG(old.st_mode))
        return EINVAL;
    if (!(old.st_mode & S_IWUSR))
        return EPERM; // locked
    // The new file is made whole on its own descriptor, owner and mode included, before the swap: its
    // temporary name can be taken by another item at any moment, so nothing is ever done by that name.
    QByteArray fresh;
    const int fd = openTemporaryAt(folderFd, name, 0600, &fresh);
    if (fd < 0)
        return errno;
    ItemId written;
    int err = readStatusOf(fd, nullptr, &written);
    if (const auto& hook = replaceFileCalls().afterMade)
        hook(folderFd, fresh);
    // The new file takes the old one's permissions, and its owner when we may give it.
    if (err == 0 && ::geteuid() == 0 && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        err = errno;
    if (err == 0 && ::fchmod(fd, old.st_mode & 07777) != 0)
        err = errno;
    if (err == 0)
        err = writeAllTo(fd, content);
    if (err == 0 && ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err == 0)
        return swapIntoPlace(folderFd, fresh, written, name, expected);
    if (entryIsItem(folderFd, fresh, written))
        ::unlinkat(folderFd, fresh.constData(), 0);
    return err;
}

} // namespace Platform
