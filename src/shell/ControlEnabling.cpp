/*
 * Pure functions that turn the idle flag and each window's masters into enabled states and
 * start-button captions. Nothing is stored, so a window asks again on each enabling and applies
 * the answer itself.
 */
#include "ControlEnabling.h"

#include "Localisation.h"

namespace Shell {

WinIcDossEnabling winIcDossEnabling(bool idle, const WinIcDossInputs& in)
{
    // Busy: every control is off without its master being looked at.
    WinIcDossEnabling e;
    e.radioGroups = idle;
    // Only item 1 of a master opens its control: with RadGrpRang at 0 or 2, PopupRang stays off
    // even when idle.
    e.popupTaillTxt = idle && in.radGrpTaillTxt == 1;
    e.popupRang = idle && in.radGrpRang == 1;
    e.iconSizeControls = idle && in.radGrpTaillicon == 1;
    return e;
}

WinClDossEnabling winClDossEnabling(bool idle)
{
    return {idle, idle ? Localisation::Btn_Nettoyer() : Localisation::Btn_Arreter()};
}

WinAlDossEnabling winAlDossEnabling(bool idle, int radGrpAlias)
{
    WinAlDossEnabling e;
    e.controls = idle;
    e.checkBoxVrifExtLnk = idle && radGrpAlias == 0;
    e.checkBoxConfAlias = idle && radGrpAlias == 1;
    e.pushButtTraitAlias = idle ? Localisation::Btn_Traiter() : Localisation::Btn_Arreter();
    return e;
}

WinBtmodEnabling winBtmodEnabling(bool idle, const WinBtmodInputs& in)
{
    WinBtmodEnabling e;
    e.controls = idle;
    e.checkBoxInclElts = idle && in.dpEltPermDoss;
    e.checkBoxDeVerr = idle && in.dpEltPermDoss && in.inclEltsChecked;
    // Busy always shows the Stop caption; only when idle does the clipboard box choose between its
    // own caption and Traiter.
    if (!idle)
        e.pushButtTrait = Localisation::Btn_Arreter();
    else
        e.pushButtTrait = in.pressPapChecked ? Localisation::Btn_PressPap() : Localisation::Btn_Traiter();
    return e;
}

} // namespace Shell
