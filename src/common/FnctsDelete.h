#pragma once
// Deleting an item or a whole folder tree, making links and aliases, and revealing an item in the file
// manager. These only do the work and say whether it succeeded; asking, sounds and reports are the
// callers'.

#include "FileItem.h"
#include "FolderHandle.h"

#include <QString>

#include <functional>

#include <sys/stat.h>

namespace Fncts {

using Platform::FileItem;

// Told of each item right after it is removed, deepest first; the stop request may be raised from it.
using RemovalObserver = std::function<void(const FileItem& removed)>;

// The file-system calls the deletion makes, in one place so that tests can stand in a refusal, an
// entry on another device, or a folder swapped in between its status read and its opening. An empty
// member uses the platform's call (entryStatusAt, removeEntryAt, FolderHandle::openChildAt).
struct RemovalCalls
{
    std::function<int(int folderFd, const QByteArray& name, struct stat* st, Platform::ItemId* id)>
        entryStatus;
    std::function<int(int folderFd, const QByteArray& name, bool folder)> removeEntry;
    std::function<int(Platform::FolderHandle& folder, int parentFd, const QByteArray& name)> openFolder;
};
// The calls in force; set them before a deletion starts, never while one runs.
RemovalCalls& removalCalls();

// An item as it was read earlier: its identity, a link's own.
using ItemIdentity = Platform::ItemId;

// Deletes the item, and for a folder (packages included) its whole tree: at each level the files go
// first, then the subfolders, then the folder. Links are removed as themselves, never followed, so a
// link's target stays whole whatever it is. True when something was left undeleted or the work was
// stopped; false when everything is gone (an item that vanished meanwhile counts as gone).
// A failure at one level leaves the rest of that level and reports true; with stoppable it also raises
// ArretUrg, which is read on entry to each level, so the rest of the job stops as well.
// Failures also include a locked item (owner without write permission), which stays as it is, and a
// folder on another file system than the folder holding the item, which is never entered.
// Each folder is opened after its status was read, and the folder opened is compared with that read:
// a folder swapped into the name in between is left whole and counts as a failure.
// With expected, an entry that is another item now (an item put in the place of the one the caller
// chose or listed) is left and reported as left (true), without raising ArretUrg.
bool RemoveFileOrFolder(const FileItem& item, bool stoppable, const RemovalObserver& observer = {},
                        const ItemIdentity* expected = nullptr);
// The same for the entry item.name() of a folder the caller already holds open as parentFd, so that a
// walk working on descriptors never reaches the item through a path again.
bool RemoveEntryAt(int parentFd, const FileItem& item, bool stoppable, const RemovalObserver& observer = {},
                   const ItemIdentity* expected = nullptr);

// Makes destination/(name + suffix), a symbolic link holding the target's absolute path. 0 on success,
// 1 when nothing was made: an empty or unusable name, a name already taken (nothing is replaced), a null
// item, or a refusal of the file system.
int MakeSymbLk(const FileItem& target, const FileItem& destination, const QString& name,
               const QString& suffix);

// The alias of the target (an absolute symbolic link, as MakeSymbLk makes) named name + suffix in the
// destination, or null when nothing was made.
FileItem MakeShortcut(const FileItem& target, const FileItem& destination, const QString& name,
                      const QString& suffix);

// The same two with the new item's whole name as bytes: an item's own name that is not UTF-8 would not
// survive text.
int MakeSymbLk(const FileItem& target, const FileItem& destination, const QByteArray& wholeName);
FileItem MakeShortcut(const FileItem& target, const FileItem& destination, const QByteArray& wholeName);

// Shows the item selected in its folder's file-manager window; the root folder is opened instead.
void RevealEltFinder(const FileItem& item);

} // namespace Fncts
