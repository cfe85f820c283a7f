#include "RowApply.h"

#include "DateOptions.h"
#include "RowMarks.h"
#include "RowPreview.h"

#include <QFile>

#include <cerrno>

namespace Rename {

namespace {

bool run(StepResult& step, int error)
{
    step.state = error == 0 ? StepResult::Done : StepResult::Failed;
    step.error = error;
    return error == 0;
}

// The date step on the item: the date set, to be read back with the lock (readBack).
std::optional<qint64> applyDate(RowReport& rep, const QByteArray& item, const Reglages& r, RowFileOps& ops,
                                const ItemIdentity& self, std::optional<qint64> dateBefore)
{
    std::optional<qint64> target;
    if (r.modifDate == ModifDate::DateHeure)
        target = wholeSeconds(r.dateModifFich);
    else if (const std::optional<qint64> own = dateBefore ? dateBefore : ops.modifiedSeconds(item))
        target = *own + qint64(r.ajSec);
    if (!target) {
        run(rep.date, EINVAL);
        return std::nullopt;
    }
    if (!run(rep.date, ops.setModifiedSeconds(item, *target, self)))
        return std::nullopt;
    return target;
}

// The lock state the row's steps asked of the disk: locked by its lock (or a lock put back), unlocked by
// its unlock; none when it changed nothing.
std::optional<bool> lockStateSet(const RowReport& rep)
{
    if (rep.lock.state == StepResult::Done)
        return true;
    if (rep.unlock.state == StepResult::Done)
        return false;
    return std::nullopt;
}

// The one read after the row's changes: the date and the lock as the disk keeps them, since a file system
// may answer 0 to a change it did not make. A step whose change is not on disk fails; the report shows the
// disk. False when the item could not be read.
bool readBack(RowReport& rep, const QByteArray& item, RowFileOps& ops, std::optional<qint64> dateSet)
{
    rep.modifiedAfter = ops.modifiedSeconds(item);
    const std::optional<bool> locked = ops.isLocked(item);
    if (dateSet && rep.modifiedAfter != dateSet)
        rep.date = {StepResult::Failed, 0};
    if (const std::optional<bool> asked = lockStateSet(rep)) {
        rep.lockedAfter = locked.value_or(*asked);
        if (locked != asked)
            (rep.lock.state == StepResult::Done ? rep.lock : rep.unlock) = {StepResult::Failed, 0};
    }
    return rep.modifiedAfter.has_value() && locked.has_value();
}

bool stepFailed(const RowReport& rep)
{
    return rep.unlock.state == StepResult::Failed || rep.date.state == StepResult::Failed ||
           rep.lock.state == StepResult::Failed;
}

} // namespace

bool refusedAtOnce(const QByteArray& path, const QString& colNomComplet)
{
    if (colNomComplet == MarqueNonTraite)
        return true;
    const QString cur = QFile::decodeName(lastName(path)).normalized(QString::NormalizationForm_C);
    return colNomComplet != cur &&
           (!nomValide(colNomComplet) || losesUndecodableBytes(lastName(path), colNomComplet));
}

RowReport TraiterFich(const QByteArray& path, const QString& colNomComplet, bool isFolder, bool isLocked,
                      const Reglages& r, RowFileOps& ops, const FolderSettingsHook& folderSettings,
                      std::optional<ItemIdentity> identity, bool nameCheckLater, const RowSplit& split)
{
    RowReport rep;
    if (colNomComplet == MarqueNonTraite) {
        rep.failed = true;
        rep.refusal = RowReport::NoNewName;
        return rep;
    }
    // The preview compared the new name with the current one in NFC: a name kept as shown stays as it is on
    // disk, decomposed or not.
    const QByteArray currentName = lastName(path);
    const QString cur = QFile::decodeName(currentName).normalized(QString::NormalizationForm_C);
    const bool renamed = colNomComplet != cur;
    if (renamed && (!nomValide(colNomComplet) || losesUndecodableBytes(currentName, colNomComplet))) {
        rep.failed = true;
        rep.refusal = RowReport::InvalidName;
        return rep;
    }

    const bool unlockAsked = r.verrouil == Verrouil::Deverrouiller && isLocked;
    const bool visibilityAsked = !isFolder && r.masqueExt != MasqueExt::Laisser;
    const bool folderAsked = isFolder && bool(folderSettings);
    const bool dateAsked = r.modifDate != ModifDate::Laisser;
    const bool lockAsked = r.verrouil == Verrouil::Verrouiller && !isLocked;

    QByteArray item = path;
    // Nothing at the path matches no item: each step then fails as the path leads nowhere.
    const ItemIdentity self = identity ? *identity : ops.identity(path).value_or(ItemIdentity{});
    // A shift counts from the date before the row's steps, read with its identity: a file system may date
    // an item it renames to the time of the rename.
    const std::optional<qint64> dateBefore =
        dateAsked && r.modifDate == ModifDate::Decaler && !split.dateAndLockLater ? ops.modifiedSeconds(path)
                                                                                  : std::nullopt;
    // A failure up to the visibility skips the date, the lock and the name check.
    bool blocked = false;
    if (split.unlockMade && unlockAsked) {
        rep.unlock = *split.unlockMade;
        blocked = rep.unlock.state != StepResult::Done;
    } else {
        blocked = unlockAsked && !run(rep.unlock, ops.setLocked(item, false, self));
    }

    // A case change where inode numbers do not last: the new spelling is still to be found in the listing.
    bool spellingToConfirm = false;
    if (!blocked && renamed) {
        const QByteArray newName = colNomComplet.toUtf8();
        if (run(rep.rename, renameItem(ops, item, newName, self, &spellingToConfirm))) {
            item = childPath(parentPath(item), newName);
            rep.newPath = item;
        } else {
            blocked = true;
        }
    }

    if (!blocked && visibilityAsked)
        blocked = !run(rep.extensionVisibility,
                       ops.setExtensionHidden(item, r.masqueExt == MasqueExt::Masquer, self));
    if (!blocked && folderAsked) {
        // The hook takes a path: the folder is checked just before it. The hook is other code: whatever it
        // throws fails this row only, after its rename was recorded.
        if (!run(rep.folderSettings, ops.verify(item, self))) {
            blocked = true;
        } else {
            try {
                blocked = !run(rep.folderSettings, folderSettings(item));
            } catch (...) {
                rep.folderSettings = {StepResult::Failed, 0};
                blocked = true;
            }
        }
    }

    bool failed = blocked;
    // Whether the row's item was read after its changes: that read serves the name check too.
    bool readAfter = false;
    if (!blocked) {
        if (split.dateAndLockLater) {
            if (dateAsked)
                rep.date.state = StepResult::Pending;
            if (lockAsked)
                rep.lock.state = StepResult::Pending;
        } else {
            std::optional<qint64> dateSet;
            if (dateAsked)
                dateSet = applyDate(rep, item, r, ops, self, dateBefore);
            if (lockAsked)
                run(rep.lock, ops.setLocked(item, true, self));
            if (dateSet || lockStateSet(rep))
                readAfter = readBack(rep, item, ops, dateSet);
            failed = stepFailed(rep);
        }
        if (renamed && !failed) {
            // A new spelling to confirm in the folder's listing waits for the folder's other rows, so that
            // one listing serves them all.
            if (spellingToConfirm && nameCheckLater && ops.listedLater(item)) {
                rep.nameCheck.state = StepResult::Pending;
            } else if (!spellingToConfirm && !readAfter && nameCheckLater && ops.identityLater(item)) {
                rep.nameCheck.state = StepResult::Pending;
            } else {
                const std::optional<ItemIdentity> now = ops.identity(item);
                const bool listed = !spellingToConfirm || ops.listsName(item) == true;
                if (!run(rep.nameCheck, now == self && listed ? 0 : ENOENT))
                    failed = true;
            }
        }
    }

    auto skipped = [](StepResult& s, bool asked) {
        if (asked && s.state == StepResult::NotAsked)
            s.state = StepResult::Skipped;
    };
    skipped(rep.unlock, unlockAsked);
    skipped(rep.rename, renamed);
    skipped(rep.extensionVisibility, visibilityAsked);
    skipped(rep.folderSettings, folderAsked);
    skipped(rep.date, dateAsked);
    skipped(rep.lock, lockAsked);
    skipped(rep.nameCheck, renamed);

    if (!rep.lockedAfter)
        rep.lockedAfter = lockStateSet(rep);
    rep.failed = failed;
    return rep;
}

void TraiterFichLater(RowReport& rep, const QByteArray& path, const Reglages& r, RowFileOps& ops,
                      const ItemIdentity& identity, std::optional<qint64> dateBefore)
{
    const bool changes = rep.date.state == StepResult::Pending || rep.lock.state == StepResult::Pending;
    // One read of the item serves the changes' check, and the date and lock shown when none is made.
    const std::optional<ItemIdentity> read = changes ? ops.holdItem(path) : ops.identity(path);
    std::optional<qint64> dateSet;
    if (rep.date.state == StepResult::Pending) {
        rep.date = {};
        dateSet = applyDate(rep, path, r, ops, identity, dateBefore);
    }
    if (rep.lock.state == StepResult::Pending)
        run(rep.lock, ops.setLocked(path, true, identity));
    // The date as it is now, of this very item (its content's changes moved it, asked for or not), read
    // with its lock, an early unlock's included. The changes made it read anew.
    if ((changes ? ops.identity(path) : read) == identity)
        readBack(rep, path, ops, dateSet);
    else if (dateSet)
        rep.date = {StepResult::Failed, ESTALE};
    if (!rep.lockedAfter)
        rep.lockedAfter = lockStateSet(rep);
    rep.failed = rep.failed || stepFailed(rep);
}

} // namespace Rename
