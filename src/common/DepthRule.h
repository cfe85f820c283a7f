#pragma once
// The one rule for the sub-folder depth typed in the main window, shared by the file list, the option
// checks and the settings reader, so that a depth the window takes is the depth the settings keep.

#include <QString>

namespace Fncts {

// WinMain.VerifNivSsDoss: blanks removed, a number whose whole part, kept to its low 16 bits as a signed
// value, lies in 0..9999.
bool VerifNivSsDoss(const QString& text);

// The walk depth of the depth field's text: that value when VerifNivSsDoss accepts the text, else 9999.
int depthOfText(const QString& text);

} // namespace Fncts
