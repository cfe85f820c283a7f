#pragma once
// The commands on listed rows: clicks with modifier keys in the path and date cells, renumbering,
// removing the selected rows, emptying the list with its after-pass choice, the copy of the selected rows
// in seven forms, and the information and checksum buttons. Which rows are selected is the selection
// model's; the buttons and menus that call these are the main window's.

#include "FileListHost.h"
#include "FileListModel.h"

#include <QItemSelectionModel>
#include <QList>

namespace FileList {

class ListCommands
{
public:
    ListCommands(FileListModel& model, QItemSelectionModel& selection, FileListHost& host);

    // The selected rows in display order.
    QList<int> selectedRows() const;

    // The row's element is where the row says: it exists and its colon path is the path cell.
    bool isPresentRow(int row) const;
    // The cell clicks' stricter form: also the item found again from the path cell has that path.
    bool isPresentRowStrict(int row) const;

    // ListBoxFich_CellPressed: contextual is the secondary click. Always false: the list goes on with
    // its own selection handling.
    bool ListBoxFich_CellPressed(int row, int column, bool contextual);

    void PushButtReordNoList_Pressed();
    void PushButtDelElt_Pressed();
    void PushButtDelList_Pressed();
    void PushButtHash_Pressed();
    void PushButtInfo_Pressed();
    void PushButtPressPapList_Pressed();

    // The text the copy button puts on the clipboard for the keys held; empty when nothing is copied.
    // rowsCopied receives how many present rows were copied.
    QString clipboardText(const Platform::Modifiers& keys, int* rowsCopied = nullptr) const;

    // The empty-list button's pop-up menu over WinMain.MemButDelList: the two items and the one to check
    // (-1 for none, after a self-check message when the value is out of range).
    struct DelListMenu
    {
        QStringList items;
        QList<int> tags;
        int checked = -1;
    };
    DelListMenu PushButtDelList_ConstructContextualMenu() const;
    void PushButtDelList_ContextualMenuItemSelected(int tag) { host_.setMemButDelList(qint16(tag)); }

private:
    FileListModel& model_;
    QItemSelectionModel& selection_;
    FileListHost& host_;
};

} // namespace FileList
