/*
 * Runs the main window's opening steps in a fixed order. Each failed start is handled the same
 * way: a beep, a one-button dialog, then a close request, with a distinct outcome returned.
 * Fncts::AinitProg is set only after the extension-table check, and CancelClosing saves settings
 * only when AinitProg is set. A failure before that point therefore quits without saving. The
 * daily update check comes last.
 */
#include "OpeningSequence.h"

#include "App.h"
#include "Dialogs.h"
#include "FnctsSound.h"
#include "FnctsState.h"
#include "Localisation.h"
#include "Seams.h"
#include "WindowRules.h"

namespace MainWindow {

namespace {

const QString kErrorHead = QStringLiteral("Error ! Please contact the authors.\n \n");

QSize mainDisplaySize()
{
    const QList<Platform::ScreenInfo> screens = Platform::screens().screens();
    // With no screens the size is an empty QSize, and screenTooSmall decides what that means.
    return screens.isEmpty() ? QSize() : screens.first().geometry.size();
}

// Every dialog of the opening: application-modal, the other windows covered, one button.
void tell(const QString& message, const QString& action, int icon)
{
    Fncts::MyDialogBox(message, QString(), action, QString(), QString(), icon, nullptr, true);
}

// A start that cannot go on: told, then the window closes and the program quits without saving.
void failStart(OpeningSteps& steps, const QString& message)
{
    Fncts::BeepNbT(1);
    tell(message, Localisation::Btn_Quit(), Fncts::IconStop);
    // DrapMenu must be true, or CancelClosing beeps and refuses the close request that follows.
    Fncts::DrapMenu = true;
    Fncts::DossierPref = Platform::FileItem();
    steps.requestClose();
}

} // namespace

OpeningOutcome runOpening(OpeningSteps& steps)
{
    steps.adjustControls();
    steps.resetRunState();

    if (screenTooSmall(mainDisplaySize())) {
        failStart(steps, kErrorHead + QStringLiteral("The screen size is too small."));
        return OpeningOutcome::ScreenTooSmall;
    }
    if (!steps.setUpDataFolder()) {
        failStart(steps, kErrorHead + QStringLiteral("Impossible to create the Preferences folder."));
        return OpeningOutcome::NoDataFolder;
    }

    // Kept here because the greeting below depends on it.
    const bool firstRun = steps.loadSettings();
    steps.showOptionValues();
    steps.prepareList();
    steps.reopenToolWindows();
    steps.showWithEmptyList();

    // A first run gets the About window and the read-me dialog. Later runs ask for a donation only
    // while DejaDonne is false.
    if (firstRun) {
        steps.showAboutWindow();
        Fncts::BeepNbT(1);
        tell(Localisation::Txt_LireCeci(), Localisation::Btn_Ok(), Fncts::IconCaution);
    } else if (!App::get().DejaDonne) {
        steps.showDonationRequest();
    }

    Fncts::DrapMenu = true;
    steps.enableMenuBoutons();

    // The repair gets a single attempt. If the table is still unusable, the program quits unsaved,
    // because AinitProg is still false.
    if (!steps.extTableUsable()) {
        steps.editExtTable();
        if (!steps.extTableUsable()) {
            Fncts::BeepNbT(1);
            tell(Localisation::Txt_ApplicVaQuitter(), Localisation::Btn_Quit(), Fncts::IconStop);
            steps.requestClose();
            return OpeningOutcome::ExtTableUnusable;
        }
    }
    Fncts::AinitProg = true;

    const App& app = App::get();
    // AlertVerAjour is false exactly when a request is sent.
    if (dailyCheckDue(app.AutoCheckUpdt, app.DateDuJour, app.DateDerLaunch)) {
        Fncts::AlertVerAjour = false;
        steps.sendUpdateRequest();
    } else {
        Fncts::AlertVerAjour = true;
    }
    return OpeningOutcome::Opened;
}

} // namespace MainWindow
