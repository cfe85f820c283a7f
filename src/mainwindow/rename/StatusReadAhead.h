#pragma once
// What the preview is about to ask of items one after another, read on the global pool's free threads
// while the caller works on the first ones: each item's status, and the names of each folder they lie in.

#include "FolderHandle.h"

#include <QByteArray>
#include <QList>
#include <QSet>

#include <sys/stat.h>

#include <memory>
#include <utility>

namespace Rename {

class StatusReadAhead
{
public:
    // 0 or the errno of the read, the status (lstat-like) with the item's identity, and the folder it was
    // read in.
    struct Read
    {
        bool valid = false; // false: the read could not be made
        int error = 0;
        struct stat st = {};
        Platform::ItemId id;
        Platform::ItemId folder;
    };
    // 0 or the errno of FolderHandle::exactEntryNames, the names, and the folder they were read in.
    struct FolderNames
    {
        bool valid = false;
        int result = 0;
        Platform::EntryNames names;
        Platform::ItemId folder;
    };
    // The most names read of one folder: a larger folder is not worth reading in passing.
    static constexpr qsizetype kMostNames = 4096;
    // The paths read by one thread at a time: small batches, so that the threads that wake late still find
    // some.
    static constexpr qsizetype kBatch = 32;

    StatusReadAhead() = default;
    StatusReadAhead(const StatusReadAhead&) = delete;
    StatusReadAhead& operator=(const StatusReadAhead&) = delete;
    ~StatusReadAhead() { clear(); }

    // Starts reading, in order, these absolute paths' statuses and the names of their folders, as asked;
    // what was being read is let go.
    void start(const QList<QByteArray>& paths, bool statuses, bool names);
    // Lets go of the reads; threads still reading finish their batch and stop.
    void clear();
    bool holdsReads() const { return bool(shared_); }
    // Something was changed through the caller's operations: the items touched (the item itself and the
    // folder it lies in), and the new path of a renamed item. Any folder's names go; a read of a touched
    // item, or one that found nothing at renamedTo, is not given.
    void changed(const QList<std::pair<quint64, quint64>>& touched, const QByteArray& renamedTo);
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
    QList<QByteArray> renamedTo_;
    QSet<QByteArray> renamedToSet_; // renamedTo_, made only when a read that found nothing is taken
    qsizetype renamedIndexed_ = 0;
    QSet<std::pair<quint64, quint64>> touched_; // device, inode
    qsizetype next_ = 0;
    qsizetype nextFolder_ = 0;
};

} // namespace Rename
