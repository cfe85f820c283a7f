#pragma once
// The clean-up window's list of names: a tick column and an editable name column, rows reordered by
// dragging, striped rows. What the rows mean, and what "+" and "-" do to them, is the window's business.
//
// The tick column never holds the keys: a box is ticked only by a click on it, and whatever makes a tick
// cell current (a click on a box or beside it, a key, the list's own moves) puts the keys on that row's
// name, without scrolling. So no key ever changes a mark: a name ticked is one the person saw ticked. A press
// on a box selects as the same press on its name, and no press scrolls the list, then or later: only the
// keys move it.

#include "NamesList.h"

#include <QTreeWidget>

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
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    // Whether a mouse event lies on the tick box of a tick cell.
    bool onBox(const QModelIndex& index, const QEvent* event) const;

    // The current row while a move has it out of the list.
    QTreeWidgetItem* takenCurrent_ = nullptr;
};
