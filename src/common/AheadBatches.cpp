#include "AheadBatches.h"

#include "ProgramThreads.h"

#include <QScopeGuard>

namespace Fncts {

AheadBatches::AheadBatches(qsizetype count, std::function<void(qsizetype)> job)
    : count_(count), job_(std::move(job)), done_(std::make_unique<std::atomic<bool>[]>(size_t(count)))
{
    for (qsizetype b = 0; b < count_; ++b)
        done_[b].store(false, std::memory_order_relaxed);
}

void AheadBatches::start(const std::shared_ptr<void>& owner)
{
    QThreadPool* pool = &Platform::helperThreads();
    // Half the pool at most: the statuses and the new names of the same rows are made ahead together.
    const qsizetype helpers = qMin<qsizetype>(count_, qMax(1, (pool->maxThreadCount() + 1) / 2));
    for (qsizetype h = 0; h < helpers && pool->tryStart([owner, this] { work(); }); ++h) {
    }
}

void AheadBatches::run(qsizetype b)
{
    // Whatever fails, the batch is done: its caller sees what it could not do.
    const auto finished = qScopeGuard([this, b] {
        done_[b].store(true, std::memory_order_release);
        // Taken so that a caller that found the batch undone is already waiting.
        QMutexLocker lock(&mutex_);
        batchDone_.wakeAll();
    });
    try {
        job_(b);
    } catch (...) {
    }
}

void AheadBatches::work()
{
    while (!cancelled_.load(std::memory_order_relaxed)) {
        const qsizetype b = claimed_.fetch_add(1);
        if (b >= count_)
            return;
        run(b);
    }
}

void AheadBatches::waitFor(qsizetype b)
{
    while (!done_[b].load(std::memory_order_acquire)) {
        qsizetype c = claimed_.load();
        if (c <= b) {
            if (claimed_.compare_exchange_weak(c, c + 1))
                run(c);
            continue;
        }
        QMutexLocker lock(&mutex_);
        if (!done_[b].load(std::memory_order_acquire))
            batchDone_.wait(&mutex_);
    }
}

} // namespace Fncts
