/*
 * Carries out the file list's row commands over the model, its selection and the host. Most
 * commands read the modifier keys held at the press, pick a variant from them, sound a bip or
 * beep, then act through Fncts helpers or host calls. Whether a row may be acted on is checked by
 * finding its element again and comparing its colon path with the path cell, loosely for copying
 * and strictly for cell clicks. Removing rows or emptying the list ends in ResetListe once no row
 * is left.
 */
#include "ListCommands.h"

#include "ClipboardForms.h"
#include "ColonPath.h"
#include "DevCheck.h"
#include "FnctsDelete.h"
#include "FnctsFiles.h"
#include "FnctsSound.h"
#include "FnctsState.h"
#include "HandOver.h"
#include "Localisation.h"
#include "Seams.h"

#include <QSet>

#include <algorithm>

namespace FileList {

ListCommands::ListCommands(FileListModel& model, QItemSelectionModel& selection, FileListHost& host)
    : model_(model), selection_(selection), host_(host)
{}

QList<int> ListCommands::selectedRows() const
{
    // A set merges rows that several ranges cover, and sorting then gives ascending order: ranges
    // 5 to 6 and 2 to 5 give 2, 5, 6.
    QSet<int> rows;
    for (const QItemSelectionRange& range : selection_.selection()) {
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows.insert(r);
    }
    QList<int> sorted(rows.begin(), rows.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

bool ListCommands::isPresentRow(int row) const
{
    const FileItem element = Fncts::GetItemMoT_f(model_.elementOfRow(row), false);
    // The check fails when the element's current colon path no longer equals the path cell.
    return Fncts::PasNil_Existe_Alias(element, false) &&
           Fncts::AbsPath_f(element, true) == model_.cell(row, ColChemin);
}

bool ListCommands::isPresentRowStrict(int row) const
{
    const FileItem element = Fncts::GetItemMoT_f(model_.elementOfRow(row), false);
    if (!Fncts::PasNil_Existe_Alias(element, false))
        return false;
    const QString p = Fncts::AbsPath_f(element, true);
    const QString chemin = model_.cell(row, ColChemin);
    // Two empty paths count as a match before the round trip through the path cell is tried.
    if (p.isEmpty() && chemin.isEmpty())
        return true;
    return p == chemin && Fncts::AbsPath_f(Fncts::GetFitemAbsPath(chemin, false), true) == p;
}

bool ListCommands::ListBoxFich_CellPressed(int row, int column, bool contextual)
{
    // Only the path and date cells react, and only while DrapMenu is set; every other press is
    // left to the view.
    if (!Fncts::DrapMenu || (column != ColChemin && column != ColModif))
        return false;
    if (row < 0 || row >= model_.rows())
        return false;
    const Platform::Modifiers keys = Platform::modifiers().current();
    // A row failing the strict test beeps once, and only for an Option press on the path cell.
    if (!isPresentRowStrict(row)) {
        if (column == ColChemin && keys.option)
            Fncts::BeepNbT(1);
        return false;
    }
    const FileItem element = Fncts::GetItemMoT_f(model_.elementOfRow(row), false);
    if (column == ColChemin) {
        // Control or a secondary click copies the path, with Option the element's display path
        // quoted for a shell, otherwise the path cell as shown; Option alone reveals the element.
        if (keys.control || contextual) {
            Fncts::PlayT(Fncts::Bip(), false);
            Fncts::PressPapTxt(keys.option ? shellQuoted(element.displayPath())
                                           : model_.cell(row, ColChemin));
        } else if (keys.option) {
            Fncts::RevealEltFinder(element);
        }
        return false;
    }
    // The date cell needs Control or a secondary click.
    if (!keys.control && !contextual)
        return false;
    QDateTime date = element.modified();
    // An element with no valid date beeps and gives the start of the epoch in local time instead,
    // so the host always receives a date.
    if (date.isValid()) {
        Fncts::PlayT(Fncts::Bip(), false);
    } else {
        Fncts::BeepNbT(1);
        date = QDateTime::fromSecsSinceEpoch(0).toLocalTime();
    }
    host_.takeDateFromList(date);
    return false;
}

void ListCommands::PushButtReordNoList_Pressed()
{
    const Platform::Modifiers keys = Platform::modifiers().current();
    // Option with Command restores the default column widths instead of renumbering.
    if (keys.option && keys.command) {
        host_.restoreDefaultColumnWidths();
        return;
    }
    model_.renumber();
    host_.changeReglage();
}

void ListCommands::PushButtDelElt_Pressed()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty()) {
        Fncts::BeepNbT(1);
        return;
    }
    const int b = model_.removeRowsAt(rows);
    Fncts::PlayT(Fncts::Whit(), false);
    // The row returned by removeRowsAt is clamped to the last row left: 4 with 4 rows left selects
    // row 3, and an empty list selects nothing.
    const int select = qMin(b, model_.rows() - 1);
    if (select >= 0) {
        selection_.select(model_.index(select, 0),
                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // NoUpdate moves the current index without touching the selection just made.
        selection_.setCurrentIndex(model_.index(select, 0), QItemSelectionModel::NoUpdate);
    }
    if (model_.rows() == 0)
        ResetListe(model_, host_, false);
}

void ListCommands::PushButtDelList_Pressed()
{
    ResetListe(model_, host_, true);
    // The handler returns once the sound has ended, as the design has it.
    Fncts::PlayT(Fncts::Zoum(), true);
}

void ListCommands::PushButtHash_Pressed()
{
    const Platform::Modifiers keys = Platform::modifiers().current();
    // Option with Command writes the checksum text file; any other keys ask the host for
    // infoHash(false).
    if (keys.option && keys.command)
        host_.creerFichTxtHash();
    else
        host_.infoHash(false);
}

void ListCommands::PushButtInfo_Pressed()
{
    host_.infoHash(true);
}

QString ListCommands::clipboardText(const Platform::Modifiers& keys, int* rowsCopied) const
{
    const FormePressPap forme = formeOfKeys(keys);
    QString text;
    int copied = 0;
    for (int row : selectedRows()) {
        // Rows failing isPresentRow are skipped without a sound.
        if (!isPresentRow(row))
            continue;
        const FileItem element = Fncts::GetItemMoT_f(model_.elementOfRow(row), false);
        text += rowText(forme, element, model_.cell(row, ColChemin), model_.cell(row, ColNouvNom),
                        model_.cell(row, ColExt));
        text += QLatin1Char('\n');
        ++copied;
    }
    // Each copied row ends in a newline and the last one is chopped, so 3 rows give 2 newlines and
    // none gives an empty string.
    if (copied > 0)
        text.chop(1);
    if (rowsCopied)
        *rowsCopied = copied;
    return text;
}

void ListCommands::PushButtPressPapList_Pressed()
{
    int copied = 0;
    const QString text = clipboardText(Platform::modifiers().current(), &copied);
    // With nothing present to copy, a beep sounds and the clipboard stays as it was.
    if (copied == 0) {
        Fncts::BeepNbT(1);
        return;
    }
    Fncts::PlayT(Fncts::Bip(), false);
    Fncts::PressPapTxt(text);
}

ListCommands::DelListMenu ListCommands::PushButtDelList_ConstructContextualMenu() const
{
    DelListMenu menu;
    menu.items = {Localisation::Btn_Reset0(), Localisation::Btn_Reset2()};
    menu.tags = {0, 1};
    const int value = host_.memButDelList();
    // Only 0 and 1 match the two tags; any other stored value leaves checked at -1 and is
    // reported, so the menu shows with nothing ticked.
    if (value == 0 || value == 1) {
        menu.checked = value;
    } else {
        Platform::devCheck().report(
            QStringLiteral("Error ! Please contact the authors, ConstrucContextualMenu\n"
                           "MemButDelList = %1")
                .arg(value));
    }
    return menu;
}

} // namespace FileList
