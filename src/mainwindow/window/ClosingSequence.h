#pragma once
// The main window's side of the quit protocol as decisions: when a close is refused, what a refused close
// during a pass offers, and the save path (tool windows closed, options reset when chosen, settings saved,
// quitting agreed, quit timer armed). Also the keyboard stop. The window supplies the steps (ClosingSteps).

#include <QObject>
#include <QString>

#include <array>

namespace MainWindow {

// The four tool windows whose open state the settings keep, in the order the save takes them.
enum class ToolWindow { ClDoss = 0, AlDoss = 1, Btmod = 2, Fncts = 3 };

class ClosingSteps
{
public:
    virtual ~ClosingSteps() = default;
    // The window's switch of that tool window has its segment selected.
    virtual bool toolWindowOpen(ToolWindow which) const = 0;
    virtual void closeToolWindow(ToolWindow which) = 0;
    // WinMain.MemButResReg: above 0, the options are reset before they are saved.
    virtual int memButResReg() const = 0;
    virtual void resetOptions() = 0;
    // App.PrefsSauver with the four tool windows' open states, clean-up first.
    virtual void saveSettings(const std::array<bool, 4>& toolWindowsOpen) = 0;
    virtual void armQuitTimer() = 0;
};

// Event_CancelClosing: true refuses the close. quitting: the application itself asks (its Quit command).
// window is the dialog's parent and the window handed to the close hook.
bool CancelClosing(bool quitting, ClosingSteps& steps, QObject* window);

// Event_KeyDown: Esc while a job runs raises the stop request once, with the Zoum sound. True (handled) for
// every key but Tab. The clean-up and alias jobs count only while their switch shows their window open.
bool KeyDown(const QString& key, bool clDossOpen, bool alDossOpen);

} // namespace MainWindow
