#pragma once
// The folder clean-up window: its controls on the tool-window frame (drop zone, path label, Esc, close
// rule, blocking label), the editing of the names list, the start and stop button, and the job's display.
// The names-list rules, the walk and the job are the widget-free Cleanup library's; what outlives the
// window (folder, names, option, rectangle) lives in the application's kept settings.

#include "FileItem.h"
#include "NamesList.h"

#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class ProgressWheel;

namespace Fncts {
class DropHighlight;
class FolderDropZone;
class PathLabel;
} // namespace Fncts

namespace Cleanup {
class CleanupJob;
}

// ListboxNoms: a check box column and an editable name column, rows reordered by dragging, striped rows.
// Its current cell follows one rule, decided by what moved it: the keys reach a tick box only from a press on
// that box, or from Up, Down, Home, End or a page key pressed while they are on a box; every other road (any
// other press, Left, Right, Tab, the keys coming back from another control, rows removed, moved or rebuilt)
// lands on the row's name. Space changes a box in view only. The tick column opens no text editor of its own.
class NamesListBox final : public QTreeWidget
{
    Q_OBJECT
public:
    static constexpr int kTickColumn = 0;
    static constexpr int kNameColumn = 1;

    explicit NamesListBox(QWidget* parent = nullptr);

    QList<Cleanup::NameRow> rows() const;
    void setRows(const QList<Cleanup::NameRow>& rows);
    QTreeWidgetItem* appendRow(const Cleanup::NameRow& row);
    using QTreeWidget::edit;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    // Whether a point of the viewport lies on the tick box of the cell at that point.
    bool onBox(const QModelIndex& index, const QPoint& point) const;
    // Whether an event given to a tick cell is the box's own: a click on it, or Space.
    bool boxTakes(const QModelIndex& index, const QEvent* event) const;
    // Moves the keys to the name of a cell's row, without scrolling.
    void toName(const QModelIndex& cell);

    // The box being pressed, for the moment its press makes it current.
    QPersistentModelIndex pressedBox_;
    // The box the keys are on, the person's; it is lost with its row.
    QPersistentModelIndex chosenBox_;
    // While a key that goes along a column is handled from a box.
    bool keyFromBox_ = false;
    // Between a removal's start and its end, while the list moves the current cell by itself.
    bool removing_ = false;
    // The current row while a move has it out of the list.
    QTreeWidgetItem* takenCurrent_ = nullptr;
};

class WinClDoss final : public QWidget
{
    Q_OBJECT
public:
    static WinClDoss* get();
    static WinClDoss* instanceIfExists();
    // The window's hooks in the shell: shown from its switch and the Window menu, its busy flag.
    static void plugIn();
    // Shows the window, opening it first when it is not open.
    static void showWindow();

    bool NettoiEnCours() const;
    Cleanup::CleanupJob* job() const { return job_; }

    // The folder to clean (App.DossAnett); null for none.
    static Platform::FileItem DossAnett();
    static void setDossAnett(const Platform::FileItem& folder);

    void PushButtNettoyer_Pressed();
    void PushButtAdd_Pressed();
    void PushButtSupp_Pressed();

    NamesListBox* ListboxNoms = nullptr;
    QGroupBox* GroupBoxClDoss = nullptr;
    QPushButton* PushButtClDoss = nullptr;
    QLabel* StTextDossClDoss = nullptr;
    QPushButton* PushButtNettoyer = nullptr;
    QLabel* LabelNettFichs = nullptr;
    QPushButton* PushButtAdd = nullptr;
    QPushButton* PushButtSupp = nullptr;
    QWidget* CanvFocus = nullptr;
    ProgressWheel* ProgWheelNett = nullptr;
    QCheckBox* CheckBoxConfSuppElts = nullptr;
    Fncts::DropHighlight* CanvDrag = nullptr;
    QLabel* LabelPath = nullptr;
    QLabel* LabBlockUI = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    WinClDoss();
    void Event_Opening();
    void FermFenetr();
    void L_ThreadNettoi();
    void ListboxNoms_CellAction(QTreeWidgetItem* item, int column);
    void applyIdleFlag();
    bool segmentSelected() const;
    void fillRows(const QList<Cleanup::NameRow>& rows);

    Fncts::PathLabel* path_ = nullptr;
    Fncts::FolderDropZone* zone_ = nullptr;
    Cleanup::CleanupJob* job_ = nullptr;
    bool launching_ = false;
};
