#pragma once
// A tool window's chosen folder as it outlives the window: the item, the colon path the settings keep,
// and the folder's identity (device and inode) from the moment it was chosen, so that a job acts on that
// very folder and not on whatever holds its path when the job starts. Showing the folder and comparing
// the identity where the job opens the folder are the window's and its job's.

#include "FileItem.h"
#include "SameItem.h"

#include <QString>

#include <optional>

namespace Fncts {

class ChosenFolder
{
public:
    // The folder whose colon path the settings hold. A path that the settings changed behind the window
    // (read at start) is taken anew, without an identity yet.
    Platform::FileItem item(const QString& keptColon);
    // The folder the user chose (null for none), its identity read now; returns the colon path for the
    // settings.
    QString choose(const Platform::FileItem& folder);
    // A choice that has no identity yet (restored from the settings) takes that of the folder at its
    // path now, when the window first shows it. False when there is none to take.
    bool takeIdentityIfNone();
    // The identity since the choice, or one that matches no folder when none was ever taken.
    Platform::ItemId identity() const { return id_.value_or(Platform::ItemId{}); }

private:
    Platform::FileItem item_;
    QString colon_;
    std::optional<Platform::ItemId> id_;
};

} // namespace Fncts
