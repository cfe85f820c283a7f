/*
 * Wraps each file-system system call the platform layer makes in an inline function with the same
 * name and arguments. Each wrapper first records one call under a category through countFsCall,
 * then makes the real call and returns its result unchanged. The count is taken before the call,
 * so a call that fails counts just as one that succeeds. The categories group calls by what they
 * touch: status reads, opening and closing, listings, renames, dates, modes and owners, extended
 * attributes, the volume, and everything else.
 */
#pragma once
// The system calls of the platform layer that reach the file system, each counted (FsCalls.h) and then
// made as it is. Only the platform's own sources include this; nothing else calls the file system.

#include "FsCalls.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace Platform::sys {

// Status reads.
inline int statx(int dirfd, const char* path, int flags, unsigned mask, struct statx* sx)
{
    // A statx that fails, such as ENOENT for a missing item, still adds one Status count, because
    // the count comes before the call.
    countFsCall(FsCall::Status);
    return ::statx(dirfd, path, flags, mask, sx);
}
inline int fstat(int fd, struct stat* st)
{
    countFsCall(FsCall::Status);
    return ::fstat(fd, st);
}
inline int fstatat(int dirfd, const char* path, struct stat* st, int flags)
{
    countFsCall(FsCall::Status);
    return ::fstatat(dirfd, path, st, flags);
}
inline int lstat(const char* path, struct stat* st)
{
    countFsCall(FsCall::Status);
    return ::lstat(path, st);
}
inline int stat(const char* path, struct stat* st)
{
    countFsCall(FsCall::Status);
    return ::stat(path, st);
}
inline int access(const char* path, int how)
{
    countFsCall(FsCall::Status);
    return ::access(path, how);
}

// Opening and closing.
inline int open(const char* path, int flags, mode_t mode = 0)
{
    // The default mode of 0 is passed through as it is. It matters only when flags include
    // O_CREAT, so a caller that creates a file must give a mode.
    countFsCall(FsCall::Open);
    return ::open(path, flags, mode);
}
inline int openat(int dirfd, const char* path, int flags, mode_t mode = 0)
{
    countFsCall(FsCall::Open);
    return ::openat(dirfd, path, flags, mode);
}
inline int close(int fd)
{
    countFsCall(FsCall::Close);
    return ::close(fd);
}
// A folder's names read straight from its descriptor: the first read counts one listing, the others
// carry on with it.
inline ssize_t getdents64(int fd, void* buf, size_t size, bool first)
{
    // A listing takes several getdents64 calls, until one returns 0. Only the call the caller
    // marks as first adds to Listing, so a folder counts once however many buffers it fills.
    if (first)
        countFsCall(FsCall::Listing);
    // Reads raw directory records into buf and returns the byte count, 0 at the end of the folder,
    // or -1.
    return ::getdents64(fd, buf, size);
}

// Changes of names, dates and modes.
inline int renameat2(int from, const char* a, int to, const char* b, unsigned flags)
{
    // Both rename forms count as Rename. A renameat2 that fails with EINVAL and is retried with
    // renameat therefore counts twice.
    countFsCall(FsCall::Rename);
    return ::renameat2(from, a, to, b, flags);
}
inline int renameat(int from, const char* a, int to, const char* b)
{
    countFsCall(FsCall::Rename);
    return ::renameat(from, a, to, b);
}
inline int utimensat(int dirfd, const char* path, const struct timespec times[2], int flags)
{
    countFsCall(FsCall::Date);
    return ::utimensat(dirfd, path, times, flags);
}
inline int futimens(int fd, const struct timespec times[2])
{
    countFsCall(FsCall::Date);
    return ::futimens(fd, times);
}
inline int chmod(const char* path, mode_t mode)
{
    countFsCall(FsCall::Mode);
    return ::chmod(path, mode);
}
inline int fchmod(int fd, mode_t mode)
{
    countFsCall(FsCall::Mode);
    return ::fchmod(fd, mode);
}
inline int fchmodat(int dirfd, const char* path, mode_t mode, int flags)
{
    countFsCall(FsCall::Mode);
    return ::fchmodat(dirfd, path, mode, flags);
}
// Owner changes count under Mode, together with the mode changes.
inline int fchown(int fd, uid_t uid, gid_t gid)
{
    countFsCall(FsCall::Mode);
    return ::fchown(fd, uid, gid);
}

// Extended attributes.
inline ssize_t getxattr(const char* path, const char* name, void* value, size_t size)
{
    // Every attribute call counts once under Xattr. A caller that first asks for a value's size
    // with size 0 and then reads the value counts two calls.
    countFsCall(FsCall::Xattr);
    return ::getxattr(path, name, value, size);
}
inline ssize_t lgetxattr(const char* path, const char* name, void* value, size_t size)
{
    countFsCall(FsCall::Xattr);
    return ::lgetxattr(path, name, value, size);
}
inline ssize_t fgetxattr(int fd, const char* name, void* value, size_t size)
{
    countFsCall(FsCall::Xattr);
    return ::fgetxattr(fd, name, value, size);
}
inline int setxattr(const char* path, const char* name, const void* value, size_t size, int flags)
{
    countFsCall(FsCall::Xattr);
    return ::setxattr(path, name, value, size, flags);
}
inline int lsetxattr(const char* path, const char* name, const void* value, size_t size, int flags)
{
    countFsCall(FsCall::Xattr);
    return ::lsetxattr(path, name, value, size, flags);
}
inline int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags)
{
    countFsCall(FsCall::Xattr);
    return ::fsetxattr(fd, name, value, size, flags);
}
inline int removexattr(const char* path, const char* name)
{
    countFsCall(FsCall::Xattr);
    return ::removexattr(path, name);
}
inline int lremovexattr(const char* path, const char* name)
{
    countFsCall(FsCall::Xattr);
    return ::lremovexattr(path, name);
}
inline int fremovexattr(int fd, const char* name)
{
    countFsCall(FsCall::Xattr);
    return ::fremovexattr(fd, name);
}
inline ssize_t listxattr(const char* path, char* list, size_t size)
{
    countFsCall(FsCall::Xattr);
    return ::listxattr(path, list, size);
}
inline ssize_t llistxattr(const char* path, char* list, size_t size)
{
    countFsCall(FsCall::Xattr);
    return ::llistxattr(path, list, size);
}
inline ssize_t flistxattr(int fd, char* list, size_t size)
{
    countFsCall(FsCall::Xattr);
    return ::flistxattr(fd, list, size);
}

// The file system itself.
inline int fstatfs(int fd, struct statfs* sf)
{
    countFsCall(FsCall::Volume);
    return ::fstatfs(fd, sf);
}
inline int ioctl(int fd, unsigned long request, void* arg)
{
    // Counted as Volume whatever request it carries, so a caller counting volume queries also
    // counts any other ioctl made through here.
    countFsCall(FsCall::Volume);
    return ::ioctl(fd, request, arg);
}

// Everything else.
inline int unlinkat(int dirfd, const char* path, int flags)
{
    // Removals, folder and link creation, link reads, reads, writes and syncs all fall under
    // Other.
    countFsCall(FsCall::Other);
    return ::unlinkat(dirfd, path, flags);
}
inline int mkdir(const char* path, mode_t mode)
{
    countFsCall(FsCall::Other);
    return ::mkdir(path, mode);
}
inline int mkdirat(int dirfd, const char* path, mode_t mode)
{
    countFsCall(FsCall::Other);
    return ::mkdirat(dirfd, path, mode);
}
inline int symlinkat(const char* target, int dirfd, const char* path)
{
    countFsCall(FsCall::Other);
    return ::symlinkat(target, dirfd, path);
}
inline int linkat(int from, const char* a, int to, const char* b, int flags)
{
    countFsCall(FsCall::Other);
    return ::linkat(from, a, to, b, flags);
}
inline ssize_t readlink(const char* path, char* buf, size_t size)
{
    countFsCall(FsCall::Other);
    return ::readlink(path, buf, size);
}
inline ssize_t readlinkat(int dirfd, const char* path, char* buf, size_t size)
{
    countFsCall(FsCall::Other);
    return ::readlinkat(dirfd, path, buf, size);
}
inline char* realpath(const char* path, char* resolved)
{
    // One count per call, however long the path is.
    countFsCall(FsCall::Other);
    return ::realpath(path, resolved);
}
inline ssize_t read(int fd, void* buf, size_t size)
{
    countFsCall(FsCall::Other);
    return ::read(fd, buf, size);
}
inline ssize_t write(int fd, const void* buf, size_t size)
{
    countFsCall(FsCall::Other);
    // Each write counts once. A loop that writes a large buffer in several partial writes adds one
    // count per piece.
    return ::write(fd, buf, size);
}
inline int fsync(int fd)
{
    countFsCall(FsCall::Other);
    return ::fsync(fd);
}
inline ssize_t copy_file_range(int in, off64_t* inOff, int out, off64_t* outOff, size_t size, unsigned flags)
{
    // Counted once per call. A copy that moves fewer than size bytes and is called again counts
    // again.
    countFsCall(FsCall::Other);
    return ::copy_file_range(in, inOff, out, outOff, size, flags);
}

} // namespace Platform::sys
