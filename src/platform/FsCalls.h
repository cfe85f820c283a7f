#pragma once
// Counts the calls the platform layer makes to the file system, by kind, so that a bench can tell what
// each phase of the program asks of the disk. Each thread counts in its own counters (a plain increment);
// a reading adds up every thread's, those of threads gone included.

#include <QtGlobal>

#include <array>
#include <atomic>

namespace Platform {

enum class FsCall : int {
    Status,  // statx, fstat, fstatat, lstat: every status or identity read
    Open,    // open, openat
    Close,   // close
    Rename,  // renameat2, renameat
    Date,    // utimensat
    Mode,    // chmod, fchmod, fchmodat, fchown
    Xattr,   // the extended attribute calls
    Listing, // one reading of a folder's names, whatever number of reads it takes
    Volume,  // fstatfs, statfs, ioctl on a folder
    Other,   // unlink, mkdir, readlink, realpath, read, write, fsync
};
inline constexpr int kFsCallKinds = int(FsCall::Other) + 1;
using FsCallCounts = std::array<quint64, kFsCallKinds>;

namespace detail {
struct ThreadFsCalls
{
    ThreadFsCalls();
    ~ThreadFsCalls();
    ThreadFsCalls(const ThreadFsCalls&) = delete;
    ThreadFsCalls& operator=(const ThreadFsCalls&) = delete;
    std::array<std::atomic<quint64>, kFsCallKinds> n{};
};
ThreadFsCalls& threadFsCalls();
} // namespace detail

// Called just before the call it counts, on the thread that makes it.
inline void countFsCall(FsCall kind)
{
    std::atomic<quint64>& c = detail::threadFsCalls().n[size_t(kind)];
    c.store(c.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

// Every call counted so far, by kind.
FsCallCounts fsCallCounts();
const char* fsCallName(FsCall kind);

} // namespace Platform
