#pragma once
// An open folder reached from the root one level at a time without following a link at any level, so
// a link swapped in for a folder on the way can never send an operation elsewhere. Operations on the
// entries of the folder then go through its descriptor (openat, fstatat, renameat2, unlinkat …).

#include "SameItem.h"

#include <QByteArray>
#include <QList>

#include <ctime>
#include <sys/stat.h>
#include <sys/types.h>

namespace Platform {

// The names of a folder's entries, kept in one block and found by halving.
class EntryNames
{
public:
    void clear();
    qsizetype size() const { return starts_.size(); }
    bool contains(QByteArrayView name) const;

private:
    friend class FolderHandle;
    void add(const char* name);
    void sort();
    QByteArrayView at(qsizetype i) const;

    QByteArray block_;        // the names one after another, each ended by a NUL
    QList<qsizetype> starts_; // where each name starts, in byte order of the names once sorted
};

// An entry of an open folder held by a descriptor opened on it without following a link, and checked to be
// the item expected: the changes made through it reach that very item, whatever takes its name meanwhile.
// Its status is the one read through the descriptor, with what the changes made through it set since; a
// mode set is read again before the lock it gives is relied on.
class HeldEntry
{
public:
    HeldEntry() = default;
    ~HeldEntry();
    HeldEntry(HeldEntry&& other) noexcept;
    HeldEntry& operator=(HeldEntry&& other) noexcept;
    HeldEntry(const HeldEntry&) = delete;
    HeldEntry& operator=(const HeldEntry&) = delete;

    // Opens the entry `name` of the open folder folderFd and reads its status through the descriptor: 0,
    // ESTALE when it is another item than expected (the entry then stays closed), or an errno value.
    int open(int folderFd, const QByteArray& name, const ItemId* expected = nullptr);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    const struct stat& status() const { return st_; }
    const ItemId& id() const { return id_; }

    // As FolderHandle's changes of an entry, on the item held. 0 or an errno value; EBADF when not open.
    int setModified(const struct timespec& when);
    int setLocked(bool locked);
    int xattr(const char* attribute, QByteArray* value) const;
    int setXattr(const char* attribute, const QByteArray* value);

private:
    // The status read again where a mode was set since it was read: 0 or an errno value.
    int readModeSet();

    int fd_ = -1;
    struct stat st_
    {
    };
    ItemId id_;
    bool modeSet_ = false; // st_'s mode is the one asked for, not yet read back
    char proc_[40] = {};
};

// The item a change of an entry is meant for: its identity, as read earlier without following a link.
class FolderHandle
{
public:
    FolderHandle() = default;
    ~FolderHandle();
    FolderHandle(FolderHandle&& other) noexcept;
    FolderHandle& operator=(FolderHandle&& other) noexcept;
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;

    // Opens the folder at an absolute path; every component must be a real folder, never a link.
    // 0 or an errno value: ELOOP or ENOTDIR when a component is a link or not a folder, EINVAL for a
    // relative path or a "." / ".." component. A failure leaves the handle closed.
    int open(const QByteArray& absolutePath);
    // Opens the folder an absolute path names now, links on the way followed as a path lookup does: for
    // a folder whose identity the caller checks against one recorded earlier, or a plain lookup. Opened
    // for the calls on its entries only (it cannot be listed).
    int openFollowing(const QByteArray& absolutePath);
    // Opens the folder at an absolute path looked up as a path lookup does, except that with noLink its
    // last component must be the folder itself, never a link (ELOOP or ENOTDIR then). Unlike
    // openFollowing, the folder can be listed and its own mode set.
    int openPath(const QByteArray& absolutePath, bool noLink);
    // Opens the real folder `name` inside an open folder, never through a link.
    int openChild(const FolderHandle& parent, const QByteArray& name);
    // The same inside a folder that the caller holds open by its descriptor.
    int openChildAt(int parentFd, const QByteArray& name);
    // The same for a folder whose identity the caller read through the parent (statEntry, entryStatusAt):
    // the folder opened must be the one read, else ESTALE and the handle stays closed, so a folder swapped
    // in between the read and the opening is never acted on.
    int openChild(const FolderHandle& parent, const QByteArray& name, const ItemId& read);
    int openChildAt(int parentFd, const QByteArray& name, const ItemId& read);

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // The identity of the opened folder, read when it was opened.
    const ItemId& id() const { return id_; }
    dev_t device() const { return dev_t(id_.device); }
    ino_t inode() const { return ino_t(id_.inode); }

    void close();

    // ---- The open folder itself, through its descriptor. 0 or an errno value; EBADF when not open.
    int statSelf(struct stat* st, ItemId* id = nullptr) const;
    int setMode(mode_t mode) const;

    // ---- The entries of the open folder, each by its name (one valid entry name, never a path). Each
    // answers 0 or an errno value; EBADF when the folder is not open. A link is never followed unless
    // a call says so. A change given the item it is meant for acts only on that item: ESTALE, and nothing
    // done, when another entry has taken the name (compared on the descriptor the change goes through,
    // or for a rename, which takes names, read just before it).
    int statEntry(const QByteArray& name, struct stat* st, bool followLink = false,
                  ItemId* id = nullptr) const;
    // The entry's own status as the file system answers it now, not as the system kept it from an earlier
    // answer: a FUSE driver may have deleted an item that a lookup still finds for a while.
    int statEntryAfresh(const QByteArray& name, struct stat* st, ItemId* id = nullptr) const;
    // Renames within the folder, never replacing an existing entry: EINVAL for a bad name, ENAMETOOLONG
    // for one too long for the file system, EPERM for a locked entry, EEXIST for a taken name. The same
    // name changes nothing.
    int renameEntry(const QByteArray& from, const QByteArray& to, const ItemId* expected = nullptr) const;
    // The same for an entry the caller has read just before (statEntry, or a HeldEntry opened on it), with
    // nothing done in between: that read is the rename's check.
    int renameEntryRead(const QByteArray& from, const QByteArray& to, const struct stat& read,
                        const ItemId& readId, const ItemId* expected = nullptr) const;
    // The names of the folder's entries ("." and ".." left out), when it holds at most maxNames and its file
    // system matches names byte for byte (no case folding, no normalization), so that a name missing from
    // them is not there: 0, ERANGE past maxNames, EOPNOTSUPP where names may match otherwise, or an errno
    // value.
    int exactEntryNames(qsizetype maxNames, EntryNames* names) const;
    // The names of the folder's entries as its file system lists them, whatever it matches names by: 0,
    // ERANGE past maxNames, or an errno value.
    int entryNames(qsizetype maxNames, EntryNames* names) const;
    // The entry's own modification date (a link's own); EPERM for a locked entry.
    int setEntryModified(const QByteArray& name, const struct timespec& when,
                         const ItemId* expected = nullptr) const;
    // The lock as the owner's write permission (see Lock.h); EOPNOTSUPP for a link.
    int setEntryLocked(const QByteArray& name, bool locked, const ItemId* expected = nullptr) const;
    // A user extended attribute of the entry itself: ENODATA when absent (always for a link).
    int entryXattr(const QByteArray& name, const char* attribute, QByteArray* value) const;
    // Sets it, or removes it when value is null (absent already is a success); EPERM for a locked entry
    // or a link.
    int setEntryXattr(const QByteArray& name, const char* attribute, const QByteArray* value,
                      const ItemId* expected = nullptr) const;

private:
    int adopt(int fd);
    int listNames(qsizetype maxNames, EntryNames* names, bool exactOnly) const;

    int fd_ = -1;
    ItemId id_;
};

// Whether the file system of the folder at this absolute path compares names byte for byte (no case
// folding, no normalization): the folder opened without following a link, as exactEntryNames() asks.
bool folderNamesMatchBytes(const QByteArray& absolutePath);

} // namespace Platform
