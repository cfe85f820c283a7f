#pragma once
// An open folder reached from the root one level at a time without following a link at any level, so
// a link swapped in for a folder on the way can never send an operation elsewhere. Operations on the
// entries of the folder then go through its descriptor (openat, fstatat, renameat2, unlinkat …).

#include <QByteArray>

#include <sys/types.h>

namespace Platform {

class FolderHandle
{
public:
    FolderHandle() = default;
    ~FolderHandle();
    FolderHandle(FolderHandle&& other) noexcept;
    FolderHandle& operator=(FolderHandle&& other) noexcept;
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;

    // Opens the folder at an absolute path; every component must be a real folder, never a link.
    // 0 or an errno value: ELOOP or ENOTDIR when a component is a link or not a folder, EINVAL for a
    // relative path or a "." / ".." component. A failure leaves the handle closed.
    int open(const QByteArray& absolutePath);
    // Opens the real folder `name` inside an open folder, never through a link.
    int openChild(const FolderHandle& parent, const QByteArray& name);

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // The identity of the opened folder, read when it was opened.
    dev_t device() const { return device_; }
    ino_t inode() const { return inode_; }

    void close();

private:
    int adopt(int fd);

    int fd_ = -1;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

} // namespace Platform
