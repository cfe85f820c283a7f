#pragma once
// The file operations the preview and the pass need of one item, behind one small interface so that tests
// can make any step fail. Paths are native bytes; every query is lstat-like (a link is never followed
// unless a query says so). The real implementation over the platform layer is PlatformRowFileOps.

#include "SameItem.h"

#include <QByteArray>
#include <QList>

#include <memory>
#include <optional>

namespace Rename {

// Which item a name leads to: two names lead to the same item when their identities agree (Platform::ItemId).
// A rename keeps it; an item put in another's place (a link, a hard link, a file saved through a temporary
// one, an item made where one was just deleted) has its own.
struct ItemIdentity
{
    Platform::ItemId item;
    bool link = false; // the name is a symbolic link (read without following it)
    // The item at a recorded place is the one recorded (see Platform::ItemId).
    bool operator==(const ItemIdentity&) const = default;
    // Two names read now lead to one item, whatever the file system.
    friend bool sameItemNow(const ItemIdentity& a, const ItemIdentity& b)
    {
        return a.link == b.link && sameItemNow(a.item, b.item);
    }
};

// The parent folder of a listed item as the intake found it: the folder's identity, and the folder the
// intake reached it from (levels folders above it; 0 when that is the folder itself) with its identity.
// levels < 0: nothing was recorded.
struct ParentRecord
{
    Platform::ItemId folder;
    Platform::ItemId anchor;
    int levels = -1;
    bool operator==(const ParentRecord&) const = default;
};

class RowFileOps
{
public:
    virtual ~RowFileOps() = default;

    // Binds what follows on the items of one folder to that folder as the intake recorded it: reached from
    // the recorded anchor one level at a time without following a link, and checked to be the recorded
    // folder (with nothing recorded, the folder its path leads to now). 0 or an errno value (ESTALE: it is
    // no longer that folder; ENOENT: nothing is there); until leaveFolder(), an item of any other folder is
    // refused with ESTALE.
    // Binding the folder already bound costs nothing.
    virtual int enterFolder(const QByteArray& folder, const ParentRecord& record) = 0;
    // Ends the binding and lets go of every folder kept open.
    virtual void leaveFolder() = 0;
    // Operations of their own over the same file system, for the rows of other folders worked on other
    // threads at the same time; none where these cannot be shared out, and every row goes through these.
    virtual std::unique_ptr<RowFileOps> sideOps() const { return nullptr; }

    // These items are about to be asked for in this order: their statuses and whether names are taken in
    // their folders, as asked, may be read at once. What the changes made meanwhile through these
    // operations touch is read again.
    virtual void readAhead(const QList<QByteArray>& paths, bool statuses, bool names) const
    {
        Q_UNUSED(paths);
        Q_UNUSED(statuses);
        Q_UNUSED(names);
    }

    // None when nothing is at the path (a dangling link is something).
    virtual std::optional<ItemIdentity> identity(const QByteArray& path) const = 0;
    // identity(), as the file system answers now rather than as the system kept an earlier answer: where a
    // driver may have deleted an item after a step failed, a lookup can still find it for a while.
    virtual std::optional<ItemIdentity> identityAfresh(const QByteArray& path) const
    {
        return identity(path);
    }
    // Whether no item can be given the name at path: one is there, or the file system finds the name too
    // long for it.
    virtual bool exists(const QByteArray& path) const { return identity(path).has_value(); }
    // The identity of the item at path as identity() reads it, read through a descriptor opened on the item
    // that the changes asked next of it go through (while it keeps that name or the one a rename through
    // these operations gave it), so that one read serves the row's check and its steps. Let go of when
    // another item is held, another folder is reached, or at leaveFolder().
    virtual std::optional<ItemIdentity> holdItem(const QByteArray& path) { return identity(path); }
    // The item's own modification date in whole seconds since 1970 (fraction dropped toward zero).
    virtual std::optional<qint64> modifiedSeconds(const QByteArray& path) const = 0;
    // Whether the item is locked (see Platform's lock). The identity, the date and the lock of an item are
    // read together: asked one after the other, one read serves them.
    virtual std::optional<bool> isLocked(const QByteArray& path) const = 0;
    // Whether the folder's own listing holds the item's name byte for byte; none when it cannot be read.
    // Asked only for names that change by case alone, and for the rows read again where inode numbers do
    // not last: the listing is read once for the folder, and again only for a name that a rename made
    // through these operations since took or gave up.
    virtual std::optional<bool> listsName(const QByteArray& path) const = 0;
    virtual bool isExtensionHidden(const QByteArray& path) const = 0;
    // For a link: whether what it leads to exists.
    virtual bool linkTargetExists(const QByteArray& path) const = 0;
    // The identity of the item at path, read later in the folder it lies in now, whatever becomes of that
    // folder's path meanwhile, side by side with the others asked for: false when that cannot be done,
    // and the caller reads it at once.
    virtual bool identityLater(const QByteArray& path)
    {
        Q_UNUSED(path);
        return false;
    }
    // identityLater(), where the identity read later counts only when the folder's own listing then holds
    // the name byte for byte (the new spelling of a case change where inode numbers do not last): the
    // listing is read once for all such names of the folder.
    virtual bool listedLater(const QByteArray& path)
    {
        Q_UNUSED(path);
        return false;
    }
    // The identities asked for with identityLater() since the last call, read now, in the order asked.
    // leaveFolder() drops those not taken.
    virtual QList<std::optional<ItemIdentity>> identitiesAskedLater() { return {}; }

    // 0 when the entry at path is the item expected, read now (nothing kept from earlier reads); ESTALE
    // when it is another one, or an errno value.
    virtual int verify(const QByteArray& path, const ItemIdentity& expected) const = 0;

    // Each action answers 0 or an errno value. Each acts only on the item expected, checked on the entry it
    // acts on as late as it can be: ESTALE, and nothing done, when another item has taken the path. A
    // locked item refuses every one but setLocked(false). Renames within the parent folder and never
    // replaces an existing item.
    virtual int rename(const QByteArray& path, const QByteArray& newName, const ItemIdentity& expected) = 0;
    virtual int setModifiedSeconds(const QByteArray& path, qint64 seconds, const ItemIdentity& expected) = 0;
    virtual int setLocked(const QByteArray& path, bool locked, const ItemIdentity& expected) = 0;
    virtual int setExtensionHidden(const QByteArray& path, bool hidden, const ItemIdentity& expected) = 0;
};

// Whether target, a change of case of the item's name at path, leads to the item itself under another
// spelling (a file system that ignores case) rather than to another item. Where inode numbers last, the
// inode number tells; where they do not (a FUSE driver may give each spelling its own number), the folder's
// listing does: the old spelling listed byte for byte, the new one not, and the new one resolving to an
// item of the same kind.
bool isOtherSpelling(const RowFileOps& ops, const QByteArray& path, const QByteArray& target);

// ops.rename, and where the new name is taken by the item itself (a change of case on a file system that
// ignores case) two renames through a temporary name in the same folder, each refusing to replace, the
// old name put back when the second one fails, and the new spelling confirmed in the listing where inode
// numbers do not last: at once, or, with spellingToConfirm, by the caller (set true when it is to be).
// 0 or an errno value.
int renameItem(RowFileOps& ops, const QByteArray& path, const QByteArray& newName,
               const ItemIdentity& expected, bool* spellingToConfirm = nullptr);

// Path pieces over native bytes.
QByteArray parentPath(const QByteArray& path); // empty for "/"
QByteArray lastName(const QByteArray& path);
QByteArray childPath(const QByteArray& parent, const QByteArray& name);

// Where an item at path is once oldPath has been renamed to newPath: itself when path is oldPath, the same
// place below newPath when it lies below oldPath, none otherwise.
std::optional<QByteArray> followRename(const QByteArray& path, const QByteArray& oldPath,
                                       const QByteArray& newPath);

} // namespace Rename
