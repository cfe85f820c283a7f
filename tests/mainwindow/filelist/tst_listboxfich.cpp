// The list box's behaviour on a real view: columns and headings, drags and drops on the viewport, heading
// clicks, cell clicks, the row tints and the buttons beside the list.

#include "App.h"
#include "ColonPath.h"
#include "ComposedTexts.h"
#include "DropHighlight.h"
#include "FileListTestSupport.h"
#include "FileListView.h"
#include "FnctsFiles.h"
#include "ListBoxFich.h"
#include "Localisation.h"
#include "ProgressWheel.h"
#include "TempTree.h"
#include "WidgetTestMain.h"
#include "WinMain.h"
#include "WinMainFileList.h"

#include <QHeaderView>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>

using namespace FileList;
using namespace FileListTest;

namespace {

struct Window
{
    FakeHost host;
    FileListController list{host};
    QWidget window;
    QTreeView* view = new QTreeView(&window);
    Fncts::DropHighlight* highlight = new Fncts::DropHighlight(&window);
    ListBoxFichHandlers* handlers = nullptr;

    Window()
    {
        // The view's geometry set here is what dragAndDrop expects the drop highlight to copy
        // exactly.
        window.resize(820, 570);
        view->setGeometry(20, 14, 780, 156);
        // As the main window builds it: ten columns before the file list takes it over.
        view->setModel(new QStandardItemModel(0, ColumnCount, view));
        // Widths set on the placeholder model; columns() expects column 1 to keep its 300 pixels
        // after the file list's model replaces it.
        view->setColumnWidth(0, 40);
        view->setColumnWidth(1, 300);
        // Installed last, after the placeholder model and widths are in place, so the test sees
        // only what the handlers themselves change.
        handlers = new ListBoxFichHandlers(view, list, highlight);
        // QWidget::isVisible is true only when every ancestor is shown, so the highlight checks
        // need the window shown.
        window.show();
    }

    // A drag entering the viewport's middle; true when the list takes it.
    bool enter(const QList<QUrl>& urls, const QString& text = {})
    {
        // QMimeData on the stack is enough because sendEvent delivers synchronously and the event
        // is gone before this function returns.
        QMimeData mime;
        // URLs and text are each set only when given, so a text-only drag carries no URL list at
        // all.
        if (!urls.isEmpty())
            mime.setUrls(urls);
        if (!text.isEmpty())
            mime.setText(text);
        // Sent straight to the viewport, bypassing a real drag session; isAccepted afterwards
        // reports the handler's decision.
        QDragEnterEvent e(view->viewport()->rect().center(), Qt::CopyAction, &mime, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &e);
        return e.isAccepted();
    }
    void leave()
    {
        // A leave event carries no position or data; the handlers should only hide the highlight.
        QDragLeaveEvent e;
        QCoreApplication::sendEvent(view->viewport(), &e);
    }
    void drop(const QList<QUrl>& urls)
    {
        QMimeData mime;
        mime.setUrls(urls);
        QDropEvent e(QPointF(view->viewport()->rect().center()), Qt::CopyAction, &mime, Qt::LeftButton,
                     Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &e);
    }
    bool ends()
    {
        // The spy is created after the triggering call, so this works only when intakeEnded is
        // emitted later from the event loop; wait returns false after 20000 ms otherwise.
        QSignalSpy spy(&list.intake(), &IntakeController::intakeEnded);
        return spy.wait(20000);
    }
};

} // namespace

class TstListBoxFich : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs init before every test function and every data row, so globals such as
    // Fncts::DrapMenu set by one test do not reach the next.
    void init() { resetProgramState(); }
    void columns();
    void dragAndDrop();
    void dragRefused_data();
    void dragRefused();
    void headingClicks();
    void controlClickOnPathCell();
    void rowTints_data();
    void rowTints();
    void buttons();
    void installedInWinMain();
    void hiddenCharactersShownVisibly_data();
    void hiddenCharactersShownVisibly();
    void rowNumbersShownWhole_data();
    void rowNumbersShownWhole();
};

void TstListBoxFich::columns()
{
    Window w;
    QHeaderView* h = w.view->header();
    QCOMPARE(h->count(), int(ColumnCount));
    // The expected headings come from the same localised title list the model is built from,
    // compared column by column.
    const QStringList headings = Localisation::columnHeadings(Localisation::ListBoxFichTitre());
    for (int c = 0; c < ColumnCount; ++c)
        QCOMPARE(w.list.model().headerData(c, Qt::Horizontal).toString(), headings.at(c));
    QCOMPARE(w.list.model().headerData(1, Qt::Horizontal).toString(), QStringLiteral("Chemin"));
    // Every column from ColNomComplet up to the last must start hidden, while the state column
    // stays shown.
    for (int c = ColNomComplet; c < ColumnCount; ++c)
        QVERIFY(h->isSectionHidden(c));
    QVERIFY(!h->isSectionHidden(ColEtat));
    // The widths the window gave survive the model change.
    QCOMPARE(h->sectionSize(1), 300);
    // A section minimum of 10 lets narrow columns be set below the header's default minimum.
    QCOMPARE(h->minimumSectionSize(), 10);
}

void TstListBoxFich::dragAndDrop()
{
    TestSupport::TempTree t;
    const QByteArray a = t.file("a");
    Window w;
    const QList<QUrl> urls{QUrl::fromLocalFile(QString::fromUtf8(a))};
    QVERIFY(w.enter(urls));
    QVERIFY(w.highlight->isVisible());
    // The highlight and the view are both children of the window, so equal geometries mean the
    // highlight covers the view exactly.
    QCOMPARE(w.highlight->geometry(), w.view->geometry());
    w.leave();
    QVERIFY(!w.highlight->isVisible());

    // The leave above hid the highlight, so the drag enters again before dropping, as a real drag
    // would.
    QVERIFY(w.enter(urls));
    w.drop(urls);
    QVERIFY(!w.highlight->isVisible());
    QVERIFY(w.ends());
    QCOMPARE(w.list.model().rowCount(), 1);
    // Read through the view's model, not the controller's, which also shows the view now shows the
    // file list's model and not the placeholder one.
    QCOMPARE(w.view->model()->index(0, ColChemin).data().toString(), Fncts::AbsPath_f(FileItem(a), true));
    QVERIFY(Fncts::DrapMenu);
}

void TstListBoxFich::dragRefused_data()
{
    // Two ways a drag is refused: a text-only drag with no URLs, and a host that refuses drops
    // while busy.
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("textOnly");
    QTest::newRow("text only") << false << true;
    QTest::newRow("program busy") << true << false;
}

void TstListBoxFich::dragRefused()
{
    QFETCH(bool, busy);
    QFETCH(bool, textOnly);
    TestSupport::TempTree t;
    Window w;
    // host.drops decides whether the host accepts drops at all; false stands for a busy program.
    w.host.drops = !busy;
    const QList<QUrl> urls =
        textOnly ? QList<QUrl>() : QList<QUrl>{QUrl::fromLocalFile(QString::fromUtf8(t.file("a")))};
    // Both rows carry text, so in the busy row the refusal comes from the host and not from the
    // data.
    QVERIFY(!w.enter(urls, QStringLiteral("some text")));
    QVERIFY(!w.highlight->isVisible());
}

void TstListBoxFich::headingClicks()
{
    TestSupport::TempTree t;
    Window w;
    // "b" is added first and so gets number 1, "a" gets number 2; sorting by name must therefore
    // reverse them.
    w.list.intake().ActButtAddFich(FileItem(t.file("b")));
    QVERIFY(w.ends());
    w.list.intake().ActButtAddFich(FileItem(t.file("a")));
    QVERIFY(w.ends());
    QHeaderView* h = w.view->header();
    // The click lands 5 pixels inside the section's left edge and halfway down the header, in
    // header-viewport coordinates.
    const QPoint onName(h->sectionViewportPosition(ColNouvNom) + 5, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, onName);
    QCOMPARE(w.list.model().sortColumn(), int(ColNouvNom));
    QCOMPARE(rowPaths(w.list.model(), t.root()), (QStringList{"a", "b"}));
    QCOMPARE(h->sortIndicatorSection(), int(ColNouvNom));

    // While busy a heading click leaves the number order.
    Fncts::DrapMenu = false;
    // Two clicks on the number heading would otherwise end in descending order; while busy the
    // rows must stay 1 then 2.
    const QPoint onNo(h->sectionViewportPosition(ColNo) + 5, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, onNo);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, onNo);
    QCOMPARE(rowNumbers(w.list.model()), (QStringList{"1", "2"}));

    // Emptying the list shows number order ascending in the heading.
    Fncts::DrapMenu = true;
    w.list.commands().PushButtDelList_Pressed();
    QCOMPARE(h->sortIndicatorSection(), int(ColNo));
    QCOMPARE(h->sortIndicatorOrder(), Qt::AscendingOrder);
}

void TstListBoxFich::controlClickOnPathCell()
{
    TestSupport::TempTree t;
    Window w;
    w.list.intake().ActButtAddFich(FileItem(t.file("a")));
    QVERIFY(w.ends());
    // With Control held in the fake modifiers, a left click on the path cell must copy that cell
    // as well as select.
    TestSupport::fakes().modifiers.held.control = true;
    const QRect cell = w.view->visualRect(w.list.model().index(0, ColChemin));
    QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, cell.center());
    // The clipboard receives the stored path cell, not a text rebuilt from the file.
    QCOMPARE(TestSupport::fakes().desktop.clipboard, w.list.model().cell(0, ColChemin));
    // The list still selects the row.
    QCOMPARE(w.list.commands().selectedRows(), QList<int>{0});
}

void TstListBoxFich::rowTints_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("painted");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("light, even") << 0 << false << true << QColor(243, 246, 250);
    // The odd light row is not painted, so its colour is left invalid and never compared.
    QTest::newRow("light, odd") << 1 << false << false << QColor();
    QTest::newRow("dark, even") << 2 << true << true << QColor(41, 38, 38);
    QTest::newRow("dark, odd") << 3 << true << true << QColor(33, 30, 30);
}

void TstListBoxFich::rowTints()
{
    QFETCH(int, row);
    QFETCH(bool, dark);
    QFETCH(bool, painted);
    QFETCH(QColor, colour);
    // rowTint depends only on the row and the dark flag, so no view is needed.
    const RowTint tint = rowTint(row, dark);
    QCOMPARE(tint.painted, painted);
    if (painted)
        QCOMPARE(QColor(tint.red, tint.green, tint.blue), colour);
}

void TstListBoxFich::buttons()
{
    TestSupport::TempTree t;
    Window w;
    // The buttons live on the stack after w and are destroyed first; a QObject's destructor
    // removes it from its parent, so the window does not delete them again.
    QPushButton delList(&w.window);
    QPushButton info(&w.window);
    QPushButton addFich(&w.window);
    ListButtons b;
    b.PushButtDelList = &delList;
    b.PushButtInfo = &info;
    b.PushButtAddFich = &addFich;
    connectListButtons(b, w.list);

    // The fake file dialog's answer is queued before the click, so the dialog the add button opens
    // returns this file.
    TestSupport::fakes().dialogs.chosen.enqueue(t.file("a"));
    addFich.click();
    QVERIFY(w.ends());
    QCOMPARE(w.list.model().rows(), 1);
    info.click();
    // The information button calls the host once, with true.
    QCOMPARE(w.host.infoCalls, QList<bool>{true});
    delList.click();
    QCOMPARE(w.list.model().rows(), 0);
    // The empty-list button gets a custom context menu, the one tst_listcommands builds in
    // delListMenu.
    QCOMPARE(delList.contextMenuPolicy(), Qt::CustomContextMenu);
}

void TstListBoxFich::installedInWinMain()
{
    TestSupport::TempTree t;
    const QByteArray file = t.file("Rapport final.TXT");
    // The real main window is used, with its file list already installed by the program.
    WinMain* w = WinMain::get();
    WinMainFileList* installed = WinMainFileList::instanceIfExists();
    QVERIFY(installed);
    FileListModel& model = installed->controller().model();
    // The list widget shows the installed controller's own model object, not a copy.
    QCOMPARE(w->ListBoxFich->model(), &model);
    QVERIFY(w->ListBoxFich->header()->isSectionHidden(ColNomComplet));
    w->show();
    // The add button is only expected to be enabled after EnableMenuBoutons has run.
    App::get().EnableMenuBoutons();
    QVERIFY(w->PushButtAddFich->isEnabled());

    // A drop on the list's viewport reaches the intake, and the row is previewed with the window's options.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromUtf8(file))});
    QWidget* viewport = w->ListBoxFich->viewport();
    QDragEnterEvent enter(viewport->rect().center(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QVERIFY(enter.isAccepted());
    // In the main window the drop highlight is CanvDrag.
    QVERIFY(w->CanvDrag->isVisible());
    QDropEvent drop(QPointF(viewport->rect().center()), Qt::CopyAction, &mime, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    // Created after the drop, so this relies on the intake ending later in the event loop, as in
    // Window::ends.
    QSignalSpy ended(&installed->controller().intake(), &IntakeController::intakeEnded);
    QVERIFY(ended.wait(20000));
    QCOMPARE(model.rows(), 1);
    // The name is split at the last dot: "Rapport final" and ".TXT", with the extension's case
    // kept.
    QCOMPARE(model.cell(0, ColNouvNom), QStringLiteral("Rapport final"));
    QCOMPARE(model.cell(0, ColExt), QStringLiteral(".TXT"));
    QVERIFY(Fncts::DrapMenu);
    // After the intake the busy flag is back, the progress wheel is hidden and the last selected
    // item is the dropped file.
    QVERIFY(!App::get().TraitEnCours);
    QVERIFY(!w->ProgWheelTt->isVisible());
    QCOMPARE(App::get().DerEltSelect, FileItem(file));

    // The empty-list button empties it.
    w->PushButtDelList->click();
    QCOMPARE(model.rows(), 0);
}

// Each row: a file's name on disk, its new-name cell as the list shows it, and that cell as stored.
void TstListBoxFich::hiddenCharactersShownVisibly_data()
{
    QTest::addColumn<QByteArray>("onDisk");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");
    // C0 controls show as their Unicode control pictures in the cells, while the stored name keeps
    // the characters themselves.
    QTest::newRow("line end and TAB")
        << QByteArray("a\nb\tc.txt") << QStringLiteral("a\u240Ab\u2409c") << QStringLiteral("a\nb\tc");
    // The name splits at the last dot, so ".exe" is the extension; the override character is shown
    // as the text <U+202E>.
    QTest::newRow("right-to-left override")
        << QStringLiteral("facture\u202Etxt.exe").toUtf8() << QStringLiteral("facture<U+202E>txt")
        << QStringLiteral("facture\u202Etxt");
    // A line separator is not a C0 control, so it is shown as <U+2028> text rather than a control
    // picture.
    QTest::newRow("line separator") << QStringLiteral("sep\u2028a.txt").toUtf8()
                                    << QStringLiteral("sep<U+2028>a") << QStringLiteral("sep\u2028a");
}

// The cells show such characters visibly; Copy from the list still takes the name itself.
void TstListBoxFich::hiddenCharactersShownVisibly()
{
    QFETCH(QByteArray, onDisk);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    TestSupport::TempTree t;
    const QByteArray file = t.file(onDisk);
    WinMain* w = WinMain::get();
    FileListController& controller = WinMainFileList::instanceIfExists()->controller();
    w->show();
    App::get().EnableMenuBoutons();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromUtf8(file))});
    QWidget* viewport = w->ListBoxFich->viewport();
    QDragEnterEvent enter(viewport->rect().center(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QDropEvent drop(QPointF(viewport->rect().center()), Qt::CopyAction, &mime, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    QSignalSpy ended(&controller.intake(), &IntakeController::intakeEnded);
    QVERIFY(ended.wait(20000));
    FileListModel& model = controller.model();
    QCOMPARE(model.rows(), 1);

    const QModelIndex name = model.index(0, ColNouvNom);
    QCOMPARE(name.data().toString(), shown);
    // The extension is taken from the last dot of the name on disk; for the override row that
    // gives ".exe".
    const QString ext = QString::fromUtf8(onDisk.mid(onDisk.lastIndexOf('.')));
    // The path cell shows the same visible marks as the name cell, followed by the extension.
    QVERIFY(model.index(0, ColChemin).data().toString().endsWith(shown + ext));
    QCOMPARE(model.cell(0, ColNouvNom), stored);

    w->activateWindow();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, w->ListBoxFich->visualRect(name).center());
    QCOMPARE(w->ListBoxFich->currentIndex(), name);
    // Control-C on the current cell copies the stored name with its hidden characters, not the
    // shown text.
    QTest::keyClick(w->ListBoxFich, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(TestSupport::fakes().desktop.clipboard, stored);

    // Emptied so the next data row and later tests start from an empty list.
    w->PushButtDelList->click();
    QCOMPARE(model.rows(), 0);
}

// Each row: the column-width text, the list font's size (0: the standard one), and whether "No" is hidden.
void TstListBoxFich::rowNumbersShownWhole_data()
{
    QTest::addColumn<QString>("widths");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<bool>("hidden");
    QTest::newRow("designed widths") << FileListView::designWidths() << 0 << false;
    QTest::newRow("plain widths stored by an earlier version")
        << QStringLiteral("40,300,40,200,60,140,20,0,0,0") << 0 << false;
    QTest::newRow("a larger list font") << FileListView::designWidths() << 20 << false;
    QTest::newRow("a larger list font over plain widths")
        << QStringLiteral("40,300,40,200,60,140,20,0,0,0") << 20 << false;
    // A width of 0 for the number column keeps it hidden even with the other widths written in
    // other forms.
    QTest::newRow("a width of 0 still hides the column")
        << QStringLiteral("0,*,40,25%,60,140,20,0,0,0") << 0 << true;
}

// With 100,000 rows the "No" cells show six digits whole, and the star column leaves room for them.
void TstListBoxFich::rowNumbersShownWhole()
{
    QFETCH(QString, widths);
    QFETCH(int, pointSize);
    QFETCH(bool, hidden);
    WinMain* w = WinMain::get();
    FileListView* view = w->ListBoxFich;
    FileListModel& model = WinMainFileList::instanceIfExists()->controller().model();
    // The guard runs on every exit, including the early return and a failing check, so later rows
    // get an empty list, the standard font and the designed widths back.
    const auto restore = qScopeGuard([&] {
        w->PushButtDelList->click();
        view->setFont(FileListView::standardFont());
        view->setColumnWidthsText(FileListView::designWidths());
    });
    w->show();
    QVERIFY(view->setColumnWidthsText(widths));
    // As "Préférences" changes it, after the widths.
    if (pointSize > 0) {
        QFont font = view->font();
        font.setPointSize(pointSize);
        view->setFont(font);
    }
    const int count = 100000;
    // Rows added with addElement are taken into the model by commitRows in one go; reserving first
    // avoids growing the storage 100,000 times.
    model.reserveRows(count);
    for (int i = 0; i < count; ++i)
        model.addElement(FileItem("/nowhere/" + QByteArray::number(i)), QString(), Rename::RowCells{});
    model.commitRows();
    const QModelIndex last = model.index(count - 1, ColNo);
    // The last of 100,000 rows carries number 100000, six digits, the widest this test needs to
    // show.
    QCOMPARE(last.data().toString(), QStringLiteral("100000"));
    view->scrollToBottom();

    QCOMPARE(view->isColumnHidden(ColNo), hidden);
    if (hidden)
        return;
    const QFontMetrics metrics(view->font());
    // The horizontal room the style takes around a cell's text, counted on both sides.
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    const int width = view->columnWidth(ColNo);
    // Six nines are used as the widest six-digit text; on failure the message gives the column
    // width.
    QVERIFY2(width >= metrics.horizontalAdvance(QStringLiteral("999999")) + margins,
             qPrintable(QString::number(width)));
    // elidedText returns the text unchanged only when it fits, so equality means no ellipsis was
    // drawn.
    QCOMPARE(metrics.elidedText(last.data().toString(), Qt::ElideRight, width - margins),
             QStringLiteral("100000"));
    // The cell asks for no more than it has.
    QStyleOptionViewItem option;
    option.font = view->font();
    option.fontMetrics = metrics;
    QVERIFY(view->itemDelegateForIndex(last)->sizeHint(option, last).width() <= width);
    // Sum of the widths of the visible columns only.
    int shown = 0;
    for (int c = 0; c < ColumnCount; ++c)
        shown += view->isColumnHidden(c) ? 0 : view->columnWidth(c);
    // Only a width text with a star entry is expected to keep the visible columns within the
    // viewport.
    if (widths.contains(QLatin1Char('*')))
        QVERIFY2(shown <= view->viewport()->width(), qPrintable(QString::number(shown)));
}

VORTHANEL_WIDGET_TEST_MAIN(TstListBoxFich)

#include "tst_listboxfich.moc"
