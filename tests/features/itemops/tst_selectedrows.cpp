// The commands on the selected rows over a real file list model and real trees: the walk, which rows a
// deletion removes and what it selects, the visibility mark, and the one report at the end.

#include "ColonPath.h"
#include "FileListController.h"
#include "FileListTestSupport.h"
#include "Localisation.h"
#include "SelectedRows.h"
#include "TempTree.h"
#include "TestMain.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using FileList::ColVerr;
using Platform::FileItem;
using Platform::Sound;
using TestSupport::fakes;
using TestSupport::TempTree;

namespace {

// Bundles a fake host, a controller over it and the selected-rows commands over that controller.
// Members are built in declaration order, so each one finds the member it takes already
// constructed.
struct List
{
    FileListTest::FakeHost host;
    FileList::FileListController controller{host};
    ItemOps::SelectedRows rows{controller, nullptr};

    // Adds an item with no recorded identity and with the given mark in the ColVerr column.
    // Defaults to "☐"; the visibility test passes marks with or without "⌷".
    void add(const FileItem& item, const QString& verr = QStringLiteral("☐"))
    {
        Rename::RowCells cells;
        cells.ColVerr = verr;
        controller.model().addElement(item, FileList::urlPathOf(item), Fncts::AbsPath_f(item, true), cells);
    }
    // As the intake adds it: with the identity of the item it found.
    void addListed(const FileItem& item)
    {
        Platform::ItemId id;
        // A failing QCOMPARE returns from this helper only, so the row is not added but the slot
        // goes on, already marked failed.
        QCOMPARE(Platform::itemIdAt(item.path(), false, &id), 0);
        controller.model().addElement(item, Fncts::AbsPath_f(item, true), Rename::RowCells{}, {},
                                      Rename::ItemIdentity{id, false});
    }
    // Commits the added rows first so the positions name real model rows. Select|Rows adds each
    // whole row to what is already selected rather than replacing it.
    void select(const QList<int>& positions)
    {
        controller.model().commitRows();
        for (int p : positions)
            controller.selection().select(controller.model().index(p, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Asks the selection model row by row, so the positions come back in ascending order, as the
    // expected lists are written.
    QList<int> selected()
    {
        QList<int> out;
        for (int r = 0; r < controller.model().rows(); ++r) {
            if (controller.selection().isRowSelected(r, QModelIndex()))
                out.append(r);
        }
        return out;
    }
};

// Only the last dialog message is checked, because the report comes after the confirmation
// question; with no messages at all it is false.
bool reportedFailure()
{
    const auto& m = fakes().dialogs.messages;
    return !m.isEmpty() && m.last().message == QStringLiteral("Certains éléments n'ont pas été traités.");
}

} // namespace

class TestSelectedRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this before every test function and every data row.
    void init() { FileListTest::resetProgramState(); }

    // Ten rows: each of the five commands on an empty list and on a list with one unselected row.
    void nothingSelectedIsOneBeep_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("withRows");
        for (bool withRows : {false, true}) {
            for (int c = 0; c < 5; ++c)
                QTest::addRow("command %d, %s", c, withRows ? "no selection" : "empty list") << c << withRows;
        }
    }
    void nothingSelectedIsOneBeep()
    {
        QFETCH(int, command);
        QFETCH(bool, withRows);
        TempTree t;
        List l;
        if (withRows)
            l.add(FileItem(t.file("a")));
        // The row exists but nothing is selected, so both cases reach the commands with an empty
        // selection.
        l.controller.model().commitRows();
        // Indexed by the command column: 0 copy, 1 delete, 2 and 3 the two alias variants, 4 the
        // visibility toggle.
        const std::function<void()> commands[] = {
            [&] { l.rows.EltsSelCopy(); }, [&] { l.rows.EltsSelSupp(); }, [&] { l.rows.EltsSelAlias(true); },
            [&] { l.rows.EltsSelAlias(false); }, [&] { l.rows.InvVisSelElts(); }};
        commands[command]();
        QCOMPARE(fakes().sounds.beeps, 1);
        QVERIFY(fakes().dialogs.messages.isEmpty());
        QVERIFY(fakes().dialogs.choosers.isEmpty());
        QVERIFY(fakes().sounds.played.isEmpty());
        // "a" is only created when there is a row, so it must still exist exactly in that case.
        QCOMPARE(t.exists("a"), withRows);
    }

    // Files "0" to "4" get numbers 1 to 5. Deleting positions 1 and 3 (numbers 2 and 4) leaves 1,
    // 3, 5 and selects position 2, the row after the last deletion. With nothing after it, as for
    // 3 and 4, the new last row is selected. A row whose item stays keeps its selection beside
    // that one.
    void deletionRemovesTheRowsOfDeletedItems_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QList<int>>("missing"); // removed outside the program first
        QTest::addColumn<QList<int>>("locked");  // the owner without write permission
        QTest::addColumn<QStringList>("numbersLeft");
        QTest::addColumn<QList<int>>("selectedAfter");
        QTest::newRow("rows 1 and 3 of 5") << QList<int>{1, 3} << QList<int>{} << QList<int>{}
                                           << QStringList{"1", "3", "5"} << QList<int>{2};
        QTest::newRow("the two bottom rows") << QList<int>{3, 4} << QList<int>{} << QList<int>{}
                                             << QStringList{"1", "2", "3"} << QList<int>{2};
        QTest::newRow("a missing item stays, selected")
            << QList<int>{0, 2} << QList<int>{2} << QList<int>{} << QStringList{"2", "3", "4", "5"}
            << QList<int>{0, 1};
        QTest::newRow("a locked item stays, selected") << QList<int>{0, 2} << QList<int>{} << QList<int>{2}
                                                       << QStringList{"2", "3", "4", "5"} << QList<int>{0, 1};
    }
    void deletionRemovesTheRowsOfDeletedItems()
    {
        QFETCH(QList<int>, selected);
        QFETCH(QList<int>, missing);
        QFETCH(QList<int>, locked);
        QFETCH(QStringList, numbersLeft);
        QFETCH(QList<int>, selectedAfter);
        TempTree t;
        List l;
        for (const char* n : {"0", "1", "2", "3", "4"})
            l.add(FileItem(t.file(n)));
        l.select(selected);
        for (int m : missing)
            QCOMPARE(::unlink(t.path(QByteArray::number(m)).constData()), 0);
        for (int m : locked)
            QCOMPARE(::chmod(t.path(QByteArray::number(m)).constData(), 0444), 0);
        fakes().dialogs.answers.enqueue(Platform::DiagAction);
        l.rows.EltsSelSupp();
        for (int m : locked)
            QVERIFY(t.exists(QByteArray::number(m)));
        // Any missing or locked row makes the command a partial failure.
        const bool failed = !missing.isEmpty() || !locked.isEmpty();
        QCOMPARE(FileListTest::rowNumbers(l.controller.model()), numbersLeft);
        QCOMPARE(l.selected(), selectedAfter);
        QCOMPARE(l.controller.model().consistencyError(), QString());
        // NoElt stays 5 after removals, so deleting rows does not lower it.
        QCOMPARE(l.controller.model().NoElt(), 5u);
        QCOMPARE(reportedFailure(), failed);
        // The Whit sound is played only when every selected item went.
        QCOMPARE(fakes().sounds.played, failed ? QList<Sound>{} : QList<Sound>{Sound::Whit});
        // One question, neither beeped nor naming the items.
        QCOMPARE(fakes().dialogs.messages.first().explanation, QString());
        // A failure is marked by the report and a single beep.
        QCOMPARE(fakes().sounds.beeps, failed ? 1 : 0);
    }

    // Rows top/a (a folder) and top/b; top/a is exchanged with work/victim, outside, while the question
    // or the destination chooser is up: that row fails and the outside folder is left as it was.
    void aRowSwappedWhileADialogIsUpIsLeft_data()
    {
        QTest::addColumn<bool>("copy");
        QTest::newRow("deletion") << false;
        QTest::newRow("copy") << true;
    }
    void aRowSwappedWhileADialogIsUpIsLeft()
    {
        QFETCH(bool, copy);
        TempTree t;
        t.file("top/a/mine.txt", "mine");
        t.file("top/b", "b");
        t.file("work/victim/theirs.txt", "theirs");
        t.folder("dest");
        List l;
        l.add(FileItem(t.path("top/a")));
        l.add(FileItem(t.path("top/b")));
        l.select({0, 1});
        // Once: the report at the end is a dialog too.
        fakes().dialogs.whileUp = [&t, swapped = false]() mutable {
            if (!swapped)
                swapped = ::renameat2(AT_FDCWD, t.path("top/a").constData(), AT_FDCWD,
                                      t.path("work/victim").constData(), RENAME_EXCHANGE) == 0;
        };
        if (copy) {
            fakes().dialogs.chosen.enqueue(t.path("dest"));
            l.rows.EltsSelCopy();
            // Only "b" arrives: the row for top/a now names the exchanged folder and is not
            // copied.
            QCOMPARE(t.list("dest"), QList<QByteArray>{"b"});
        } else {
            fakes().dialogs.answers.enqueue(Platform::DiagAction);
            l.rows.EltsSelSupp();
            QVERIFY(!t.exists("top/b"));
            // The row numbered 2 (top/b) is removed; row 1 stays.
            QCOMPARE(FileListTest::rowNumbers(l.controller.model()), QStringList{"1"});
        }
        // After the exchange, each folder holds the other's file; both being intact shows neither
        // was deleted nor copied from.
        QCOMPARE(t.read("top/a/theirs.txt"), QByteArray("theirs"));
        QCOMPARE(t.read("work/victim/mine.txt"), QByteArray("mine"));
        QVERIFY(reportedFailure());
    }

    void aRowReplacedSinceItWasListedIsLeft_data()
    {
        QTest::addColumn<int>("kind"); // 0 deletion, 1 copy, 2 visibility
        QTest::newRow("deletion") << 0;
        QTest::newRow("copy") << 1;
        QTest::newRow("visibility") << 2;
    }
    // Rows carry the identity found when listed. Renaming a.txt away and hard-linking
    // work/theirs.txt to its name leaves the same path on a different item.
    void aRowReplacedSinceItWasListedIsLeft()
    {
        QFETCH(int, kind);
        TempTree t;
        t.file("top/a.txt", "mine");
        t.file("top/b", "b");
        t.file("work/theirs.txt", "theirs");
        t.folder("dest");
        List l;
        l.addListed(FileItem(t.path("top/a.txt")));
        l.addListed(FileItem(t.path("top/b")));
        // The listed file moved aside, and a file from elsewhere given its name.
        QVERIFY(::rename(t.path("top/a.txt").constData(), t.path("top/a-orig.txt").constData()) == 0);
        QVERIFY(::link(t.path("work/theirs.txt").constData(), t.path("top/a.txt").constData()) == 0);
        l.select({0, 1});
        switch (kind) {
        case 0:
            fakes().dialogs.answers.enqueue(Platform::DiagAction);
            l.rows.EltsSelSupp();
            QVERIFY(!t.exists("top/b"));
            QCOMPARE(FileListTest::rowNumbers(l.controller.model()), QStringList{"1"});
            break;
        case 1:
            fakes().dialogs.chosen.enqueue(t.path("dest"));
            l.rows.EltsSelCopy();
            QCOMPARE(t.list("dest"), QList<QByteArray>{"b"});
            break;
        default:
            l.rows.InvVisSelElts();
            // .hidden lists hidden names one per line; only "b" is written, because the replaced
            // a.txt is skipped.
            QCOMPARE(t.read("top/.hidden"), QByteArray("b\n"));
            break;
        }
        QCOMPARE(t.read("top/a.txt"), QByteArray("theirs"));
        // With a hard link, deleting top/a.txt would not touch this name. Both reads together show
        // the linked item was left whole.
        QCOMPARE(t.read("work/theirs.txt"), QByteArray("theirs"));
        QCOMPARE(t.read("top/a-orig.txt"), QByteArray("mine"));
        QVERIFY(reportedFailure());
    }

    // "Renuméroter" carries each row's listed item to its new number: an item put in a renumbered row's
    // place since it was listed is still another item, and another row's is not mistaken for it.
    void aRenumberedRowKeepsItsListedItem()
    {
        TempTree t;
        t.file("top/a.txt", "mine");
        t.file("top/b", "b");
        t.file("work/theirs.txt", "theirs");
        List l;
        l.addListed(FileItem(t.path("top/a.txt")));
        l.addListed(FileItem(t.path("top/b")));
        FileList::FileListModel& model = l.controller.model();
        model.commitRows();
        // Descending by number puts b (number 2) at position 0 and a.txt (number 1) at position 1.
        model.sort(FileList::ColNo, Qt::DescendingOrder);
        // Renumbering from the top gives b number 1 and a.txt number 2, as the two checks below
        // confirm.
        l.controller.commands().PushButtReordNoList_Pressed();
        QCOMPARE(FileListTest::rowNumbers(model), (QStringList{"1", "2"}));
        QCOMPARE(model.elementOfRow(1), FileItem(t.path("top/a.txt")));
        QVERIFY(::rename(t.path("top/a.txt").constData(), t.path("top/a-orig.txt").constData()) == 0);
        QVERIFY(::link(t.path("work/theirs.txt").constData(), t.path("top/a.txt").constData()) == 0);
        l.select({0, 1});
        fakes().dialogs.answers.enqueue(Platform::DiagAction);
        l.rows.EltsSelSupp();
        QVERIFY(!t.exists("top/b"));
        QCOMPARE(t.read("top/a.txt"), QByteArray("theirs"));
        QCOMPARE(t.read("top/a-orig.txt"), QByteArray("mine"));
        // b's row (now 1) is gone; a.txt's row, number 2, stays because its item was replaced
        // after listing.
        QCOMPARE(FileListTest::rowNumbers(model), QStringList{"2"});
        QVERIFY(reportedFailure());
    }

    // In a list sorted against its numbers, each row is compared with the item listed under its own
    // number, not under its place in the view.
    void aSortedRowIsComparedWithItsOwnListedItem()
    {
        TempTree t;
        t.file("top/a.txt", "a");
        t.file("top/b/inside", "inside");
        List l;
        l.addListed(FileItem(t.path("top/a.txt")));
        l.addListed(FileItem(t.path("top/b")));
        FileList::FileListModel& model = l.controller.model();
        model.commitRows();
        model.sort(FileList::ColNo, Qt::DescendingOrder);
        // Position 0 holds b, listed under number 2; position 0 in insertion order would be a.txt.
        QCOMPARE(model.elementOfRow(0), FileItem(t.path("top/b")));
        l.select({0});
        fakes().dialogs.answers.enqueue(Platform::DiagAction);
        l.rows.EltsSelSupp();
        QVERIFY(!t.exists("top/b"));
        QCOMPARE(t.read("top/a.txt"), QByteArray("a"));
        // Only the folder b went; a.txt's row, number 1, remains untouched.
        QCOMPARE(FileListTest::rowNumbers(model), QStringList{"1"});
        // The question only: no report.
        QCOMPARE(fakes().dialogs.messages.size(), 1);
        QCOMPARE(fakes().dialogs.messages.first().message, Localisation::Txt_SurEffEltsSel());
    }

    void deletingEveryRowResetsTheList()
    {
        TempTree t;
        List l;
        l.add(FileItem(t.file("a")));
        l.add(FileItem(t.folder("d")));
        l.select({0, 1});
        fakes().dialogs.answers.enqueue(Platform::DiagAction);
        l.rows.EltsSelSupp();
        QCOMPARE(l.controller.model().rows(), 0);
        // Once no rows remain, numbering starts again from 1.
        QCOMPARE(l.controller.model().nextNumber(), 1);
        QCOMPARE(t.list(), QList<QByteArray>());
    }

    void declinedDeletionChangesNothing()
    {
        TempTree t;
        List l;
        l.add(FileItem(t.file("a")));
        l.select({0});
        // Cancelling the question must leave the file, the row and the sounds as they were.
        fakes().dialogs.answers.enqueue(Platform::DiagCancel);
        l.rows.EltsSelSupp();
        QVERIFY(t.exists("a"));
        QCOMPARE(l.controller.model().rows(), 1);
        QVERIFY(fakes().sounds.played.isEmpty());
        QCOMPARE(fakes().sounds.beeps, 0);
    }

    void aFolderGoesBeforeTheRowsOfItsContent()
    {
        TempTree t;
        List l;
        l.add(FileItem(t.folder("d")));
        l.add(FileItem(t.file("d/inside")));
        l.select({0, 1});
        fakes().dialogs.answers.enqueue(Platform::DiagAction);
        l.rows.EltsSelSupp();
        QVERIFY(!t.exists("d"));
        // Deleting d takes d/inside with it, so that row's item is already gone when its turn
        // comes. Its row (number 2) stays, and the report shows a failure.
        QCOMPARE(FileListTest::rowNumbers(l.controller.model()), QStringList{"2"});
        QVERIFY(reportedFailure());
    }

    // Row positions past the range of 16 bits: exactly the rows whose items were deleted go.
    void manyRows()
    {
        TempTree t;
        List l;
        const FileItem absent(t.path("absent"));
        // Every row but two names the same path that never exists. Only positions 32770 and 32990
        // have real files, so only those two rows can go.
        for (int i = 0; i < 33000; ++i)
            l.add(i == 32770 || i == 32990 ? FileItem(t.file(QByteArray::number(i))) : absent);
        l.select({32770, 32990});
        fakes().dialogs.answers.enqueue(Platform::DiagAction);
        l.rows.EltsSelSupp();
        const FileList::FileListModel& m = l.controller.model();
        // 33000 rows less the two deleted leave 32998.
        QCOMPARE(m.rows(), 32998);
        // The row numbered 32772 was at position 32771 and moves up one, past the single deleted
        // row above it.
        QCOMPARE(m.cell(32770, FileList::ColNo), QStringLiteral("32772"));
        // Number 32992 was at position 32991 and moves up two, to 32989; that row, the one after
        // the last deletion, is left selected.
        QCOMPARE(m.cell(32989, FileList::ColNo), QStringLiteral("32992"));
        QCOMPARE(l.selected(), QList<int>{32989});
        QCOMPARE(t.list(), QList<QByteArray>());
    }

    void copiesAndLinksReportTheirFailuresOnce_data()
    {
        QTest::addColumn<int>("command"); // 0 copy, 1 alias, 2 link
        QTest::newRow("copy") << 0;
        QTest::newRow("alias") << 1;
        QTest::newRow("link") << 2;
    }
    void copiesAndLinksReportTheirFailuresOnce()
    {
        QFETCH(int, command);
        TempTree t;
        List l;
        l.add(FileItem(t.file("src/a", "a")));
        // dest already holds "taken", so this row cannot be placed there and its existing content
        // must survive.
        l.add(FileItem(t.file("src/taken", "new")));
        l.add(FileItem(t.folder("src/Tool.app")));
        t.file("dest/taken", "kept");
        l.select({0, 1, 2});
        fakes().dialogs.chosen.enqueue(t.path("dest"));
        if (command == 0)
            l.rows.EltsSelCopy();
        else
            l.rows.EltsSelAlias(command == 1);
        // The destination chooser opens at src, the folder holding the selected items.
        QCOMPARE(fakes().dialogs.choosers.first().initialFolder, QString::fromUtf8(t.path("src")));
        QCOMPARE(t.list("dest"), (QList<QByteArray>{"Tool.app", "a", "taken"}));
        QCOMPARE(t.read("dest/taken"), QByteArray("kept"));
        // The alias and link commands leave a symbolic link; copy leaves a plain file.
        QCOMPARE(t.isSymlink("dest/a"), command != 0);
        QVERIFY(reportedFailure());
        // Only the "taken" row failed, giving one report and one beep and no success sound.
        QCOMPARE(fakes().sounds.beeps, 1);
        QVERIFY(fakes().sounds.played.isEmpty());
    }

    void visibilityMarks()
    {
        TempTree t;
        List l;
        l.add(FileItem(t.file("a")), QStringLiteral("☑"));
        // "⌷" marks an item as hidden. b is listed in .hidden, created just below, to match its
        // mark.
        l.add(FileItem(t.file("b")), QStringLiteral("☐⌷"));
        t.file(".hidden", "b\n");
        l.add(FileItem(t.file(".dot")), QStringLiteral("☐"));
        l.add(FileItem(t.file("unselected")), QStringLiteral("☐"));
        l.select({0, 1, 2});
        l.rows.InvVisSelElts();
        const FileList::FileListModel& m = l.controller.model();
        // a gains the mark and b loses it. The unselected row keeps "☐".
        QCOMPARE(m.cell(0, ColVerr), QStringLiteral("☑⌷"));
        QCOMPARE(m.cell(1, ColVerr), QStringLiteral("☐"));
        // A dot-name cannot be shown: a failure, and the mark says what the item is.
        QCOMPARE(m.cell(2, ColVerr), QStringLiteral("☐⌷"));
        QCOMPARE(m.cell(3, ColVerr), QStringLiteral("☐"));
        // .hidden now names a instead of b.
        QCOMPARE(t.read(".hidden"), QByteArray("a\n"));
        QVERIFY(reportedFailure());
    }
};

VORTHANEL_TEST_MAIN(TestSelectedRows)
#include "tst_selectedrows.moc"
