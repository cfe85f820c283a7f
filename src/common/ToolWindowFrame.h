#pragma once
// What the tool windows share of their frame beyond the drop zone: Esc as a stop request while a job
// runs, their place within the screen's free area, their keyboard order with the focus canvas in it, and the
// rule that decides whether a close request goes through. Each window passes in what differs (its busy
// test, its focus canvas, its segment in the main window, its state saver).

#include <QPointer>
#include <QWidget>

#include <functional>

namespace Fncts {

// A single-instance window's get(): make (the window's constructor, which may be private) runs only while
// slot holds no window.
template <class Slot, class Make> auto MakeOnce(Slot& slot, Make make) -> decltype(make())
{
    if (!slot)
        slot = make();
    return slot;
}

// A tool window's showWindow: open (its Event_Opening) runs first when opening holds, then the window is
// shown, raised and made active.
void ShowToolWindow(QWidget* window, bool opening, const std::function<void()>& open);

// Keys that reach window without a control taking them: Esc raises the stop request while busy() holds.
// Every key but Tab is then taken as handled. Every tool window installs it when it is made, and so takes
// the frame's free-area rule (KeepOnFreeArea) with it.
void InstallEscStop(QWidget* window, std::function<bool()> busy);

// Links the window's keyboard order in this sequence. A control that takes no focus (the focus canvas) keeps
// its place in it all the same: Tab from the keys parked there goes on to the control after it.
void SetKeyOrder(const QList<QWidget*>& order);

// The window's parts that its close rule uses.
struct ToolWindowClosing
{
    std::function<bool()> drapOkQuit;      // the settings are saved for quitting
    std::function<void()> armQuitTimer;    // the main window's quit timer, single shot
    QPointer<QWidget> focusCanvas;         // takes the keyboard focus on the way out
    std::function<void()> deselectSegment; // the window's segment in the main window, when selected
    std::function<void()> saveState;       // FermFenetr
};

// Event_CancelClosing: true refuses the close. quitting is the application's own flag, which Qt's close
// events do not carry.
bool ToolWindowCancelClosing(QWidget* window, bool quitting, const ToolWindowClosing& parts);

} // namespace Fncts
