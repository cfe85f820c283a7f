/*
 * Holds the option reset as data, together with the small decisions around it. tableReset gives
 * the windows every control to set, and ResetReglages puts the matching engine options to neutral.
 * marqueMenuReset checks the stored reset choice. choixFinPasse combines the held modifiers with
 * the stored after-pass choices.
 */
#include "OptionReset.h"

#include "DevCheck.h"
#include "FnctsState.h"

namespace Rename {

const QList<ValeurReset>& tableReset()
{
    using V = ValeurReset;
    // A function-local static is built once on first call and returned by reference, so every
    // caller reads the same list in the same order.
    static const QList<ValeurReset> table = {
        {QStringLiteral("WinMain"), QStringLiteral("CheckBoxRemplTxt"), V::CaseACocher, 0},
        {QStringLiteral("WinMain"), QStringLiteral("CheckBoxPrefix"), V::CaseACocher, 0},
        {QStringLiteral("WinMain"), QStringLiteral("CheckBoxSuffix"), V::CaseACocher, 0},
        {QStringLiteral("WinMain"), QStringLiteral("CheckBoxEpureNom"), V::CaseACocher, 0},
        {QStringLiteral("WinMain"), QStringLiteral("RadGrpCasseNom"), V::GroupeRadio, 0},
        {QStringLiteral("WinMain"), QStringLiteral("RadGrpCasseExt"), V::GroupeRadio, 0},
        {QStringLiteral("WinMain"), QStringLiteral("RadGrpMasqueExt"), V::GroupeRadio, 0},
        {QStringLiteral("WinMain"), QStringLiteral("RadGrpAjoutExt"), V::GroupeRadio, 0},
        {QStringLiteral("WinMain"), QStringLiteral("RadGrpModifDate"), V::GroupeRadio, 0},
        {QStringLiteral("WinMain"), QStringLiteral("RadGrpVerrouil"), V::GroupeRadio, 0},
        {QStringLiteral("WinIcDoss"), QStringLiteral("RadGrpBarOutilsF"), V::GroupeRadio, 0},
        {QStringLiteral("WinIcDoss"), QStringLiteral("RadGrpPosTxt"), V::GroupeRadio, 0},
        {QStringLiteral("WinIcDoss"), QStringLiteral("RadGrpAffInfoF"), V::GroupeRadio, 0},
        {QStringLiteral("WinIcDoss"), QStringLiteral("RadGrpApIcon"), V::GroupeRadio, 0},
        {QStringLiteral("WinIcDoss"), QStringLiteral("RadGrpTaillTxt"), V::GroupeRadio, 0},
        {QStringLiteral("WinIcDoss"), QStringLiteral("PopupTaillTxt"), V::MenuLigne, 2},
        {QStringLiteral("WinIcDoss"), QStringLiteral("RadGrpRang"), V::GroupeRadio, 0},
        {QStringLiteral("WinIcDoss"), QStringLiteral("PopupRang"), V::MenuLigne, 0},
        {QStringLiteral("WinIcDoss"), QStringLiteral("SliderTaillicon"), V::Curseur, 32},
        {QStringLiteral("WinIcDoss"), QStringLiteral("RadGrpTaillicon"), V::GroupeRadio, 0},
        {QStringLiteral("WinIcDoss"), QStringLiteral("CheckBoxTicIgQDoss"), V::CaseACocher, 0},
    };
    return table;
}

bool ResetReglages(Reglages& r)
{
    // Checked before anything is set, so on refusal the options stay exactly as they were.
    if (Fncts::AinitProg) {
        Platform::sounds().beep();
        Fncts::DevCheckMessage(QStringLiteral("ResetReglages : AinitProg should be False!"));
        return false;
    }
    // These ten fields match the ten WinMain entries of tableReset, each set to off or Laisser;
    // the WinIcDoss entries touch nothing here.
    r.remplTxt = false;
    r.prefixer = false;
    r.suffixer = false;
    r.epureNom = false;
    r.casseNom = Casse::Laisser;
    r.casseExt = Casse::Laisser;
    r.masqueExt = MasqueExt::Laisser;
    r.ajoutExt = AjoutExt::Laisser;
    r.modifDate = ModifDate::Laisser;
    r.verrouil = Verrouil::Laisser;
    return true;
}

int marqueMenuReset(int memButResReg)
{
    // 0, 1 and 2 are used directly as the item index; any other value is reported with its number.
    if (memButResReg >= 0 && memButResReg <= 2)
        return memButResReg;
    Platform::devCheck().report(
        QStringLiteral("Error ! Please contact the authors, ConstrucContextualMenu\nMemButResReg = ") +
        QString::number(memButResReg));
    return -1;
}

ChoixFinPasse choixFinPasse(const Platform::Modifiers& held, int memButDelList, int memButResReg)
{
    // Each flag is an exclusive-or of a modifier with a stored choice. With MemButDelList 1 the
    // list is emptied unless Option is held; with any other value it is emptied only while Option
    // is held.
    return {held.option != (memButDelList == 1), held.control != (memButResReg == 2)};
}

} // namespace Rename
