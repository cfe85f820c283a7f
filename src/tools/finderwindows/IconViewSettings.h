#pragma once
// The icon-view choices of the folder-window panel as the rename pass hands them on: the twelve texts of
// the folder-window settings script, and one call of that script with its failure report. Reading the
// choices from the panel is the panel's business; writing a folder's view properties is ViewProperties'.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace FinderWindows {

// The values of the panel's controls; item 0 of every radio group leaves that setting alone.
struct IconViewSettings
{
    int RadGrpBarOutilsF = 0; // toolbar: 1 hide, 2 show
    int RadGrpPosTxt = 0;     // names: 1 below the icons, 2 beside them
    int RadGrpAffInfoF = 0;   // item information: 1 hide, 2 show
    int RadGrpApIcon = 0;     // icon preview: 1 hide, 2 show
    int RadGrpTaillTxt = 0;   // 1: the text size below
    QString PopupTaillTxt = QStringLiteral("12");
    int RadGrpRang = 0;      // 1: the arrangement below
    int PopupRang = 0;       // row of the arrangement pop-up, 0 to 7
    int RadGrpTaillicon = 0; // 1: the icon size below
    int SliderTaillicon = 32;
    bool CheckBoxTicIgQDoss = false; // leave the icon size of a folder holding only folders
    bool operator==(const IconViewSettings&) const = default;
};

// The script's twelve texts: the folder's native path, then the values in decimal ("True"/"False" for the
// box), the text size as its row text and the arrangement as its row index.
QStringList manageFenetrArgs(const QByteArray& folderPath, const IconViewSettings& settings);

// WinMain.Manage_Fenetr: runs the script for one processed folder; 0 when done, else an errno value that
// fails the folder's row. A folder that refuses the settings as any change may be refused (a full disk, a
// file replaced meanwhile) is only that; an answer the program should never get also raises the stop
// request when a pass runs (App.TraitEnCours) and shows the answer in a plain alert.
int Manage_Fenetr(const QByteArray& folderPath, const IconViewSettings& settings);

} // namespace FinderWindows
