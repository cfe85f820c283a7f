#pragma once
// The small rules of the intake that need no state: the check of the folder-walk depth text, the depth it
// gives the walk, and whether a drag carries anything the list takes. Acting on the answers is the
// intake controller's and the list view's business.

#include "DepthRule.h"
#include "FileItem.h"

#include <QList>
#include <QString>

namespace FileList {

// The depth text's check and the walk depth it gives (ThrPn2) are the program's one rule.
using Fncts::depthOfText;
using Fncts::VerifNivSsDoss;

// The drag-enter test of the list's items (the busy test aside): true as soon as one item is an existing
// file, folder or alias that the list's accepted types take. Null entries stand for things that are no
// file item.
bool dragAccepted(const QList<Platform::FileItem>& items);

} // namespace FileList
