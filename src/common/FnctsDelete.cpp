#include "FnctsDelete.h"

#include "Alias.h"
#include "FnctsFiles.h"
#include "FnctsState.h"
#include "FolderEntries.h"
#include "FolderHandle.h"
#include "Seams.h"

#include <QList>

#include <cerrno>
#include <sys/stat.h>

namespace Fncts {

namespace {

int entryStatus(int folderFd, const QByteArray& name, struct stat* st, Platform::ItemId* id = nullptr)
{
    const auto& call = removalCalls().entryStatus;
    return call ? call(folderFd, name, st, id) : Platform::entryStatusAt(folderFd, name, st, id);
}

int removeEntry(int folderFd, const QByteArray& name, bool folder)
{
    const auto& call = removalCalls().removeEntry;
    return call ? call(folderFd, name, folder) : Platform::removeEntryAt(folderFd, name, folder);
}

int openFolder(Platform::FolderHandle& folder, int parentFd, const QByteArray& name)
{
    const auto& call = removalCalls().openFolder;
    return call ? call(folder, parentFd, name) : folder.openChildAt(parentFd, name);
}

// The lock: the owner has no write permission. A link cannot carry one.
bool isLocked(const struct stat& st)
{
    return !S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR);
}

// The walk works on folder descriptors opened without following links, so a folder swapped for a link
// while it is being deleted can never lead the walk outside the tree. It stays on the file system of
// the folder it started from, as a mounted folder's content is not part of the tree.
class TreeRemover
{
public:
    // start: the open folder holding the item to delete.
    TreeRemover(bool stoppable, const RemovalObserver& observer, int start, dev_t device)
        : stoppable_(stoppable), observer_(observer), device_(device), mount_(Platform::mountIdOf(start))
    {}

    // Removes the entry `item` of the folder open as `parent`; true when something was left.
    bool removeLevel(int parent, const FileItem& item, const ItemIdentity* expected = nullptr)
    {
        if (stoppable_ && ArretUrg.load())
            return true;
        const QByteArray name = item.nameBytes();
        struct stat st;
        Platform::ItemId id;
        if (const int err = entryStatus(parent, name, &st, &id))
            return err == ENOENT ? false : failure();
        if (expected && id != *expected)
            return true;
        if (isLocked(st))
            return failure();
        const bool isFolder = S_ISDIR(st.st_mode);
        bool left = false;
        if (isFolder) {
            if (st.st_dev != device_)
                return failure();
            // The folder opened must be the one just read: another swapped into its name meanwhile is
            // left whole.
            Platform::FolderHandle folder;
            if (openFolder(folder, parent, name) != 0 || folder.id() != id ||
                Platform::mountIdOf(folder.fd()) != mount_)
                return failure();
            const int contents = removeContents(folder.fd(), item);
            if (contents < 0)
                return true;
            left = contents > 0;
            // The name is removed only while it still holds the folder emptied: not an empty one put there.
            struct stat now;
            Platform::ItemId nowId;
            if (entryStatus(parent, name, &now, &nowId) == 0 && nowId != folder.id())
                return failure();
        }
        if (const int err = removeEntry(parent, name, isFolder); err != 0 && err != ENOENT)
            return failure();
        if (Platform::entryExistsAt(parent, name))
            return true;
        notify(item);
        return left;
    }

private:
    // 1 when something was left, 0 when the folder is empty now, -1 after a failure at this level.
    int removeContents(int fd, const FileItem& folder)
    {
        QList<QByteArray> files;
        QList<QByteArray> folders;
        if (!list(fd, &files, &folders)) {
            failure();
            return -1;
        }
        bool left = false;
        for (const QByteArray& name : std::as_const(files)) {
            struct stat st;
            const int statusError = entryStatus(fd, name, &st);
            if (statusError == ENOENT)
                continue;
            if (statusError != 0 || isLocked(st)) {
                failure();
                return -1;
            }
            if (const int err = removeEntry(fd, name, false); err != 0 && err != ENOENT) {
                failure();
                return -1;
            }
            if (Platform::entryExistsAt(fd, name))
                left = true;
            else
                notify(folder.child(name));
        }
        for (const QByteArray& name : std::as_const(folders)) {
            if (removeLevel(fd, folder.child(name)))
                left = true;
        }
        return left ? 1 : 0;
    }

    // The folder's entries in byte order, dangling links included, split into subfolders and the rest.
    static bool list(int fd, QList<QByteArray>* files, QList<QByteArray>* folders)
    {
        QList<QByteArray> names;
        if (Platform::folderEntryNames(fd, &names) != 0)
            return false;
        for (const QByteArray& n : std::as_const(names)) {
            struct stat st;
            const bool isFolder = entryStatus(fd, n, &st) == 0 && S_ISDIR(st.st_mode);
            (isFolder ? folders : files)->append(n);
        }
        return true;
    }

    bool failure()
    {
        if (stoppable_)
            ArretUrg.store(true);
        return true;
    }

    void notify(const FileItem& item)
    {
        if (observer_)
            observer_(item);
    }

    bool stoppable_;
    const RemovalObserver& observer_;
    dev_t device_;
    quint64 mount_;
};

// The child that MakeSymbLk and MakeShortcut may create: null when the name is unusable or taken.
FileItem freeChild(const FileItem& destination, const QByteArray& wholeName)
{
    if (wholeName.isEmpty() || destination.isNull())
        return {};
    const FileItem child = destination.child(wholeName);
    if (child.isNull() || child.exists())
        return {};
    return child;
}

} // namespace

RemovalCalls& removalCalls()
{
    static RemovalCalls calls;
    return calls;
}

bool RemoveFileOrFolder(const FileItem& item, bool stoppable, const RemovalObserver& observer,
                        const ItemIdentity* expected)
{
    if (stoppable && ArretUrg.load())
        return true;
    if (!item.hasParent()) {
        if (stoppable)
            ArretUrg.store(true);
        return true;
    }
    // Reached level by level without following a link: a link swapped in for a parent folder never
    // leads the deletion elsewhere.
    Platform::FolderHandle parent;
    if (const int err = parent.open(item.parent().path())) {
        if (err == ENOENT)
            return false;
        if (stoppable)
            ArretUrg.store(true);
        return true;
    }
    TreeRemover remover(stoppable, observer, parent.fd(), parent.device());
    return remover.removeLevel(parent.fd(), item, expected);
}

bool RemoveEntryAt(int parentFd, const FileItem& item, bool stoppable, const RemovalObserver& observer,
                   const ItemIdentity* expected)
{
    if (stoppable && ArretUrg.load())
        return true;
    struct stat parent;
    if (::fstat(parentFd, &parent) != 0) {
        if (stoppable)
            ArretUrg.store(true);
        return true;
    }
    TreeRemover remover(stoppable, observer, parentFd, parent.st_dev);
    return remover.removeLevel(parentFd, item, expected);
}

int MakeSymbLk(const FileItem& target, const FileItem& destination, const QString& name,
               const QString& suffix)
{
    return MakeSymbLk(target, destination, (name + suffix).toUtf8());
}

int MakeSymbLk(const FileItem& target, const FileItem& destination, const QByteArray& wholeName)
{
    const FileItem child = freeChild(destination, wholeName);
    if (child.isNull() || target.isNull())
        return 1;
    return Platform::makeSymlink(target, destination, child.nameBytes()) == 0 ? 0 : 1;
}

FileItem MakeShortcut(const FileItem& target, const FileItem& destination, const QString& name,
                      const QString& suffix)
{
    return MakeShortcut(target, destination, (name + suffix).toUtf8());
}

FileItem MakeShortcut(const FileItem& target, const FileItem& destination, const QByteArray& wholeName)
{
    const FileItem child = freeChild(destination, wholeName);
    if (child.isNull() || target.isNull())
        return {};
    FileItem made;
    return Platform::makeSymlink(target, destination, child.nameBytes(), &made) == 0 ? made : FileItem();
}

void RevealEltFinder(const FileItem& item)
{
    if (item.isNull())
        return;
    if (item.hasParent())
        Platform::desktop().revealItem(item.path());
    else if (IsDoss_f(item))
        Platform::desktop().openUrl(item.url());
}

} // namespace Fncts
