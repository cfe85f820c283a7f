/*
 * Answers the window's questions around a pass from the program-wide flags Fncts::ArretUrg and
 * Fncts::DrapMenu, which it both reads and changes. ActButtTraiter and Traiter decide the process
 * command, ChangeReglage decides an option change, and L_TimerTrait takes the flags as a pass
 * starts.
 */
#include "PassControl.h"

#include "DevCheck.h"
#include "FnctsState.h"
#include "Seams.h"

namespace Rename {

CommandeTraiter ActButtTraiter(bool jobRunning, int rowCount, bool majIcFinder)
{
    if (jobRunning) {
        // A further press while a stop is pending changes nothing, so Arreter comes only once per
        // job.
        if (Fncts::ArretUrg)
            return CommandeTraiter::DejaArrete;
        Fncts::ArretUrg = true;
        return CommandeTraiter::Arreter;
    }
    // An empty list still starts a pass when majIcFinder is set.
    return rowCount > 0 || majIcFinder ? CommandeTraiter::Lancer : CommandeTraiter::Refuser;
}

Traitement Traiter(const EtatTraiter& e)
{
    if (e.apercuSeul)
        return Traitement::AppliquerApercu;
    if (e.autreTravail)
        return Traitement::Rien;
    if (e.rowCount <= 0)
        return e.majIcFinder ? Traitement::Appliquer : Traitement::Refuser;
    // Rows a stopped preview did not reach have no new name yet.
    return !e.drapTraitFich && !e.apercuComplet ? Traitement::ApercuPuisAppli : Traitement::Appliquer;
}

ChangementReglage ChangeReglage(int rowCount, bool& drapTraitFich)
{
    ChangementReglage out;
    if (rowCount > 0) {
        // Poc is asked for only when the list showed applied results; the flag drops because the
        // new preview replaces them.
        out.poc = drapTraitFich;
        drapTraitFich = false;
        out.lancerApercu = true;
        return out;
    }
    if (drapTraitFich) {
        Platform::sounds().beep();
        Fncts::DevCheckMessage(
            QStringLiteral("ChangeReglage : List empty then DrapTraitFich should be False !"));
    }
    // With an empty list no pass brings the idle flag back, so it is raised here and the window is
    // told to repair its idle state.
    if (!Fncts::DrapMenu) {
        Platform::sounds().beep();
        Fncts::DevCheckMessage(QStringLiteral("ChangeReglage : DrapMenu is False !  Reactivate Menus."));
        Fncts::DrapMenu = true;
        out.reparerRepos = true;
    }
    return out;
}

bool L_TimerTrait(bool& traitEnCours)
{
    if (traitEnCours)
        Fncts::DevCheckMessage(QStringLiteral("ThreadTrait, TraitEnCours should be False."));
    // The flags are set even after a self-check report, so the pass always starts from a known
    // state.
    traitEnCours = true;
    if (Fncts::ArretUrg) {
        Fncts::DevCheckMessage(QStringLiteral("ThreadTrait, ArretUrg should be False."));
        Fncts::ArretUrg = false;
    }
    // False leaves DrapMenu down, as the program was already busy.
    if (!Fncts::DrapMenu)
        return false;
    Fncts::DrapMenu = false;
    return true;
}

} // namespace Rename
