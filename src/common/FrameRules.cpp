/*
 * Pure verdicts for the tool windows, except EscKeyDown, which sets the global ArretUrg.
 */
#include "FrameRules.h"

#include "FnctsSound.h"
#include "FnctsState.h"

namespace Fncts {

bool escWindowBusy(EscWindow window, const JobFlags& f)
{
    // A clean-up job busies the clean-up window, and any other window only while the clean-up
    // window is open; alias jobs work the same way.
    const bool cleanUp = f.nettoiEnCours && (window == EscWindow::ClDoss || f.clDossOpen);
    const bool alias = f.aliasEnCours && (window == EscWindow::AlDoss || f.alDossOpen);
    return f.traitEnCours || cleanUp || alias;
}

bool EscKeyDown(const QString& key, bool busy)
{
    if (key == QStringLiteral("\x1b") && busy && !ArretUrg) {
        ArretUrg = true;
        PlayT(Zoum(), true);
    }
    return key != QStringLiteral("\t");
}

CloseVerdict toolWindowCloseVerdict(bool quitting, bool drapOkQuit, bool drapMenu)
{
    if (quitting)
        return drapOkQuit ? CloseVerdict::CloseWithoutSaving : CloseVerdict::RefuseAndArmQuitTimer;
    // Outside a quit, drapMenu alone decides between closing with saving and refusing with a beep.
    return drapMenu ? CloseVerdict::CloseAndSave : CloseVerdict::RefuseWithBeep;
}

} // namespace Fncts
