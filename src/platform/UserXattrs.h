#pragma once
// Removes every attribute of the user namespace from an item, and with recursive from everything inside
// a folder. Links are never followed: a link is left alone (Linux keeps no user attributes on one) and
// is never walked into. Other namespaces (security, system, trusted) are not touched.

#include "FileItem.h"

#include <QByteArray>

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

} // namespace Platform
