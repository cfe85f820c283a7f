#include "SameItem.h"

#include "CountedCalls.h"

#include "AtomicWrite.h"
#include "FileItem.h"

#include <QHash>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <linux/magic.h>
#include <mutex>
#include <optional>
#include <poll.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <time.h>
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
        sys::close(fd);
        return readFailed(error, e);
    }
    return readWholeOpened(fd, error, limit);
}

int readFileSystemType(int fd, quint64* type)
{
    struct statfs sf;
    if (sys::fstatfs(fd, &sf) != 0)
        return errno;
    *type = quint64(sf.f_type);
    return 0;
}

// Each device's kind, read once: a device number is handed to another file system after an unmount, so
// the whole table is forgotten whenever the mounts change (the mount table polls as changed then). Every
// identity read asks, from every thread: the last answer stays with each thread, and the mount table is
// looked at no more than every few milliseconds, far quicker than a volume can be taken out and another
// one mounted in its place.
class DeviceKinds
{
public:
    std::optional<bool> find(quint64 device)
    {
        forgetIfMountsChanged();
        thread_local Last last;
        const quint64 now = generation_.load(std::memory_order_acquire);
        if (last.generation == now && last.device == device)
            return last.lasting;
        std::lock_guard lock(mutex_);
        const auto it = kinds_.constFind(device);
        if (it == kinds_.cend())
            return std::nullopt;
        last = {device, generation_.load(std::memory_order_relaxed), *it};
        return *it;
    }
    void record(quint64 device, bool lasting)
    {
        std::lock_guard lock(mutex_);
        kinds_.insert(device, lasting);
    }
    int readType(int fd, quint64* type)
    {
        FileSystemTypeReader reader;
        {
            std::lock_guard lock(mutex_);
            reader = reader_;
        }
        return reader ? reader(fd, type) : readFileSystemType(fd, type);
    }
    void setReader(FileSystemTypeReader reader)
    {
        std::lock_guard lock(mutex_);
        reader_ = std::move(reader);
        forget();
    }

private:
    struct Last
    {
        quint64 device = 0;
        quint64 generation = 0; // none yet
        bool lasting = false;
    };

    void forgetIfMountsChanged()
    {
        struct timespec ts;
        ::clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
        const qint64 now = qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
        if (now < nextLook_.load(std::memory_order_relaxed))
            return;
        std::lock_guard lock(mutex_);
        nextLook_.store(now + kLookEvery, std::memory_order_relaxed);
        if (mounts_ == -1)
            mounts_ = sys::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
        struct pollfd p = {mounts_, POLLPRI, 0};
        // Nothing tells when the mounts change without the table: every look forgets then.
        if (mounts_ < 0 || (::poll(&p, 1, 0) > 0 && (p.revents & (POLLPRI | POLLERR))))
            forget();
    }
    // With the mutex held.
    void forget()
    {
        kinds_.clear();
        generation_.fetch_add(1, std::memory_order_release);
    }

    static constexpr qint64 kLookEvery = 20000000; // nanoseconds

    std::mutex mutex_;
    QHash<quint64, bool> kinds_;
    FileSystemTypeReader reader_;
    int mounts_ = -1;
    std::atomic<qint64> nextLook_{0};
    std::atomic<quint64> generation_{1};
};

DeviceKinds& deviceKinds()
{
    static DeviceKinds kinds;
    return kinds;
}

bool inodeNumbersLastOn(quint64 device, int folderFd, const char* path, int flags)
{
    DeviceKinds& kinds = deviceKinds();
    if (const std::optional<bool> known = kinds.find(device))
        return *known;
    int fd = folderFd;
    if (!(flags & AT_EMPTY_PATH) || *path != '\0') {
        const int noFollow = (flags & AT_SYMLINK_NOFOLLOW) ? O_NOFOLLOW : 0;
        fd = sys::openat(folderFd, path, O_PATH | O_CLOEXEC | noFollow);
    }
    quint64 type = 0;
    struct stat st;
    // The item may have been replaced since statx read it: only a type read on that very device counts.
    const bool read =
        fd >= 0 && sys::fstat(fd, &st) == 0 && quint64(st.st_dev) == device && kinds.readType(fd, &type) == 0;
    if (fd >= 0 && fd != folderFd)
        sys::close(fd);
    if (!read)
        return false;
    const bool lasting = inodeNumbersLast(type);
    kinds.record(device, lasting);
    return lasting;
}

} // namespace

ItemType itemTypeOf(unsigned mode)
{
    switch (mode & S_IFMT) {
    case S_IFREG:
        return ItemType::File;
    case S_IFDIR:
        return ItemType::Folder;
    case S_IFLNK:
        return ItemType::Link;
    default:
        return ItemType::Other;
    }
}

bool inodeNumbersLast(quint64 fileSystemType)
{
    switch (fileSystemType) {
    case EXT4_SUPER_MAGIC: // ext2 and ext3 too
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case NFS_SUPER_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
    case 0x2fc12fc1: // zfs
    case 0x7366746e: // the kernel's ntfs3
    case 0x5346544e: // the kernel's older ntfs
        return true;
    default:
        return false;
    }
}

ItemId itemIdOf(const struct statx& sx, int folderFd, const char* path, int flags)
{
    const quint64 device = quint64(makedev(sx.stx_dev_major, sx.stx_dev_minor));
    const qint64 birth =
        (sx.stx_mask & STATX_BTIME) ? qint64(sx.stx_btime.tv_sec) * 1000000000 + sx.stx_btime.tv_nsec : 0;
    return ItemId(device, quint64(sx.stx_ino), birth, itemTypeOf(sx.stx_mode),
                  inodeNumbersLastOn(device, folderFd, path, flags));
}

void setFileSystemTypeReader(FileSystemTypeReader reader)
{
    deviceKinds().setReader(std::move(reader));
}

int readFileSystemTypeOf(int fd, quint64* type)
{
    return deviceKinds().readType(fd, type);
}

int readStatusAt(int folderFd, const char* path, int flags, struct stat* st, ItemId* id)
{
    // statx is one call like fstatat, and the only one that tells the birth time.
    struct statx sx;
    const unsigned mask = STATX_BASIC_STATS | STATX_BTIME;
    if (const auto& status = fileSystemCalls().status) {
        if (const int e = status(folderFd, path, flags, mask, &sx))
            return e;
    } else if (sys::statx(folderFd, path, flags, mask, &sx) != 0) {
        return errno;
    }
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
    if (id)
        *id = itemIdOf(sx, folderFd, path, flags);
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
    return readIfSame(sys::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC), expected, error, limit,
                      st);
}

QByteArray readWholeFileAtIf(int folderFd, const QByteArray& name, const ItemId& expected, int* error,
                             qint64 limit, struct stat* st)
{
    if (folderFd < 0 || !isValidEntryName(name))
        return readFailed(error, EINVAL);
    return readIfSame(sys::openat(folderFd, name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC),
                      expected, error, limit, st);
}

QByteArray readWholeFileAtWithId(int folderFd, const QByteArray& name, ItemId* id, int* error, qint64 limit)
{
    if (folderFd < 0 || !isValidEntryName(name))
        return readFailed(error, EINVAL);
    const int fd = sys::openat(folderFd, name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return readFailed(error, errno);
    if (const int e = readStatusOf(fd, nullptr, id)) {
        sys::close(fd);
        return readFailed(error, e);
    }
    return readWholeOpened(fd, error, limit);
}

FileSystemCalls& fileSystemCalls()
{
    static FileSystemCalls calls;
    return calls;
}

ReplaceFileCalls& replaceFileCalls()
{
    static ReplaceFileCalls calls;
    return calls;
}

namespace {

// The identity of what the entry opens to (a link's own), or none.
std::optional<ItemId> entryId(int folderFd, const QByteArray& name)
{
    const int fd = sys::openat(folderFd, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    ItemId id;
    const int e = readStatusOf(fd, nullptr, &id);
    sys::close(fd);
    return e == 0 ? std::optional<ItemId>(id) : std::nullopt;
}

} // namespace

bool entryIsItem(int folderFd, const QByteArray& name, const ItemId& id)
{
    const std::optional<ItemId> now = entryId(folderFd, name);
    return now && *now == id;
}

bool entryIsItemNow(int folderFd, const QByteArray& name, const ItemId& id)
{
    const std::optional<ItemId> now = entryId(folderFd, name);
    return now && sameItemNow(*now, id);
}

int swapIntoPlace(int folderFd, const QByteArray& temporary, const ItemId& made, const QByteArray& name,
                  const ItemId& expected)
{
    const ReplaceFileCalls& calls = replaceFileCalls();
    // The old item as it is now, so that each check below tells it from another item of its type even
    // where inode numbers do not last; when it is no longer at its name, the recorded identity is all
    // there is.
    ItemId old;
    const bool oldNow = statNoFollow(folderFd, name, nullptr, &old) == 0 && old == expected;
    const auto isOld = [&](const QByteArray& entry) {
        return oldNow ? entryIsItemNow(folderFd, entry, old) : entryIsItem(folderFd, entry, expected);
    };
    const auto isMade = [&](const QByteArray& entry) { return entryIsItemNow(folderFd, entry, made); };
    auto removeMade = [&] {
        if (isMade(temporary))
            sys::unlinkat(folderFd, temporary.constData(), 0);
    };
    if (calls.beforeSwap)
        calls.beforeSwap(folderFd, temporary);
    int e = 0;
    if (calls.swap)
        e = calls.swap(folderFd, temporary, name);
    else if (sys::renameat2(folderFd, temporary.constData(), folderFd, name.constData(), RENAME_EXCHANGE) !=
             0)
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
        if (!isOld(name) || !isMade(temporary))
            err = NotTheSameItem;
        else if (sys::renameat(folderFd, temporary.constData(), folderFd, name.constData()) != 0)
            err = errno;
        else if (!isMade(name))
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
    if (isMade(name)) {
        if (!isOld(temporary))
            return NotTheSameItem;
        sys::unlinkat(folderFd, temporary.constData(), 0);
        return 0;
    }
    // Another item holds the name: only the old item, as it opens now, may go back there.
    if (isOld(temporary))
        sys::renameat2(folderFd, temporary.constData(), folderFd, name.constData(), RENAME_EXCHANGE);
    // Our item is dropped only once the old one is in place; otherwise both names stay as they were found.
    if (isOld(name))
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
    if (err == 0 && ::geteuid() == 0 && sys::fchown(fd, old.st_uid, old.st_gid) != 0)
        err = errno;
    if (err == 0 && sys::fchmod(fd, old.st_mode & 07777) != 0)
        err = errno;
    if (err == 0)
        err = writeAllTo(fd, content);
    if (err == 0 && sys::fsync(fd) != 0)
        err = errno;
    if (sys::close(fd) != 0 && err == 0)
        err = errno;
    if (err == 0)
        return swapIntoPlace(folderFd, fresh, written, name, expected);
    if (entryIsItemNow(folderFd, fresh, written))
        sys::unlinkat(folderFd, fresh.constData(), 0);
    return err;
}

} // namespace Platform
