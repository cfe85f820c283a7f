#include "FileListView.h"

#include "ColumnWidths.h"
#include "ComposedTexts.h"
#include "FnctsSound.h"
#include "Localisation.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {

// Adds the chosen increment to the height each row takes for its font.
class RowHeightDelegate final : public QStyledItemDelegate
{
public:
    RowHeightDelegate(const int* increment, QObject* parent)
        : QStyledItemDelegate(parent), increment_(increment)
    {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(qMax(1, s.height() + *increment_));
        return s;
    }

private:
    const int* increment_;
};

} // namespace

QFont FileListView::standardFont()
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    f.setPointSize(11);
    return f;
}

FileListView::FileListView(QWidget* parent)
    : QTreeView(parent), defaultModel_(new QStandardItemModel(0, kColumnCount, this))
{
    defaultModel_->setHorizontalHeaderLabels(Localisation::columnHeadings(Localisation::ListBoxFichTitre()));
    setModel(defaultModel_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setDropIndicatorShown(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::StyledPanel);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setItemDelegate(new RowHeightDelegate(&rowIncrement_, this));

    setFont(standardFont());

    QHeaderView* h = header();
    h->setStretchLastSection(false);
    h->setSectionsMovable(false);
    h->setSectionResizeMode(QHeaderView::Interactive);
    h->setSortIndicatorShown(false);
    connect(h, &QHeaderView::sectionResized, this, [this] {
        if (applying_)
            return;
        // A border dragged by the user: the widths become plain numbers.
        QList<int> widths;
        for (int c = 0; c < kColumnCount; ++c)
            widths.append(header()->isSectionHidden(c) ? 0 : header()->sectionSize(c));
        widthsText_ = MainWindow::formatColumnWidths(widths);
    });
    setColumnWidthsText(designWidths());
}

void FileListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                               const QList<int>& roles)
{
    // The whole range where it matters: one row, rows with children, a screen reader following the cells.
    if (topLeft.row() == bottomRight.row() || topLeft.parent().isValid() || QAccessible::isActive()) {
        QTreeView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    // Finding the rows on screen lays out pending rows now rather than at the next turn, no more work.
    const QModelIndex first = indexAt(QPoint(0, 0));
    if (!first.isValid()) {
        QTreeView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    // All rows are as high as the first: a change to it counts even off screen.
    if (topLeft.row() == 0 && first.row() > 0)
        QTreeView::dataChanged(topLeft, topLeft.siblingAtColumn(bottomRight.column()), roles);
    const QModelIndex last = indexAt(QPoint(0, viewport()->height() - 1));
    const int from = qMax(topLeft.row(), first.row());
    const int to = qMin(bottomRight.row(), last.isValid() ? last.row() : bottomRight.row());
    if (from <= to)
        QTreeView::dataChanged(topLeft.siblingAtRow(from), bottomRight.siblingAtRow(to), roles);
}

bool FileListView::setColumnWidthsText(const QString& text)
{
    if (!MainWindow::parseColumnWidths(text))
        return false;
    widthsText_ = text;
    applyWidths();
    return true;
}

void FileListView::setRowHeightIncrement(int points)
{
    rowIncrement_ = points;
    // Uniform rows keep their first height; make them measure again.
    doItemsLayout();
}

void FileListView::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    // Stars and percentages follow the list's width.
    if (widthsText_.contains(QLatin1Char('*')) || widthsText_.contains(QLatin1Char('%')))
        applyWidths();
}

void FileListView::changeEvent(QEvent* event)
{
    QTreeView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        applyWidths();
}

void FileListView::keyPressEvent(QKeyEvent* event)
{
    if (event == QKeySequence::Copy) {
        const QModelIndex current = currentIndex();
        if (current.isValid()) {
            Fncts::PressPapTxt(current.data(Qt::EditRole).toString());
            event->accept();
            return;
        }
    }
    QTreeView::keyPressEvent(event);
}

void FileListView::applyWidths()
{
    const auto parsed = MainWindow::parseColumnWidths(widthsText_);
    if (!parsed)
        return;
    // The floor holds for stored widths too: settings written before it hold the designed 40 points, which
    // cut the numbers from row 1,000 on, and a stored width cannot be told apart from a choice.
    const QList<int> widths = MainWindow::resolveColumnWidths(*parsed, kColumnCount, viewport()->width(),
                                                              header()->defaultSectionSize(),
                                                              {kNumberColumn, numberColumnMinimum()});
    applying_ = true;
    for (int c = 0; c < kColumnCount && c < model()->columnCount(); ++c) {
        setColumnHidden(c, widths.at(c) <= 0);
        if (widths.at(c) > 0)
            setColumnWidth(c, widths.at(c));
    }
    applying_ = false;
}

int FileListView::numberColumnMinimum() const
{
    const QFontMetrics metrics(font());
    QChar widest = QLatin1Char('0');
    for (char16_t d = u'1'; d <= u'9'; ++d) {
        if (metrics.horizontalAdvance(QChar(d)) > metrics.horizontalAdvance(widest))
            widest = QChar(d);
    }
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = QString(6, widest);
    return style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).width();
}
