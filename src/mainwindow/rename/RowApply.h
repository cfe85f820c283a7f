#pragma once
// Applying one previewed row to its item on disk: unlock, rename, extension visibility or folder window
// settings, modification date, lock, each step's result recorded. It never replaces an item and never
// hands an invalid name to the disk; updating the list and the element model from the report is the
// caller's business.

#include "Reglages.h"
#include "RowFileOps.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace Rename {

struct StepResult
{
    // Pending: the name check is read later (RowFileOps::identityLater); the caller settles it.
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
    StepResult nameCheck;            // the renamed item is found under its new name
    QByteArray newPath;              // set as soon as the rename succeeded, whatever failed after it
    std::optional<bool> lockedAfter; // the lock state when the row unlocked or locked the item
};

// Applies folder window settings to a processed folder (may raise the stop request).
using FolderSettingsHook = std::function<void(const QByteArray& folderPath)>;

// Applies the row whose item is at path and whose complete new name is colNomComplet. isFolder and
// isLocked are the row's recorded kind and lock state. Every step acts only on the item identity names
// (by default the one at path when the row begins); a step that finds another item there fails with
// ESTALE. With nameCheckLater, the name read back may be left Pending: the caller then compares the
// identity read later with identity.
RowReport TraiterFich(const QByteArray& path, const QString& colNomComplet, bool isFolder, bool isLocked,
                      const Reglages& r, RowFileOps& ops, const FolderSettingsHook& folderSettings = {},
                      std::optional<ItemIdentity> identity = std::nullopt, bool nameCheckLater = false);

} // namespace Rename
