#pragma once
// The decisions around a pass over the busy flags: what the process command does, what an option change
// does, and the flags a starting pass takes (with their self-checks). Sounds, beeps, the wheel, the
// controls and the timer stay with the window, which acts on the answers.

namespace Rename {

enum class CommandeTraiter {
    Arreter,    // a job runs: the stop request is now raised; play Zoum and wait for it
    DejaArrete, // a job runs and a stop is already requested: nothing
    Lancer,     // idle: start an applied pass
    Refuser     // idle with an empty list: one beep
};

// The process command (button, menu item "Traiter" / "Arrêter"). Raises Fncts::ArretUrg for Arreter.
CommandeTraiter ActButtTraiter(bool jobRunning, int rowCount, bool majIcFinder);

// The command "Traiter" as the window showed it.
enum class Traitement {
    AppliquerApercu, // only a preview runs: it is applied once it has reached every row
    ApercuPuisAppli, // idle on a list a stopped preview left half done: a whole preview, then applied
    Appliquer,       // idle: an applied pass of the list as it shows
    Refuser,         // idle with an empty list: one beep
    Rien             // another job runs: the window did not show "Traiter" for it
};

struct EtatTraiter
{
    bool apercuSeul = false;   // only a preview runs, not yet asked to be applied
    bool autreTravail = false; // any other job runs (an applied pass, an intake, a tool window's job)
    int rowCount = 0;
    bool majIcFinder = false;
    bool drapTraitFich = false; // the list shows applied results
    bool apercuComplet = true;  // the last preview reached every row
};

Traitement Traiter(const EtatTraiter& e);

struct ChangementReglage
{
    bool poc = false;          // play Poc (waited for): the list showed applied results
    bool lancerApercu = false; // start a preview pass
    bool reparerRepos = false; // hide the wheel, TraitEnCours false, then enable the controls
};

// An option change. Clears drapTraitFich when a preview starts; with an empty list reports the
// inconsistent states it finds and, when the idle flag was down, sets Fncts::DrapMenu back.
ChangementReglage ChangeReglage(int rowCount, bool& drapTraitFich);

// The flags of a starting pass: traitEnCours and Fncts::ArretUrg repaired with their self-checks,
// Fncts::DrapMenu taken. True when the program was idle: the window then enables its controls from the
// flag and shows the wheel.
bool L_TimerTrait(bool& traitEnCours);

} // namespace Rename
