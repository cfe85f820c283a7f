#pragma once
// The shared half of the blocking pattern: which window holds the program's dialog, what activating
// another window then does, and covering every other window while a dialog is a sheet on its parent.
// What a cover is and how a window is shown in front is left to the installed WindowFrameHooks.

#include <QObject>
#include <QString>

namespace Fncts {

// The widget side of the program's windows, installed by FrameUi (or by a test).
class WindowFrameHooks
{
public:
    virtual ~WindowFrameHooks() = default;
    virtual bool isVisible(QObject* window) const = 0;
    virtual QString title(QObject* window) const = 0;
    // Shows the window and brings it in front of the others.
    virtual void bringToFront(QObject* window) = 0;
    // Names and places member 1 (clone) of a window's blocking-label pair after member 0 (label0).
    virtual void setUpLabelPair(QObject* window, QObject* label0, QObject* clone) = 0;
    // Stretches the window's cover over it, or puts it back hidden and small.
    virtual void cover(QObject* window) = 0;
    virtual void uncover(QObject* window) = 0;
    // Gives the keyboard focus back after a dialog (WrkArrSegButBugF).
    virtual void repairFocus(QObject* window) = 0;
};

void setWindowFrameHooks(WindowFrameHooks* hooks);
WindowFrameHooks* windowFrameHooks();

// Commands: 0 sets up a window's label pair, 1 records the window that holds the dialog (null clears),
// 2 answers a window's activation. True when no window holds a dialog after the command.
bool CmLabBlockUI(int command, QObject* window, QObject* label0 = nullptr, QObject* clone = nullptr);

// The window recorded as holding the program's dialog, or null.
QObject* DialogWindow();

// block true: records parent and covers every other visible window; false (and does nothing) for a
// missing or hidden parent. block false: clears the record and uncovers every window carrying a cover.
bool CtrlDsFenetrDiag(QObject* parent, bool block);

// Gives the keyboard focus of w back after a dialog.
void WrkArrSegButBugF(QObject* w);

} // namespace Fncts
