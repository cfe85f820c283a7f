/*
 * Runs the File menu's commands on the selected rows. Each public entry point picks a Kind and
 * calls run(). run() finds the topmost selected row and records what each selected row's item is
 * now. It then asks for a destination folder or a deletion confirmation, and acts on each selected
 * row, reading the selection again. A row that cannot be served is counted as a failure and the
 * pass goes on. Deletion then removes the rows it deleted and reselects one. Visibility rewrites
 * each row's mark cell. report() ends every pass that reached the action with either one sound or
 * one beep and one notice.
 */
#include "SelectedRows.h"

#include "Dialogs.h"
#include "FnctsDelete.h"
#include "FnctsFiles.h"
#include "FnctsSound.h"
#include "Invisible.h"
#include "ItemOperations.h"
#include "ListColumns.h"
#include "Localisation.h"
#include "Seams.h"

#include <QHash>
#include <QSet>

namespace ItemOps {

using Platform::FileItem;

namespace {

constexpr QChar kInvisibleMark(0x2337);

} // namespace

SelectedRows::SelectedRows(FileList::FileListController& list, QObject* dialogParent)
    : list_(list), dialogParent_(dialogParent)
{}

void SelectedRows::EltsSelCopy()
{
    run(Kind::Copy);
}

void SelectedRows::EltsSelSupp()
{
    run(Kind::Delete);
}

void SelectedRows::EltsSelAlias(bool asAlias)
{
    run(asAlias ? Kind::Alias : Kind::SymbolicLink);
}

void SelectedRows::InvVisSelElts()
{
    run(Kind::Visibility);
}

FileItem SelectedRows::presentElement(int row) const
{
    const FileItem item = list_.model().elementOfRow(row);
    // A null result is how run() learns the row's item is gone; it marks the pass failed and moves
    // on.
    return Fncts::PasNil_Existe_Alias(item, false) ? item : FileItem();
}

void SelectedRows::run(Kind kind)
{
    FileList::FileListModel& model = list_.model();
    QItemSelectionModel& selection = list_.selection();
    // The row count is read after this commit and stays fixed through both passes below.
    model.commitRows();
    const int count = model.rows();
    const auto selected = [&](int row) { return selection.isRowSelected(row, QModelIndex()); };

    // top is the first selected row. With no row selected the command gives one beep and opens no
    // dialog.
    int top = -1;
    for (int row = 0; row < count && top < 0; ++row) {
        if (selected(row))
            top = row;
    }
    if (top < 0) {
        Fncts::BeepNbT(1);
        return;
    }

    // The items as they are before the question or the chooser: another one put in a row's place
    // meanwhile is neither deleted nor copied. One put there since the row was listed is left too.
    QHash<int, Platform::FileStatus> before;
    QSet<int> replaced;
    for (int row = top; row < count; ++row) {
        if (!selected(row))
            continue;
        const Platform::FileStatus status = model.elementOfRow(row).statusWithoutDates();
        const std::optional<Rename::ItemIdentity> listed = model.listedIdentity(row);
        // A row counts as replaced only when it has a listed identity and an existing item whose
        // id differs from it. If the item is missing, presentElement catches it later instead.
        if (listed && status.exists && status.id() != listed->item)
            replaced.insert(row);
        // Only copying and deletion use this snapshot. Copying hands it to copyInto, and deletion
        // passes its id as the identity to remove.
        if (kind == Kind::Delete || kind == Kind::Copy)
            before.insert(row, status);
    }

    FileItem destination;
    switch (kind) {
    case Kind::Copy:
    case Kind::Alias:
    case Kind::SymbolicLink:
        // The chooser opens at the top row's element. Cancelling it returns with no sound and no
        // report.
        destination = Fncts::MyDialogFolder(model.elementOfRow(top), Localisation::Txt_ChoisirDossDest(),
                                            nullptr, true);
        if (destination.isNull())
            return;
        break;
    case Kind::Delete:
        // Any answer other than Platform::DiagAction ends the command silently, with nothing
        // deleted.
        if (Fncts::MyDialogBox(Localisation::Txt_SurEffEltsSel(), QString(), Localisation::Btn_Supp(),
                               Localisation::Btn_NePasSupp(), QString(), Fncts::IconNote, dialogParent_,
                               true) != Platform::DiagAction)
            return;
        break;
    case Kind::Visibility:
        break;
    }

    bool failed = false;
    QList<int> deleted;
    // The selection is read live here, after any dialog, not from the first pass.
    for (int row = 0; row < count; ++row) {
        if (!selected(row))
            continue;
        const FileItem item = presentElement(row);
        if (item.isNull() || replaced.contains(row)) {
            failed = true;
            continue;
        }
        switch (kind) {
        case Kind::Copy:
            failed |= !copyInto(item, destination, &before[row]);
            break;
        case Kind::Alias:
        case Kind::SymbolicLink:
            failed |= !makeLinkIn(item, destination, kind == Kind::Alias);
            break;
        case Kind::Delete: {
            const Fncts::ItemIdentity asked = before[row].id();
            // A true return means this row's removal failed. Rows that were removed are collected,
            // in row order, for removeRowsAt.
            if (Fncts::RemoveFileOrFolder(item, false, {}, &asked))
                failed = true;
            else
                deleted.append(row);
            break;
        }
        case Kind::Visibility: {
            // SwitchVisible's result is OR'd into failed, so true marks a failure.
            failed |= SwitchVisible(item, false);
            // The mark follows what the item is now, whatever the switch did.
            const QString mark = model.cell(row, FileList::ColVerr).left(1);
            // Only the cell's first character is kept, and kInvisibleMark is appended when the
            // item is invisible now. A marked cell therefore loses its mark once the item is
            // visible.
            model.setCell(row, FileList::ColVerr, Platform::isInvisible(item) ? mark + kInvisibleMark : mark);
            break;
        }
        }
    }

    if (kind == Kind::Delete) {
        // The removed rows' entries are emptied; the other rows keep their numbers.
        const int next = model.removeRowsAt(deleted);
        // The row to select is clamped to the last remaining row. For example, next 5 with 3 rows
        // left selects row 2. An empty list gives -1, which selects nothing and resets the list.
        const int select = qMin(next, model.rows() - 1);
        if (select >= 0)
            selection.select(model.index(select, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (model.rows() == 0)
            list_.ResetListe(false);
    }
    // Deletion and the other commands use different success sounds; report() plays it only when no
    // row failed.
    const Fncts::SoundEffect* success = kind == Kind::Delete ? Fncts::Whit() : Fncts::Bop();
    report(failed, success);
}

void SelectedRows::report(bool failed, const Fncts::SoundEffect* success)
{
    if (!failed) {
        Fncts::PlayT(success, true);
        return;
    }
    Fncts::BeepNbT(1);
    Fncts::MyDialogBox(Localisation::Txt_CertainsEltSelPb(), QString(), Localisation::Btn_Ok(), QString(),
                       QString(), Fncts::IconNote, dialogParent_, true);
}

} // namespace ItemOps
