#include "StatusReadAhead.h"

#include "AheadBatches.h"
#include "RowFileOps.h"

#include <cerrno>

namespace Rename {

namespace {

// Small batches, so that the threads that wake late still find some.
constexpr qsizetype kBatch = 32;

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
    QList<QByteArray> paths;
    bool statuses = false;
    QList<Read> reads;
    // Where each run of paths in one folder starts, its names, and the first run of each batch.
    QList<qsizetype> folderStarts;
    QList<FolderNames> folderNames;
    QList<qsizetype> firstFolderOfBatch;
    qsizetype batchCount = 0;
    // What a batch could not read stays not valid: the caller reads it again.
    std::unique_ptr<Fncts::AheadBatches> batches;

    void readInto(qsizetype b)
    {
        const qsizetype end = qMin(paths.size(), (b + 1) * kBatch);
        // Each status is read in its folder, whose identity goes with it: the caller uses it only for the
        // folder it has open.
        Platform::FolderHandle folder;
        QByteArrayView folderPath;
        int folderError = 0;
        for (qsizetype i = b * kBatch; statuses && i < end; ++i) {
            const QByteArray& path = paths.at(i);
            Read& r = reads[i];
            if (!path.startsWith('/')) {
                r.error = EINVAL;
                continue;
            }
            const QByteArrayView here = folderOf(path);
            if (i == b * kBatch || here != folderPath) {
                folderPath = here;
                folder.close();
                folderError = folder.openFollowing(here.toByteArray());
            }
            r.error = folderError != 0 ? folderError : folder.statEntry(lastName(path), &r.st, false, &r.id);
            r.folder = folder.id();
            r.valid = true;
        }
        for (qsizetype k = firstFolderOfBatch.at(b); k < firstFolderOfBatch.at(b + 1); ++k) {
            const QByteArray& path = paths.at(folderStarts.at(k));
            FolderNames& n = folderNames[k];
            Platform::FolderHandle named;
            n.result = path.startsWith('/') ? named.openFollowing(folderOf(path).toByteArray()) : EINVAL;
            if (n.result == 0)
                n.result = named.exactEntryNames(kMostNames, &n.names);
            n.folder = named.id();
            n.valid = true;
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
    shared->firstFolderOfBatch.reserve(shared->batchCount + 1);
    qsizetype runStart = 0;
    for (qsizetype i = 0; names && i <= paths.size(); ++i) {
        if (i < paths.size() && i > 0 && folderOf(paths.at(i)) == folderOf(paths.at(i - 1)))
            continue;
        if (i - runStart >= kFewestRowsForNames)
            shared->folderStarts.append(runStart);
        runStart = i;
    }
    for (qsizetype b = 0, k = 0; b <= shared->batchCount; ++b) {
        while (k < shared->folderStarts.size() && shared->folderStarts.at(k) < b * kBatch)
            ++k;
        shared->firstFolderOfBatch.append(k);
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
