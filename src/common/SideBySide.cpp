#include "SideBySide.h"

#include "ProgramThreads.h"

#include <QSemaphore>

#include <atomic>
#include <memory>

namespace Fncts {

void runSideBySide(qsizetype n, const std::function<void(qsizetype)>& job)
{
    if (n <= 0)
        return;
    struct Shared
    {
        std::function<void(qsizetype)> job;
        qsizetype n = 0;
        std::atomic<qsizetype> next{0};
        QSemaphore done;
    };
    auto shared = std::make_shared<Shared>();
    shared->job = job;
    shared->n = n;
    // A helper that begins late finds no job left and never touches the caller's objects.
    const auto work = [shared] {
        for (qsizetype i = shared->next.fetch_add(1); i < shared->n; i = shared->next.fetch_add(1)) {
            try {
                shared->job(i);
            } catch (...) {
            }
            shared->done.release();
        }
    };
    try {
        QThreadPool* pool = &Platform::helperThreads();
        for (qsizetype h = 1; h < n && pool->tryStart(work); ++h) {
        }
    } catch (...) {
        // Fewer helpers: this thread takes the rest.
    }
    // Never leaves while a helper may still run a job over the caller's objects.
    work();
    shared->done.acquire(int(n));
}

} // namespace Fncts
