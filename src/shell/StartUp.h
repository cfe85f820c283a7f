#pragma once
// The program from its entry to its end: the single-instance check, the shell put in place (menu bar and
// its commands, App's hooks), App's opening with the main window, the documents of the command line and of
// later launches, and the quit protocol that every way of quitting goes through (the Quit command, closing
// the main window, the session ending). The main window's own closing check does the saving.

#include <QByteArray>
#include <QList>

namespace Shell {

// Everything after the QApplication exists; returns the exit code.
int runApplication(int argc, char** argv);

// The menu bar built and bound, App.MngFenetr, App.ShowAboutWindow and App.ShowDonationRequest installed.
void installShell();

// App's Opening: the text encoding, no locale, DpDocOpenA cleared, then the main window with its menu bar
// and the file list's routines plugged into the shell's hooks (those not plugged in already), opened once.
void App_Event_Opening();
void plugInFileList();

// The Quit command and the system's quit request: every window is asked to close as the application is
// quitting; the first refusal ends this attempt (the main window's refusal arms its quit timer, which
// then closes it, and its closing check saves and agrees to quit).
void requestQuit();

// The session is ending. Idle: the main window is closed now, which saves the settings once and agrees to
// quit. Busy: the main window's closing check answers (asking during a pass when interaction is allowed)
// and the answer is true: the session manager is asked to cancel. Nothing once quitting was agreed.
bool sessionEnding(bool allowsInteraction);

// The event loop ends without the quit agreed (the session went on regardless): the settings are saved if
// the program is idle, still once.
void lastChanceSave();

} // namespace Shell
