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
