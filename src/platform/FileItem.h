#pragma once
// A file or folder named by its absolute native path: a value that may or may not exist on disk.
// Every question is asked of the disk afresh with lstat semantics (a link is never followed unless the
// caller resolves it); names that are not valid UTF-8 keep their bytes. Volumes, aliases, invisibility,
// the lock and extended attributes have modules of their own beside this one.

#include "SameItem.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QUrl>

#include <functional>

namespace Platform {

// The longest name for one folder entry: every Linux file system takes 255 bytes, and none takes more than
// 255 UTF-16 units (exFAT, NTFS, FAT and SMB count units, up to 765 bytes; the others count bytes, never
// fewer than the units). In between, only the file system finds a name too long.
inline constexpr int NameMax = 255;

// 0 when a name can be one folder entry, EINVAL when it cannot be one anywhere (empty, "." or "..", a "/" or
// a NUL), ENAMETOOLONG when it is longer than any file system takes (more than NameMax UTF-16 units). A
// driver may do anything with a name it refuses, deleting the item included: such a name never reaches it.
int entryNameError(const QByteArray& name);
// True when entryNameError() finds nothing wrong.
bool isValidEntryName(const QByteArray& name);

// What lstat tells of an item, read in one call.
struct FileStatus
{
    bool exists = false;
    bool isFolder = false; // a real folder, never through a link
    bool isSymlink = false;
    bool isRegular = false;
    quint32 mode = 0; // permission bits, 07777
    quint32 uid = 0;
    quint32 gid = 0;
    qint64 size = 0;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 birth = 0;      // see ItemId
    QDateTime modified;    // millisecond precision
    QDateTime created;     // invalid when the file system does not keep it
    qint64 modifiedMs = 0; // the modification date in milliseconds since 1970, when it exists
    int error = 0;         // errno of the failed lstat, 0 when it exists
    bool inodesLast = true; // see ItemId

    ItemId id() const
    {
        const ItemType type = !exists     ? ItemType::Unknown
                              : isRegular ? ItemType::File
                              : isFolder  ? ItemType::Folder
                              : isSymlink ? ItemType::Link
                                          : ItemType::Other;
        return ItemId(device, inode, birth, type, inodesLast);
    }
};

class FileItem
{
public:
    // The null item: "no item". Every query answers false/empty, every action fails with EINVAL.
    FileItem() = default;
    // A relative path is taken from the current folder; "." and ".." steps and repeated slashes are
    // resolved lexically, so parent() and name() always mean the path as written.
    explicit FileItem(const QByteArray& nativePath);
    static FileItem fromLocalPath(const QString& path);
    // A file URL; percent-encoded bytes that are not UTF-8 are kept as bytes. Other URLs give null.
    static FileItem fromUrl(const QUrl& url);

    bool isNull() const { return path_.isEmpty(); }
    const QByteArray& path() const { return path_; }
    // The path for people: UTF-8 decoded, a byte that is not UTF-8 shows as U+FFFD.
    QString displayPath() const;
    // A file URL that keeps every byte of the path.
    QUrl url() const;

    QByteArray nameBytes() const;
    // The display form of the name; "" for the root folder.
    QString name() const;
    bool hasParent() const;
    FileItem parent() const;
    // The entry of that name in this folder; null when the name is not a valid entry name, so an
    // untrusted name can never step elsewhere.
    FileItem child(const QByteArray& name) const;
    FileItem child(const QString& name) const;

    FileStatus status() const;
    // status() without the date objects (left invalid; modifiedMs is set): what a walk needs of each
    // entry, at less cost.
    FileStatus statusWithoutDates() const;
    bool exists() const;   // a dangling link exists
    bool isFolder() const; // never through a link; packages included
    bool isSymlink() const;
    bool isAlias() const { return isSymlink(); }
    bool isPackage() const;
    bool isInvisible() const;
    bool isLocked() const;
    qint64 size() const;

    // Invalid when the item is missing.
    QDateTime modified() const;
    // 0 or an errno value; a locked item is refused with EPERM; a link's own date is set.
    int setModified(const QDateTime& when) const;

    // Renames within the parent folder, never replacing an existing item. 0 or an errno value:
    // EINVAL for a bad name, ENAMETOOLONG for one too long for the file system, EPERM for a locked item,
    // EEXIST for a taken name. The same name is a success that changes nothing.
    int renameTo(const QByteArray& newName, FileItem* renamed = nullptr) const;
    int renameTo(const QString& newName, FileItem* renamed = nullptr) const;

    // Makes this folder (its parent must exist). 0 or an errno value; EEXIST when the name is taken.
    int createFolder(int mode = 0755) const;

    // The entries of a real folder (never through a link), dangling links included, sorted by bytes.
    // error receives 0 or the errno of the failed listing. With statuses, each child's status without
    // dates comes too, read through the opened folder rather than by its whole path; stop is asked every
    // 64 reads, and once it answers true the children read so far come back with ECANCELED.
    QList<FileItem> children(int* error = nullptr, QList<FileStatus>* statuses = nullptr,
                             const std::function<bool()>& stop = {}) const;

    // For a link: the item it finally leads to (its canonical path), or null when the chain is
    // dangling or loops. Any other item gives itself.
    FileItem resolved() const;
    // The raw text of a link, empty for anything else.
    QByteArray linkTarget() const;

    friend bool operator==(const FileItem& a, const FileItem& b) { return a.path_ == b.path_; }
    friend bool operator!=(const FileItem& a, const FileItem& b) { return a.path_ != b.path_; }

private:
    QByteArray path_;
};

inline size_t qHash(const FileItem& item, size_t seed = 0)
{
    return qHash(item.path(), seed);
}

} // namespace Platform

// A path and nothing else: lists move items without copying them.
Q_DECLARE_TYPEINFO(Platform::FileItem, Q_RELOCATABLE_TYPE);

Q_DECLARE_METATYPE(Platform::FileItem)
