#include "UserXattrs.h"

#include "CountedCalls.h"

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

constexpr char kUserPrefix[] = "user.";

int readStatus(int folderFd, const QByteArray& name, struct stat* st, ItemId* id)
{
    // The root folder has no parent to be read through.
    if (folderFd == AT_FDCWD)
        return readStatusAt(AT_FDCWD, name.constData(), AT_SYMLINK_NOFOLLOW, st, id);
    const auto& call = xattrWalkCalls().entryStatus;
    return call ? call(folderFd, name, st, id) : entryStatusAt(folderFd, name, st, id);
}

// A file or folder opened without following a link, its attributes reached through the descriptor.
// When it cannot be opened for reading (no read permission, or a lease held by another program), it is
// opened as a path only and reached through the descriptor's /proc name, which leads to the opened item
// itself, as the attribute calls do not take such a descriptor.
class OpenedItem
{
public:
    OpenedItem() = default;
    ~OpenedItem()
    {
        if (fd_ >= 0)
            sys::close(fd_);
    }
    OpenedItem(const OpenedItem&) = delete;
    OpenedItem& operator=(const OpenedItem&) = delete;

    // 0 or an errno value.
    int open(int folderFd, const QByteArray& name, bool folder)
    {
        // A file is opened without waiting, so that a lease held elsewhere never blocks the walk.
        const int flags = O_NOFOLLOW | O_CLOEXEC | (folder ? O_DIRECTORY : O_NOCTTY | O_NONBLOCK);
        fd_ = sys::openat(folderFd, name.constData(), O_RDONLY | flags);
        if (fd_ < 0 && (errno == EACCES || errno == EWOULDBLOCK)) {
            fd_ = sys::openat(folderFd, name.constData(), O_PATH | flags);
            if (fd_ >= 0)
                std::snprintf(proc_, sizeof proc_, "/proc/self/fd/%d", fd_);
        }
        if (fd_ < 0)
            return errno;
        return readStatusOf(fd_, &st_, &id_);
    }

    int fd() const { return fd_; }
    const struct stat& status() const { return st_; }
    const ItemId& id() const { return id_; }

    ssize_t list(char* names, size_t size) const
    {
        return proc_[0] ? sys::listxattr(proc_, names, size) : sys::flistxattr(fd_, names, size);
    }
    int remove(const char* name) const
    {
        return proc_[0] ? sys::removexattr(proc_, name) : sys::fremovexattr(fd_, name);
    }

private:
    int fd_ = -1;
    struct stat st_
    {
    };
    ItemId id_;
    char proc_[40] = {};
};

// The attribute names of the opened item.
int listNames(const OpenedItem& item, QByteArray* names)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = item.list(nullptr, 0);
        if (size < 0)
            return errno;
        names->resize(size);
        if (size == 0)
            return 0;
        const ssize_t got = item.list(names->data(), size_t(size));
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

class XattrWalk
{
public:
    explicit XattrWalk(bool recursive) : recursive_(recursive) {}

    XattrClearResult clear(const FileItem& item)
    {
        if (item.isNull()) {
            fail(item, EINVAL);
        } else if (!item.hasParent()) {
            clearEntry(AT_FDCWD, item.path(), item, true);
        } else {
            // Every folder on the way a real folder, never a link.
            FolderHandle parent;
            if (const int error = parent.open(item.parent().path()))
                fail(item, error);
            else
                clearEntry(parent.fd(), item.nameBytes(), item, true);
        }
        return result_;
    }

private:
    // The entry `name` of the open folder, known as item.
    void clearEntry(int folderFd, const QByteArray& name, const FileItem& item, bool top)
    {
        struct stat st;
        ItemId read;
        if (const int error = readStatus(folderFd, name, &st, &read)) {
            fail(item, error);
            return;
        }
        // Linux keeps user attributes on files and folders only; anything else (a link, a pipe, a device)
        // is left unopened, as opening it could block or act.
        const bool folder = S_ISDIR(st.st_mode);
        if (!folder && !S_ISREG(st.st_mode))
            return;
        if (!top && st.st_dev != device_) {
            fail(item, EXDEV);
            return;
        }
        OpenedItem opened;
        if (const int error = opened.open(folderFd, name, folder)) {
            fail(item, error);
            return;
        }
        // What was opened must be what was read: anything swapped in meanwhile is left.
        const struct stat& now = opened.status();
        if (opened.id() != read || (now.st_mode & S_IFMT) != (st.st_mode & S_IFMT)) {
            fail(item, ESTALE);
            return;
        }
        if (recursive_) {
            // A bind mount of the same file system keeps the device number: the mount tells it apart.
            const quint64 mount = mountIdOf(opened.fd());
            if (top) {
                device_ = now.st_dev;
                mount_ = mount;
            } else if (mount != mount_) {
                fail(item, EXDEV);
                return;
            }
        }
        clearOne(opened, item);
        if (folder && recursive_)
            clearChildren(opened, item);
    }

    void clearOne(const OpenedItem& opened, const FileItem& item)
    {
        QByteArray names;
        if (const int error = listNames(opened, &names)) {
            fail(item, error);
            return;
        }
        bool failed = false;
        for (const QByteArray& name : names.split('\0')) {
            if (!name.startsWith(kUserPrefix))
                continue;
            if (opened.remove(name.constData()) == 0) {
                ++result_.removed;
            } else if (errno != ENODATA && !failed) {
                failed = true;
                fail(item, errno);
            }
        }
    }

    void clearChildren(const OpenedItem& folder, const FileItem& item)
    {
        QList<QByteArray> names;
        if (const int error = folderEntryNames(folder.fd(), &names))
            fail(item, error);
        for (const QByteArray& name : std::as_const(names))
            clearEntry(folder.fd(), name, item.child(name), false);
    }

    void fail(const FileItem& item, int error)
    {
        if (result_.failedItems++ == 0) {
            result_.firstError = error;
            result_.firstFailure = item.path();
        }
    }

    XattrClearResult result_;
    bool recursive_;
    dev_t device_ = 0;
    quint64 mount_ = 0;
};

} // namespace

XattrClearResult clearUserXattrs(const FileItem& item, bool recursive)
{
    return XattrWalk(recursive).clear(item);
}

XattrWalkCalls& xattrWalkCalls()
{
    static XattrWalkCalls calls;
    return calls;
}

} // namespace Platform
