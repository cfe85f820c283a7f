#pragma once
// The main window's opening as a sequence of decisions: the order of its steps, the screen check, the
// greeting, the extension-table check, the failed starts and the daily update check. The steps that touch
// controls, files and other windows are the window's (OpeningSteps); dialogs and beeps go through the seams.

namespace MainWindow {

class OpeningSteps
{
public:
    virtual ~OpeningSteps() = default;
    // Control shifts, segment widths and radio items.
    virtual void adjustControls() = 0;
    // Run flags cleared, this launch's date, the list's designed column widths kept.
    virtual void resetRunState() = 0;
    // DefDossPref(true): true when the data folder is ready (it has shown its own messages otherwise).
    virtual bool setUpDataFolder() = 0;
    // Loads the settings into App and the controls; true on a first run (or an unreadable file).
    virtual bool loadSettings() = 0;
    // The loaded values shown in the option fields, the date field drawn.
    virtual void showOptionValues() = 0;
    // Drops accepted, the user's list font and row height.
    virtual void prepareList() = 0;
    // The tool windows whose switch the settings selected.
    virtual void reopenToolWindows() = 0;
    // The window shown with an empty list.
    virtual void showWithEmptyList() = 0;
    // The About window, modal: with its ordinary content, or holding only the donation request.
    virtual void showAboutWindow() = 0;
    virtual void showDonationRequest() = 0;
    // App::EnableMenuBoutons.
    virtual void enableMenuBoutons() = 0;
    // VerifListeExt, and the extension table window shown modally for a repair.
    virtual bool extTableUsable() = 0;
    virtual void editExtTable() = 0;
    // Asks the window to close (it quits without saving while Fncts::AinitProg is false).
    virtual void requestClose() = 0;
    // Sends the request for the version file.
    virtual void sendUpdateRequest() = 0;
};

enum class OpeningOutcome { Opened, ScreenTooSmall, NoDataFolder, ExtTableUnusable };

// Event_Opening. Reads the main display from the screens seam and the shared values from App.
OpeningOutcome runOpening(OpeningSteps& steps);

} // namespace MainWindow
