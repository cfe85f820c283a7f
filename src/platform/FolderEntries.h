#pragma once
// Reads and removes the entries of a folder already opened by the caller, so that every walk and deletion
// sees a folder's content the same way: by descriptor, never through a path that could change meanwhile.

#include "SameItem.h"

#include <QByteArray>
#include <QList>

#include <functional>

#include <sys/stat.h>

namespace Platform {

// The names in the open folder, "." and ".." left out, in byte order; the descriptor stays open and
// usable. 0 or an errno value (names is then empty).
int folderEntryNames(int folderFd, QList<QByteArray>* names);
// Gives take each name in the open folder, "." and ".." left out, in no order, until it answers false;
// the descriptor stays open and usable. 0 or an errno value of the reading.
int forEachEntryName(int folderFd, const std::function<bool(const char* name)>& take);

// The status of the entry `name` of the open folder, a link's own (never followed), and its identity when
// id is given. 0 or an errno value.
int entryStatusAt(int folderFd, const QByteArray& name, struct stat* st, ItemId* id = nullptr);
// Whether the open descriptor is the item whose identity was read. A name opened after its status was
// read may lead to another item by then: what was opened is compared, not the name.
bool isSameItem(int fd, const ItemId& read);
// Whether the open folder holds an entry of that name, a dangling link included.
bool entryExistsAt(int folderFd, const QByteArray& name);
// The mount the open descriptor lies in, so that a folder bind-mounted from the same file system (same
// device number) is still told apart from its parent; 0 where the system cannot say.
quint64 mountIdOf(int fd);
// Removes the entry `name` of the open folder: an empty folder with folder, anything else but a folder
// without. 0 or an errno value.
int removeEntryAt(int folderFd, const QByteArray& name, bool folder);

} // namespace Platform
