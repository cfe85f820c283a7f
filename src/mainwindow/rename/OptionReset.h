#pragma once
// The option reset: the neutral value of every control it sets, in order, as data; the reset of the
// engine's options; the reset button's menu mark; and the after-pass choices of the process command.
// Setting the controls of the windows and playing the sound are the windows' business.

#include "Reglages.h"
#include "Seams.h"

#include <QList>
#include <QString>

namespace Rename {

struct ValeurReset
{
    enum Genre { CaseACocher, GroupeRadio, MenuLigne, Curseur };
    QString fenetre;  // "WinMain" or "WinIcDoss"
    QString controle; // the control's name
    Genre genre;
    int valeur; // 0 unchecked / item / row / slider value
    bool operator==(const ValeurReset&) const = default;
};

// Every control the reset sets, in the order it sets them.
const QList<ValeurReset>& tableReset();

// Puts the engine's options of the main window back to their neutral values. Refused, with one beep and a
// self-check message, while Fncts::AinitProg is set (each control would restart the preview).
bool ResetReglages(Reglages& r);

// The item of the reset button's menu that carries the check mark for MemButResReg, or -1 after a
// self-check message when the value is not 0, 1 or 2.
int marqueMenuReset(int memButResReg);

// What an applied pass does at its end, chosen when the process command starts it.
struct ChoixFinPasse
{
    bool videListeFin = false; // empty the list
    bool reInitReg = false;    // reset the options
    bool operator==(const ChoixFinPasse&) const = default;
};

// Option held inverts the empty-list choice "Après traitement" (MemButDelList 1), Control the reset
// choice "Après traitement" (MemButResReg 2).
ChoixFinPasse choixFinPasse(const Platform::Modifiers& held, int memButDelList, int memButResReg);

} // namespace Rename
