/*
 * Drives the extension table window through its slots, buttons, keys and drag events, and checks
 * what it shows, what it asks and what it writes back. Each test opens the window with openWith,
 * which copies a table into the member the window edits and passes the member prefs, so after a
 * close the test compares both with what it expected. init resets the fakes and the globals the
 * window reads before every test, and cleanup closes whatever a test left open with Annuler, so
 * each test starts from a closed window. Dialog answers, chosen files and held modifiers are
 * queued on the fakes before the click that uses them, and the fakes record messages, choosers and
 * sounds for the checks.
 */
#include "ExtTable.h"
#include "FnctsState.h"
#include "Localisation.h"
#include "TempTree.h"
#include "WidgetTestMain.h"
#include "WinExt.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QWindow>

using ExtRules::ExtRow;
using TestSupport::fakes;

namespace {

// Builds an ExtTable from a brace list of rows so tests can write tables inline; an empty list
// gives an empty table.
ExtTable tableOf(std::initializer_list<ExtRow> rows)
{
    return ExtRules::tableOf(QList<ExtRow>(rows));
}

// Reads the list's rows in display order, so comparisons see the current sort rather than the
// table's order.
QList<ExtRow> listRows(const WinExt* w)
{
    QList<ExtRow> rows;
    for (int i = 0; i < w->ListBoxTabExt->rowCount(); ++i)
        rows.append(w->ListBoxTabExt->row(i));
    return rows;
}

// Returns the display indices of the top-level items that are selected; empty when none is.
QList<int> selectedRows(const WinExt* w)
{
    QList<int> rows;
    for (int i = 0; i < w->ListBoxTabExt->rowCount(); ++i) {
        if (w->ListBoxTabExt->topLevelItem(i)->isSelected())
            rows.append(i);
    }
    return rows;
}

// Finds the line edit an open cell editor puts in the viewport; findChild yields nullptr when no
// cell is being edited, which callers check with QVERIFY.
QLineEdit* openEditor(const WinExt* w)
{
    return w->ListBoxTabExt->viewport()->findChild<QLineEdit*>();
}

} // namespace

class TestWinExt : public QObject
{
    Q_OBJECT

    ExtTable table;
    // The window reads these at opening and writes the place, widths and sort back into them at
    // closing, as the tests check after each close.
    ExtWindow::WinExtPrefs prefs;
    WinExt* w = nullptr;

    // Copies t into the member first, so the window edits the member while the caller's own copy
    // stays as the expected original.
    void openWith(const ExtTable& t)
    {
        table = t;
        w = WinExt::get();
        w->openOn(table, prefs);
    }

private Q_SLOTS:
    // Runs before each test: resets the fakes, sets DrapMenu back to true, restores default prefs
    // and empties the three font lists that rowHeightIncrement fills.
    void init()
    {
        fakes().reset();
        Fncts::DrapMenu = true;
        prefs = ExtWindow::WinExtPrefs();
        Fncts::TabFontNoms.clear();
        Fncts::TabFontTailles.clear();
        Fncts::TabFontHauts.clear();
    }

    // Runs after each test; a window left open is closed through Annuler, so the closed state and
    // the absence of devCheck messages are checked for every test.
    void cleanup()
    {
        if (w && w->isOpen())
            w->PushButtAnnuler_Pressed();
        QVERIFY(!WinExt::get()->isOpen());
        QVERIFY(fakes().devCheck.messages.isEmpty());
    }

    void firstOpening()
    {
        QSignalSpy open(WinExt::get(), &WinExt::openChanged);
        openWith(tableOf({{".b", "BBBB", ""}, {".a", "AAAA", ""}}));
        QVERIFY(w->isVisible());
        QVERIFY(w->isModal());
        // With default prefs the window takes 500,68,280,500 and writes that rectangle back into
        // prefs at once.
        QCOMPARE(w->geometry(), QRect(500, 68, 280, 500));
        QCOMPARE(prefs.WExtPos, QRect(500, 68, 280, 500));
        // DrapMenu is false while the window is open and true again after Annuler below.
        QCOMPARE(Fncts::DrapMenu, false);
        // openChanged is emitted once with true on opening and once more with false on closing.
        QCOMPARE(open.size(), 1);
        QCOMPARE(open.at(0).at(0).toBool(), true);
        // Filled from the table and sorted on the remembered column.
        QCOMPARE(listRows(w), (QList<ExtRow>{{".a", "AAAA", ""}, {".b", "BBBB", ""}}));
        // Column 2 is headed Créat, and column 3 is hidden.
        QCOMPARE(w->ListBoxTabExt->headerItem()->text(2), QStringLiteral("Créat"));
        QVERIFY(w->ListBoxTabExt->isColumnHidden(3));
        QCOMPARE(w->windowTitle(), Localisation::GrBoxExt());
        // Controls keep their distance to the edges they are locked to.
        QCOMPARE(w->PushButtValFerme->geometry(), QRect(160, 460, 100, 20));
        QCOMPARE(w->ListBoxTabExt->geometry(), QRect(20, 14, 240, 410));
        QCOMPARE(w->PushButtDefTab->geometry(), QRect(20, 429, 26, 20));

        w->PushButtAnnuler_Pressed();
        QVERIFY(!w->isVisible());
        QCOMPARE(Fncts::DrapMenu, true);
        QCOMPARE(open.size(), 2);
        QCOMPARE(open.at(1).at(0).toBool(), false);
    }

    void rememberedRectangleApplied()
    {
        // A remembered rectangle is applied exactly and kept unchanged in prefs.
        prefs.WExtPos = QRect(100, 68, 300, 600);
        openWith({});
        QCOMPARE(w->geometry(), QRect(100, 68, 300, 600));
        QCOMPARE(prefs.WExtPos, QRect(100, 68, 300, 600));
    }

    void columnWidths()
    {
        openWith({});
        // With no remembered widths the designed text "*,60,60,0" is stored in prefs and kept as
        // DefLargeColListTabExt.
        QCOMPARE(prefs.LargeColListTabExt, QStringLiteral("*,60,60,0"));
        QCOMPARE(w->DefLargeColListTabExt, QStringLiteral("*,60,60,0"));
        w->PushButtAnnuler_Pressed();

        prefs.LargeColListTabExt = QStringLiteral("120,40,40,0");
        openWith({});
        // Remembered widths change the columns but not the designed text the window keeps for a
        // reset.
        QCOMPARE(w->DefLargeColListTabExt, QStringLiteral("*,60,60,0"));
        QCOMPARE(w->ListBoxTabExt->columnWidth(0), 120);
        QCOMPARE(w->ListBoxTabExt->columnWidth(1), 40);
        QCOMPARE(w->ListBoxTabExt->columnWidthsText(), QStringLiteral("120,40,40,0"));

        // "+" with Option and Command puts the designed widths back and adds nothing.
        fakes().modifiers.held.option = true;
        fakes().modifiers.held.command = true;
        w->PushButtAddExt->click();
        QCOMPARE(w->ListBoxTabExt->columnWidthsText(), QStringLiteral("*,60,60,0"));
        QCOMPARE(w->ListBoxTabExt->columnWidth(1), 60);
        QCOMPARE(w->ListBoxTabExt->rowCount(), 0);
        QVERIFY(fakes().dialogs.choosers.isEmpty());

        // A width the user drags is what the closing keeps, and the next opening takes it back.
        w->ListBoxTabExt->header()->resizeSection(1, 75);
        // The closing stores the widths text; only section 1 changed, so the other entries, the
        // leading "*" included, keep their earlier text.
        w->PushButtAnnuler_Pressed();
        QCOMPARE(prefs.LargeColListTabExt, QStringLiteral("*,75,60,0"));
        openWith({});
        QCOMPARE(w->ListBoxTabExt->columnWidth(1), 75);
    }

    // The close box and Ctrl+W, through the real window, are Annuler: the table is left as it was, though
    // a row would fail Ok's check, and no question is asked; the sort is kept as any close keeps it.
    void closeBoxAndCtrlWAreAnnuler_data()
    {
        // Each row names how the window is closed; the last types into an open cell before Ctrl+W.
        QTest::addColumn<QString>("way");
        QTest::newRow("close box") << QStringLiteral("close box");
        QTest::newRow("Ctrl+W") << QStringLiteral("Ctrl+W");
        QTest::newRow("Ctrl+W while a cell is typed in") << QStringLiteral("Ctrl+W in a cell");
    }
    void closeBoxAndCtrlWAreAnnuler()
    {
        QFETCH(QString, way);
        const ExtTable original = tableOf({{".jpg", "JPG", "8BIM"}, {".png", "PNGf", "ogle"}});
        QSignalSpy open(WinExt::get(), &WinExt::openChanged);
        openWith(original);
        // The window must be active for the close request and the shortcut to reach it through the
        // real window system.
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Sorting descending on column 1 before closing lets the test see that even this close
        // stores sort column 1.
        w->ListBoxTabExt->header()->setSortIndicator(1, Qt::DescendingOrder);
        w->ListBoxTabExt->removeRowAt(1);
        if (way == QLatin1String("close box")) {
            QVERIFY(w->windowHandle()->close());
        } else {
            QWidget* target = w->ListBoxTabExt;
            // In the cell variant the key goes to the open editor, so the shortcut must work while
            // typing, and the typed text is dropped with the rest.
            if (way.endsWith(QLatin1String("cell"))) {
                w->ListBoxTabExt->editCell(0, 1);
                target = openEditor(w);
                QVERIFY(target);
                QTest::keyClicks(target, QStringLiteral("PEG"));
            }
            target->setFocus();
            QTest::keyClick(target, Qt::Key_W, Qt::ControlModifier);
        }
        QVERIFY(!w->isOpen());
        QVERIFY(!w->isVisible());
        // Compared with the caller's copy: neither the removed row nor any typing reaches the
        // table.
        QCOMPARE(table, original);
        QVERIFY(fakes().dialogs.messages.isEmpty());
        QCOMPARE(fakes().sounds.beeps, 0);
        QCOMPARE(prefs.ColTriListTabExt, 1);
        QCOMPARE(open.size(), 2);
        QCOMPARE(Fncts::DrapMenu, true);
    }

    // Its remembered place is brought, frame included, within the screen's free area: above a bottom panel
    // here, with its buttons in view; the place kept is the one shown.
    void opensWithinTheFreeArea()
    {
        // The screen is 620 high but only 596 is free; the remembered window reaching 68 plus 550,
        // that is 618, plus its frame, would not fit.
        const QRect available(0, 0, 1024, 596);
        fakes().screens.list = {{QRect(0, 0, 1024, 620), available}};
        prefs.WExtPos = QRect(100, 68, 300, 550);
        openWith({});
        const QRect frame = w->windowHandle()->frameGeometry();
        QVERIFY(available.contains(frame));
        // The frame is moved up until its bottom meets the free area's bottom, while the client
        // size stays 300 by 550.
        QCOMPARE(frame.bottom(), available.bottom());
        QCOMPARE(w->geometry().size(), QSize(300, 550));
        // Both bottom buttons must lie inside the free area in global coordinates.
        for (QWidget* button :
             {static_cast<QWidget*>(w->PushButtValFerme), static_cast<QWidget*>(w->PushButtAnnuler)})
            QVERIFY(available.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())));
        const QRect shown = w->geometry();
        w->PushButtAnnuler_Pressed();
        // What is stored is the moved rectangle, not the remembered one.
        QCOMPARE(prefs.WExtPos, shown);
    }

    void closingKeepsSortAndPlace()
    {
        openWith(tableOf({{".a", "AAAA", ""}, {".b", "BBBB", ""}}));
        // Descending on column 1 puts BBBB ahead of AAAA.
        w->ListBoxTabExt->header()->setSortIndicator(1, Qt::DescendingOrder);
        QCOMPARE(listRows(w).first().type, QStringLiteral("BBBB"));
        w->setGeometry(300, 200, 400, 450);
        w->PushButtAnnuler_Pressed();
        // The close stores column 1, false for the descending order, and the rectangle set just
        // before.
        QCOMPARE(prefs.ColTriListTabExt, 1);
        QCOMPARE(prefs.SortTriListTabExt, false);
        QCOMPARE(prefs.WExtPos, QRect(300, 200, 400, 450));

        // The next opening sorts as it was left.
        openWith(tableOf({{".a", "AAAA", ""}, {".b", "BBBB", ""}}));
        // The same rows come in with .a first, yet .b is shown first, so the stored descending
        // order is applied.
        QCOMPARE(listRows(w).first().ext, QStringLiteral(".b"));
    }

    void fillingClampsTheSortColumn_data()
    {
        // Out-of-range sort columns from prefs: the four columns allow 0 to 3, so 7 becomes 3 and
        // -2 becomes 0.
        QTest::addColumn<int>("remembered");
        QTest::addColumn<int>("applied");
        QTest::newRow("7") << 7 << 3;
        QTest::newRow("-2") << -2 << 0;
    }
    void fillingClampsTheSortColumn()
    {
        QFETCH(int, remembered);
        QFETCH(int, applied);
        prefs.ColTriListTabExt = remembered;
        openWith({});
        // The clamped value is written back into prefs as well as applied to the list.
        QCOMPARE(prefs.ColTriListTabExt, applied);
        QCOMPARE(w->ListBoxTabExt->sortColumn(), applied);
    }

    void fillingTakesTheShortestList()
    {
        openWith({});
        // Three extensions, two types and three creators give two rows, since filling stops at the
        // shortest list; empty lists then leave no rows, replacing the earlier ones.
        w->AfficherTabExt({".a", ".b", ".c"}, {"AAAA", "BBBB"}, {"", "", ""});
        QCOMPARE(w->ListBoxTabExt->rowCount(), 2);
        w->AfficherTabExt({}, {}, {});
        QCOMPARE(w->ListBoxTabExt->rowCount(), 0);
    }

    void annulerLeavesTheTable()
    {
        const ExtTable original = tableOf({{".a", "AAAA", ""}, {".b", "BBBB", ""}});
        openWith(original);
        // Changing a cell and removing a row touch only the list; Annuler must leave the table as
        // it was.
        w->ListBoxTabExt->topLevelItem(0)->setText(1, QStringLiteral("ZZZZ"));
        w->ListBoxTabExt->removeRowAt(1);
        w->PushButtAnnuler_Pressed();
        QCOMPARE(table, original);
        // Reopening on the table shows the original rows, so nothing of the edit survived.
        openWith(table);
        QCOMPARE(listRows(w), ExtRules::rowsOf(original));
    }

    void escIsAnnuler()
    {
        openWith(tableOf({{".a", "AAAA", ""}}));
        w->ListBoxTabExt->removeRowAt(0);
        // Escape sent to the window acts as Annuler: the removed row is still in the table.
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(!w->isOpen());
        QCOMPARE(table, tableOf({{".a", "AAAA", ""}}));
    }

    void okOnTheDefaults()
    {
        // The default table has 84 rows, all accepted by Ok with no question.
        openWith(defaultExtTable());
        const QList<ExtRow> shown = listRows(w);
        QCOMPARE(shown.size(), 84);
        w->PushButtValFerme->click();
        QVERIFY(fakes().dialogs.messages.isEmpty());
        QVERIFY(!w->isOpen());
        QVERIFY(!w->isVisible());
        // The table takes the list's display order.
        QCOMPARE(ExtRules::rowsOf(table), shown);
        QCOMPARE(Fncts::DrapMenu, true);
    }

    void okOnAnEmptyList()
    {
        openWith(tableOf({{".a", "AAAA", ""}}));
        w->ListBoxTabExt->removeRowAt(0);
        w->PushButtValFerme->click();
        // An emptied list is accepted with no question and gives an empty table.
        QVERIFY(fakes().dialogs.messages.isEmpty());
        QVERIFY(!w->isOpen());
        QCOMPARE(table, ExtTable{});
    }

    void okInvalidRowDeleted()
    {
        // The .jpg row, whose type JPG is shorter than the other fields, is the row Ok stops on.
        openWith(tableOf({{".jpg", "JPG", "8BIM"}, {".png", "PNGf", "ogle"}}));
        // DiagAction picks the action button, Supprimer, which deletes the named row and lets Ok
        // finish closing.
        fakes().dialogs.answers.enqueue(Platform::DiagAction);
        w->PushButtValFerme->click();
        // One beep comes with the question, whose message ends with a heading line and the .jpg
        // row.
        QCOMPARE(fakes().sounds.beeps, 1);
        QCOMPARE(fakes().dialogs.messages.size(), 1);
        const Platform::MessageRequest& m = fakes().dialogs.messages.first();
        QVERIFY(m.message.endsWith(
            QStringLiteral("\n            Ext /  Type / Créat /     3\n        .jpg /   JPG /  8BIM")));
        QCOMPARE(m.actionCaption, QStringLiteral("Supprimer"));
        QCOMPARE(m.cancelCaption, QStringLiteral("Éditer"));
        // Only two buttons are offered: the alternate caption is empty.
        QVERIFY(m.alternateCaption.isEmpty());
        QVERIFY(!w->isOpen());
        QCOMPARE(table, tableOf({{".png", "PNGf", "ogle"}}));
    }

    void okInvalidRowEdited()
    {
        const ExtTable original = tableOf({{".jpg", "JPG", "8BIM"}, {".png", "PNGf", "ogle"}});
        openWith(original);
        // DiagCancel is the Éditer button: the window stays open, DrapMenu stays false, and the
        // offending row's column 1 is opened for editing.
        fakes().dialogs.answers.enqueue(Platform::DiagCancel);
        w->PushButtValFerme->click();
        QVERIFY(w->isOpen());
        QCOMPARE(Fncts::DrapMenu, false);
        QCOMPARE(table, original);
        QVERIFY(w->ListBoxTabExt->isEditing());
        QCOMPARE(w->ListBoxTabExt->currentColumn(), 1);
        QCOMPARE(w->ListBoxTabExt->currentItem()->text(0), QStringLiteral(".jpg"));

        // The correction typed in the open cell counts though Ok is pressed while it is still open.
        QLineEdit* editor = openEditor(w);
        QVERIFY(editor);
        // The text is only put in the editor, not committed; Ok must take it in before checking.
        editor->setText(QStringLiteral("JPEG"));
        w->PushButtValFerme->click();
        // Still one message: the corrected row passes, so Ok closes without a second question.
        QCOMPARE(fakes().dialogs.messages.size(), 1);
        QVERIFY(!w->isOpen());
        QCOMPARE(table, tableOf({{".jpg", "JPEG", "8BIM"}, {".png", "PNGf", "ogle"}}));
    }

    void okTypedCellIsChecked()
    {
        openWith(tableOf({{".png", "PNGf", "ogle"}}));
        // Column 2 of the only row is opened and ogl typed in; the message ending in ogl shows Ok
        // checked the typed text, not the stored ogle.
        w->ListBoxTabExt->editCell(0, 2);
        QLineEdit* editor = openEditor(w);
        QVERIFY(editor);
        editor->setText(QStringLiteral("ogl"));
        fakes().dialogs.answers.enqueue(Platform::DiagCancel);
        w->PushButtValFerme->click();
        QCOMPARE(fakes().dialogs.messages.size(), 1);
        QVERIFY(fakes().dialogs.messages.first().message.endsWith(QStringLiteral("   ogl")));
        // After Éditer the table is unchanged; the window stays open for cleanup to close.
        QCOMPARE(table, tableOf({{".png", "PNGf", "ogle"}}));
    }

    void okDuplicates()
    {
        prefs.ColTriListTabExt = 1; // by type: the joker row first
        openWith(tableOf({{".jpg", "JPEG", "8BIM"}, {".jpg", "****", "8BIM"}}));
        QCOMPARE(listRows(w).first().type, QStringLiteral("****"));
        fakes().dialogs.answers.enqueue(Platform::DiagAction);
        w->PushButtValFerme->click();
        QCOMPARE(fakes().dialogs.messages.size(), 1);
        const Platform::MessageRequest& m = fakes().dialogs.messages.first();
        // The message names row 1, the **** row shown first, and the explanation names row 2;
        // DiagAction, captioned Supprimer 2, deletes the JPEG row and keeps the **** row.
        QVERIFY(m.message.endsWith(QStringLiteral("1-     .jpg /  **** /  8BIM")));
        QCOMPARE(m.explanation, QStringLiteral(" 2-       .jpg /  JPEG /  8BIM"));
        QCOMPARE(m.actionCaption, QStringLiteral("Supprimer 2"));
        QCOMPARE(m.alternateCaption, QStringLiteral("Supprimer 1"));
        QCOMPARE(fakes().sounds.beeps, 1);
        QCOMPARE(table, tableOf({{".jpg", "****", "8BIM"}}));
    }

    void okDuplicateEditedThenOkAgain()
    {
        // Ok asks one question on these rows, and after Éditer column 1 is open for editing.
        openWith(tableOf({{".a", "", ""}, {".b", "", ""}, {".c", "CCCC", ""}}));
        fakes().dialogs.answers.enqueue(Platform::DiagCancel);
        w->PushButtValFerme->click();
        QVERIFY(w->isOpen());
        QVERIFY(w->ListBoxTabExt->isEditing());
        QCOMPARE(w->ListBoxTabExt->currentColumn(), 1);
        QLineEdit* editor = openEditor(w);
        QVERIFY(editor);
        editor->setText(QStringLiteral("BBBB"));
        // Once the edited row's type is BBBB, the second Ok asks nothing and all three rows are
        // kept.
        w->PushButtValFerme->click();
        QCOMPARE(fakes().dialogs.messages.size(), 1);
        QVERIFY(!w->isOpen());
        QCOMPARE(ExtRules::rowsOf(table).size(), 3);
    }

    void addWithTheChooser()
    {
        // The temporary tree holds a file with an extension, a plain folder, a folder named with
        // .app and a file whose name starts with a dot.
        TestSupport::TempTree tree;
        const QByteArray notes = tree.file("Notes.TXT");
        const QByteArray folder = tree.folder("Dossier");
        const QByteArray package = tree.folder("Tool.app");
        const QByteArray dotName = tree.file(".profile");
        // The chooser must open on this remembered folder.
        prefs.DerEltSelect = Platform::FileItem(folder);
        openWith({});
        for (const QByteArray& chosen : {notes, folder, package, dotName})
            fakes().dialogs.chosen.enqueue(chosen);
        fakes().modifiers.held.option = true; // Option alone is no variant
        // Each click takes the next queued path, adds a row and opens its column 0 for editing;
        // the new row is at index i, so rows are added at the end in order.
        for (int i = 0; i < 4; ++i) {
            w->PushButtAddExt->click();
            QVERIFY(w->ListBoxTabExt->isEditing());
            QCOMPARE(w->ListBoxTabExt->currentColumn(), 0);
            QCOMPARE(w->ListBoxTabExt->currentItem(), w->ListBoxTabExt->topLevelItem(i));
        }
        // Commits the editor left open by the last click before the rows are read.
        w->ListBoxTabExt->commitPendingEdit();
        // Worked result: Notes.TXT gives .TXT, the folder gives an empty extension, Tool.app gives
        // .app, and .profile gives an empty extension, so a leading dot alone is not taken as an
        // extension.
        QCOMPARE(listRows(w),
                 (QList<ExtRow>{{".TXT", "", ""}, {"", "", ""}, {".app", "", ""}, {"", "", ""}}));
        QCOMPARE(fakes().dialogs.choosers.size(), 4);
        QCOMPARE(fakes().dialogs.choosers.first().initialFolder, QString::fromUtf8(folder));
        QCOMPARE(fakes().dialogs.choosers.first().prompt, Localisation::Txt_SelectFichier());

        // Cancelled: nothing.
        w->PushButtAddExt->click();
        // With the queue of chosen paths empty the chooser counts as cancelled: no row, no beep,
        // and the remembered folder is unchanged.
        QCOMPARE(w->ListBoxTabExt->rowCount(), 4);
        QCOMPARE(fakes().sounds.beeps, 0);
        QCOMPARE(prefs.DerEltSelect, Platform::FileItem(folder));
    }

    void removeSelected_data()
    {
        // Each row gives the row count, the selected indices, the rows left, the selection
        // expected afterwards and the extension of its first selected row.
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("left");
        QTest::addColumn<QList<int>>("selectedAfter");
        QTest::addColumn<QString>("selectedExt");
        // Worked case: rows .0 to .9 minus .2, .3 and .7 leave .0, .1, .4, .5, .6, .8, .9, and .8,
        // now at index 5, the row after the last removed, is selected. With the last row removed,
        // .8 at index 8 is selected; removing all leaves no selection; removing row 0 selects .1
        // at index 0.
        QTest::newRow("2, 3 and 7 of 10") << 10 << QList<int>{2, 3, 7} << 7 << QList<int>{5} << ".8";
        QTest::newRow("last row") << 10 << QList<int>{9} << 9 << QList<int>{8} << ".8";
        QTest::newRow("every row") << 3 << QList<int>{0, 1, 2} << 0 << QList<int>{} << "";
        QTest::newRow("first row") << 3 << QList<int>{0} << 2 << QList<int>{0} << ".1";
    }
    void removeSelected()
    {
        QFETCH(int, rows);
        QFETCH(QList<int>, selected);
        QFETCH(int, left);
        QFETCH(QList<int>, selectedAfter);
        QFETCH(QString, selectedExt);
        ExtTable t;
        // Builds the table one row at a time, row i having extension .i with empty type and
        // creator.
        for (int i = 0; i < rows; ++i)
            t = ExtRules::tableOf(ExtRules::rowsOf(t) << ExtRow{QStringLiteral(".%1").arg(i), "", ""});
        openWith(t);
        for (int r : selected)
            w->ListBoxTabExt->topLevelItem(r)->setSelected(true);
        w->PushButtDelExt->click();
        QCOMPARE(w->ListBoxTabExt->rowCount(), left);
        QCOMPARE(selectedRows(w), selectedAfter);
        if (!selectedAfter.isEmpty())
            QCOMPARE(w->ListBoxTabExt->row(selectedAfter.first()).ext, selectedExt);
        // A removal plays the Whit sound once and gives no beep.
        QCOMPARE(fakes().sounds.played, QList<Platform::Sound>{Platform::Sound::Whit});
        QCOMPARE(fakes().sounds.beeps, 0);
        // Removing rows changes only the list, not the table.
        QCOMPARE(table, t);
    }

    void removeWithoutSelection()
    {
        openWith(tableOf({{".a", "", ""}}));
        // With nothing selected the button only beeps: no sound is played and nothing is removed.
        w->ListBoxTabExt->clearSelection();
        w->PushButtDelExt->click();
        QCOMPARE(w->ListBoxTabExt->rowCount(), 1);
        QCOMPARE(fakes().sounds.beeps, 1);
        QVERIFY(fakes().sounds.played.isEmpty());
    }

    void resetToDefaults()
    {
        const ExtTable original = tableOf({{".a", "AAAA", ""}});
        prefs.ColTriListTabExt = 1;
        openWith(original);
        w->ListBoxTabExt->header()->setSortIndicator(0, Qt::DescendingOrder);

        // The question comes with a beep; the Btn_Annuler answer leaves the one row.
        fakes().dialogs.answers.enqueue(Platform::DiagCancel);
        w->PushButtDefTab->click();
        QCOMPARE(fakes().sounds.beeps, 1);
        QCOMPARE(fakes().dialogs.messages.size(), 1);
        QCOMPARE(fakes().dialogs.messages.first().message, Localisation::Txt_ResetListExt());
        QCOMPARE(fakes().dialogs.messages.first().actionCaption, Localisation::Btn_ResetList());
        QCOMPARE(fakes().dialogs.messages.first().cancelCaption, Localisation::Btn_Annuler());
        QCOMPARE(w->ListBoxTabExt->rowCount(), 1);

        fakes().dialogs.answers.enqueue(Platform::DiagAction);
        w->PushButtDefTab->click();
        // After DiagAction the 84 default rows replace the list.
        QCOMPARE(w->ListBoxTabExt->rowCount(), 84);
        // Sorted as the window opened, not as the heading was clicked since.
        QCOMPARE(w->ListBoxTabExt->sortColumn(), 1);
        QCOMPARE(w->ListBoxTabExt->row(0).type, QStringLiteral(".WP4"));

        // A reset affects only the list: Annuler leaves the table as it was.
        w->PushButtAnnuler_Pressed();
        QCOMPARE(table, original);
    }

    void dropAddsExistingItems()
    {
        TestSupport::TempTree tree;
        const QByteArray photo = tree.file("photo.jpeg");
        const QByteArray target = tree.file("cible.pdf");
        // alias points to a PDF file; perdu points to gone.txt, which is removed next so the link
        // dangles.
        const QByteArray alias = tree.symlink("alias", target);
        tree.file("gone.txt");
        const QByteArray dangling = tree.symlink("perdu", tree.path("gone.txt"));
        QFile::remove(QString::fromUtf8(tree.path("gone.txt")));
        openWith({});

        QMimeData mime;
        // The dropped URLs are an existing file, the dangling link and the link to the PDF.
        mime.setUrls({Platform::FileItem(photo).url(), Platform::FileItem(dangling).url(),
                      Platform::FileItem(alias).url()});
        // Qt hands a drop only to the widget that accepted the drag's entry.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w->ListBoxTabExt->viewport(), &enter);
        // Accepting the entry also shows CanvDrag.
        QVERIFY(enter.isAccepted());
        QVERIFY(w->CanvDrag->isVisible());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w->ListBoxTabExt->viewport(), &drop);
        w->ListBoxTabExt->commitPendingEdit();
        // Worked result: photo.jpeg gives .jpeg, the dangling link adds nothing and causes the one
        // beep, and alias, whose own name has no extension, gives the .pdf of its target.
        QCOMPARE(listRows(w), (QList<ExtRow>{{".jpeg", "", ""}, {".pdf", "", ""}}));
        QCOMPARE(fakes().sounds.beeps, 1);
        // The drop hides CanvDrag again.
        QVERIFY(!w->CanvDrag->isVisible());
    }

    void dragEnter_data()
    {
        // The entry is expected to be accepted only when the data carries file URLs and the add
        // button is enabled.
        QTest::addColumn<bool>("withFolder");
        QTest::addColumn<bool>("gateEnabled");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("folder") << true << true << true;
        QTest::newRow("text only") << false << true << false;
        QTest::newRow("add button disabled") << true << false << false;
    }
    void dragEnter()
    {
        QFETCH(bool, withFolder);
        QFETCH(bool, gateEnabled);
        QFETCH(bool, accepted);
        TestSupport::TempTree tree;
        const QByteArray folder = tree.folder("Dossier");
        openWith({});
        w->PushButtAddExt->setEnabled(gateEnabled);
        QMimeData mime;
        if (withFolder)
            mime.setUrls({Platform::FileItem(folder).url()});
        else
            mime.setText(QStringLiteral("texte"));
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Starting ignored makes isAccepted report what the window decided.
        enter.ignore();
        QCoreApplication::sendEvent(w->ListBoxTabExt->viewport(), &enter);
        QCOMPARE(enter.isAccepted(), accepted);
        QCOMPARE(w->CanvDrag->isVisible(), accepted);
        if (accepted)
            QCOMPARE(w->CanvDrag->geometry(), w->ListBoxTabExt->geometry());
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(w->ListBoxTabExt->viewport(), &leave);
        QVERIFY(!w->CanvDrag->isVisible());
        // Re-enables the add button this test may have disabled, since later tests take the window
        // from WinExt::get again.
        w->PushButtAddExt->setEnabled(true);
    }

    void rowHeightIncrement()
    {
        openWith(tableOf({{".a", "", ""}}));
        // The row height with no font entries, kept as the reference.
        const int automatic = w->ListBoxTabExt->visualItemRect(w->ListBoxTabExt->topLevelItem(0)).height();
        w->PushButtAnnuler_Pressed();
        // Two font names, two sizes and three heights; the third index in prefs.IndLstBxFont is 2,
        // matching the "+2" entry.
        Fncts::TabFontNoms = QStringList{QString(), QString()};
        Fncts::TabFontTailles = QStringList{"0", "6"};
        Fncts::TabFontHauts = QStringList{"0", "+1", "+2"};
        prefs.IndLstBxFont = {0, 0, 2};
        openWith(tableOf({{".a", "", ""}}));
        // The same row is expected to be 2 pixels taller than the reference.
        QCOMPARE(w->ListBoxTabExt->visualItemRect(w->ListBoxTabExt->topLevelItem(0)).height(), automatic + 2);
    }
};

VORTHANEL_WIDGET_TEST_MAIN(TestWinExt)
#include "tst_winext.moc"
