/*
 * Opens folders as descriptors, either one component at a time or by path lookup, and acts on
 * their entries through that descriptor rather than through paths. FolderHandle owns a folder
 * descriptor and the identity read when it was opened. Its entry changes open a HeldEntry on the
 * named entry with O_PATH, compare its identity with the expected one, then make the change
 * through the descriptor's /proc/self/fd name, so the item changed is the one opened. Renames take
 * names, so the entry is read just before instead. Listing fills EntryNames through
 * forEachEntryName and can first demand a file system that compares names by bytes.
 */
#include "FolderHandle.h"

#include "CountedCalls.h"

#include <QList>

#include "FileItem.h"
#include "FolderEntries.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

namespace Platform {

namespace {

// O_NOFOLLOW refuses a link only as the last component of a lookup; open() applies these flags to
// one component at a time, so no level can be a link there.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// A "/" is not checked here: open() splits the path on it, and openChildAt() refuses it itself.
bool isPlainComponent(const QByteArray& part)
{
    return !part.isEmpty() && part != "." && part != ".." && !part.contains('\0');
}

// The lock is the owner's write bit cleared: 0444 is locked, 0644 is not. A link is never locked,
// because its mode is not its own protection.
bool isLockedMode(mode_t mode)
{
    return !S_ISLNK(mode) && !(mode & S_IWUSR);
}

// 0 when no item is expected or the identity read is the expected one's, else ESTALE.
int isExpected(const ItemId& read, const ItemId* expected)
{
    return !expected || read == *expected ? 0 : NotTheSameItem;
}

// When a rename hook is set it answers for the system; otherwise renameat2 is called with both
// names in the same folder, and its -1 becomes errno.
int renameAt(int folderFd, const char* from, const char* to, unsigned flags)
{
    if (const auto& rename = fileSystemCalls().rename)
        return rename(folderFd, from, to, flags);
    return sys::renameat2(folderFd, from, folderFd, to, flags) == 0 ? 0 : errno;
}

// 0 when the open folder's file system matches names byte for byte (no case folding, no normalization),
// EOPNOTSUPP where names may match otherwise, or an errno value.
int namesMatchBytes(int folderFd)
{
    quint64 type = 0;
    // The file system's type comes first, because the casefold flag means something only on those
    // that know it.
    if (const int e = readFileSystemTypeOf(folderFd, &type))
        return e;
    // Only file systems known to compare bytes; those that can fold case do so per folder, by a flag.
    switch (type) {
    case EXT4_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case TMPFS_MAGIC: {
        int flags = 0;
        // A failed flag read counts as not exact, just as a casefolding folder does.
        return sys::ioctl(folderFd, FS_IOC_GETFLAGS, &flags) != 0 || (flags & FS_CASEFOLD_FL) ? EOPNOTSUPP
                                                                                              : 0;
    }
    case BTRFS_SUPER_MAGIC:
        return 0;
    default:
        return EOPNOTSUPP;
    }
}

} // namespace

bool folderNamesMatchBytes(const QByteArray& absolutePath)
{
    if (!absolutePath.startsWith('/') || absolutePath.contains('\0'))
        return false;
    // O_NOFOLLOW refuses only a link as the last component; links earlier in the path are
    // followed. Any failure answers false.
    const int fd = sys::open(absolutePath.constData(), kFolderFlags);
    if (fd < 0)
        return false;
    const bool exact = namesMatchBytes(fd) == 0;
    sys::close(fd);
    return exact;
}

HeldEntry::~HeldEntry()
{
    close();
}

// The source's descriptor becomes -1, so only one of the two ever closes it; proc_ is copied
// because it names that same descriptor number.
HeldEntry::HeldEntry(HeldEntry&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), st_(other.st_), id_(other.id_), modeSet_(other.modeSet_)
{
    std::memcpy(proc_, other.proc_, sizeof proc_);
}

HeldEntry& HeldEntry::operator=(HeldEntry&& other) noexcept
{
    // Without this check, close() would close the very descriptor about to be taken over.
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        st_ = other.st_;
        id_ = other.id_;
        modeSet_ = other.modeSet_;
        std::memcpy(proc_, other.proc_, sizeof proc_);
    }
    return *this;
}

int HeldEntry::open(int folderFd, const QByteArray& name, const ItemId* expected)
{
    close();
    if (folderFd < 0)
        return EBADF;
    if (const int e = entryNameError(name))
        return e;
    // O_PATH with O_NOFOLLOW opens the entry itself, a link included, without needing read
    // permission on it.
    constexpr int kFlags = O_PATH | O_NOFOLLOW | O_CLOEXEC;
    int fd = -1;
    if (const auto& openEntry = fileSystemCalls().open) {
        if (const int e = openEntry(folderFd, name.constData(), kFlags, &fd))
            return e;
    } else if ((fd = sys::openat(folderFd, name.constData(), kFlags)) < 0) {
        return errno;
    }
    // What was opened is compared, not the name.
    int e = readStatusOf(fd, &st_, &id_);
    if (e == 0)
        e = isExpected(id_, expected);
    if (e != 0) {
        sys::close(fd);
        // Status and identity are cleared so that a failed open leaves nothing read from another
        // item.
        st_ = {};
        id_ = {};
        return e;
    }
    fd_ = fd;
    modeSet_ = false;
    // Most calls refuse an O_PATH descriptor, so path calls go through this name, which the kernel
    // resolves to the opened entry. Forty bytes hold the 14-byte prefix, any int and the NUL.
    std::snprintf(proc_, sizeof proc_, "/proc/self/fd/%d", fd_);
    return 0;
}

void HeldEntry::close()
{
    if (fd_ >= 0)
        sys::close(fd_);
    fd_ = -1;
    // The empty proc_ matches the closed descriptor, so a stale name is never used.
    proc_[0] = 0;
}

int HeldEntry::readModeSet()
{
    // Only setLocked sets modeSet_, so the extra status read is paid only after a mode change.
    if (!modeSet_)
        return 0;
    // A file system may answer 0 to a mode change and keep the old one: an unlock not made leaves the item
    // locked.
    if (const int e = readStatusOf(fd_, &st_, nullptr))
        return e;
    modeSet_ = false;
    return 0;
}

int HeldEntry::setModified(const struct timespec& when)
{
    if (!isOpen())
        return EBADF;
    if (const int e = readModeSet())
        return e;
    // readModeSet() ran first, so a lock asked for but kept out by the file system does not refuse
    // the date here.
    if (isLockedMode(st_.st_mode))
        return EPERM;
    // The access time as read with the new date: some file systems (FUSE drivers among them) answer 0 to a
    // change that leaves one time as it is, and change nothing.
    const struct timespec times[2] = {st_.st_atim, when};
    if (const auto& setTimes = fileSystemCalls().setTimes) {
        if (const int e = setTimes(proc_, times))
            return e;
    } else if (sys::utimensat(AT_FDCWD, proc_, times, 0) != 0) {
        // Through the descriptor's own name, whose lookup ends on the opened entry, a link's itself included.
        return errno;
    }
    // The kept status follows the change, so later checks on this entry see the new date without a
    // read.
    st_.st_mtim = when;
    return 0;
}

int HeldEntry::setLocked(bool locked)
{
    if (!isOpen())
        return EBADF;
    const mode_t current = st_.st_mode;
    if (S_ISLNK(current))
        return EOPNOTSUPP;
    const mode_t perms = current & 07777;
    // A lock clears all three write bits and an unlock gives back only the owner's: 0664 locked
    // gives 0444, and 0444 unlocked gives 0644. When nothing changes, no call is made.
    const mode_t mode = locked ? (perms & ~mode_t(0222)) : (perms | S_IWUSR);
    if (mode == perms)
        return 0;
    if (const auto& setMode = fileSystemCalls().setMode) {
        if (const int e = setMode(proc_, mode))
            return e;
    } else if (sys::chmod(proc_, mode) != 0) {
        return errno;
    }
    // The file type bits are kept, and modeSet_ marks the new mode as asked for, not yet
    // confirmed.
    st_.st_mode = (current & ~mode_t(07777)) | mode;
    modeSet_ = true;
    return 0;
}

int HeldEntry::xattr(const char* attribute, QByteArray* value) const
{
    if (!isOpen())
        return EBADF;
    // The path calls on a link's descriptor would reach what it leads to; a link keeps no user attribute.
    if (S_ISLNK(st_.st_mode))
        return ENODATA;
    // The first getxattr gives the size and the second reads the value. If the value grows in
    // between, the read fails with ERANGE and the size is asked again, at most four times, before
    // ERANGE is returned.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = sys::getxattr(proc_, attribute, nullptr, 0);
        if (size < 0)
            return errno;
        value->resize(size);
        const ssize_t got = sys::getxattr(proc_, attribute, value->data(), size_t(value->size()));
        if (got >= 0) {
            // A value that shrank in between is cut to what was actually read.
            value->truncate(got);
            return 0;
        }
        if (errno != ERANGE)
            return errno;
    }
    return ERANGE;
}

int HeldEntry::setXattr(const char* attribute, const QByteArray* value)
{
    if (!isOpen())
        return EBADF;
    if (const int e = readModeSet())
        return e;
    // The mode is read back first, so a lock the file system did not keep does not refuse the
    // change.
    if (S_ISLNK(st_.st_mode) || isLockedMode(st_.st_mode))
        return EPERM;
    if (value)
        return sys::setxattr(proc_, attribute, value->constData(), size_t(value->size()), 0) == 0 ? 0 : errno;
    // Removing an attribute that is already absent counts as done.
    if (sys::removexattr(proc_, attribute) == 0 || errno == ENODATA)
        return 0;
    return errno;
}

FolderHandle::~FolderHandle()
{
    close();
}

FolderHandle::FolderHandle(FolderHandle&& other) noexcept : fd_(other.fd_), id_(other.id_)
{
    // Only the descriptor is taken from the source; its identity stays, but a handle at -1 is
    // closed by isOpen().
    other.fd_ = -1;
}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = other.fd_;
        id_ = other.id_;
        other.fd_ = -1;
    }
    return *this;
}

void FolderHandle::close()
{
    if (fd_ >= 0)
        sys::close(fd_);
    fd_ = -1;
    id_ = {};
}

// Takes ownership of fd in every case: on a failed read fd is closed, and the handle keeps its
// current state.
int FolderHandle::adopt(int fd)
{
    ItemId id;
    if (const int e = readStatusOf(fd, nullptr, &id)) {
        sys::close(fd);
        return e;
    }
    close();
    fd_ = fd;
    id_ = id;
    return 0;
}

int FolderHandle::open(const QByteArray& absolutePath)
{
    close();
    if (!absolutePath.startsWith('/'))
        return EINVAL;
    // Starts at the root and opens each component below the descriptor before it, so the walk
    // relies on no path but "/". Example: "/a//b/" opens "a" then "b"; "/" alone adopts the root
    // itself.
    int fd = sys::open("/", kFolderFlags);
    if (fd < 0)
        return errno;
    for (const QByteArray& part : absolutePath.split('/')) {
        if (part.isEmpty())
            continue; // repeated or trailing slashes
        if (!isPlainComponent(part)) {
            sys::close(fd);
            return EINVAL;
        }
        const int next = sys::openat(fd, part.constData(), kFolderFlags);
        // errno is saved before close, which may overwrite it.
        const int e = errno;
        sys::close(fd);
        if (next < 0)
            return e;
        fd = next;
    }
    return adopt(fd);
}

int FolderHandle::openFollowing(const QByteArray& absolutePath)
{
    close();
    if (!absolutePath.startsWith('/') || absolutePath.contains('\0'))
        return EINVAL;
    // O_PATH allows lookups below the folder but no reading, which is why this handle cannot be
    // listed; O_DIRECTORY still refuses a target that is not a folder.
    const int fd = sys::open(absolutePath.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    return adopt(fd);
}

int FolderHandle::openPath(const QByteArray& absolutePath, bool noLink)
{
    close();
    if (!absolutePath.startsWith('/') || absolutePath.contains('\0'))
        return EINVAL;
    // With noLink false only O_NOFOLLOW is dropped, so a link as the last component is followed to
    // its folder.
    const int fd = sys::open(absolutePath.constData(), noLink ? kFolderFlags : kFolderFlags & ~O_NOFOLLOW);
    if (fd < 0)
        return errno;
    return adopt(fd);
}

int FolderHandle::openChild(const FolderHandle& parent, const QByteArray& name)
{
    // A handle opening a child of itself would close its own descriptor before openat could use
    // it.
    if (&parent == this)
        return EINVAL;
    return openChildAt(parent.fd(), name);
}

int FolderHandle::openChildAt(int parentFd, const QByteArray& name)
{
    // This catches the same case where the parent is given only by its descriptor.
    if (parentFd == fd_ && parentFd >= 0)
        return EINVAL;
    close();
    if (parentFd < 0)
        return EBADF;
    // A "/" in the name would make openat walk a path instead of opening one entry.
    if (!isPlainComponent(name) || name.contains('/'))
        return EINVAL;
    const int fd = sys::openat(parentFd, name.constData(), kFolderFlags);
    if (fd < 0)
        return errno;
    return adopt(fd);
}

int FolderHandle::openChild(const FolderHandle& parent, const QByteArray& name, const ItemId& read)
{
    if (&parent == this)
        return EINVAL;
    return openChildAt(parent.fd(), name, read);
}

int FolderHandle::openChildAt(int parentFd, const QByteArray& name, const ItemId& read)
{
    if (const int err = openChildAt(parentFd, name))
        return err;
    // The identity was read when the folder was opened, so it is the opened folder that is
    // compared, not whatever the name leads to now.
    if (id_ == read)
        return 0;
    close();
    return ESTALE;
}

int FolderHandle::statSelf(struct stat* st, ItemId* id) const
{
    if (!isOpen())
        return EBADF;
    return readStatusOf(fd_, st, id);
}

int FolderHandle::setMode(mode_t mode) const
{
    if (!isOpen())
        return EBADF;
    return sys::fchmod(fd_, mode) == 0 ? 0 : errno;
}

int FolderHandle::statEntry(const QByteArray& name, struct stat* st, bool followLink, ItemId* id) const
{
    if (!isOpen())
        return EBADF;
    if (const int e = entryNameError(name))
        return e;
    return readStatusAt(fd_, name.constData(), followLink ? 0 : AT_SYMLINK_NOFOLLOW, st, id);
}

int FolderHandle::statEntryAfresh(const QByteArray& name, struct stat* st, ItemId* id) const
{
    if (!isOpen())
        return EBADF;
    if (const int e = entryNameError(name))
        return e;
    // AT_STATX_FORCE_SYNC asks the file system to answer again rather than from attributes the
    // kernel kept.
    return readStatusAt(fd_, name.constData(), AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC, st, id);
}

int FolderHandle::renameEntry(const QByteArray& from, const QByteArray& to, const ItemId* expected) const
{
    if (!isOpen())
        return EBADF;
    if (!isValidEntryName(from))
        return EINVAL;
    // The rename takes names, not a descriptor: the entry is read just before it, the shortest window
    // the system leaves.
    struct stat st;
    ItemId read;
    if (const int e = readStatusAt(fd_, from.constData(), AT_SYMLINK_NOFOLLOW, &st, &read))
        return e;
    return renameEntryRead(from, to, st, read, expected);
}

int FolderHandle::renameEntryRead(const QByteArray& from, const QByteArray& to, const struct stat& read,
                                  const ItemId& readId, const ItemId* expected) const
{
    if (!isOpen())
        return EBADF;
    if (!isValidEntryName(from))
        return EINVAL;
    if (const int e = entryNameError(to))
        return e;
    if (const int e = isExpected(readId, expected))
        return e;
    if (isLockedMode(read.st_mode))
        return EPERM;
    // The same-name case comes after the lock check, so renaming a locked entry to its own name
    // still answers EPERM.
    if (from == to)
        return 0;
    const int e = renameAt(fd_, from.constData(), to.constData(), RENAME_NOREPLACE);
    // The names were checked above, so an EINVAL here is taken to mean that the no-replace flag is
    // refused.
    if (e != EINVAL)
        return e;
    // The file system does not take the no-replace flag (NFS): look first, then rename. The window
    // between the two is the best such a file system allows.
    struct stat taken;
    if (sys::fstatat(fd_, to.constData(), &taken, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    // Only ENOENT means the name is free; any other failure of the look is returned as it is.
    if (errno != ENOENT)
        return errno;
    return renameAt(fd_, from.constData(), to.constData(), 0);
}

void EntryNames::clear()
{
    block_.clear();
    starts_.clear();
}

void EntryNames::add(const char* name)
{
    // Each name is stored with its NUL. Example: adding "ab" then "c" gives block_ "ab\0c\0" and
    // starts_ [0, 3].
    starts_.append(block_.size());
    block_.append(name, qsizetype(std::strlen(name)) + 1);
}

QByteArrayView EntryNames::at(qsizetype i) const
{
    // The view runs to the stored NUL, so it never reads into the next name.
    return QByteArrayView(block_.constData() + starts_.at(i));
}

void EntryNames::sort()
{
    // Only the offsets move, and the block stays as it was added; names are compared by bytes.
    std::sort(starts_.begin(), starts_.end(), [this](qsizetype a, qsizetype b) {
        return QByteArrayView(block_.constData() + a) < QByteArrayView(block_.constData() + b);
    });
}

// The halving search needs starts_ sorted, which listNames() does whenever it answers 0.
bool EntryNames::contains(QByteArrayView name) const
{
    qsizetype low = 0;
    qsizetype high = starts_.size();
    while (low < high) {
        const qsizetype mid = (low + high) / 2;
        const QByteArrayView here = at(mid);
        if (here == name)
            return true;
        if (here < name)
            low = mid + 1;
        else
            high = mid;
    }
    return false;
}

int FolderHandle::exactEntryNames(qsizetype maxNames, EntryNames* names) const
{
    return listNames(maxNames, names, true);
}

int FolderHandle::entryNames(qsizetype maxNames, EntryNames* names) const
{
    return listNames(maxNames, names, false);
}

int FolderHandle::listNames(qsizetype maxNames, EntryNames* names, bool exactOnly) const
{
    names->clear();
    if (!isOpen())
        return EBADF;
    // Ours may be a path only: reading and the file system's flags want a descriptor that reads.
    const int own = sys::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (own < 0)
        return errno;
    int result = exactOnly ? namesMatchBytes(own) : 0;
    bool tooMany = false;
    if (result == 0) {
        result = forEachEntryName(own, [&](const char* name) {
            // The check runs before each add, so the names that fit are all kept and ERANGE comes
            // only when one more exists. With maxNames 2, two entries answer 0, and a third stops
            // the reading with ERANGE.
            tooMany = names->size() >= maxNames;
            if (!tooMany)
                names->add(name);
            return !tooMany;
        });
    }
    sys::close(own);
    if (result == 0 && tooMany)
        result = ERANGE;
    if (result == 0)
        names->sort();
    else
        names->clear();
    return result;
}

int FolderHandle::setEntryModified(const QByteArray& name, const struct timespec& when,
                                   const ItemId* expected) const
{
    if (!isOpen())
        return EBADF;
    // The entry is held only for this call; its destructor closes the descriptor on every return.
    HeldEntry entry;
    if (const int e = entry.open(fd_, name, expected))
        return e;
    return entry.setModified(when);
}

int FolderHandle::setEntryLocked(const QByteArray& name, bool locked, const ItemId* expected) const
{
    if (!isOpen())
        return EBADF;
    HeldEntry entry;
    if (const int e = entry.open(fd_, name, expected))
        return e;
    return entry.setLocked(locked);
}

int FolderHandle::entryXattr(const QByteArray& name, const char* attribute, QByteArray* value) const
{
    if (!isOpen())
        return EBADF;
    HeldEntry entry;
    // A read has no item to compare with, so the entry is opened without an expected identity.
    if (const int e = entry.open(fd_, name))
        return e;
    return entry.xattr(attribute, value);
}

int FolderHandle::setEntryXattr(const QByteArray& name, const char* attribute, const QByteArray* value,
                                const ItemId* expected) const
{
    if (!isOpen())
        return EBADF;
    HeldEntry entry;
    if (const int e = entry.open(fd_, name, expected))
        return e;
    return entry.setXattr(attribute, value);
}

} // namespace Platform
