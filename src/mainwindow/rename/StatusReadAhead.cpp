#include "StatusReadAhead.h"

#include "AheadBatches.h"
#include "RowFileOps.h"

#include <atomic>
#include <cerrno>
#include <mutex>

namespace Rename {

namespace {

// A folder with fewer of the rows is left to the preview's own reads: its names may cost more than they
// save.
constexpr qsizetype kFewestRowsForNames = 4;

QByteArrayView folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return {};
    return QByteArrayView(path).first(slash == 0 ? 1 : slash);
}

} // namespace

struct StatusReadAhead::Shared
{
    // A run of paths in one folder: the folder is opened once for all the batches that read in it, and
    // closed by the last of them.
    struct Run
    {
        qsizetype start = 0;
        qsizetype end = 0;
        std::once_flag opened;
        Platform::FolderHandle folder;
        int error = 0;
        std::atomic<qsizetype> users{0};
    };

    QList<QByteArray> paths;
    bool statuses = false;
    QList<Read> reads;
    std::unique_ptr<Run[]> runs;
    qsizetype runCount = 0;
    QList<qsizetype> firstRunOfBatch;
    // The runs whose names are read, with those names, and the first of them in each batch.
    QList<qsizetype> folderStarts; // the path each starts at
    QList<qsizetype> namedRuns;
    QList<FolderNames> folderNames;
    QList<qsizetype> firstFolderOfBatch;
    qsizetype batchCount = 0;
    // What a batch could not read stays not valid: the caller reads it again.
    std::unique_ptr<Fncts::AheadBatches> batches;

    Run& opened(qsizetype k)
    {
        Run& run = runs[k];
        std::call_once(run.opened, [this, &run] {
            const QByteArray& path = paths.at(run.start);
            run.error =
                path.startsWith('/') ? run.folder.openFollowing(folderOf(path).toByteArray()) : EINVAL;
        });
        return run;
    }

    void readInto(qsizetype b)
    {
        const qsizetype first = b * kBatch;
        const qsizetype end = qMin(paths.size(), first + kBatch);
        // Each status is read in its folder, whose identity goes with it: the caller uses it only for the
        // folder it has open.
        qsizetype k = firstRunOfBatch.at(b);
        for (qsizetype i = first; statuses && i < end; ++i) {
            const QByteArray& path = paths.at(i);
            Read& r = reads[i];
            if (!path.startsWith('/')) {
                r.error = EINVAL;
                continue;
            }
            while (runs[k].end <= i)
                ++k;
            const Run& run = opened(k);
            r.error = run.error != 0 ? run.error : run.folder.statEntry(lastName(path), &r.st, false, &r.id);
            r.folder = run.folder.id();
            r.valid = true;
        }
        for (qsizetype n = firstFolderOfBatch.at(b); n < firstFolderOfBatch.at(b + 1); ++n) {
            const Run& run = opened(namedRuns.at(n));
            FolderNames& names = folderNames[n];
            names.result = run.error != 0 ? run.error : run.folder.exactEntryNames(kMostNames, &names.names);
            names.folder = run.folder.id();
            names.valid = true;
        }
        for (qsizetype r = firstRunOfBatch.at(b); r < runCount && runs[r].start < end; ++r) {
            if (runs[r].users.fetch_sub(1, std::memory_order_acq_rel) == 1)
                runs[r].folder.close();
        }
    }
};

void StatusReadAhead::start(const QList<QByteArray>& paths, bool statuses, bool names)
{
    clear();
    if (paths.isEmpty())
        return;
    auto shared = std::make_shared<Shared>();
    shared->paths = paths;
    shared->statuses = statuses;
    if (statuses)
        shared->reads = QList<Read>(paths.size());
    shared->batchCount = (paths.size() + kBatch - 1) / kBatch;
    QList<qsizetype> runStarts;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (i == 0 || folderOf(paths.at(i)) != folderOf(paths.at(i - 1)))
            runStarts.append(i);
    }
    shared->runCount = runStarts.size();
    shared->runs = std::make_unique<Shared::Run[]>(size_t(runStarts.size()));
    for (qsizetype k = 0; k < runStarts.size(); ++k) {
        Shared::Run& run = shared->runs[k];
        run.start = runStarts.at(k);
        run.end = k + 1 < runStarts.size() ? runStarts.at(k + 1) : paths.size();
        run.users.store((run.end - 1) / kBatch - run.start / kBatch + 1, std::memory_order_relaxed);
        if (names && run.end - run.start >= kFewestRowsForNames) {
            shared->folderStarts.append(run.start);
            shared->namedRuns.append(k);
        }
    }
    shared->firstRunOfBatch.reserve(shared->batchCount + 1);
    shared->firstFolderOfBatch.reserve(shared->batchCount + 1);
    for (qsizetype b = 0, k = 0, n = 0; b <= shared->batchCount; ++b) {
        while (k + 1 < runStarts.size() && runStarts.at(k + 1) <= b * kBatch)
            ++k;
        shared->firstRunOfBatch.append(k);
        while (n < shared->folderStarts.size() && shared->folderStarts.at(n) < b * kBatch)
            ++n;
        shared->firstFolderOfBatch.append(n);
    }
    shared->folderNames.resize(shared->folderStarts.size());
    Shared* reader = shared.get();
    shared->batches = std::make_unique<Fncts::AheadBatches>(shared->batchCount,
                                                            [reader](qsizetype b) { reader->readInto(b); });
    shared->batches->start(shared);
    shared_ = std::move(shared);
}

void StatusReadAhead::clear()
{
    if (shared_)
        shared_->batches->cancel();
    shared_.reset();
    renamedTo_.clear();
    renamedToSet_.clear();
    renamedIndexed_ = 0;
    touched_.clear();
    next_ = 0;
    nextFolder_ = 0;
}

void StatusReadAhead::changed(const QList<std::pair<quint64, quint64>>& touched, const QByteArray& renamedTo)
{
    if (!shared_)
        return;
    // A folder's names read ahead would not show the change: they all go.
    if (!shared_->folderStarts.isEmpty()) {
        clear();
        return;
    }
    for (const std::pair<quint64, quint64>& id : touched)
        touched_.insert(id);
    if (!renamedTo.isEmpty())
        renamedTo_.append(renamedTo);
}

const StatusReadAhead::Read* StatusReadAhead::take(const QByteArray& path)
{
    if (!shared_ || !shared_->statuses)
        return nullptr;
    constexpr qsizetype kSkip = 4;
    const QList<QByteArray>& paths = shared_->paths;
    for (qsizetype i = next_; i < qMin(paths.size(), next_ + kSkip); ++i) {
        if (paths.at(i) == path) {
            next_ = i + 1;
            shared_->batches->waitFor(i / kBatch);
            const Read& read = shared_->reads.at(i);
            if (!read.valid)
                return nullptr;
            if (read.error == 0 && touched_.contains({quint64(read.st.st_dev), quint64(read.st.st_ino)}))
                return nullptr;
            if (read.error != 0 && !renamedTo_.isEmpty()) {
                for (; renamedIndexed_ < renamedTo_.size(); ++renamedIndexed_)
                    renamedToSet_.insert(renamedTo_.at(renamedIndexed_));
                if (renamedToSet_.contains(path))
                    return nullptr;
            }
            return &read;
        }
    }
    return nullptr;
}

StatusReadAhead::FolderNames* StatusReadAhead::takeNames(const QByteArray& folder)
{
    if (!shared_)
        return nullptr;
    // Folders whose names are never asked for (no row there changes its name) are passed over.
    constexpr qsizetype kSkip = 16;
    const QList<qsizetype>& starts = shared_->folderStarts;
    for (qsizetype k = nextFolder_; k < qMin(starts.size(), nextFolder_ + kSkip); ++k) {
        if (folderOf(shared_->paths.at(starts.at(k))) == folder) {
            nextFolder_ = k + 1;
            shared_->batches->waitFor(starts.at(k) / kBatch);
            return shared_->folderNames.at(k).valid ? &shared_->folderNames[k] : nullptr;
        }
    }
    return nullptr;
}

} // namespace Rename
