#pragma once
// Which menu commands are enabled in a given busy state, which Window-menu entry carries the check mark,
// and which window the Window menu's close command acts on. Plain decisions over the flags; reading the
// flags and applying the answers to the menu entries is AppCommands'.

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace Shell {

// The four tool windows that carry the menu bar, as the main window's switches record them.
struct ToolWindowsOpen
{
    bool clDoss = false;
    bool alDoss = false;
    bool btmod = false;
    bool fncts = false;
};

struct MenuState
{
    bool drapMenu = false;     // Fncts::DrapMenu: idle
    bool traitEnCours = false; // App.TraitEnCours: a pass or a drop intake of the main window
    bool apercuSeul = false;   // only a preview of the main window runs: "Traiter" applies it once complete
    bool drapDiagBox = false;  // Fncts::DrapDiagBox: one of the program's dialogs is up
    ToolWindowsOpen open;
    // The clean-up and alias jobs; the caller reads them only while their window is open.
    bool clDossBusy = false;
    bool alDossBusy = false;
};

// Every command entry with its enabled state, in the order the menu-bar event sets them.
QList<std::pair<QString, bool>> menuEnabling(const MenuState& state);

// The Window-menu check mark. Nothing while the main window has not finished opening (the marks keep
// what they had). The folder-window panel has no entry: while it is shown in front, the main window's entry
// carries the mark and the panel stays in front, so that a command typed in it acts on it.
struct WindowMark
{
    QString checkedEntry; // the one entry that carries the mark
    bool showMainWindow = false;
};
std::optional<WindowMark> checkWinMenu(bool ainitProg, const QString& frontWindow,
                                       const ToolWindowsOpen& open, bool winIcDossShown);

// The Window-menu entry of a window's class name; empty for a window without one.
QString windowMenuEntry(const QString& windowName);

// The window the close command acts on: the recorded front window, or the main window when that record
// names a tool window that is not open (WinIcDoss: not shown); empty when nothing is recorded.
QString closeTarget(const QString& frontWindow, const ToolWindowsOpen& open, bool winIcDossShown);

} // namespace Shell
