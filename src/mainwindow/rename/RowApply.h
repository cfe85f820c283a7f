#pragma once
// Applying one previewed row to its item on disk: unlock, rename, extension visibility or folder window
// settings, modification date, lock, each step's result recorded. It never replaces an item and never
// hands an invalid name to the disk; updating the list and the element model from the report is the
// caller's business, and so is the order of a folder's steps around its content (RowSplit).

#include "Reglages.h"
#include "RowFileOps.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace Rename {

struct StepResult
{
    // Pending: the name check is read later (RowFileOps::identityLater), or the date and the lock wait for
    // TraiterFichLater; the caller settles it.
    enum State { NotAsked, Done, Failed, Skipped, Pending };
    State state = NotAsked;
    int error = 0; // errno of a failed step; 0 for a read-back that did not match
    bool operator==(const StepResult&) const = default;
};

struct RowReport
{
    // InvalidName also stands for a new name that would lose the undecodable bytes of the current one.
    enum Refusal { None, NoNewName, InvalidName, DuplicateName };
    bool failed = false;
    Refusal refusal = None; // the row was refused before anything was asked of the disk
    StepResult unlock;
    StepResult rename;
    StepResult extensionVisibility;
    StepResult folderSettings;
    StepResult date;
    StepResult lock;
    StepResult nameCheck;                // the renamed item is found under its new name
    QByteArray newPath;                  // set once the item is under its new name, whatever failed
    std::optional<bool> lockedAfter;     // the lock read back when the row unlocked or locked the item
    std::optional<qint64> modifiedAfter; // the item's date in whole seconds, read back after its last step
};

// Applies folder window settings to a processed folder: 0, or the errno value of the failure that fails
// the row.
using FolderSettingsHook = std::function<int(const QByteArray& folderPath)>;

// A folder row's steps split around its content: a rename inside a folder needs the folder unlocked and
// changes its date, so the pass unlocks a folder before its content and dates and locks it after.
struct RowSplit
{
    std::optional<StepResult> unlockMade; // the row's unlock, made before the pass came to the row
    bool dateAndLockLater = false;        // the date and the lock are left Pending for TraiterFichLater
};

// Applies the row whose item is at path and whose complete new name is colNomComplet. isFolder and
// isLocked are the row's recorded kind and lock state. Every step acts only on the item identity names
// (by default the one at path when the row begins); a step that finds another item there fails with
// ESTALE. With nameCheckLater, the name read back may be left Pending: the caller then compares the
// identity read later with identity.
RowReport TraiterFich(const QByteArray& path, const QString& colNomComplet, bool isFolder, bool isLocked,
                      const Reglages& r, RowFileOps& ops, const FolderSettingsHook& folderSettings = {},
                      std::optional<ItemIdentity> identity = std::nullopt, bool nameCheckLater = false,
                      const RowSplit& split = {});

// The steps a split row left Pending, on the item identity names, now at path: the date (a shift counts
// from dateBefore when given: the date before anything inside the folder changed), then the lock; a date
// that fails still lets the lock run. The item's date is read back in every case, so that the row shows
// the date on disk. The report's failure and lock state take the new results in.
void TraiterFichLater(RowReport& report, const QByteArray& path, const Reglages& r, RowFileOps& ops,
                      const ItemIdentity& identity, std::optional<qint64> dateBefore = std::nullopt);

// Whether TraiterFich refuses the row before asking anything of the disk: no new name, or an invalid one.
bool refusedAtOnce(const QByteArray& path, const QString& colNomComplet);

} // namespace Rename
