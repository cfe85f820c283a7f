#pragma once
// Finding the item that a relative path of the alias list names below the processed folder, one level
// at a time from the folder's open descriptor: a link or anything but a real folder on the way ends the
// search, so a hand-edited list can never reach outside the folder.

#include "FileItem.h"
#include "FolderHandle.h"

#include <QString>

namespace AliasList {

// GetSsElt: the item (of any kind, a link included, never followed) named by the relative path below
// root, opened at rootItem; null when the path is refused or any level is missing.
Platform::FileItem GetSsElt(const Platform::FolderHandle& root, const Platform::FileItem& rootItem,
                            const QString& path);

} // namespace AliasList
