#include "NamesListBox.h"

#include "FrameUi.h"

#include <QApplication>
#include <QDropEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {

constexpr int kCheckColumnWidth = 22;

bool darkAppearance(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

class StripeDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (const auto stripe = Cleanup::rowStripe(index.row(), darkAppearance(option.palette)))
            painter->fillRect(option.rect, QColor::fromRgb(*stripe));
        // The style frames the cell with the keys in a pale tint that hardly shows: the cell gets the plain
        // outline the other controls show, so a person sees what the next key will act on.
        QStyleOptionViewItem cell(option);
        cell.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, cell, index);
        if (!(option.state & QStyle::State_HasFocus))
            return;
        const bool selected = option.state & QStyle::State_Selected;
        const QColor highlight = option.palette.color(QPalette::Highlight);
        painter->save();
        painter->setPen(QPen(selected ? highlight.darker(200) : highlight, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
        painter->restore();
    }

    // Where the box of a tick cell lies, as the item's own handling of a click measures it.
    QRect checkRect(const QStyleOptionViewItem& option, const QModelIndex& index) const
    {
        QStyleOptionViewItem cell(option);
        initStyleOption(&cell, index);
        const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        return style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &cell, option.widget);
    }
};

} // namespace

NamesListBox::NamesListBox(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(2);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::SelectedClicked);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setDropIndicatorShown(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new StripeDelegate(this));
    header()->setMinimumSectionSize(10);
    header()->setStretchLastSection(true);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    setColumnWidth(kTickColumn, kCheckColumnWidth);
}

QList<Cleanup::NameRow> NamesListBox::rows() const
{
    QList<Cleanup::NameRow> out;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = topLevelItem(i);
        out.append(Cleanup::NameRow{it->checkState(kTickColumn) == Qt::Checked, it->text(kNameColumn)});
    }
    return out;
}

QTreeWidgetItem* NamesListBox::appendRow(const Cleanup::NameRow& row)
{
    auto* it = new QTreeWidgetItem();
    // Rows go between rows when dragged, never into one.
    it->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsUserCheckable |
                 Qt::ItemIsDragEnabled);
    it->setCheckState(kTickColumn, row.checked ? Qt::Checked : Qt::Unchecked);
    it->setText(kNameColumn, row.name);
    addTopLevelItem(it);
    return it;
}

void NamesListBox::setRows(const QList<Cleanup::NameRow>& rows)
{
    // The rebuild keeps the person's place: the row of the same name, else the one at the same place. A list
    // left without a current row would make its first row current as soon as it has the keys again.
    QTreeWidgetItem* was = currentItem();
    const int wasRow = was ? indexOfTopLevelItem(was) : -1;
    const QString wasName = was ? was->text(kNameColumn) : QString();
    const QSignalBlocker quiet(this);
    clear();
    for (const Cleanup::NameRow& r : rows)
        appendRow(r);
    if (wasRow < 0 || topLevelItemCount() == 0)
        return;
    QTreeWidgetItem* now = findItems(wasName, Qt::MatchExactly, kNameColumn).value(0);
    if (!now)
        now = topLevelItem(qMin(wasRow, topLevelItemCount() - 1));
    setCurrentItem(now, kNameColumn, QItemSelectionModel::NoUpdate);
}

void NamesListBox::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    setColumnWidth(kTickColumn, kCheckColumnWidth);
}

void NamesListBox::dropEvent(QDropEvent* event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QTreeWidget::dropEvent(event);
}

void NamesListBox::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    // A drop moves rows by taking them out and putting them back, and the list makes a neighbour of a current
    // row taken out current: its item is noted first, for as long as the event that took it lasts (a row
    // deleted never comes back).
    const QModelIndex current = currentIndex();
    if (!parent.isValid() && current.isValid() && current.row() >= start && current.row() <= end) {
        takenCurrent_ = currentItem();
        QTimer::singleShot(0, this, [this] { takenCurrent_ = nullptr; });
    }
    QTreeWidget::rowsAboutToBeRemoved(parent, start, end);
}

void NamesListBox::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QTreeWidget::rowsInserted(parent, start, end);
    for (int row = start; row <= end && takenCurrent_ && !parent.isValid(); ++row) {
        if (topLevelItem(row) == takenCurrent_) {
            takenCurrent_ = nullptr;
            setCurrentItem(topLevelItem(row), kNameColumn, QItemSelectionModel::NoUpdate);
        }
    }
}

void NamesListBox::mousePressEvent(QMouseEvent* event)
{
    // The list would bring the row pressed into view once no double click is awaited, and a click made
    // meanwhile would land on whatever row moved under the pointer: it stays where the person left it.
    const bool scrolls = hasAutoScroll();
    setAutoScroll(false);
    QTreeWidget::mousePressEvent(event);
    setAutoScroll(scrolls);
}

void NamesListBox::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // A tick cell made current, whatever made it so, passes the keys on to its row's name, and the list stays
    // scrolled where the person left it: a press whose release would land elsewhere ticks nothing.
    const bool tick = current.column() == kTickColumn;
    const bool scrolls = hasAutoScroll();
    setAutoScroll(scrolls && !tick);
    QTreeWidget::currentChanged(current, previous);
    if (tick)
        selectionModel()->setCurrentIndex(current.siblingAtColumn(kNameColumn),
                                          QItemSelectionModel::NoUpdate);
    setAutoScroll(scrolls);
}

bool NamesListBox::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // The tick column has no text: its box takes its own clicks, a click beside it (often a box missed)
    // edits nothing, and a double click beside it edits the row's name. A press on a box is left to the
    // list, which selects as on the name, Shift and Ctrl included; the release ticks.
    if (index.column() == kTickColumn && event && event->type() == QEvent::MouseButtonPress)
        return false;
    if (index.column() != kTickColumn || onBox(index, event))
        return QTreeWidget::edit(index, trigger, event);
    if (trigger == DoubleClicked)
        return QTreeWidget::edit(index.siblingAtColumn(kNameColumn), trigger, event);
    return false;
}

void NamesListBox::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTreeWidget::closeEditor(editor, hint);
    Fncts::KeysBackFromEditor(this, editor);
}

bool NamesListBox::onBox(const QModelIndex& index, const QEvent* event) const
{
    if (!event || index.column() != kTickColumn)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        break;
    default:
        return false;
    }
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    const auto* delegate = static_cast<const StripeDelegate*>(itemDelegate());
    return delegate->checkRect(option, index).contains(mouse->position().toPoint());
}
