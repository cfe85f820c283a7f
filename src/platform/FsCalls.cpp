/*
 * Totals file-system call counts across threads. The first count on a thread creates that thread's
 * counters, which then join a shared list. When the thread ends, its counts are added to a running
 * total and it leaves the list. A reading sums that total with every listed thread's counters.
 * Both happen under one lock, so a thread ending meanwhile is counted once, never twice or not at
 * all.
 */
#include "FsCalls.h"

#include <mutex>
#include <vector>

namespace Platform {

namespace {

struct Registry
{
    std::mutex mutex;
    std::vector<detail::ThreadFsCalls*> live;
    // Sums of the threads already ended.
    FsCallCounts gone{};
};

Registry& registry()
{
    // Never destroyed: threads may end after the program's statics.
    static Registry* r = new Registry;
    return *r;
}

} // namespace

namespace detail {

ThreadFsCalls::ThreadFsCalls()
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.live.push_back(this);
}

ThreadFsCalls::~ThreadFsCalls()
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (int k = 0; k < kFsCallKinds; ++k)
        r.gone[size_t(k)] += n[size_t(k)].load(std::memory_order_relaxed);
    // Taken off the list under the same lock that added its counts to gone.
    std::erase(r.live, this);
}

ThreadFsCalls& threadFsCalls()
{
    thread_local ThreadFsCalls calls;
    return calls;
}

} // namespace detail

FsCallCounts fsCallCounts()
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    FsCallCounts sum = r.gone;
    for (const detail::ThreadFsCalls* t : r.live) {
        for (int k = 0; k < kFsCallKinds; ++k)
            sum[size_t(k)] += t->n[size_t(k)].load(std::memory_order_relaxed);
    }
    return sum;
}

const char* fsCallName(FsCall kind)
{
    switch (kind) {
    case FsCall::Status:
        return "status";
    case FsCall::Open:
        return "open";
    case FsCall::Close:
        return "close";
    case FsCall::Rename:
        return "rename";
    case FsCall::Date:
        return "date";
    case FsCall::Mode:
        return "mode";
    case FsCall::Xattr:
        return "xattr";
    case FsCall::Listing:
        return "listing";
    case FsCall::Volume:
        return "volume";
    case FsCall::Other:
        return "other";
    }
    // Reached for a value that none of the named kinds matches.
    return "?";
}

} // namespace Platform
