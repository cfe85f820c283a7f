#pragma once
// The row file operations over the platform layer's file items: renames relative to the parent folder
// that never replace, dates set on the item itself, the lock as the owner's write bit, the extension flag
// as a user attribute. Each item is reached through the descriptor of its folder, kept while the items of
// one folder come one after another. Deciding what to do to a row is the engine's business.

#include "RowFileOps.h"

#include "FolderHandle.h"
#include "StatusReadAhead.h"

#include <QSet>

#include <sys/stat.h>

#include <memory>
#include <vector>

namespace Rename {

class PlatformRowFileOps final : public RowFileOps
{
public:
    // Read on the pool's threads while the first are asked for, and used when asked for in the same order,
    // each status only in the folder it was read in; kept until the slice leaves its folder, less what
    // the changes made through these operations may have made wrong.
    void readAhead(const QList<QByteArray>& paths, bool statuses, bool names) const override;
    std::optional<ItemIdentity> identity(const QByteArray& path) const override;
    std::optional<ItemIdentity> identityAfresh(const QByteArray& path) const override;
    std::optional<ItemIdentity> holdItem(const QByteArray& path) override;
    bool exists(const QByteArray& path) const override;
    std::optional<qint64> modifiedSeconds(const QByteArray& path) const override;
    std::optional<bool> isLocked(const QByteArray& path) const override;
    std::optional<bool> listsName(const QByteArray& path) const override;
    bool isExtensionHidden(const QByteArray& path) const override;
    bool linkTargetExists(const QByteArray& path) const override;
    bool identityLater(const QByteArray& path) override;
    bool listedLater(const QByteArray& path) override;
    QList<std::optional<ItemIdentity>> identitiesAskedLater() override;
    int verify(const QByteArray& path, const ItemIdentity& expected) const override;
    int rename(const QByteArray& path, const QByteArray& newName, const ItemIdentity& expected) override;
    int setModifiedSeconds(const QByteArray& path, qint64 seconds, const ItemIdentity& expected) override;
    int setLocked(const QByteArray& path, bool locked, const ItemIdentity& expected) override;
    int setExtensionHidden(const QByteArray& path, bool hidden, const ItemIdentity& expected) override;
    int enterFolder(const QByteArray& folder, const ParentRecord& record) override;
    void leaveFolder() override;
    std::unique_ptr<RowFileOps> sideOps() const override { return std::make_unique<PlatformRowFileOps>(); }

private:
    // Opens, or keeps from the last folder entered, the anchor and the folders below it down to the parent
    // of below's last name; chain_ then ends at that parent.
    int openAbove(const QByteArray& anchor, const Platform::ItemId& anchorId, const QList<QByteArray>& below);
    // The open folder of the item at path and the item's name in it; null with *error set when it cannot
    // be had.
    const Platform::FolderHandle* folderOf(const QByteArray& path, QByteArray* name, int* error) const;
    // Lets go of the folder kept open and of what was read in it.
    void closeFolder();
    // The item held when it is the entry `name` of the open folder; null otherwise, with *error ESTALE when
    // it is held but is not the item expected.
    Platform::HeldEntry* heldFor(const QByteArray& name, const Platform::ItemId& expected, int* error);
    void dropHeld() const;
    // The open folder, when identities are asked later in it, moves to the folders left.
    void keepFolderForLater() const;
    // Reads the identities asked later in the folders left, and lets go of these folders.
    void readLaterInLeft() const;

    // The status of one entry of the open folder, read last: the preview asks for an item's identity and
    // then its date, one read serves both. Anything that changes the disk or the folder forgets it, and
    // the folder's names with it; a rename through these operations moves it to the new name.
    int statOf(const QByteArray& path, struct stat* st, Platform::ItemId* id = nullptr) const;
    // Whether the status kept was read of this entry here, not ahead, with nothing changed through these
    // operations since: the rename's check then.
    bool readJustNow(const QByteArray& name) const { return statValid_ && statNow_ && name == statName_; }
    // stat_ and statId_, just read of the entry `name` of the open folder (now: here, not ahead), kept as
    // the item's status.
    void keepRead(const QByteArray& path, const QByteArray& name, bool now) const;
    // A change to the item at path, renamed to newName in its folder when given: what was read of the
    // folder goes, and of the read ahead what the change may have made wrong.
    void changing(const QByteArray& path, const QByteArray& newName) const;
    // Another folder: what was read of the last one; the statuses read ahead, by path, stay good. A change
    // keeps the listing read for case changes (a rename drops it).
    void forgetFolderReads(bool spellingsToo = true) const
    {
        statValid_ = false;
        statNow_ = false;
        names_.clear();
        namesState_ = NamesUnknown;
        misses_ = 0;
        if (spellingsToo)
            forgetSpellings();
    }
    void forgetSpellings() const
    {
        spellings_.clear();
        spellingsState_ = NamesUnknown;
        spellingsRenamed_.clear();
    }

    mutable Platform::FolderHandle folder_;
    mutable QByteArray statName_;
    mutable struct stat stat_ = {};
    mutable Platform::ItemId statId_;
    mutable bool statValid_ = false;
    mutable bool statNow_ = false;
    // The item held by a descriptor (holdItem), by its name in the open folder: its changes go through it.
    mutable Platform::HeldEntry held_;
    mutable QByteArray heldName_;
    mutable StatusReadAhead ahead_;
    // The item read last by its path, kept across changes: a change names the item it touches.
    mutable QByteArray lastItemPath_;
    mutable struct stat lastItem_ = {};
    mutable Platform::ItemId lastItemId_;
    // The preview asks whether each new name is taken, and a name that is not costs the file system a
    // search of the folder: after a few such misses in one folder, its names are read once instead.
    enum NamesState { NamesUnknown, NamesRead, NamesUnusable };
    mutable Platform::EntryNames names_;
    mutable NamesState namesState_ = NamesUnknown;
    mutable int misses_ = 0;
    mutable QByteArray folderPath_;
    // The folders above the one entered last, down from its anchor: chain_[0] is the anchor, opened from
    // chainAnchor_, chain_[i] its descendant named chainNames_[i - 1]. Kept until leaveFolder().
    std::vector<Platform::FolderHandle> chain_;
    QList<QByteArray> chainNames_;
    QByteArray chainAnchor_;
    // The open folder's names as its file system lists them, for case changes: kept until a rename in it.
    mutable Platform::EntryNames spellings_;
    mutable NamesState spellingsState_ = NamesUnknown;
    // The names our renames took or gave up since the listing was read: the listing does not tell them.
    mutable QSet<QByteArray> spellingsRenamed_;
    // The identities asked later, in the order asked: those read already, then the names in folders left
    // since (each kept open), then those in the open folder.
    struct LaterReads
    {
        std::unique_ptr<Platform::FolderHandle> kept; // null for the open folder
        const Platform::FolderHandle* folder = nullptr;
        QList<QByteArray> names;
        QSet<QByteArray> listed; // the names that count only when the folder's listing holds them
    };
    mutable QList<std::optional<ItemIdentity>> laterRead_;
    mutable std::vector<LaterReads> laterInLeft_;
    mutable QList<QByteArray> laterInOpen_;
    mutable QSet<QByteArray> listedInOpen_;
    bool bound_ = false;
};

} // namespace Rename
