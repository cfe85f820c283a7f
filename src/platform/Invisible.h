#pragma once
// Invisibility as the Linux file managers keep it: a name that begins with "." or that is listed in
// the parent folder's ".hidden" file (one name per line). Showing and hiding edit that file whole and
// atomically, keeping its other lines; a dot-name cannot be shown.

#include "FileItem.h"

#include <QSet>

namespace Platform {

// The names listed in a folder's ".hidden" file (empty when there is none).
QSet<QByteArray> hiddenNames(const FileItem& folder);

bool isInvisible(const FileItem& item);
// Same answer with the parent's list read once by the caller (folder walks).
bool isInvisible(const FileItem& item, const QSet<QByteArray>& parentHiddenNames);

// 0 or an errno value: EINVAL for showing a dot-name, a null item, the root folder or a name that
// holds a line end; EPERM for a locked item; ENOENT for a missing item.
int setInvisible(const FileItem& item, bool invisible);

} // namespace Platform
