#pragma once
// The widget side of the window frame: the hooks that cover and uncover windows, bring one to the front
// and repair focus after a dialog; the registry of the program's windows fed from their activations;
// windows kept within the screen's free area; the edge locks of controls; the placement offsets of a
// window's controls; the real font source.

#include "ControlPlacement.h"

class QWidget;

namespace Fncts {

// Installs the frame's widget hooks, the font source and the free-area rule; done by RegisterWindow,
// harmless to repeat.
void InstallWindowFrame();

// The free-area rule (fitOnFreeArea) at each showing the program makes of a window, after the window has
// placed itself: every dialog takes it, and every other window that asks for it here. A dialog that Qt
// places over its parent is only made smaller where it must; Qt's own placement keeps it within the area.
void KeepOnFreeArea(QWidget* window);
// The rule applied now, for a window that places itself while it is shown. The frame is the window's own
// once the window manager has drawn it, before that the largest of the program's shown windows.
void FitOnFreeArea(QWidget* window);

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

// Called by a list once it has closed a cell editor. An editor closed because its window lost the keys
// (another window took them) is still the control the window gives them back to, and once it is gone the
// window would give them to its first control: the list takes them back, on the cell that was edited.
void KeysBackFromEditor(QWidget* list, const QWidget* editor);

} // namespace Fncts
