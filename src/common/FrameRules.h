#pragma once
// The decisions every tool window takes alike: Esc as a stop request while a job runs, and whether a
// close request may go through. The windows read their flags and act on the verdicts (ToolWindowFrame).

#include <QString>

namespace Fncts {

// The busy flags that Esc looks at; a tool window's flag counts only while that window is open.
struct JobFlags
{
    bool traitEnCours = false; // a pass or a drop intake of the main window
    bool nettoiEnCours = false;
    bool clDossOpen = false;
    bool aliasEnCours = false;
    bool alDossOpen = false;
};

// The clean-up and alias windows read their own flag whether or not their segment shows them open.
enum class EscWindow { Other, ClDoss, AlDoss };

bool escWindowBusy(EscWindow window, const JobFlags& flags);

// The key handler of the tool windows: Esc while busy raises the stop request once and plays Zoum.
// True (handled) for every key but Tab.
bool EscKeyDown(const QString& key, bool busy);

enum class CloseVerdict {
    RefuseAndArmQuitTimer, // a quit before the settings are saved: silent, the quit is started again later
    RefuseWithBeep,        // the program is busy
    CloseAndSave,
    CloseWithoutSaving, // the application quits with the settings saved
};

CloseVerdict toolWindowCloseVerdict(bool quitting, bool drapOkQuit, bool drapMenu);

} // namespace Fncts
