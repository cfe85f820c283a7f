#pragma once
// Removes every attribute of the user namespace from an item, and with recursive from everything inside
// a folder. Links are never followed: a link is left alone (Linux keeps no user attributes on one) and
// is never walked into. Other namespaces (security, system, trusted) are not touched.
// Each item is opened and reached through its descriptor: a folder or file swapped for another item
// between its status read and its opening is left and counted as failed, and a walk never enters
// another file system.

#include "FileItem.h"

#include <QByteArray>

#include <functional>

#include <sys/stat.h>

namespace Platform {

struct XattrClearResult
{
    int removed = 0;         // attributes removed
    int failedItems = 0;     // items whose attributes could not all be listed or removed
    int firstError = 0;      // errno of the first failure, 0 when none
    QByteArray firstFailure; // path of the first failed item
    bool succeeded() const { return failedItems == 0; }
};

XattrClearResult clearUserXattrs(const FileItem& item, bool recursive);

// The status read made of each entry before it is opened, in one place so that tests can change the
// tree in between. Empty: the platform's entryStatusAt.
struct XattrWalkCalls
{
    std::function<int(int folderFd, const QByteArray& name, struct stat* st, ItemId* id)> entryStatus;
};
// The calls in force; set them before a walk starts, never while one runs.
XattrWalkCalls& xattrWalkCalls();

} // namespace Platform
