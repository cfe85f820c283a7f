#pragma once
// The behaviour of the main window's list box ListBoxFich: it shows the file list's model and selection,
// paints the row backgrounds and the italic cells, sorts on heading clicks, takes drags and drops of files
// and folders, and hands cell clicks to the list commands. The list box itself (its place, fonts, column
// widths) is the main window's; the buttons beside it are wired by connectListButtons.

#include "FileListController.h"

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QMimeData;
class QTreeView;

namespace Fncts {
class DropHighlight;
}

namespace FileList {

// The background of a row in the light or dark appearance; no colour leaves the row to the list.
struct RowTint
{
    bool painted = false;
    int red = 0;
    int green = 0;
    int blue = 0;
};
RowTint rowTint(int row, bool dark);

// The dragged things as file items: one per URL, null for a URL that names no local file.
QList<Platform::FileItem> draggedItems(const QMimeData* mime);

class ListBoxFichHandlers final : public QObject
{
    Q_OBJECT
public:
    // Gives the view the controller's model and selection, keeping the view's column widths, and takes
    // its drags, drops, cell clicks and heading clicks. highlight may be null.
    ListBoxFichHandlers(QTreeView* view, FileListController& controller, Fncts::DropHighlight* highlight);

    QTreeView* view() const { return view_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSortSettings(int column, Qt::SortOrder order);

    // The view owns this object, so both pointers hold for its whole life.
    QTreeView* view_;
    QObject* viewport_;
    FileListController& controller_;
    QPointer<Fncts::DropHighlight> highlight_;
    bool dragTaken_ = false;
};

// The eight small buttons under the list.
struct ListButtons
{
    QAbstractButton* PushButtReordNoList = nullptr;
    QAbstractButton* PushButtPressPapList = nullptr;
    QAbstractButton* PushButtHash = nullptr;
    QAbstractButton* PushButtInfo = nullptr;
    QAbstractButton* PushButtAddDoss = nullptr;
    QAbstractButton* PushButtAddFich = nullptr;
    QAbstractButton* PushButtDelElt = nullptr;
    QAbstractButton* PushButtDelList = nullptr;
};

// Presses call the list commands and the add commands; a secondary click on the empty-list button shows
// its after-pass menu. Null buttons are left alone.
void connectListButtons(const ListButtons& buttons, FileListController& controller);

} // namespace FileList
