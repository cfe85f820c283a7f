#pragma once
// The one place where the program's work leaves the interface thread, and the rule for it: a thread that
// may wait for the interface thread, or that runs for longer than a frame, is never one the interface
// thread may wait for. Qt's painting cuts large fills, conversions and smooth scaling into pieces on
// QThreadPool::globalInstance() and waits for them, and that pool has one thread per usable core: a job
// there freezes every paint until it ends, or for ever when it waits for an answer. So nothing of ours runs
// on that pool; what the jobs do is their own business.

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace Platform {

// Jobs (walks, digests, measuring, a job waiting for its question's answer): a thread each, with no limit,
// since a job that waits must never hold back another.
QThreadPool& jobThreads();

// Short pieces that a thread hands out while it waits for them (statuses read side by side, read-ahead
// batches, pages made present): one thread per usable core, taken only when free. They never wait for
// the interface thread.
QThreadPool& helperThreads();

template <typename Job> auto startJob(Job&& job)
{
    return QtConcurrent::run(&jobThreads(), std::forward<Job>(job));
}

} // namespace Platform
