#pragma once
// The rules by which the controls of the folder-window panel and of the four tool windows follow the idle
// flag: which controls are enabled given their masters, and the captions of the start buttons. Each window
// reads its masters, asks here and applies the answer in its EnableMenuBoutons hook (WinFncts' two
// controls simply take the flag); the main window's share is WinMain::EnableControls.

#include <QString>

namespace Shell {

// WinIcDoss. Items are 0-based; item 1 ("set a value") enables the control beside its group.
struct WinIcDossInputs
{
    int radGrpTaillTxt = 0;
    int radGrpRang = 0;
    int radGrpTaillicon = 0;
};
struct WinIcDossEnabling
{
    bool radioGroups = false;      // the seven radio groups
    bool popupTaillTxt = false;    // beside RadGrpTaillTxt
    bool popupRang = false;        // beside RadGrpRang
    bool iconSizeControls = false; // SliderTaillicon and CheckBoxTicIgQDoss
};
WinIcDossEnabling winIcDossEnabling(bool idle, const WinIcDossInputs& in);

// WinClDoss: its choose button (busy test of its drop zone), name buttons, list and check box.
struct WinClDossEnabling
{
    bool controls = false;
    QString pushButtNettoyer;
};
WinClDossEnabling winClDossEnabling(bool idle);

// WinAlDoss: RadGrpAlias item 0 memorises, item 1 restores.
struct WinAlDossEnabling
{
    bool controls = false; // choose button and radio group
    bool checkBoxVrifExtLnk = false;
    bool checkBoxConfAlias = false;
    QString pushButtTraitAlias;
};
WinAlDossEnabling winAlDossEnabling(bool idle, int radGrpAlias);

// WinBtmod. inclEltsChecked is read after CheckBoxInclElts has been set, as the window does.
struct WinBtmodInputs
{
    bool dpEltPermDoss = false; // the chosen item is a folder
    bool inclEltsChecked = false;
    bool pressPapChecked = false;
};
struct WinBtmodEnabling
{
    bool controls = false; // choose buttons, pop-up menus, the nine permission boxes and the plain boxes
    bool checkBoxInclElts = false;
    bool checkBoxDeVerr = false;
    QString pushButtTrait;
};
WinBtmodEnabling winBtmodEnabling(bool idle, const WinBtmodInputs& in);

} // namespace Shell
