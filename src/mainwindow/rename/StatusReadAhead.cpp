#include "StatusReadAhead.h"

#include <QMutex>
#include <QThreadPool>
#include <QWaitCondition>

#include <atomic>
#include <cerrno>

namespace Rename {

namespace {

// Small batches, so that the threads that wake late still find some.
constexpr qsizetype kBatch = 32;

} // namespace

struct StatusReadAhead::Shared
{
    QList<QByteArray> paths;
    QList<Read> reads;
    qsizetype batches = 0;
    std::atomic<qsizetype> claimed{0};
    std::atomic<bool> cancelled{false};
    std::unique_ptr<std::atomic<bool>[]> done;
    QMutex mutex;
    QWaitCondition batchDone;

    void readBatch(qsizetype b)
    {
        const qsizetype end = qMin(paths.size(), (b + 1) * kBatch);
        for (qsizetype i = b * kBatch; i < end; ++i) {
            const QByteArray& path = paths.at(i);
            Read& r = reads[i];
            if (!path.startsWith('/'))
                r.first = EINVAL;
            else if (::lstat(path.constData(), &r.second) != 0)
                r.first = errno;
        }
        done[b].store(true, std::memory_order_release);
        // Taken so that a reader that found the batch unread is already waiting.
        QMutexLocker lock(&mutex);
        batchDone.wakeAll();
    }

    // Reads the batches no thread has claimed yet, in order, until none is left.
    void work()
    {
        while (!cancelled.load(std::memory_order_relaxed)) {
            const qsizetype b = claimed.fetch_add(1);
            if (b >= batches)
                return;
            readBatch(b);
        }
    }

    void waitFor(qsizetype b)
    {
        while (!done[b].load(std::memory_order_acquire)) {
            qsizetype c = claimed.load();
            if (c <= b) {
                if (claimed.compare_exchange_weak(c, c + 1))
                    readBatch(c);
                continue;
            }
            QMutexLocker lock(&mutex);
            if (!done[b].load(std::memory_order_acquire))
                batchDone.wait(&mutex);
        }
    }
};

void StatusReadAhead::start(const QList<QByteArray>& paths)
{
    clear();
    if (paths.isEmpty())
        return;
    auto shared = std::make_shared<Shared>();
    shared->paths = paths;
    shared->reads = QList<Read>(paths.size());
    shared->batches = (paths.size() + kBatch - 1) / kBatch;
    shared->done = std::make_unique<std::atomic<bool>[]>(size_t(shared->batches));
    for (qsizetype b = 0; b < shared->batches; ++b)
        shared->done[b].store(false, std::memory_order_relaxed);
    QThreadPool* pool = QThreadPool::globalInstance();
    const qsizetype helpers = qMin<qsizetype>(shared->batches, pool->maxThreadCount());
    for (qsizetype h = 0; h < helpers && pool->tryStart([shared] { shared->work(); }); ++h) {
    }
    shared_ = std::move(shared);
}

void StatusReadAhead::clear()
{
    if (shared_)
        shared_->cancelled.store(true);
    shared_.reset();
    next_ = 0;
}

const StatusReadAhead::Read* StatusReadAhead::take(const QByteArray& path)
{
    if (!shared_)
        return nullptr;
    constexpr qsizetype kSkip = 4;
    const QList<QByteArray>& paths = shared_->paths;
    for (qsizetype i = next_; i < qMin(paths.size(), next_ + kSkip); ++i) {
        if (paths.at(i) == path) {
            next_ = i + 1;
            shared_->waitFor(i / kBatch);
            return &shared_->reads.at(i);
        }
    }
    return nullptr;
}

} // namespace Rename
