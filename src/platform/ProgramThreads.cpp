#include "ProgramThreads.h"

#include <QCoreApplication>

#include <limits>

namespace Platform {

namespace {

// Waited for when the application object goes, as Qt waits for its own pool: no job outlives the objects
// it reports to.
void waitForThreads();

struct Pools
{
    Pools()
    {
        jobs.setObjectName(QStringLiteral("Vorthanel jobs"));
        jobs.setMaxThreadCount(std::numeric_limits<int>::max());
        helpers.setObjectName(QStringLiteral("Vorthanel helpers"));
        qAddPostRoutine(waitForThreads);
    }
    QThreadPool jobs;
    QThreadPool helpers;
};

Pools& pools()
{
    static Pools p;
    return p;
}

void waitForThreads()
{
    pools().jobs.waitForDone();
    pools().helpers.waitForDone();
}

} // namespace

QThreadPool& jobThreads()
{
    return pools().jobs;
}

QThreadPool& helperThreads()
{
    return pools().helpers;
}

} // namespace Platform
