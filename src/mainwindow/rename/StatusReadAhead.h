#pragma once
// What the preview is about to ask of items one after another, read on the global pool's free threads
// while the caller works on the first ones: each item's status, and the names of each folder they lie in.

#include "FolderHandle.h"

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
    // 0 or the errno of FolderHandle::exactEntryNames, and the names.
    struct FolderNames
    {
        int result = 0;
        Platform::EntryNames names;
    };
    // The most names read of one folder: a larger folder is not worth reading in passing.
    static constexpr qsizetype kMostNames = 4096;

    StatusReadAhead() = default;
    StatusReadAhead(const StatusReadAhead&) = delete;
    StatusReadAhead& operator=(const StatusReadAhead&) = delete;
    ~StatusReadAhead() { clear(); }

    // Starts reading, in order, the folder names of these absolute paths and, with statuses, the items'
    // statuses; what was being read is let go.
    void start(const QList<QByteArray>& paths, bool statuses);
    // Lets go of the reads; threads still reading finish their batch and stop.
    void clear();
    // The read of path when it is the next one asked for (a few paths passed over are skipped), waiting
    // for it, or reading it here when no thread has begun it. Null when path is not next or statuses
    // were not asked for.
    const Read* take(const QByteArray& path);
    // The same for the names of a folder, among the folders in the order of the paths; the caller may
    // take the names away.
    FolderNames* takeNames(const QByteArray& folder);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    qsizetype next_ = 0;
    qsizetype nextFolder_ = 0;
};

} // namespace Rename
