#include "ClosingSequence.h"

#include "App.h"
#include "DevCheck.h"
#include "Dialogs.h"
#include "FnctsSound.h"
#include "FnctsState.h"
#include "FrameRules.h"
#include "Localisation.h"
#include "Seams.h"
#include "WindowUtilities.h"

namespace MainWindow {

namespace {

bool letClose(QObject* window)
{
    Fncts::WAcrashWinClose(window);
    return false;
}

} // namespace

bool CancelClosing(bool quitting, ClosingSteps& steps, QObject* window)
{
    App& app = App::get();
    if (app.DrapOkQuit) {
        if (!quitting)
            Fncts::DevCheckMessage(QStringLiteral("The application should be quitting!"));
        return letClose(window);
    }
    if (quitting) {
        // The quit starts again from the timer as a close of this window, which saves first.
        steps.armQuitTimer();
        return true;
    }
    if (app.TraitEnCours) {
        Fncts::BeepNbT(1);
        const int answer =
            Fncts::MyDialogBox(Localisation::Txt_TraitEnCours(), QString(), Localisation::Btn_Cont(),
                               Localisation::Btn_Arreter(), QString(), Fncts::IconNote, window, true);
        if (answer == Platform::DiagCancel) {
            // Read again: the job may have ended while the dialog was up.
            Fncts::ArretUrg = App::get().TraitEnCours;
            Fncts::PlayT(Fncts::Zoum(), true);
        }
        return true;
    }
    // A command stopped midway would leave its change half done.
    if (!Fncts::DrapMenu || (app.BtmodEnCours && app.BtmodEnCours())) {
        Fncts::BeepNbT(1);
        return true;
    }

    // A start that gave up saves nothing and closes nothing.
    if (Fncts::AinitProg) {
        std::array<bool, 4> open{};
        for (int i = 0; i < 4; ++i) {
            const auto which = ToolWindow(i);
            open[i] = steps.toolWindowOpen(which);
            if (open[i])
                steps.closeToolWindow(which);
        }
        Fncts::AinitProg = false;
        if (steps.memButResReg() > 0)
            steps.resetOptions();
        steps.saveSettings(open);
    }
    app.DrapOkQuit = true;
    Fncts::DrapMenu = false;
    steps.armQuitTimer();
    return true;
}

bool KeyDown(const QString& key, bool clDossOpen, bool alDossOpen)
{
    const App& app = App::get();
    Fncts::JobFlags flags;
    flags.traitEnCours = app.TraitEnCours;
    flags.nettoiEnCours = app.NettoiEnCours && app.NettoiEnCours();
    flags.clDossOpen = clDossOpen;
    flags.aliasEnCours = app.AliasEnCours && app.AliasEnCours();
    flags.alDossOpen = alDossOpen;
    return Fncts::EscKeyDown(key, Fncts::escWindowBusy(Fncts::EscWindow::Other, flags));
}

} // namespace MainWindow
