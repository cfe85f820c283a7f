/*
 * Presents extension rows (extension, type, creator) as an editable flat list built on a tree
 * widget, with a fourth column that stays hidden. The delegate records the open editor so that
 * commitPendingEdit can save it, and paints a row stripe and adds extra row height. Column widths
 * are kept as text parsed by ExtWindow and resolved to points again on each resize; dragging a
 * fixed column updates that text. Drag and drop events become signals, and sorting happens only
 * through the header's sort indicator.
 */
#include "ExtListBox.h"

#include "ExtWindowLogic.h"
#include "FrameUi.h"

#include <QDragEnterEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>

namespace {

// The smallest width, used both for the header's sections and for every fixed column.
constexpr int kMinColumnWidth = 10;

bool darkAppearance(const QPalette& palette)
{
    // Lightness runs from 0 to 255, so a window colour below the middle counts as dark.
    return palette.color(QPalette::Window).lightness() < 128;
}

} // namespace

ExtListDelegate::ExtListDelegate(ExtListBox* list) : QStyledItemDelegate(list), list_(list) {}

QWidget* ExtListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The editor is recorded so that the list can commit or close it later.
    list_->editor_ = editor;
    return editor;
}

void ExtListDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    // Only the recorded editor is forgotten, so an editor opened later is not lost when an older
    // one is destroyed.
    if (list_->editor_ == editor)
        list_->editor_ = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

void ExtListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    // A row with no stripe keeps the default background.
    if (const auto stripe = ExtWindow::rowStripe(index.row(), darkAppearance(option.palette)))
        painter->fillRect(option.rect, QColor::fromRgb(*stripe));
    // The list still draws its own selection over the stripe.
    QStyledItemDelegate::paint(painter, option, index);
}

QSize ExtListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The extra height comes from setRowFont.
    size.rheight() += list_->extraRowHeight();
    return size;
}

ExtListBox::ExtListBox(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(ExtWindow::kColumnCount);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // DropOnly: rows can be dropped into the list but not dragged out of it.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::SelectedClicked);
    setDragDropMode(QAbstractItemView::DropOnly);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setItemDelegate(new ExtListDelegate(this));

    QHeaderView* h = header();
    h->setStretchLastSection(false);
    h->setMinimumSectionSize(kMinColumnWidth);
    h->setSectionsMovable(false);
    h->setSectionsClickable(true);
    h->setSortIndicatorShown(true);
    // Rows are sorted when a heading is clicked, never while they are added or edited.
    setSortingEnabled(false);
    // With sorting disabled, a click on a heading only flips the indicator; this connection is
    // what actually sorts the rows.
    connect(h, &QHeaderView::sortIndicatorChanged, this,
            [this](int column, Qt::SortOrder order) { sortItems(column, order); });
    connect(h, &QHeaderView::sectionResized, this, &ExtListBox::userResizedSection);
    // The fourth column holds nothing and never shows.
    setColumnHidden(3, true);
    // The designed widths apply until setColumnWidthsText gives others.
    setColumnWidthsText(QString::fromLatin1(ExtWindow::kDesignedWidths));
}

ExtRules::ExtRow ExtListBox::row(int index) const
{
    const QTreeWidgetItem* item = topLevelItem(index);
    // An index out of range gives an empty row.
    if (!item)
        return {};
    return {item->text(0), item->text(1), item->text(2)};
}

void ExtListBox::addRow(const ExtRules::ExtRow& row)
{
    auto* item = new QTreeWidgetItem({row.ext, row.type, row.creat, QString()});
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemNeverHasChildren);
    addTopLevelItem(item);
}

void ExtListBox::removeRowAt(int index)
{
    // takeTopLevelItem gives null for an index out of range, and deleting null does nothing.
    delete takeTopLevelItem(index);
}

void ExtListBox::editCell(int rowIndex, int column)
{
    QTreeWidgetItem* item = topLevelItem(rowIndex);
    if (!item)
        return;
    // Any edit already open is saved first, so its text is not lost when the new editor opens.
    commitPendingEdit();
    setCurrentItem(item, column);
    scrollToItem(item);
    editItem(item, column);
}

void ExtListBox::commitPendingEdit()
{
    if (QWidget* editor = editor_) {
        commitData(editor);
        // NoHint closes the editor without moving to another cell. The call goes through the
        // override below, so the keys are handed back as well.
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

bool ExtListBox::isEditing() const
{
    return !editor_.isNull();
}

void ExtListBox::sortBy(int column, bool ascending)
{
    const Qt::SortOrder order = ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    // The header signals only a change of indicator, so when the indicator already matches, the
    // rows are sorted directly.
    if (header()->sortIndicatorSection() == column && header()->sortIndicatorOrder() == order)
        sortItems(column, order);
    else
        header()->setSortIndicator(column, order);
}

int ExtListBox::sortColumn() const
{
    return header()->sortIndicatorSection();
}

bool ExtListBox::sortAscending() const
{
    return header()->sortIndicatorOrder() == Qt::AscendingOrder;
}

void ExtListBox::setColumnWidthsText(const QString& text)
{
    const auto parsed = ExtWindow::parseColumnWidths(text);
    // Text that does not parse is ignored and the current widths stay. The stored text is rebuilt
    // from the parsed widths.
    if (!parsed)
        return;
    widths_ = *parsed;
    widthsText_ = ExtWindow::formatColumnWidths(widths_);
    applyWidths();
}

void ExtListBox::setRowFont(const QString& family, int pointSize, int extraHeight)
{
    // An empty family or a size of zero or less keeps the widget's current one.
    QFont f = QWidget::font();
    if (!family.isEmpty())
        f.setFamily(family);
    if (pointSize > 0)
        f.setPointSize(pointSize);
    setFont(f);
    extraHeight_ = extraHeight;
    // Uniform rows cache their height: make them measure again.
    setUniformRowHeights(false);
    setUniformRowHeights(true);
    doItemsLayout();
}

void ExtListBox::applyWidths()
{
    // The flag stops userResizedSection from recording the resizes made here. A negative width
    // marks a stretched (star) column; the others are set to their resolved points, never below
    // the minimum. The hidden column is skipped.
    applyingWidths_ = true;
    QHeaderView* h = header();
    const QList<int> points = ExtWindow::resolveColumnWidths(widths_, viewport()->width(), kMinColumnWidth);
    for (int c = 0; c < ExtWindow::kColumnCount && c < points.size(); ++c) {
        if (c == 3)
            continue;
        if (widths_.at(c) < 0) {
            h->setSectionResizeMode(c, QHeaderView::Stretch);
        } else {
            h->setSectionResizeMode(c, QHeaderView::Interactive);
            h->resizeSection(c, std::max(points.at(c), kMinColumnWidth));
        }
    }
    applyingWidths_ = false;
}

void ExtListBox::userResizedSection(int section, int, int newSize)
{
    // Only a fixed column dragged by the user changes the text; a star column follows the others.
    if (applyingWidths_ || section < 0 || section >= widths_.size() || section == 3 ||
        widths_.at(section) < 0)
        return;
    // Example: dragging column 1 to 140 points stores 140 and rewrites the text; the stretched
    // columns are then left to the header.
    widths_[section] = newSize;
    widthsText_ = ExtWindow::formatColumnWidths(widths_);
}

void ExtListBox::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    // The widths are resolved again whenever the viewport width changes.
    applyWidths();
}

void ExtListBox::dragEnterEvent(QDragEnterEvent* event)
{
    // The window decides whether to accept the drag.
    Q_EMIT dragEntered(event);
}

void ExtListBox::dragMoveEvent(QDragMoveEvent* event)
{
    // The whole list is one drop target: where the pointer is does not matter.
    event->acceptProposedAction();
}

void ExtListBox::dragLeaveEvent(QDragLeaveEvent* event)
{
    // The leave event is accepted here; the window learns of it only through the signal.
    Q_EMIT dragLeft();
    event->accept();
}

void ExtListBox::dropEvent(QDropEvent* event)
{
    // The drop is handled by whoever is connected to the signal.
    Q_EMIT dropped(event);
}

void ExtListBox::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTreeWidget::closeEditor(editor, hint);
    // The base class closes the editor first; the keys then go back from the editor to the list.
    Fncts::KeysBackFromEditor(this, editor);
}
