#pragma once
// Work the caller will need in order, cut into batches done by the helper pool's free threads while the
// caller goes on with the first ones.

#include <QMutex>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <memory>

namespace Fncts {

class AheadBatches
{
public:
    // job(b) does batch b, on whichever thread claims it first; what it throws is dropped, so it must leave
    // a batch it could not finish recognisable to its caller.
    AheadBatches(qsizetype count, std::function<void(qsizetype)> job);
    AheadBatches(const AheadBatches&) = delete;
    AheadBatches& operator=(const AheadBatches&) = delete;

    // Asks free threads of the pool (only those free now, and half the pool at most) to do the batches in
    // order. The helpers keep owner, which holds this object, alive while they run.
    void start(const std::shared_ptr<void>& owner);
    // The helpers stop after the batch they are doing.
    void cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    // Returns once batch b is done: waits for the thread doing it, or does it here when none has begun it.
    void waitFor(qsizetype b);

private:
    void run(qsizetype b);
    void work();

    const qsizetype count_;
    const std::function<void(qsizetype)> job_;
    std::atomic<qsizetype> claimed_{0};
    std::atomic<bool> cancelled_{false};
    std::unique_ptr<std::atomic<bool>[]> done_;
    QMutex mutex_;
    QWaitCondition batchDone_;
};

} // namespace Fncts
