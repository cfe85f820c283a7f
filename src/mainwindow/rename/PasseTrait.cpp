#include "PasseTrait.h"

#include "DateOptions.h"
#include "FnctsState.h"
#include "SideBySide.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <utility>

namespace Rename {

namespace {

// Whether a failed row's item is at neither the place the row shows (path) nor the other place it may be:
// its old place once renamed (oldPath, where known), its new one where the file system answered its rename
// with an error. An item found at the other place is the row's only when it is the very item seen at the
// row (seen), inode number included: where inode numbers do not last, any item of its kind would pass for
// it. Read afresh: a driver that deleted the item on a refused step may still be answered for from what
// the system kept.
bool goneFrom(const RowFileOps& ops, const QByteArray& path, const QByteArray& oldPath,
              const QString& newName, const RowReport& report, const ItemIdentity& seen)
{
    if (ops.identityAfresh(path))
        return false;
    QByteArray other;
    if (!report.newPath.isEmpty())
        other = oldPath;
    else if (report.rename.state == StepResult::Failed)
        other = childPath(parentPath(path), newName.toUtf8());
    if (other.isEmpty())
        return true;
    const std::optional<ItemIdentity> there = ops.identityAfresh(other);
    return !there || !sameItemNow(*there, seen);
}

// Where a file system made a rename it answered with an error (a network one retrying it, a device failing
// its reply): the item's new path, when the very item seen at the row (seen, read just before the rename)
// has left its old name for its new one, told by its inode number at both names, as where numbers do not
// last any item of its kind at either would pass for the one recorded. Read afresh: what the system kept
// of both names dates from before the rename it was told had failed.
std::optional<QByteArray> renamedDespiteError(const RowFileOps& ops, const QByteArray& path,
                                              const QString& newName, const RowReport& report,
                                              const ItemIdentity& seen)
{
    if (report.rename.state != StepResult::Failed || !report.newPath.isEmpty())
        return std::nullopt;
    if (const std::optional<ItemIdentity> still = ops.identityAfresh(path);
        still && sameItemNow(*still, seen))
        return std::nullopt;
    const QByteArray made = childPath(parentPath(path), newName.toUtf8());
    const std::optional<ItemIdentity> there = ops.identityAfresh(made);
    return there && sameItemNow(*there, seen) ? std::optional(made) : std::nullopt;
}

qint64 steadyMs()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

} // namespace

PasseTrait::PasseTrait(Kind kind, QList<PassRow> rows, Reglages options, RowFileOps& ops)
    : kind_(kind), rows_(std::move(rows)), outcomes_(rows_.size()), options_(std::move(options)), ops_(ops),
      clock_(steadyMs), indexed_(kind_ == PasseAppli ? 0 : rows_.size()),
      earlyScanned_(kind_ == PasseAppli ? 0 : rows_.size()), changed_(rows_.size(), false)
{}

PasseTrait::Tick PasseTrait::tick(qint64 budgetMs)
{
    // An applied pass lets a stop request settle for one long period; a preview, which changes nothing
    // on disk, stops at its next tick.
    if (Fncts::DrapDiagBox || (Fncts::ArretUrg && !stopped_ && period_ != 500 && kind_ == PasseAppli)) {
        period_ = 500;
        return {false, 500};
    }
    period_ = 10;
    // A stopped applied pass still dates and locks the folders it reached, over the next ticks.
    if (Fncts::ArretUrg && !stopped_)
        stop();
    else if (!finished())
        step(budgetMs);
    if (!finished())
        return {false, 10};
    return {true, 0};
}

void PasseTrait::step(qint64 budgetMs)
{
    if (finished())
        return;
    const qint64 t0 = clock_();
    qint64 elapsed = 0;
    bool rowDone = false;
    // What a preview's coming rows will ask of the disk is read at once, side by side: their statuses,
    // whether names are taken, and the new names themselves; as many rows as the rest of the slice is likely
    // to take, judged from its rows so far, since what was read is let go at the slice's end. The applied
    // pass reads each item just before acting on it instead: that one read is the check of its steps.
    constexpr qsizetype kReadAhead = 2048;
    constexpr qsizetype kFirstAhead = 256;
    constexpr qsizetype kFewestAhead = 32;
    qsizetype readUpTo = cursor_;
    qsizetype sliceRows = 0;
    while (!finished()) {
        if (bulkPending()) {
            bulkChunk();
        } else if (cursor_ < rows_.size()) {
            if (kind_ == PasseApercu && cursor_ >= readUpTo) {
                qsizetype ahead = kFirstAhead;
                if (sliceRows > 0) {
                    const qint64 spent = std::max<qint64>(1, clock_() - t0);
                    ahead = std::clamp<qsizetype>((budgetMs - spent) * sliceRows / spent + kFewestAhead,
                                                  kFewestAhead, kReadAhead);
                }
                readUpTo = std::min(rows_.size(), cursor_ + ahead);
                QList<QByteArray> paths;
                paths.reserve(readUpTo - cursor_);
                for (qsizetype r = cursor_; r < readUpTo; ++r) {
                    if (!rows_.at(r).path.isEmpty())
                        paths.append(rows_.at(r).path);
                }
                ops_.readAhead(paths, true, true);
                makeNewNamesAhead(readUpTo);
            }
            const qsizetype side = kind_ == PasseAppli ? sideBySide(budgetMs - (clock_() - t0)) : 0;
            if (side > 0) {
                sliceRows += side;
            } else {
                try {
                    processRow(cursor_, ownWork());
                } catch (...) {
                    // Whatever escapes one row fails that row only; the pass goes on with the next.
                    failRow(cursor_);
                }
                ++cursor_;
                ++sliceRows;
            }
            rowDone = true;
        } else if (relockDone_ < relock_.size()) {
            relockNext();
            rowDone = true;
        } else if (recheckDone_ < recheckUpTo_) {
            recheckNext();
            rowDone = true;
        } else {
            processLater();
            rowDone = true;
        }
        elapsed = clock_() - t0;
        // At least one row a slice, unless chunked work still holds the rows back.
        if (elapsed >= budgetMs && (rowDone || bulkPending()))
            break;
    }
    settleChecksLater();
    // No folder stays open between slices: the next one finds and checks its folders again.
    ops_.leaveFolder();
    longestSliceMs_ = std::max(longestSliceMs_, elapsed);
}

void PasseTrait::makeNewNamesAhead(qsizetype upTo)
{
    QList<NewNamesAhead::Item> items;
    items.reserve(upTo - cursor_);
    for (qsizetype r = cursor_; r < upTo; ++r) {
        const PassRow& row = rows_.at(r);
        if (!row.path.isEmpty())
            items.append({row.path, row.number, cellIsFolder(row.cells) || cellIsAlias(row.cells),
                          cellIsInvisible(row.cells)});
    }
    newNames_.start(std::move(items), options_);
}

void PasseTrait::bulkChunk()
{
    // Chunks small enough to keep a slice near its budget, large enough that small lists take one.
    constexpr qsizetype kIndexChunk = 4096;
    constexpr qsizetype kFollowChunk = 4096;
    if (indexed_ < rows_.size()) {
        const qsizetype end = std::min(rows_.size(), indexed_ + kIndexChunk);
        // The rows of a folder mostly come together: the folder's entry is looked up once for them.
        auto last = byFolder_.end();
        for (; indexed_ < end; ++indexed_) {
            const QByteArray& path = rows_.at(indexed_).path;
            if (path.isEmpty())
                continue;
            const qsizetype slash = path.lastIndexOf('/');
            const bool sameFolder =
                last != byFolder_.end() &&
                (slash == 0 ? last.key() == "/" : slash == last.key().size() && path.startsWith(last.key()));
            if (!sameFolder) {
                const QByteArray folder = parentPath(path);
                last = byFolder_.find(folder);
                if (last == byFolder_.end())
                    last = byFolder_.insert(folder, {});
            }
            last->append(indexed_);
        }
        return;
    }
    if (earlyScanned_ < rows_.size()) {
        earlyChunk();
        return;
    }
    followBelow(kFollowChunk);
}

void PasseTrait::settleChecks(RowFileOps& ops, const Effects& effects)
{
    NameChecks& checks = effects.checksLater;
    if (checks.isEmpty())
        return;
    // Taken whole and given back emptied: the list keeps its room for the next slice's rows.
    NameChecks asked;
    asked.swap(checks);
    const auto giveBack = qScopeGuard([&] {
        if (checks.isEmpty()) {
            asked.clear();
            checks.swap(asked);
        }
    });
    QList<std::optional<ItemIdentity>> now;
    try {
        now = ops.identitiesAskedLater();
    } catch (...) {
        // Nothing read back: the rows fail, as they would have.
    }
    // Each read answers the row asked in its place: reads that do not match the rows fail them all.
    const bool inStep = now.size() == asked.size();
    for (qsizetype i = 0; i < asked.size(); ++i) {
        const auto& [r, before, pathBefore] = asked.at(i);
        RowOutcome& out = outcomes_[r];
        if (inStep && now.at(i) == before) {
            out.report.nameCheck = {StepResult::Done, 0};
            continue;
        }
        out.report.nameCheck = {StepResult::Failed, ENOENT};
        out.report.failed = true;
        // A driver may empty a folder it renames after its content was renamed: that content is gone.
        if (inStep && !now.at(i) && goneAfterRename(ops, r, pathBefore, before)) {
            showMissing(r, effects);
            continue;
        }
        putBackLock(r, before, effects);
        rows_[r].cells.ColEtat = EtatProbleme;
        out.state = RowOutcome::Failed;
        effects.alert = true;
        markChanged(r);
    }
}

void PasseTrait::settlePaths()
{
    settleChecksLater();
    ops_.leaveFolder();
    // The folder renamed last is on disk already: the rows below it still follow it.
    if (follow_)
        followBelow(-1);
    for (qsizetype r = cursor_; r < rows_.size(); ++r) {
        if (outcomes_.at(r).pathChanged)
            markChanged(r);
    }
}

void PasseTrait::settleFolders()
{
    queueRelocks();
    while (relockDone_ < relock_.size())
        relockNext();
    while (recheckDone_ < recheckUpTo_)
        recheckNext();
    while (laterDone_ < later_.size())
        processLater();
    ops_.leaveFolder();
}

void PasseTrait::stop()
{
    if (finished() || stopped_)
        return;
    stopped_ = true;
    settlePaths();
    // Nothing more is unlocked; what was, for rows left as they were, is locked again over the next slices.
    indexed_ = rows_.size();
    earlyScanned_ = rows_.size();
    queueRelocks();
    if (kind_ == PasseApercu) {
        for (qsizetype r = cursor_; r < rows_.size(); ++r) {
            rows_[r].cells.ColEtat = EtatProbleme;
            rows_[r].cells.ColNomComplet = MarqueNonTraite;
            outcomes_[r].state = RowOutcome::Stopped;
            markChanged(r);
        }
    }
    cursor_ = rows_.size();
}

QList<int> PasseTrait::takeChangedRows()
{
    QList<int> out = std::move(changedOrder_);
    changedOrder_.clear();
    std::sort(out.begin(), out.end());
    for (int r : out)
        changed_[r] = false;
    return out;
}

void PasseTrait::markChanged(qsizetype r)
{
    if (!changed_.at(r)) {
        changed_[r] = true;
        changedOrder_.append(int(r));
    }
}

void PasseTrait::failRow(qsizetype r, const Effects& effects)
{
    rows_[r].cells.ColEtat = EtatProbleme;
    outcomes_[r].state = RowOutcome::Failed;
    outcomes_[r].report.failed = kind_ == PasseAppli;
    effects.alert = true;
    markChanged(r);
}

void PasseTrait::showMissing(qsizetype r, const Effects& effects)
{
    PassRow& row = rows_[r];
    row.cheminItalic = true;
    row.cells.ColVerr = MarqueManquant;
    row.cells.ColNouvNom = MarqueNonTraite;
    row.cells.ColExt.clear();
    row.cells.ColModif.clear();
    row.cells.ColEtat = EtatProbleme;
    row.cells.ColNomComplet = MarqueNonTraite;
    row.cells.ColDateSec = QStringLiteral("0");
    outcomes_[r].state = RowOutcome::Missing;
    effects.alert = true;
    markChanged(r);
}

bool PasseTrait::goneAfterRename(RowFileOps& ops, qsizetype r, const QByteArray& pathBefore,
                                 const ItemIdentity& listed) const
{
    // The folder may have been renamed since: the old name is looked for where the row lies now.
    const QByteArray& path = rows_.at(r).path;
    const QByteArray folder = parentPath(path);
    if (ops.enterFolder(folder, parentRecord(r)) != 0)
        return false;
    return !ops.identityAfresh(path) && ops.identityAfresh(childPath(folder, lastName(pathBefore))) != listed;
}

void PasseTrait::processRow(qsizetype r, const RowWork& work)
{
    PassRow& row = rows_[r];
    RowOutcome& out = outcomes_[r];
    RowFileOps& ops = work.ops;
    const Effects& effects = work.effects;
    markChanged(r);

    // An applied pass acts on an item only through its folder as the intake found it: a folder that is no
    // longer that one (a link put in its place, say) fails its rows, and nothing outside is touched.
    if (kind_ == PasseAppli && !row.path.isEmpty()) {
        const int entered =
            ops.enterFolder(work.folder ? *work.folder : folderOfRow(row.path), parentRecord(r));
        // No folder there: its item is gone with it, as in the preview.
        if (entered == ENOENT) {
            showMissing(r, effects);
            return;
        }
        if (entered != 0) {
            failRow(r, effects);
            return;
        }
    }

    const bool isFolder = cellIsFolder(row.cells);
    const auto early = early_.constFind(r);
    const bool isLocked = early != early_.cend() ? early->wasLocked : cellIsLocked(row.cells);
    const bool isInvisible = cellIsInvisible(row.cells);

    // An applied row whose steps change the item besides its name holds it for them: one read serves.
    std::optional<ItemIdentity> identity;
    if (!row.path.isEmpty())
        identity = kind_ == PasseAppli && changesItemNow(isFolder, isLocked, isInvisible)
                       ? ops.holdItem(row.path)
                       : ops.identity(row.path);
    if (!identity) {
        showMissing(r, effects);
        return;
    }
    row.cheminItalic = false;

    // Only the item listed is acted on, not another that has taken its name since (a link, a hard link to
    // an item elsewhere, a folder moved in, a file saved through a temporary one): that fails its row as a
    // swapped folder does. A rename keeps the identity, so an item renamed earlier in the pass, or lying in
    // a renamed folder, is still its row's.
    const ItemIdentity listed = listedIdentity(r, *identity);
    if (kind_ == PasseAppli && *identity != listed) {
        failRow(r, effects);
        return;
    }

    if (kind_ == PasseApercu) {
        const ElementLigne e{row.path, row.number, isFolder, cellIsAlias(row.cells), isLocked, isInvisible};
        const ApercuLigne a = TraiterLigne(e, row.cells, options_, ops, &reserves_, newNames_.take(row.path));
        alert_ = alert_ || a.probleme;
        out.state = a.probleme ? RowOutcome::Failed : RowOutcome::Previewed;
        return;
    }

    // Applied pass: an invisible row is left alone, its cells included.
    if (isInvisible) {
        out.state = RowOutcome::LeftAlone;
        return;
    }
    const QString& newName = row.cells.ColNomComplet;
    const auto current = [&row] {
        return QFile::decodeName(lastName(row.path)).normalized(QString::NormalizationForm_C);
    };
    // A later row of the same folder that gets a name already given in this pass is not renamed.
    const auto reserve = [&] {
        return work.names ? NomsReserves::reserveIn(*work.names, newName)
                          : reserves_.reserve(folderOfRow(row.path), newName);
    };
    if (newName != MarqueNonTraite && !reserve() && newName != current()) {
        out.report = RowReport();
        out.report.failed = true;
        out.report.refusal = RowReport::DuplicateName;
    } else {
        // Room made first: a name left for later is always matched with its row. Grown by doubling, as an
        // exact reservation would copy the list once a row.
        NameChecks& checks = effects.checksLater;
        if (checks.size() == checks.capacity())
            checks.reserve(qMax<qsizetype>(64, 2 * checks.capacity()));
        RowSplit split;
        split.dateAndLockLater = isFolder;
        if (early != early_.cend())
            split.unlockMade = early->unlock;
        out.report = TraiterFich(row.path, newName, isFolder, isLocked, options_, ops, folderSettings_,
                                 listed, true, split);
        if (out.report.nameCheck.state == StepResult::Pending)
            checks.append({r, listed, row.path});
    }
    // Every folder reached shows its date as its content's changes leave it, refused or not.
    // A file whose row failed shows its date on disk, not the one its preview promised: read with the
    // row's own read where nothing was done since, read anew where a step may have changed it.
    if (isFolder) {
        // Its date and lock come later, where it is then; the rows below it follow it there as below a
        // folder renamed.
        if (const auto made = renamedDespiteError(ops, row.path, newName, out.report, *identity))
            out.report.newPath = *made;
        later_.append({r, listed});
    } else if (out.report.failed && !out.report.modifiedAfter) {
        const bool renamed = !out.report.newPath.isEmpty();
        const QByteArray& at = renamed ? out.report.newPath : row.path;
        if (goneFrom(ops, at, row.path, newName, out.report, *identity)) {
            // A driver may delete an item whose rename it refused, another program may have taken it: the
            // row shows it missing, as one found missing when the pass came to it.
            if (renamed)
                followRenamedItem(r, QByteArray(row.path), out.report.newPath, cellIsAlias(row.cells));
            showMissing(r, effects);
            return;
        }
        if (const auto made = renamedDespiteError(ops, at, newName, out.report, *identity)) {
            out.report.newPath = *made;
            out.report.modifiedAfter = ops.modifiedSeconds(*made);
        } else if (ops.identity(at) == listed) {
            // The read just made serves.
            out.report.modifiedAfter = ops.modifiedSeconds(at);
        }
    }
    if (out.report.modifiedAfter)
        showDate(r, *out.report.modifiedAfter);
    // A FUSE driver may empty a folder it renames, and a row done through another path to it is no longer
    // where it shows: the rows done already are read again.
    if (!out.report.newPath.isEmpty())
        followRenamedItem(r, QByteArray(row.path), out.report.newPath, isFolder || cellIsAlias(row.cells),
                          isFolder && !listed.item.inodesLast);
    if (out.report.lockedAfter)
        row.cells.ColVerr = lockCell(*out.report.lockedAfter, false);
    if (out.report.failed) {
        row.cells.ColEtat = EtatProbleme;
        out.state = RowOutcome::Failed;
        effects.alert = true;
        putBackLock(r, listed, effects);
    } else {
        out.state = RowOutcome::Applied;
    }
}

qsizetype PasseTrait::sideBySide(qint64 msLeft)
{
    // Worth sharing out only where several folders have rows enough; the first rows tell how many more
    // the slice can take.
    constexpr qsizetype kFewestRows = 32;
    constexpr qsizetype kMostRows = 8192;
    if (!sideBySide_)
        sideBySide_ = ops_.sideOps() != nullptr;
    if (!*sideBySide_ || cursor_ < notSideBySide_)
        return 0;
    const auto forMsLeft = [&](double rowsPerMs) {
        return rowsPerMs > 0 ? std::clamp<qsizetype>(qsizetype(double(msLeft) * rowsPerMs * 2 / 3),
                                                     kFewestRows, kMostRows)
                             : kFewestRows;
    };
    const qsizetype wanted = forMsLeft(sideRowsPerMs_);
    // A folder's rows go on one thread, however many folders went side by side before.
    const qsizetype wantedInFolder = forMsLeft(sideFolderRowsPerMs_);

    struct Folder
    {
        QByteArray path;
        QList<qsizetype> rows;
        NameChecks checksLater;
        RowItems relock;
        bool alert = false;
    };
    std::vector<Folder> folders;
    QHash<QByteArray, size_t> folderAt;
    // Two folders' rows meet on disk where one folder is reached by two paths, or one item is listed in
    // both (a hard link): they are told apart by what the intake recorded, on which every row acts, and a
    // row with nothing recorded is not worked so. Where inode numbers do not last, one device's folders
    // cannot be told apart. A folder listed as a file (a package) may lie on the path of another folder
    // reached through a link: its rename moves that folder.
    using Key = std::pair<quint64, quint64>;
    const auto keyOf = [](const Platform::ItemId& id) {
        return Key{id.device, id.inodesLast ? id.inode : 0};
    };
    QSet<Key> folderKeys;
    QHash<Key, size_t> itemFolders;
    size_t last = 0;
    qsizetype end = cursor_;
    // Up to the first row that may change another's path: a folder, an alias, an item with rows listed
    // below it. Every other row changes its own item only, and names only in its own folder.
    for (; end < rows_.size() && end - cursor_ < wanted; ++end) {
        const PassRow& row = rows_.at(end);
        if (row.path.isEmpty() || cellIsFolder(row.cells) || cellIsAlias(row.cells) || early_.contains(end) ||
            holdsRowsBelow(row.path))
            break;
        const qsizetype element = row.number - 1;
        if (element < 0 || element >= records_.parents.size() || element >= records_.items.size() ||
            records_.parents.at(element).levels < 0 || !records_.items.at(element) ||
            records_.items.at(element)->item.type == Platform::ItemType::Folder)
            break;
        const QByteArray& folder = folderOfRow(row.path);
        size_t here = last;
        if (folders.empty() || folders[last].path != folder) {
            const auto at = folderAt.constFind(folder);
            if (at != folderAt.cend())
                here = *at;
            else if (folderKeys.contains(keyOf(records_.parents.at(element).folder)))
                break;
            else
                here = folders.size();
        }
        if (here < folders.size() && folders[here].rows.size() >= wantedInFolder)
            break;
        const Key item = keyOf(records_.items.at(element)->item);
        if (const auto seen = itemFolders.constFind(item); seen != itemFolders.cend() && *seen != here)
            break;
        if (here == folders.size()) {
            folderAt.insert(folder, here);
            folderKeys.insert(keyOf(records_.parents.at(element).folder));
            folders.push_back({folder, {}, {}, {}, false});
        }
        last = here;
        itemFolders.insert(item, here);
        folders[last].rows.append(end);
    }
    if (folders.size() < 2 || end - cursor_ < kFewestRows) {
        // These rows go one by one, and the row that ended them.
        notSideBySide_ = end + 1;
        return 0;
    }
    QList<QByteArray> paths;
    paths.reserve(qsizetype(folders.size()));
    for (const Folder& folder : folders)
        paths.append(folder.path);
    const QList<QSet<QString>*> names = reserves_.namesIn(paths);
    // Operations taken by one folder at a time: the folders above the last one stay open for the next.
    std::mutex opsMutex;
    std::vector<std::unique_ptr<RowFileOps>> idleOps;
    const auto takeOps = [&] {
        {
            std::lock_guard lock(opsMutex);
            if (!idleOps.empty()) {
                std::unique_ptr<RowFileOps> ops = std::move(idleOps.back());
                idleOps.pop_back();
                return ops;
            }
        }
        return ops_.sideOps();
    };
    // The rows are written from the helpers' threads, each its own: nothing may be shared or moved then.
    rows_.detach();
    outcomes_.detach();
    for (qsizetype r = cursor_; r < end; ++r)
        markChanged(r);

    const qint64 t0 = clock_();
    Fncts::runSideBySide(qsizetype(folders.size()), [&](qsizetype f) {
        Folder& folder = folders[size_t(f)];
        std::unique_ptr<RowFileOps> ops = takeOps();
        if (!ops)
            return;
        const RowWork work{
            *ops, {folder.checksLater, folder.relock, folder.alert}, &folder.path, names.at(f)};
        for (qsizetype r : std::as_const(folder.rows)) {
            try {
                processRow(r, work);
            } catch (...) {
                failRow(r, work.effects);
            }
        }
        // Each folder's names read back once its rows are renamed.
        settleChecks(*ops, work.effects);
        std::lock_guard lock(opsMutex);
        idleOps.push_back(std::move(ops));
    });
    // Nothing stays open between slices.
    for (const std::unique_ptr<RowFileOps>& ops : idleOps)
        ops->leaveFolder();
    idleOps.clear();
    const double ms = double(std::max<qint64>(1, clock_() - t0));
    sideRowsPerMs_ = double(end - cursor_) / ms;
    qsizetype longest = 0;
    for (const Folder& folder : folders)
        longest = std::max(longest, folder.rows.size());
    sideFolderRowsPerMs_ = double(longest) / ms;

    RowItems relock;
    for (const Folder& folder : folders) {
        alert_ = alert_ || folder.alert;
        relock.append(folder.relock);
    }
    std::sort(relock.begin(), relock.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    relock_.append(relock);
    // A row whose folder's work broke off before it was not done.
    for (qsizetype r = cursor_; r < end; ++r) {
        if (outcomes_.at(r).state == RowOutcome::NotReached)
            failRow(r);
    }
    const qsizetype done = end - cursor_;
    cursor_ = end;
    return done;
}

const QByteArray& PasseTrait::folderOfRow(const QByteArray& path)
{
    // The rows of a folder come together: its path is made once for them.
    const qsizetype slash = path.lastIndexOf('/');
    if (slash <= 0 || slash != rowFolder_.size() || !path.startsWith(rowFolder_))
        rowFolder_ = parentPath(path);
    return rowFolder_;
}

bool PasseTrait::changesItemNow(bool isFolder, bool isLocked, bool isInvisible) const
{
    // A folder's date and lock wait for its content, and its unlock came first.
    if (isInvisible || isFolder)
        return false;
    return options_.modifDate != ModifDate::Laisser || options_.masqueExt != MasqueExt::Laisser ||
           (options_.verrouil == Verrouil::Verrouiller && !isLocked) ||
           (options_.verrouil == Verrouil::Deverrouiller && isLocked);
}

ParentRecord PasseTrait::parentRecord(qsizetype r) const
{
    const qsizetype element = rows_.at(r).number - 1;
    return element >= 0 && element < records_.parents.size() ? records_.parents.at(element) : ParentRecord();
}

ItemIdentity PasseTrait::listedIdentity(qsizetype r, const ItemIdentity& found) const
{
    const PassRow& row = rows_.at(r);
    const qsizetype element = row.number - 1;
    const std::optional<ItemIdentity> itemRecorded =
        element >= 0 && element < records_.items.size() ? records_.items.at(element) : std::nullopt;
    return itemRecorded.value_or(ItemIdentity{found.item, cellIsAlias(row.cells)});
}

std::optional<ItemIdentity> PasseTrait::bindRow(qsizetype r, bool hold)
{
    const PassRow& row = rows_.at(r);
    if (row.path.isEmpty() || ops_.enterFolder(parentPath(row.path), parentRecord(r)) != 0)
        return std::nullopt;
    const std::optional<ItemIdentity> identity = hold ? ops_.holdItem(row.path) : ops_.identity(row.path);
    if (!identity || *identity != listedIdentity(r, *identity))
        return std::nullopt;
    return identity;
}

void PasseTrait::earlyChunk()
{
    // Rows scanned, and folders acted on, in one chunk.
    constexpr qsizetype kScanChunk = 4096;
    constexpr int kMostActed = 256;
    const bool unlocking = options_.verrouil == Verrouil::Deverrouiller;
    const bool shifting = options_.modifDate == ModifDate::Decaler;
    if (!unlocking && !shifting) {
        earlyScanned_ = rows_.size();
        return;
    }
    const qsizetype end = std::min(rows_.size(), earlyScanned_ + kScanChunk);
    int acted = 0;
    for (; earlyScanned_ < end && acted < kMostActed; ++earlyScanned_) {
        const qsizetype r = earlyScanned_;
        PassRow& row = rows_[r];
        const bool locked = cellIsLocked(row.cells);
        if (!cellIsFolder(row.cells) || cellIsInvisible(row.cells) || (!shifting && !locked) ||
            refusedAtOnce(row.path, row.cells.ColNomComplet))
            continue;
        ++acted;
        try {
            // A folder that is not the one listed is left for its row, which fails it.
            const std::optional<ItemIdentity> listed = bindRow(r, unlocking && locked);
            if (!listed)
                continue;
            Early e;
            e.listed = *listed;
            e.wasLocked = locked;
            if (shifting)
                e.dateBefore = ops_.modifiedSeconds(row.path);
            if (unlocking && locked) {
                const int error = ops_.setLocked(row.path, false, *listed);
                e.unlock = StepResult{error == 0 ? StepResult::Done : StepResult::Failed, error};
                if (error == 0) {
                    row.cells.ColVerr = lockCell(false, false);
                    markChanged(r);
                }
            }
            early_.insert(r, e);
        } catch (...) {
            // Left for its row, which meets the same failure.
        }
    }
}

void PasseTrait::queueRelocks()
{
    if (kind_ != PasseAppli || relockQueued_)
        return;
    relockQueued_ = true;
    for (auto it = early_.cbegin(); it != early_.cend(); ++it) {
        if (it.key() >= cursor_ && it->unlock && it->unlock->state == StepResult::Done)
            relock_.append({it.key(), it->listed});
    }
    std::sort(relock_.begin() + relockDone_, relock_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
}

void PasseTrait::putBackLock(qsizetype r, const ItemIdentity& listed, const Effects& effects)
{
    const auto early = early_.constFind(r);
    const bool unlockedEarly =
        early != early_.cend() && early->unlock && early->unlock->state == StepResult::Done;
    if (unlockedEarly || outcomes_.at(r).report.unlock.state == StepResult::Done)
        effects.relock.append({r, listed});
}

void PasseTrait::recheckNext()
{
    const qsizetype r = recheckDone_++;
    const RowOutcome& out = outcomes_.at(r);
    const QByteArray& path = rows_.at(r).path;
    if ((out.state != RowOutcome::Applied && out.state != RowOutcome::Failed &&
         out.state != RowOutcome::LeftAlone) ||
        path.isEmpty())
        return;
    int error = 0;
    bool gone = false;
    try {
        error = ops_.enterFolder(parentPath(path), parentRecord(r));
        // The folder's own listing, read once for its rows, answers for the names it holds; a name it lacks
        // (another spelling, a listing too long to read) is asked of the item itself. A failed row shows the
        // place its item was seen at last.
        gone = error == 0 && ops_.listsName(path) != true && !ops_.identityAfresh(path);
    } catch (...) {
        error = EIO;
    }
    if (error == ENOENT || gone)
        showMissing(r, ownWork().effects);
}

void PasseTrait::relockNext()
{
    const auto [r, listed] = relock_.at(relockDone_++);
    PassRow& row = rows_[r];
    RowOutcome& out = outcomes_[r];
    int error = 0;
    std::optional<bool> locked;
    try {
        // As every step: through the folder as recorded, on the item unlocked and no other; the lock read
        // back, as a file system may answer 0 and keep the mode.
        error = ops_.enterFolder(parentPath(row.path), parentRecord(r));
        if (error == 0)
            error = ops_.setLocked(row.path, true, listed);
        if (error == 0)
            locked = ops_.isLocked(row.path);
    } catch (...) {
        error = EIO;
    }
    if (error == 0 && locked == true) {
        row.cells.ColVerr = lockCell(true, false);
        out.report.lock = {StepResult::Done, 0};
        out.report.lockedAfter = true;
    } else {
        out.report.unlock = {StepResult::Done, 0};
        out.report.lock = {StepResult::Failed, error};
        out.report.lockedAfter = locked.value_or(false);
        row.cells.ColVerr = lockCell(*out.report.lockedAfter, false);
        out.report.failed = true;
        out.state = RowOutcome::Failed;
        row.cells.ColEtat = EtatProbleme;
        alert_ = true;
    }
    markChanged(r);
}

void PasseTrait::processLater()
{
    if (!laterSorted_) {
        laterSorted_ = true;
        // The names read back later are read in the folders as the rows left them; nothing read ahead
        // for the rows is trusted for the folders' dates.
        settleChecksLater();
        ops_.leaveFolder();
        // Deepest first: a folder's date and lock come after those of the folders inside it.
        QList<std::pair<qsizetype, qsizetype>> byDepth;
        byDepth.reserve(later_.size() - laterDone_);
        for (qsizetype i = laterDone_; i < later_.size(); ++i)
            byDepth.append({-rows_.at(later_.at(i).first).path.count('/'), i});
        std::stable_sort(byDepth.begin(), byDepth.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        QList<std::pair<qsizetype, ItemIdentity>> sorted = later_.first(laterDone_);
        sorted.reserve(later_.size());
        for (const auto& [depth, i] : std::as_const(byDepth))
            sorted.append(later_.at(i));
        later_ = std::move(sorted);
    }
    const auto [r, listed] = later_.at(laterDone_++);
    PassRow& row = rows_[r];
    RowOutcome& out = outcomes_[r];
    // Lost with a folder above it: nothing left to date or lock.
    if (out.state == RowOutcome::Missing)
        return;
    const RowCells shown = row.cells;
    int error = 0;
    try {
        // The folder's current path, through its folder as recorded, acting on the item listed only.
        error = ops_.enterFolder(parentPath(row.path), parentRecord(r));
        if (error == 0) {
            const auto early = early_.constFind(r);
            TraiterFichLater(out.report, row.path, options_, ops_, listed,
                             early != early_.cend() ? early->dateBefore : std::nullopt);
        }
    } catch (...) {
        error = EIO;
    }
    if (error != 0) {
        const auto fail = [error](StepResult& step) {
            if (step.state == StepResult::Pending)
                step = {StepResult::Failed, error};
        };
        if (out.report.date.state != StepResult::Pending && out.report.lock.state != StepResult::Pending)
            return;
        fail(out.report.date);
        fail(out.report.lock);
        out.report.failed = true;
    }
    // A driver may delete a folder whose rename it refused. The old name of a folder renamed is not kept: a
    // rename done leaves nothing there.
    if (error == 0 && out.report.failed &&
        goneFrom(ops_, row.path, {}, row.cells.ColNomComplet, out.report, listed)) {
        showMissing(r, ownWork().effects);
        return;
    }
    if (out.report.lockedAfter)
        row.cells.ColVerr = lockCell(*out.report.lockedAfter, false);
    if (out.report.modifiedAfter)
        showDate(r, *out.report.modifiedAfter);
    if (out.report.failed) {
        row.cells.ColEtat = EtatProbleme;
        out.state = RowOutcome::Failed;
        alert_ = true;
    }
    if (row.cells != shown)
        markChanged(r);
}

void PasseTrait::showDate(qsizetype r, qint64 seconds)
{
    RowCells& cells = rows_[r].cells;
    QString secs = QString::number(seconds);
    if (cells.ColDateSec == secs)
        return;
    cells.ColModif = dateCellText(seconds);
    cells.ColDateSec = std::move(secs);
}

void PasseTrait::followRenamedItem(qsizetype r, const QByteArray& oldPath, const QByteArray& newPath,
                                   bool mayHoldRows, bool recheck)
{
    // The renamed row now; the rows listed below it, when it is a folder, over the next chunks.
    // A rename keeps the folder: the index changes only for a move.
    const qsizetype slash = oldPath.lastIndexOf('/');
    if (slash != newPath.lastIndexOf('/') || QByteArrayView(oldPath).first(qMax<qsizetype>(slash, 0)) !=
                                                 QByteArrayView(newPath).first(qMax<qsizetype>(slash, 0))) {
        auto own = byFolder_.find(parentPath(oldPath));
        if (own != byFolder_.end()) {
            own->removeOne(r);
            if (own->isEmpty())
                byFolder_.erase(own);
        }
        byFolder_[parentPath(newPath)].append(r);
    }
    rows_[r].path = newPath;
    outcomes_[r].pathChanged = true;
    if (recheck)
        recheckUpTo_ = std::max(recheckUpTo_, r);
    // Only a folder, a link a path was given through, or a package listed as a file with items of its
    // own listed too, has rows below it.
    if (!mayHoldRows && !holdsRowsBelow(oldPath))
        return;
    follow_ = Follow{oldPath, newPath};
    // A path kept, moved inside its own old place or the reverse would be met again by the next chunk.
    const auto inside = [](const QByteArray& path, const QByteArray& folder) {
        return path.size() > folder.size() && path.startsWith(folder) && path.at(folder.size()) == '/';
    };
    if (newPath == oldPath || inside(newPath, oldPath) || inside(oldPath, newPath))
        followBelow(-1);
}

bool PasseTrait::holdsRowsBelow(const QByteArray& path) const
{
    if (byFolder_.contains(path))
        return true;
    const QByteArray prefix = path + '/';
    const auto below = byFolder_.lowerBound(prefix);
    return below != byFolder_.cend() && below.key().startsWith(prefix);
}

void PasseTrait::followBelow(qsizetype maxRows)
{
    const QByteArray& oldPath = follow_->oldPath;
    const QByteArray& newPath = follow_->newPath;
    // A chunk holds about maxRows rows: whole folders while they fit, then part of the next one, whose
    // other rows stay under its old path for the next chunk.
    QList<std::pair<QByteArray, QList<qsizetype>>> moved;
    qsizetype rowsMoved = 0;
    const auto take = [&](QMap<QByteArray, QList<qsizetype>>::iterator it) {
        QList<qsizetype>& rowsHere = it.value();
        const qsizetype n = maxRows < 0 ? rowsHere.size() : qMin(rowsHere.size(), maxRows - rowsMoved);
        rowsMoved += n;
        if (n == rowsHere.size()) {
            moved.append({it.key(), std::move(rowsHere)});
            return byFolder_.erase(it);
        }
        moved.append({it.key(), rowsHere.sliced(rowsHere.size() - n)});
        rowsHere.resize(rowsHere.size() - n);
        return it;
    };
    const auto full = [&] { return maxRows >= 0 && rowsMoved >= maxRows; };
    // The rows right inside the renamed folder first, then those of the folders below it.
    if (auto inside = byFolder_.find(oldPath); inside != byFolder_.end())
        take(inside);
    const QByteArray prefix = oldPath + '/';
    auto it = byFolder_.lowerBound(prefix);
    while (!full() && it != byFolder_.end() && it.key().startsWith(prefix))
        it = take(it);
    const bool done = !byFolder_.contains(oldPath) && (it == byFolder_.end() || !it.key().startsWith(prefix));
    for (const auto& [folder, rowsBelow] : moved) {
        const QByteArray followed = QByteArray(newPath).append(QByteArrayView(folder).sliced(oldPath.size()));
        byFolder_[followed].append(rowsBelow);
        for (qsizetype i : rowsBelow) {
            // Made in one piece: a renamed folder moves the paths of every row below it.
            QByteArray& path = rows_[i].path;
            QByteArray below;
            below.reserve(followed.size() + path.size() - folder.size());
            below.append(followed).append(QByteArrayView(path).sliced(folder.size()));
            path = std::move(below);
            outcomes_[i].pathChanged = true;
            // A row still to come is told when it is processed, or when the pass stops short of it.
            if (i < cursor_)
                markChanged(i);
        }
    }
    if (done)
        follow_.reset();
}

FinPasse planFinPasse(PasseTrait::Kind kind, bool stopped, bool alert, const ChoixFinPasse& choix,
                      bool majIcFinder, bool dropQueued)
{
    FinPasse f;
    const bool applied = kind == PasseTrait::PasseAppli;
    if (stopped) {
        f.bip = true;
        f.message = applied ? FinPasse::ProcessAnnule : FinPasse::AucunMessage;
        f.abandonFileDrop = true;
        return f;
    }
    if (alert) {
        f.bip = true;
        f.message = applied ? FinPasse::CertainsFichPasTraites : FinPasse::AucunMessage;
    } else {
        f.bop = true;
        f.videListe = applied && choix.videListeFin;
        f.reInitReg = applied && choix.reInitReg;
    }
    f.rafraichirFenetres = majIcFinder;
    f.lancerDrop = dropQueued;
    return f;
}

} // namespace Rename
