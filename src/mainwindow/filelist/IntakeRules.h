#pragma once
// The small rules of the intake that need no state: the check of the folder-walk depth text, the depth it
// gives the walk, and whether a drag carries anything the list takes. Acting on the answers is the
// intake controller's and the list view's business.

#include "FileItem.h"

#include <QList>
#include <QString>

namespace FileList {

// WinMain.VerifNivSsDoss: blanks removed, a number whose whole part, kept to its low 16 bits as a signed
// number, lies in 0..9999. Numbers outside the 32-bit range are refused.
bool VerifNivSsDoss(const QString& text);

// The walk depth of the depth field's text (ThrPn2): its whole value when VerifNivSsDoss accepts it, the
// emptied field's 9999 otherwise.
int depthOfText(const QString& text);

// The drag-enter test of the list's items (the busy test aside): true as soon as one item is an existing
// file, folder or alias that the list's accepted types take. Null entries stand for things that are no
// file item.
bool dragAccepted(const QList<Platform::FileItem>& items);

} // namespace FileList
