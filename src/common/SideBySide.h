#pragma once
// Independent jobs shared between the calling thread and the free threads of the program's helper pool.

#include <QtGlobal>

#include <functional>

namespace Fncts {

// Runs job(0) … job(n − 1), some on the helper pool's free threads and the rest on this one, and returns
// once all have run. Only threads free at once are asked for, and this thread never waits for a job that
// no thread has begun: jobs that run side by side themselves cannot starve the pool. What a job throws is
// dropped: it must report its own failures.
void runSideBySide(qsizetype n, const std::function<void(qsizetype)>& job);

} // namespace Fncts
