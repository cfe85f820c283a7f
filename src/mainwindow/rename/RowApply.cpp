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

// The date step on the item, recorded in the report with the date read back.
void applyDate(RowReport& rep, const QByteArray& item, const Reglages& r, RowFileOps& ops,
               const ItemIdentity& self, std::optional<qint64> dateBefore)
{
    std::optional<qint64> target;
    if (r.modifDate == ModifDate::DateHeure)
        target = wholeSeconds(r.dateModifFich);
    else if (const std::optional<qint64> own = dateBefore ? dateBefore : ops.modifiedSeconds(item))
        target = *own + qint64(r.ajSec);
    if (!target) {
        run(rep.date, EINVAL);
        return;
    }
    if (!run(rep.date, ops.setModifiedSeconds(item, *target, self)))
        return;
    rep.modifiedAfter = ops.modifiedSeconds(item);
    if (rep.modifiedAfter != target)
        rep.date = {StepResult::Failed, 0};
}

void noteLockState(RowReport& rep)
{
    if (rep.lock.state == StepResult::Done)
        rep.lockedAfter = true;
    else if (rep.unlock.state == StepResult::Done)
        rep.lockedAfter = false;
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
    const QString cur = QFile::decodeName(lastName(path)).normalized(QString::NormalizationForm_C);
    const bool renamed = colNomComplet != cur;
    if (renamed && (!nomValide(colNomComplet) || losesUndecodableBytes(lastName(path), colNomComplet))) {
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
    // A failure up to the visibility skips the date, the lock and the name check.
    bool blocked = false;
    if (split.unlockMade && unlockAsked) {
        rep.unlock = *split.unlockMade;
        blocked = rep.unlock.state != StepResult::Done;
    } else {
        blocked = unlockAsked && !run(rep.unlock, ops.setLocked(item, false, self));
    }

    if (!blocked && renamed) {
        const QByteArray newName = colNomComplet.toUtf8();
        if (run(rep.rename, renameItem(ops, item, newName, self))) {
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
    // Whether the item was read under its new name after its last change: that read is the name check.
    bool readAfter = false;
    if (!blocked) {
        if (split.dateAndLockLater) {
            if (dateAsked)
                rep.date.state = StepResult::Pending;
            if (lockAsked)
                rep.lock.state = StepResult::Pending;
        } else {
            if (dateAsked) {
                applyDate(rep, item, r, ops, self, std::nullopt);
                failed = rep.date.state == StepResult::Failed;
                readAfter = rep.modifiedAfter.has_value();
            }
            if (lockAsked) {
                readAfter = false;
                if (!run(rep.lock, ops.setLocked(item, true, self)))
                    failed = true;
            }
        }
        if (renamed && !failed) {
            if (!readAfter && nameCheckLater && ops.identityLater(item)) {
                rep.nameCheck.state = StepResult::Pending;
            } else {
                const std::optional<ItemIdentity> now = ops.identity(item);
                if (!run(rep.nameCheck, now == self ? 0 : ENOENT))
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

    noteLockState(rep);
    rep.failed = failed;
    return rep;
}

void TraiterFichLater(RowReport& rep, const QByteArray& path, const Reglages& r, RowFileOps& ops,
                      const ItemIdentity& identity, std::optional<qint64> dateBefore)
{
    bool failed = false;
    const bool changes = rep.date.state == StepResult::Pending || rep.lock.state == StepResult::Pending;
    // One read of the item serves the changes' check, and the date shown when none is made.
    const std::optional<ItemIdentity> read = changes ? ops.holdItem(path) : ops.identity(path);
    if (rep.date.state == StepResult::Pending) {
        rep.date = {};
        applyDate(rep, path, r, ops, identity, dateBefore);
        failed = rep.date.state == StepResult::Failed;
    }
    if (rep.lock.state == StepResult::Pending && !run(rep.lock, ops.setLocked(path, true, identity)))
        failed = true;
    // The date as it is now, of this very item: its content's changes moved it, asked for or not. The
    // changes made it read anew.
    if ((changes ? ops.identity(path) : read) == identity)
        rep.modifiedAfter = ops.modifiedSeconds(path);
    noteLockState(rep);
    rep.failed = rep.failed || failed;
}

} // namespace Rename
