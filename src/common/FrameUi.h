#pragma once
// The widget side of the window frame: the hooks that cover and uncover windows, bring one to the front
// and repair focus after a dialog; the registry of the program's windows fed from their activations;
// the edge locks of controls; the placement offsets of a window's controls; the real font source.

#include "ControlPlacement.h"

class QWidget;

namespace Fncts {

// Installs the frame's widget hooks and the font source; done by RegisterWindow, harmless to repeat.
void InstallWindowFrame();

// Adds a window to the program's registry and moves it to the front at each of its activations.
void RegisterWindow(QWidget* window);

// A control keeps its distance to the edges of its parent that it is locked to when the parent is
// resized; locked on two opposite sides it stretches.
void SetLocks(QWidget* control, const Locks& locks);
Locks GetLocks(const QWidget* control);

// Text fields and sliders are known by their class; up-down arrows and segmented buttons are marked.
void SetCtrlKind(QWidget* control, CtrlKind kind);
CtrlKind GetCtrlKind(const QWidget* control);

// Moves text fields and up-down arrows 1 up and sliders 2 down, once in a window's life.
void DecPosCtrl(QWidget* window);

} // namespace Fncts
