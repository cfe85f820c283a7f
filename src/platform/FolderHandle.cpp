#include "FolderHandle.h"

#include <QList>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

bool isPlainComponent(const QByteArray& part)
{
    return !part.isEmpty() && part != "." && part != ".." && !part.contains('\0');
}

} // namespace

FolderHandle::~FolderHandle()
{
    close();
}

FolderHandle::FolderHandle(FolderHandle&& other) noexcept
    : fd_(other.fd_), device_(other.device_), inode_(other.inode_)
{
    other.fd_ = -1;
}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = other.fd_;
        device_ = other.device_;
        inode_ = other.inode_;
        other.fd_ = -1;
    }
    return *this;
}

void FolderHandle::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    device_ = 0;
    inode_ = 0;
}

int FolderHandle::adopt(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        return e;
    }
    close();
    fd_ = fd;
    device_ = st.st_dev;
    inode_ = st.st_ino;
    return 0;
}

int FolderHandle::open(const QByteArray& absolutePath)
{
    close();
    if (!absolutePath.startsWith('/'))
        return EINVAL;
    int fd = ::open("/", kFolderFlags);
    if (fd < 0)
        return errno;
    for (const QByteArray& part : absolutePath.split('/')) {
        if (part.isEmpty())
            continue; // repeated or trailing slashes
        if (!isPlainComponent(part)) {
            ::close(fd);
            return EINVAL;
        }
        const int next = ::openat(fd, part.constData(), kFolderFlags);
        const int e = errno;
        ::close(fd);
        if (next < 0)
            return e;
        fd = next;
    }
    return adopt(fd);
}

int FolderHandle::openChild(const FolderHandle& parent, const QByteArray& name)
{
    if (&parent == this)
        return EINVAL;
    close();
    if (!parent.isOpen())
        return EBADF;
    if (!isPlainComponent(name) || name.contains('/'))
        return EINVAL;
    const int fd = ::openat(parent.fd(), name.constData(), kFolderFlags);
    if (fd < 0)
        return errno;
    return adopt(fd);
}

} // namespace Platform
