#pragma once
// The rename options as the engine reads them: one field per option control of the main window and per
// shared table the options use. The window fills one of these from its controls when a pass starts; the
// engine only reads it.

#include "ExtTable.h"
#include "GabaritNum.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace Rename {

// Items of the two case groups (RadGrpCasseNom, RadGrpCasseExt).
enum class Casse { Laisser = 0, Minuscule = 1, Majuscule = 2, Capitale = 3 };
// Items of RadGrpAjoutExt.
enum class AjoutExt { Laisser = 0, Ajouter = 1, AjoutAuto = 2, Supprimer = 3 };
// Items of RadGrpMasqueExt.
enum class MasqueExt { Laisser = 0, Masquer = 1, Afficher = 2 };
// Items of RadGrpModifDate.
enum class ModifDate { Laisser = 0, DateHeure = 1, Decaler = 2 };
// Items of RadGrpVerrouil.
enum class Verrouil { Laisser = 0, Deverrouiller = 1, Verrouiller = 2 };

struct Reglages
{
    // Extension rule.
    AjoutExt ajoutExt = AjoutExt::Laisser;         // RadGrpAjoutExt
    QString memTextAjExt = QStringLiteral(".txt"); // WinMain.MemTextAjExt, with its "."
    ExtTable extTable;                             // App.TabExt, App.TabType, App.TabCreat

    // Search and replace.
    bool remplTxt = false; // CheckBoxRemplTxt
    QString rechTxt;       // TextFieldRechTxt
    QString remplTexte;    // TextFieldRemplTxt
    bool casseSbl = true;  // CheckBoxCasseSbl ("Aa"): case-sensitive search

    // Prefix and suffix with their numbering.
    bool prefixer = false; // CheckBoxPrefix
    GabaritNum memPrefix;  // WinMain.MemPrefix
    bool suffixer = false; // CheckBoxSuffix
    GabaritNum memSuffix;  // WinMain.MemSuffix
    qint8 mtPSfix = 1;     // WinMain.MtPSfix
    qint32 ajPSfix = 0;    // WinMain.AjPSfix

    // Web purification.
    bool epureNom = false;   // CheckBoxEpureNom
    QStringList carFindWeb;  // App.CarFindWeb
    QStringList carReplWeb;  // App.CarReplWeb
    QString carAutorisesWeb; // App.CarAutorisesWeb

    // Case.
    Casse casseNom = Casse::Laisser; // RadGrpCasseNom
    Casse casseExt = Casse::Laisser; // RadGrpCasseExt

    // What a pass does to each item beside its name.
    MasqueExt masqueExt = MasqueExt::Laisser; // RadGrpMasqueExt
    ModifDate modifDate = ModifDate::Laisser; // RadGrpModifDate
    QDateTime dateModifFich;                  // WinMain.DateModifFich
    qint32 ajSec = 0;                         // WinMain.AjSec
    Verrouil verrouil = Verrouil::Laisser;    // RadGrpVerrouil
};

} // namespace Rename
