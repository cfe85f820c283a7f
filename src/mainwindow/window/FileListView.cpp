#include "FileListView.h"

#include "ColumnWidths.h"
#include "ComposedTexts.h"
#include "Localisation.h"

#include <QFontDatabase>
#include <QHeaderView>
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

    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    f.setPointSize(11);
    setFont(f);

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

void FileListView::applyWidths()
{
    const auto parsed = MainWindow::parseColumnWidths(widthsText_);
    if (!parsed)
        return;
    const QList<int> widths = MainWindow::resolveColumnWidths(*parsed, kColumnCount, viewport()->width(),
                                                              header()->defaultSectionSize());
    applying_ = true;
    for (int c = 0; c < kColumnCount && c < model()->columnCount(); ++c) {
        setColumnHidden(c, widths.at(c) <= 0);
        if (widths.at(c) > 0)
            setColumnWidth(c, widths.at(c));
    }
    applying_ = false;
}
