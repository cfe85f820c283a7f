#pragma once
// Whether what was opened by name is the item whose status was read before: the identity read then,
// compared with that of the opened descriptor. An item swapped in between is another item and is
// left as it is. Reading and replacing a whole file hold to the item the caller read.

#include <QByteArray>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

namespace Platform {

// What an item is, as far as its identity goes: another type at an item's name is another item.
enum class ItemType : quint8 { Unknown, File, Folder, Link, Other };
ItemType itemTypeOf(unsigned mode);

// An item's identity: its device and inode, its type, and its birth time where the file system gives
// it, since a freed inode number is soon handed out again (ext4 gives it to the very next item made).
// Some file systems (FAT, exFAT, FUSE, SMB...) make inode numbers up each time the kernel loads an item:
// there the number tells nothing once the kernel's caches are dropped.
struct ItemId
{
    quint64 inode = 0;
    qint64 birth = 0;   // nanoseconds since 1970; 0 where the file system does not tell
    quint32 device = 0; // the kernel's device numbers hold in 32 bits; a list keeps many identities
    ItemType type = ItemType::Unknown;
    bool inodesLast = true; // the device's inode numbers outlast the kernel's caches

    ItemId() = default;
    ItemId(quint64 device, quint64 inode, qint64 birth, ItemType type = ItemType::Unknown,
           bool inodesLast = true)
        : inode(inode), birth(birth), device(quint32(device)), type(type), inodesLast(inodesLast)
    {}

    // Whether the item read at an item's recorded place is the item recorded. A birth time or a type
    // counts only when both sides have one. Where inode numbers do not last, the item at that place with
    // the same type (and birth time, where given) is taken as the one recorded: its number may have
    // changed since, and nothing else tells.
    friend bool operator==(const ItemId& a, const ItemId& b)
    {
        return sameApartFromInode(a, b) && (a.inode == b.inode || (!a.inodesLast && !b.inodesLast));
    }
    // Whether two items read while both were loaded are one, wherever they were found: the inode number
    // decides on every file system. What searches among several items uses this, never ==.
    friend bool sameItemNow(const ItemId& a, const ItemId& b)
    {
        return sameApartFromInode(a, b) && a.inode == b.inode;
    }

private:
    static bool sameApartFromInode(const ItemId& a, const ItemId& b)
    {
        return a.device == b.device &&
               (a.type == ItemType::Unknown || b.type == ItemType::Unknown || a.type == b.type) &&
               (a.birth == 0 || b.birth == 0 || a.birth == b.birth);
    }
};

static_assert(sizeof(ItemId) == 24, "a list keeps several identities a row");

// Whether a file system of that type (statfs f_type) keeps an item's inode number for the item's life.
bool inodeNumbersLast(quint64 fileSystemType);

// The identity statx read of what folderFd, path and flags (as statx takes them) name. Whether the
// device's inode numbers last is read once per device, and again only after the mounts changed.
ItemId itemIdOf(const struct statx& sx, int folderFd, const char* path, int flags);

// Where the file system's type is read (fstatfs): tests put another kind there. 0 or an errno value.
// Setting it forgets every device's kind.
using FileSystemTypeReader = std::function<int(int fd, quint64* type)>;
void setFileSystemTypeReader(FileSystemTypeReader reader);
// The type of the file system of an open descriptor, as that reader tells it. 0 or an errno value.
int readFileSystemTypeOf(int fd, quint64* type);

// The answer of the calls below when the entry is another item than the one expected.
inline constexpr int NotTheSameItem = ESTALE;

// The status of what folderFd and path name, as fstatat reads it with flags (AT_SYMLINK_NOFOLLOW,
// AT_EMPTY_PATH for the descriptor itself), and with it the item's identity, in one call: every identity
// is read here. st or id may be null. 0 or an errno value.
int readStatusAt(int folderFd, const char* path, int flags, struct stat* st, ItemId* id);
// The same for an open descriptor.
inline int readStatusOf(int fd, struct stat* st, ItemId* id)
{
    return readStatusAt(fd, "", AT_EMPTY_PATH, st, id);
}

// The identity of the item at the path, a link's own or, with followLink, that of what it leads to. 0 or
// an errno value.
int itemIdAt(const QByteArray& path, bool followLink, ItemId* id);

// 0 when the open descriptor is the expected item, NotTheSameItem when it is another one, or the errno
// of fstat. st, when given, receives the descriptor's status.
int checkOpenedItem(int fd, const ItemId& expected, struct stat* st = nullptr);

// The whole content of a regular file as readWholeFile and readWholeFileAt read it (a link followed by
// the first, never by the second), only when the file opened is the expected item: NotTheSameItem
// otherwise, and nothing is read. st, when given, receives the opened file's status.
QByteArray readWholeFileIf(const QByteArray& path, const ItemId& expected, int* error, qint64 limit,
                           struct stat* st = nullptr);
QByteArray readWholeFileAtIf(int folderFd, const QByteArray& name, const ItemId& expected, int* error,
                             qint64 limit, struct stat* st = nullptr);

// The whole content of the regular file `name` of an open folder as readWholeFileAt reads it, with the
// identity of the file read, for a later replaceFileAtIf.
QByteArray readWholeFileAtWithId(int folderFd, const QByteArray& name, ItemId* id, int* error, qint64 limit);

// Whether the entry `name` of an open folder is the item, by what it opens to (a link's own identity,
// never its target's).
bool entryIsItem(int folderFd, const QByteArray& name, const ItemId& id);
// The same for an identity read moments ago (an item just made or just checked): the inode number decides
// on every file system, since the kernel has had no time to make it up anew, so that another item put at
// that name is told apart even where inode numbers do not last.
bool entryIsItemNow(int folderFd, const QByteArray& name, const ItemId& id);

// Replaces the regular file `name` of an open folder whole, as writeFileAtomicallyAt does, only while the
// entry is still the expected item. The new file is made whole, its mode and owner set on its descriptor,
// and swapped in with swapIntoPlace. 0, NotTheSameItem, EPERM for a locked file, or an errno value.
int replaceFileAtIf(int folderFd, const QByteArray& name, const QByteArray& content, const ItemId& expected);

// Swaps the item made under `temporary` (identity made) into `name` of an open folder, in place of the
// expected item, and checks both entries after the swap, since another program may take either name at
// any moment. An undo only ever moves the verified old item back into `name`, and only our own item or,
// after a sound swap, the old one is removed:
// - `name` holds the item made: the swap stands. The old item under the temporary name is removed (0);
//   anything else found there is left (NotTheSameItem).
// - `name` holds another item: the swap is undone only while the temporary name holds the old item;
//   otherwise both names are left as they are (NotTheSameItem either way).
// A file system that cannot swap: both names checked, then a rename over. 0 or an errno value.
int swapIntoPlace(int folderFd, const QByteArray& temporary, const ItemId& made, const QByteArray& name,
                  const ItemId& expected);

// The moments of a replacement where another program may change the folder, in one place so that tests
// can act there. Empty: nothing happens there.
struct ReplaceFileCalls
{
    // The new item made under its temporary name: a file before its mode is set and its content written
    // (replaceFileAtIf and writeFileAtomicallyAt), a link before it is read back (replaceLinkAt).
    std::function<void(int folderFd, const QByteArray& temporary)> afterMade;
    // Just before and just after the swap of swapIntoPlace.
    std::function<void(int folderFd, const QByteArray& temporary)> beforeSwap;
    std::function<void(int folderFd, const QByteArray& temporary)> afterSwap;
    // In place of the exchange of the two names when set (a file system that cannot swap answers
    // EINVAL): 0 or an errno value.
    std::function<int(int folderFd, const QByteArray& temporary, const QByteArray& name)> swap;
};
// The calls in force; set them before a replacement starts, never while one runs.
ReplaceFileCalls& replaceFileCalls();

// The calls through which the platform layer reads an entry's status, opens an entry to change it, renames
// an entry, sets its dates and mode and lists a folder, so that tests can play a file system that answers
// otherwise than the one under them (one that ignores case and gives each spelling of a name its own inode
// number, one that takes a date only with both times, one that answers 0 to a mode change and keeps the
// mode, one that cannot list a folder). Each answers 0 or an errno value. Empty: the system's own calls.
struct FileSystemCalls
{
    std::function<int(int folderFd, const char* path, int flags, unsigned mask, struct statx* sx)> status;
    // openat(folderFd, name, flags), the descriptor in *fd
    std::function<int(int folderFd, const char* name, int flags, int* fd)> open;
    std::function<int(int folderFd, const char* from, const char* to, unsigned flags)> rename;
    // utimensat(AT_FDCWD, path, times, 0), chmod(path, mode)
    std::function<int(const char* path, const struct timespec times[2])> setTimes;
    std::function<int(const char* path, mode_t mode)> setMode;
    // Before the entries of the folder open as folderFd are read: 0 to read them, or the errno value their
    // reading fails with.
    std::function<int(int folderFd)> listing;
};
// The calls in force; set them before the code under test runs, never while it runs.
FileSystemCalls& fileSystemCalls();

} // namespace Platform
