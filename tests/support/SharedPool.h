#pragma once
// The pool Qt paints with, cut to one thread as on a one-core machine, a paint that needs it, and a
// watchdog: a test paints while a job runs and finds out whether the job holds the thread the painting
// waits for, failing rather than hanging when it does.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QThread>
#include <QThreadPool>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace TestSupport {

class OneThreadSharedPool
{
public:
    OneThreadSharedPool() : kept_(QThreadPool::globalInstance()->maxThreadCount())
    {
        QThreadPool::globalInstance()->setMaxThreadCount(1);
    }
    ~OneThreadSharedPool() { QThreadPool::globalInstance()->setMaxThreadCount(kept_); }
    OneThreadSharedPool(const OneThreadSharedPool&) = delete;
    OneThreadSharedPool& operator=(const OneThreadSharedPool&) = delete;

private:
    const int kept_;
};

// Whether the calling thread is one of the pool Qt paints with.
inline bool onSharedPool()
{
    return QThreadPool::globalInstance()->contains(QThread::currentThread());
}

// A window's worth of translucent colour: Qt's raster engine blends it in pieces on the shared pool and
// returns once they are all done.
inline void paintAWindow()
{
    QImage canvas(1000, 800, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.fillRect(canvas.rect(), QColor(40, 90, 160, 128));
}

// Ends the process with a failure unless destroyed within the time given.
class HangWatchdog
{
public:
    HangWatchdog(const char* what, int seconds) : what_(what)
    {
        thread_ = std::thread([this, seconds] {
            std::unique_lock lock(mutex_);
            if (!wake_.wait_for(lock, std::chrono::seconds(seconds), [this] { return disarmed_; })) {
                std::fprintf(stderr, "FAIL!  : %s: still waiting after %d s, the program would be frozen\n",
                             what_.c_str(), seconds);
                std::fflush(stderr);
                std::_Exit(1);
            }
        });
    }
    ~HangWatchdog()
    {
        {
            std::lock_guard lock(mutex_);
            disarmed_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    HangWatchdog(const HangWatchdog&) = delete;
    HangWatchdog& operator=(const HangWatchdog&) = delete;

private:
    const std::string what_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool disarmed_ = false;
    std::thread thread_;
};

} // namespace TestSupport
