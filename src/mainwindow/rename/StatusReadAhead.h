#pragma once
// The statuses of items that are about to be asked for one after another, read on the global pool's free
// threads while the caller works on the first ones.

#include <QByteArray>
#include <QList>

#include <sys/stat.h>

#include <memory>
#include <utility>

namespace Rename {

class StatusReadAhead
{
public:
    // 0 or the errno of the read, and the status (lstat-like).
    using Read = std::pair<int, struct stat>;

    StatusReadAhead() = default;
    StatusReadAhead(const StatusReadAhead&) = delete;
    StatusReadAhead& operator=(const StatusReadAhead&) = delete;
    ~StatusReadAhead() { clear(); }

    // Starts reading these absolute paths in batches, in order; what was being read is let go.
    void start(const QList<QByteArray>& paths);
    // Lets go of the reads; threads still reading finish their batch and stop.
    void clear();
    // The read of path when it is the next one asked for (a few paths passed over are skipped), waiting
    // for it, or reading it here when no thread has begun it. Null when path is not next.
    const Read* take(const QByteArray& path);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    qsizetype next_ = 0;
};

} // namespace Rename
