#include "ItemCopy.h"

#include "FolderEntries.h"
#include "FolderHandle.h"

#include <QList>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace Platform {

namespace {

constexpr int kCopyFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Closes a descriptor on every way out.
struct Fd
{
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

// The user attributes carry the type and creator codes and the extension flag: they travel with the
// copy. A destination that takes none does not make the copy fail.
void copyUserXattrs(int from, int to)
{
    ssize_t size = ::flistxattr(from, nullptr, 0);
    if (size <= 0)
        return;
    QByteArray names(size, '\0');
    size = ::flistxattr(from, names.data(), size_t(names.size()));
    if (size <= 0)
        return;
    names.truncate(size);
    for (const QByteArray& name : names.split('\0')) {
        if (!name.startsWith("user."))
            continue;
        const ssize_t len = ::fgetxattr(from, name.constData(), nullptr, 0);
        if (len < 0)
            continue;
        QByteArray value(len, '\0');
        const ssize_t got = ::fgetxattr(from, name.constData(), value.data(), size_t(value.size()));
        if (got >= 0)
            ::fsetxattr(to, name.constData(), value.constData(), size_t(got), 0);
    }
}

// Set-id bits stay only when the copy has the source's owner and group, as a privileged copy of
// someone else's program must not become a privileged program.
mode_t keptMode(const struct stat& source, int copyFd)
{
    mode_t mode = source.st_mode & 07777;
    struct stat mine;
    if (::fstat(copyFd, &mine) != 0 || mine.st_uid != source.st_uid || mine.st_gid != source.st_gid)
        mode &= ~mode_t(S_ISUID | S_ISGID);
    return mode;
}

class Copier
{
public:
    // Copies the entry `name` of the folder `from` into the folder `to`; 0 or an errno value. What was
    // made stays for the caller to remove. With read, the entry's status as the caller read it: what is
    // opened is compared with that read, not with another one.
    int copyEntry(int from, int to, const QByteArray& name, const struct stat* read = nullptr)
    {
        ++depth_;
        const int err = copyOne(from, to, name, read);
        --depth_;
        return err;
    }

    // Whether the top item was made, so that a failure takes away only what is the copy's own.
    bool madeTop() const { return madeTop_; }

private:
    void created()
    {
        if (depth_ == 1)
            madeTop_ = true;
    }

    int copyOne(int from, int to, const QByteArray& name, const struct stat* read)
    {
        struct stat st;
        if (read)
            st = *read;
        else if (::fstatat(from, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return errno;
        if (S_ISLNK(st.st_mode))
            return copyLink(from, to, name, st);
        if (S_ISREG(st.st_mode))
            return copyFile(from, to, name, st);
        if (S_ISDIR(st.st_mode))
            return copyFolder(from, to, name, st);
        return ENOTSUP;
    }

    int copyLink(int from, int to, const QByteArray& name, const struct stat& st)
    {
        QByteArray target(qsizetype(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        for (;;) {
            const ssize_t got = ::readlinkat(from, name.constData(), target.data(), size_t(target.size()));
            if (got < 0)
                return errno;
            if (got < target.size()) {
                target.truncate(got);
                break;
            }
            target.resize(target.size() * 2);
        }
        if (::symlinkat(target.constData(), to, name.constData()) != 0)
            return errno;
        created();
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::utimensat(to, name.constData(), times, AT_SYMLINK_NOFOLLOW);
        return 0;
    }

    int copyFile(int from, int to, const QByteArray& name, const struct stat& st)
    {
        Fd in(::openat(from, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (in.fd < 0)
            return errno;
        struct stat opened;
        if (::fstat(in.fd, &opened) != 0)
            return errno;
        if (opened.st_dev != st.st_dev || opened.st_ino != st.st_ino || !S_ISREG(opened.st_mode))
            return EAGAIN; // swapped between the look and the opening
        Fd out(::openat(to, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (out.fd < 0)
            return errno;
        created();
        if (const int err = copyContent(in.fd, out.fd))
            return err;
        copyUserXattrs(in.fd, out.fd);
        if (::fchmod(out.fd, keptMode(opened, out.fd)) != 0)
            return errno;
        const struct timespec times[2] = {opened.st_atim, opened.st_mtim};
        if (::futimens(out.fd, times) != 0)
            return errno;
        return 0;
    }

    static int copyContent(int in, int out)
    {
        bool ranged = true;
        for (;;) {
            if (ranged) {
                const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(1) << 30, 0);
                if (n > 0)
                    continue;
                if (n == 0)
                    return 0;
                if (errno == EINTR)
                    continue;
                if (errno != EXDEV && errno != ENOSYS && errno != EOPNOTSUPP && errno != EINVAL)
                    return errno;
                ranged = false;
            }
            char buf[64 * 1024];
            const ssize_t n = ::read(in, buf, sizeof buf);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            if (n == 0)
                return 0;
            for (ssize_t done = 0; done < n;) {
                const ssize_t w = ::write(out, buf + done, size_t(n - done));
                if (w < 0) {
                    if (errno == EINTR)
                        continue;
                    return errno;
                }
                done += w;
            }
        }
    }

    int copyFolder(int from, int to, const QByteArray& name, const struct stat& st)
    {
        Fd in(::openat(from, name.constData(), kCopyFolderFlags));
        if (in.fd < 0)
            return errno;
        struct stat opened;
        if (::fstat(in.fd, &opened) != 0)
            return errno;
        if (opened.st_dev != st.st_dev || opened.st_ino != st.st_ino)
            return EAGAIN;
        if (::mkdirat(to, name.constData(), 0700) != 0)
            return errno;
        created();
        Fd out(::openat(to, name.constData(), kCopyFolderFlags));
        if (out.fd < 0)
            return errno;
        QList<QByteArray> names;
        if (const int err = folderEntryNames(in.fd, &names))
            return err;
        for (const QByteArray& n : std::as_const(names)) {
            if (const int err = copyEntry(in.fd, out.fd, n))
                return err;
        }
        copyUserXattrs(in.fd, out.fd);
        if (::fchmod(out.fd, keptMode(opened, out.fd)) != 0)
            return errno;
        const struct timespec times[2] = {opened.st_atim, opened.st_mtim};
        if (::futimens(out.fd, times) != 0)
            return errno;
        return 0;
    }

    int depth_ = 0;
    bool madeTop_ = false;
};

// Removes what a failed copy made: everything under it is the copy's own.
void removeMade(int folder, const QByteArray& name)
{
    struct stat st;
    if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if (S_ISDIR(st.st_mode)) {
        Fd fd(::openat(folder, name.constData(), kCopyFolderFlags));
        // Only the folder the copy made is emptied, never one swapped into its name since the read.
        if (fd.fd < 0 || !isSameItem(fd.fd, st))
            return;
        // A folder made read-only by the copy must take its entries' removal.
        ::fchmod(fd.fd, 0700);
        QList<QByteArray> names;
        if (folderEntryNames(fd.fd, &names) == 0) {
            for (const QByteArray& n : std::as_const(names))
                removeMade(fd.fd, n);
        }
        ::unlinkat(folder, name.constData(), AT_REMOVEDIR);
    } else {
        ::unlinkat(folder, name.constData(), 0);
    }
}

// Whether the open folder `folder`, or one of the folders above it, is the folder (dev, ino).
bool insideFolder(int folder, dev_t dev, ino_t ino)
{
    int current = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int depth = 0; current >= 0 && depth < 4096; ++depth) {
        struct stat st;
        if (::fstat(current, &st) != 0)
            break;
        if (st.st_dev == dev && st.st_ino == ino) {
            ::close(current);
            return true;
        }
        const int up = ::openat(current, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat upSt;
        const bool top =
            up < 0 || (::fstat(up, &upSt) == 0 && upSt.st_dev == st.st_dev && upSt.st_ino == st.st_ino);
        ::close(current);
        current = up;
        if (top)
            break;
    }
    if (current >= 0)
        ::close(current);
    return false;
}

} // namespace

int copyItem(const FileItem& source, const FileItem& destinationFolder, FileItem* made,
             const FileStatus* expected)
{
    if (source.isNull() || destinationFolder.isNull() || !source.hasParent())
        return EINVAL;
    const QByteArray name = source.nameBytes();
    FolderHandle parent;
    if (const int err = parent.open(source.parent().path()))
        return err;
    struct stat st;
    if (::fstatat(parent.fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (expected && (quint64(st.st_dev) != expected->device || quint64(st.st_ino) != expected->inode))
        return ESTALE;
    // The destination is the user's choice: a link to a folder there leads where the user meant.
    Fd dest(::open(destinationFolder.path().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dest.fd < 0)
        return errno;
    if (S_ISDIR(st.st_mode) && insideFolder(dest.fd, st.st_dev, st.st_ino))
        return EINVAL;
    // The item copied is the one read and checked above, whatever holds its name by the time it is opened.
    Copier copier;
    const int err = copier.copyEntry(parent.fd(), dest.fd, name, &st);
    if (err != 0) {
        // A name that was already taken is not the copy's to remove.
        if (copier.madeTop())
            removeMade(dest.fd, name);
        return err;
    }
    if (made)
        *made = destinationFolder.child(name);
    return 0;
}

int moveItemInto(const FileItem& item, const FileItem& destinationFolder)
{
    if (!item.hasParent() || destinationFolder.isNull())
        return EINVAL;
    Fd from(::open(item.parent().path().constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (from.fd < 0)
        return errno;
    Fd to(::open(destinationFolder.path().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (to.fd < 0)
        return errno;
    const QByteArray name = item.nameBytes();
    return ::renameat2(from.fd, name.constData(), to.fd, name.constData(), RENAME_NOREPLACE) == 0 ? 0 : errno;
}

} // namespace Platform
