/*
 * Connects the main window's tree view to the file-list controller. The constructor gives the view
 * the controller's model and selection, installs a row-painting delegate and filters the
 * viewport's events. On drag-enter the filter decides once whether the host accepts drops and any
 * dragged item is taken, drag-move repeats that answer, and a drop is queued to the intake
 * controller. Mouse presses reach the list commands before the view selects. Sort state flows one
 * way, from the model's sortSettingsChanged signal to the heading's indicator.
 */
#include "ListBoxFich.h"

#include "DropHighlight.h"
#include "FileListModel.h"
#include "IntakeRules.h"
#include "Localisation.h"

#include <QAbstractButton>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTreeView>

namespace FileList {

// Row parity picks the tint: in the dark appearance both parities are painted, even rows lighter,
// while in the light one only even rows are, so row 3 in light gives the default, unpainted
// RowTint.
RowTint rowTint(int row, bool dark)
{
    const bool even = row % 2 == 0;
    if (dark)
        return even ? RowTint{true, 41, 38, 38} : RowTint{true, 33, 30, 30};
    return even ? RowTint{true, 243, 246, 250} : RowTint{};
}

// A null mime or one without URLs gives an empty list, which dragAccepted answers with false.
QList<Platform::FileItem> draggedItems(const QMimeData* mime)
{
    QList<Platform::FileItem> items;
    if (!mime || !mime->hasUrls())
        return items;
    for (const QUrl& url : mime->urls())
        items.append(Platform::FileItem::fromUrl(url));
    return items;
}

namespace {

// Paints the row tint and the italic cells, then lets the list draw the cell and the selection. Row
// heights stay the business of the delegate the view had before.
class RowDelegate final : public QStyledItemDelegate
{
public:
    RowDelegate(QAbstractItemDelegate* previous, QObject* parent)
        : QStyledItemDelegate(parent), previous_(previous)
    {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A window colour darker than the middle of Qt's 0 to 255 lightness scale selects the dark
        // tints.
        const bool dark = option.palette.color(QPalette::Window).lightness() < 128;
        const RowTint tint = rowTint(index.row(), dark);
        // The tint is filled first so the base paint draws the cell text and any selection over
        // it.
        if (tint.painted)
            painter->fillRect(option.rect, QColor(tint.red, tint.green, tint.blue));
        QStyleOptionViewItem opt(option);
        // Italic goes on a copy because the option passed in is const.
        if (index.data(FileListModel::ItalicRole).toBool())
            opt.font.setItalic(true);
        QStyledItemDelegate::paint(painter, opt, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // QPointer turns a deleted previous delegate into null, and the base size hint is used
        // then.
        return previous_ ? previous_->sizeHint(option, index) : QStyledItemDelegate::sizeHint(option, index);
    }

private:
    QPointer<QAbstractItemDelegate> previous_;
};

} // namespace

ListBoxFichHandlers::ListBoxFichHandlers(QTreeView* view, FileListController& controller,
                                         Fncts::DropHighlight* highlight)
    : QObject(view), view_(view), viewport_(view->viewport()), controller_(controller), highlight_(highlight)
{
    QHeaderView* header = view->header();
    // A new model resets the sections: keep the widths the window gave.
    QList<int> widths;
    QList<bool> hidden;
    for (int c = 0; c < header->count(); ++c) {
        widths.append(header->sectionSize(c));
        hidden.append(header->isSectionHidden(c));
    }
    FileListModel& model = controller.model();
    view->setModel(&model);
    view->setSelectionModel(&controller.selection());
    // Only columns both present before and inside the model are restored: with 12 old sections,
    // sections 10 and 11 are skipped, and columns the old header lacked keep the model's defaults.
    for (int c = 0; c < widths.size() && c < ColumnCount; ++c) {
        view->setColumnWidth(c, widths.at(c));
        view->setColumnHidden(c, hidden.at(c));
    }
    // The hidden cells stay hidden whatever the saved widths say.
    for (int c = ColNomComplet; c < ColumnCount; ++c)
        view->setColumnHidden(c, true);
    header->setMinimumSectionSize(10);

    // The view's current delegate is handed in so row heights still come from it; the new delegate
    // is parented to the view.
    view->setItemDelegate(new RowDelegate(view->itemDelegate(), view));
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setUniformRowHeights(true);
    view->setAcceptDrops(true);
    view->viewport()->setAcceptDrops(true);
    view->setDropIndicatorShown(false);
    // Drag, drop and mouse events of an item view are delivered to its viewport, so that is the
    // object filtered.
    view->viewport()->installEventFilter(this);

    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    showSortSettings(model.sortColumn(), model.sortOrder());
    // Enabling sorting makes the view sort at once by the heading's indicator, which is why the
    // indicator was set to the model's settings just before.
    view->setSortingEnabled(true);
    connect(&model, &FileListModel::sortSettingsChanged, this, &ListBoxFichHandlers::showSortSettings);
}

void ListBoxFichHandlers::showSortSettings(int column, Qt::SortOrder order)
{
    // The model has sorted already; the heading only shows it.
    const QSignalBlocker blocker(view_->header());
    // Blocking the heading's signals stops setSortIndicator from emitting sortIndicatorChanged,
    // which with sorting enabled would have the view sort the model again.
    view_->header()->setSortIndicator(column, order);
    view_->header()->viewport()->update();
}

bool ListBoxFichHandlers::eventFilter(QObject* watched, QEvent* event)
{
    // Compared as objects: while the view is being destroyed it is no longer a tree view.
    if (watched != viewport_)
        return QObject::eventFilter(watched, event);
    // Every drag phase is consumed here so the view's own drag handling never runs; mouse presses
    // are passed on.
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto* e = static_cast<QDragEnterEvent*>(event);
        // The host's busy test comes first and the item test only if drops are accepted; the
        // verdict is kept for the whole drag so drag-move need not read the mime data again.
        dragTaken_ = controller_.host().acceptsDrops() && dragAccepted(draggedItems(e->mimeData()));
        if (dragTaken_) {
            if (highlight_)
                highlight_->showOver(view_);
            e->acceptProposedAction();
        } else {
            e->ignore();
        }
        return true;
    }
    case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(event);
        if (dragTaken_)
            e->acceptProposedAction();
        else
            e->ignore();
        return true;
    }
    case QEvent::DragLeave:
        // Leaving clears the verdict and parks the highlight, so the next drag starts from a fresh
        // test.
        dragTaken_ = false;
        if (highlight_)
            highlight_->park();
        return true;
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        dragTaken_ = false;
        if (highlight_)
            highlight_->park();
        const QList<Platform::FileItem> items = draggedItems(e->mimeData());
        e->acceptProposedAction();
        // Taken after the drop has returned to the system, so that the intake's dialogs are not shown
        // inside the drag-and-drop handling; not at all once the list has gone.
        FileListController* controller = &controller_;
        // The lambda holds a controller pointer and its own copy of the items, not the event,
        // which is gone by the time the queued call runs from the event loop.
        QMetaObject::invokeMethod(
            this, [controller, items] { controller->intake().ListBoxFich_DropObject(items); },
            Qt::QueuedConnection);
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        // The press position is in viewport coordinates, matching indexAt; a press on empty space
        // gives an invalid index and calls nothing.
        const QModelIndex index = view_->indexAt(e->position().toPoint());
        if (index.isValid())
            controller_.commands().ListBoxFich_CellPressed(index.row(), index.column(),
                                                           e->button() == Qt::RightButton);
        // The list goes on with its own selection handling.
        return false;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

void connectListButtons(const ListButtons& b, FileListController& controller)
{
    ListCommands* commands = &controller.commands();
    IntakeController* intake = &controller.intake();
    // Null buttons are skipped, and the controller is the connection context, so each connection
    // ends when the controller is destroyed.
    auto on = [&controller](QAbstractButton* button, auto action) {
        if (button)
            QObject::connect(button, &QAbstractButton::clicked, &controller, action);
    };
    on(b.PushButtReordNoList, [commands] { commands->PushButtReordNoList_Pressed(); });
    on(b.PushButtPressPapList, [commands] { commands->PushButtPressPapList_Pressed(); });
    on(b.PushButtHash, [commands] { commands->PushButtHash_Pressed(); });
    on(b.PushButtInfo, [commands] { commands->PushButtInfo_Pressed(); });
    on(b.PushButtAddDoss, [intake] { intake->ActButtAddDoss(); });
    on(b.PushButtAddFich, [intake] { intake->ActButtAddFich(); });
    on(b.PushButtDelElt, [commands] { commands->PushButtDelElt_Pressed(); });
    on(b.PushButtDelList, [commands] { commands->PushButtDelList_Pressed(); });

    if (QAbstractButton* delList = b.PushButtDelList) {
        // CustomContextMenu makes the button emit customContextMenuRequested with a widget-local
        // point, mapped to global below for the menu.
        delList->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(delList, &QWidget::customContextMenuRequested, &controller,
                         [commands, delList](const QPoint& pos) {
                             const ListCommands::DelListMenu content =
                                 commands->PushButtDelList_ConstructContextualMenu();
                             QMenu menu(delList);
                             // Each action keeps its tag as data and is ticked when that tag
                             // equals content.checked, so a checked value of -1 ticks none.
                             for (qsizetype i = 0; i < content.items.size(); ++i) {
                                 QAction* action =
                                     menu.addAction(Localisation::literalForWidget(content.items.at(i)));
                                 action->setCheckable(true);
                                 action->setChecked(content.tags.at(i) == content.checked);
                                 action->setData(content.tags.at(i));
                             }
                             // exec blocks until the menu closes; a dismissed menu returns null
                             // and changes nothing, while a choice stores its tag through the
                             // commands.
                             if (QAction* chosen = menu.exec(delList->mapToGlobal(pos)))
                                 commands->PushButtDelList_ContextualMenuItemSelected(chosen->data().toInt());
                         });
    }
}

} // namespace FileList
