#pragma once
// The extension table window's list: three editable text columns and a hidden fourth, row stripes, sorting
// on a heading click only, a column-width text that it reports and takes back, and file drops handed to
// its window. What the rows mean and what a drop adds is the window's business.

#include "ExtTableRules.h"

#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeWidget>

class QLineEdit;

class ExtListBox : public QTreeWidget
{
    Q_OBJECT

public:
    explicit ExtListBox(QWidget* parent = nullptr);

    int rowCount() const { return topLevelItemCount(); }
    ExtRules::ExtRow row(int index) const;
    void addRow(const ExtRules::ExtRow& row);
    void removeRowAt(int index);
    // Puts one cell into edit mode.
    void editCell(int row, int column);
    // Writes a cell still being edited into the list and closes its editor.
    void commitPendingEdit();
    bool isEditing() const;

    void sortBy(int column, bool ascending);
    int sortColumn() const;
    bool sortAscending() const;

    // "*" shares the room the other columns leave; numbers are points. An unusable text is ignored.
    QString columnWidthsText() const { return widthsText_; }
    void setColumnWidthsText(const QString& text);

    // The font of the rows: family (empty keeps the system font), size (0 keeps it), extra row height.
    void setRowFont(const QString& family, int pointSize, int extraHeight);
    int extraRowHeight() const { return extraHeight_; }

Q_SIGNALS:
    void dragEntered(QDragEnterEvent* event);
    void dragLeft();
    void dropped(QDropEvent* event);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class ExtListDelegate;
    void applyWidths();
    void userResizedSection(int section, int oldSize, int newSize);

    QString widthsText_;
    QList<int> widths_;
    bool applyingWidths_ = false;
    int extraHeight_ = 0;
    QPointer<QWidget> editor_;
};

// Paints the row stripes and keeps track of the open cell editor.
class ExtListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ExtListDelegate(ExtListBox* list);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    ExtListBox* list_;
};
