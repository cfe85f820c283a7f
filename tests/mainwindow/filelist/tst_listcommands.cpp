// The rows and their commands: the sort rule, renumbering, removing, emptying, the cell clicks, the seven
// clipboard forms and the after-pass menu of the empty-list button.

#include "ClipboardForms.h"
#include "ColonPath.h"
#include "ComposedTexts.h"
#include "FileListController.h"
#include "FileListTestSupport.h"
#include "FnctsFiles.h"
#include "HandOver.h"
#include "Localisation.h"
#include "TempTree.h"

#include <QtTest>

using namespace FileList;
using namespace FileListTest;
using Platform::Modifiers;
using Platform::Sound;

namespace {

// Maps letters to held keys: C Command, O Option, T Control, S Shift; "OS" gives Option and Shift,
// other letters are ignored.
Modifiers keys(const QString& held)
{
    Modifiers m;
    m.command = held.contains(u'C');
    m.option = held.contains(u'O');
    m.control = held.contains(u'T');
    m.shift = held.contains(u'S');
    return m;
}

struct Listed
{
    FakeHost host;
    FileListController list{host};

    // Builds a walk result by hand and drives HandOver until step returns false, so the rows are
    // in the model on return, unlike the asynchronous intake in tst_listboxfich.
    void add(const QList<QByteArray>& paths)
    {
        WalkResult walk;
        for (const QByteArray& p : paths) {
            const FileItem item(p);
            // Each entry records the item, whether it is an alias and whether it is a folder.
            walk.entries.append({item, item.isAlias(), Fncts::IsDoss_f(item)});
        }
        HandOver h(list.model(), host, walk);
        while (h.step()) {
        }
    }
    void select(const QList<int>& rows)
    {
        // The old selection is cleared first, so only the given rows end up selected, each as a
        // whole row.
        list.selection().clearSelection();
        for (int r : rows)
            list.selection().select(list.model().index(r, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // consistencyError returns an empty text when the model's arrays agree; every test checks for
    // that.
    QString error() const { return const_cast<Listed*>(this)->list.model().consistencyError(); }
};

} // namespace

class TstListCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { resetProgramState(); }
    void sortRule_data();
    void sortRule();
    void controlCharactersShownAsSymbols_data();
    void controlCharactersShownAsSymbols();
    void numbersAfterRemovalAndReset();
    void renumber();
    void renumberLetsARemovedItemBeAddedAgain();
    void anItemAddedAfterAPassIsCountedOnce();
    void renumberWithOptionCommand();
    void removeSelected();
    void removeEverything();
    void emptyTheList();
    void formeOfKeys_data();
    void formeOfKeys();
    void clipboardForms_data();
    void clipboardForms();
    void clipboardLeavesOutMissingRows();
    void shellQuotedPastesAsItself_data();
    void shellQuotedPastesAsItself();
    void cellClicks_data();
    void cellClicks();
    void dateCellClick();
    void delListMenu();
};

void TstListCommands::sortRule_data()
{
    QTest::addColumn<bool>("idle");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QStringList>("numbers");

    // Rows 1 "b" 200 s, 2 "A" 100 s, 3 "a" 200 s, 4 "C" 50 s.
    QTest::newRow("number ascending") << true << int(ColNo) << false << QStringList{"1", "2", "3", "4"};
    QTest::newRow("number descending") << true << int(ColNo) << true << QStringList{"4", "3", "2", "1"};
    // "A" (2) and "a" (3) tie when case is ignored and keep number order, giving 2, 3, then "b"
    // (1) and "C" (4).
    QTest::newRow("text, case ignored, ties by number")
        << true << int(ColNouvNom) << false << QStringList{"2", "3", "1", "4"};
    QTest::newRow("text descending reverses the ties too")
        << true << int(ColNouvNom) << true << QStringList{"4", "1", "3", "2"};
    // Seconds 50 (4), 100 (2), 200 (1), 200 (3), the tie kept by number: 4, 2, 1, 3.
    QTest::newRow("date column by the hidden seconds")
        << true << int(ColModif) << false << QStringList{"4", "2", "1", "3"};
    QTest::newRow("date descending") << true << int(ColModif) << true << QStringList{"3", "1", "2", "4"};
    // While busy the rows stay in number order whatever heading and direction are asked for.
    QTest::newRow("busy: any heading keeps number order")
        << false << int(ColNouvNom) << true << QStringList{"1", "2", "3", "4"};
    QTest::newRow("busy: date heading too")
        << false << int(ColModif) << false << QStringList{"1", "2", "3", "4"};
}

void TstListCommands::sortRule()
{
    QFETCH(bool, idle);
    QFETCH(int, column);
    QFETCH(bool, descending);
    QFETCH(QStringList, numbers);
    TestSupport::TempTree t;
    Listed l;
    l.add({t.file("1"), t.file("2"), t.file("3"), t.file("4")});
    FileListModel& m = l.list.model();
    const QStringList names{"b", "A", "a", "C"};
    const QStringList secs{"200", "100", "200", "50"};
    for (int r = 0; r < 4; ++r) {
        m.setCell(r, ColNouvNom, names.at(r));
        // The shown dates run against the seconds, so sorting by that text would give 4, 3, 2, 1
        // and the date rows would fail.
        m.setCell(r, ColModif, QStringLiteral("date %1").arg(9 - r));
        m.setCell(r, ColDateSec, secs.at(r));
    }
    // Shuffle first, so that number order has to be restored when it is the answer.
    m.sort(ColNo, Qt::DescendingOrder);
    // Fncts::DrapMenu false marks the program as busy for the sort.
    Fncts::DrapMenu = idle;
    m.sort(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    QCOMPARE(rowNumbers(m), numbers);
    // The requested column is reported even in the busy rows, where the rows themselves stay in
    // number order.
    QCOMPARE(m.sortColumn(), column);
    QVERIFY(l.error().isEmpty());
}

void TstListCommands::controlCharactersShownAsSymbols_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("line feed") << QStringLiteral("a\nb") << QStringLiteral("a\u240Ab");
    QTest::newRow("carriage return") << QStringLiteral("Icon\r") << QStringLiteral("Icon\u240D");
    QTest::newRow("TAB") << QStringLiteral("a\tb.txt") << QStringLiteral("a\u2409b.txt");
    // SOH, ESC and US each become their own control picture; the printable "[0m" between them is
    // left as it is.
    QTest::newRow("SOH, ESC and US") << QStringLiteral("\001a\x1B[0m\x1F")
                                     << QStringLiteral("\u2401a\u241B[0m\u241F");
    // DEL, outside the C0 range, still gets its control picture.
    QTest::newRow("DEL") << QStringLiteral("a\x7F") << QStringLiteral("a\u2421");
}

// Only what the cells show changes: the stored names, which the sort, the rename and the copies read, keep
// their control characters.
void TstListCommands::controlCharactersShownAsSymbols()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    TestSupport::TempTree t;
    Listed l;
    // Row 1 is named as row 2 is shown: the two look alike and stay two names.
    l.add({t.file(shown.toUtf8()), t.file(name.toUtf8())});
    FileListModel& m = l.list.model();
    const auto display = [&m](int row, int column) { return m.index(row, column).data().toString(); };
    QCOMPARE(display(1, ColNouvNom), shown);
    QCOMPARE(display(1, ColNomComplet), shown);
    QVERIFY(display(1, ColChemin).endsWith(shown));
    // Both rows display the same path text, though the stored paths differ.
    QCOMPARE(display(1, ColChemin), display(0, ColChemin));
    QCOMPARE(m.cell(1, ColNouvNom), name);
    QCOMPARE(m.cell(1, ColNomComplet), name);
    // The stored path cell names the real file, with its control character.
    QCOMPARE(m.cell(1, ColChemin), Fncts::AbsPath_f(FileItem(t.path(name.toUtf8())), true));

    // A control character sorts before its symbol: number 2 first, not a tie kept in number order.
    m.sort(ColNouvNom, Qt::AscendingOrder);
    QCOMPARE(rowNumbers(m), (QStringList{"2", "1"}));
    l.select({0});
    // Option and Shift select form 4, the new names, so the clipboard receives the stored name
    // with its control character.
    TestSupport::fakes().modifiers.held = keys("OS");
    l.list.commands().PushButtPressPapList_Pressed();
    QCOMPARE(TestSupport::fakes().desktop.clipboard, name);
    QVERIFY(l.error().isEmpty());
}

void TstListCommands::numbersAfterRemovalAndReset()
{
    TestSupport::TempTree t;
    Listed l;
    l.add({t.file("a"), t.file("b"), t.file("c")});
    l.select({1});
    l.list.commands().PushButtDelElt_Pressed();
    l.add({t.file("d")});
    // "b" had number 2; "d" still gets 4, so numbers are not given back on removal.
    QCOMPARE(rowNumbers(l.list.model()), (QStringList{"1", "3", "4"}));
    // The model's own removal keeps the arrays in step too.
    QVERIFY(l.list.model().removeRows(1, 1));
    QVERIFY(l.list.model().TabUpathElts().at(2).isEmpty());
    QVERIFY(l.error().isEmpty());
    // After the reset the counter starts again and "a" can be listed again, under number 1.
    l.list.ResetListe(true);
    l.add({t.path("a")});
    QCOMPARE(rowNumbers(l.list.model()), QStringList{"1"});
    QVERIFY(l.error().isEmpty());
}

void TstListCommands::renumber()
{
    TestSupport::TempTree t;
    Listed l;
    l.add({t.file("a"), t.file("b"), t.file("c")});
    FileListModel& m = l.list.model();
    // Seconds 10, 9, 8 for "a", "b", "c", so sorting by date puts them as "c", "b", "a".
    for (int r = 0; r < 3; ++r)
        m.setCell(r, ColDateSec, QString::number(10 - r));
    m.sort(ColModif, Qt::AscendingOrder);
    QCOMPARE(rowPaths(m, t.root()), (QStringList{"c", "b", "a"}));
    l.list.commands().PushButtReordNoList_Pressed();
    // The order on screen stays; the numbers follow it; the list is sorted by number.
    QCOMPARE(rowPaths(m, t.root()), (QStringList{"c", "b", "a"}));
    QCOMPARE(rowNumbers(m), (QStringList{"1", "2", "3"}));
    // element is read by number: number 1 is now "c", which was first on screen.
    QCOMPARE(m.element(1), FileItem(t.path("c")));
    QCOMPARE(m.sortColumn(), int(ColNo));
    QCOMPARE(m.sortOrder(), Qt::AscendingOrder);
    // The host is told once of the change.
    QCOMPARE(l.host.changes, 1);
    QVERIFY(l.error().isEmpty());
}

void TstListCommands::renumberLetsARemovedItemBeAddedAgain()
{
    TestSupport::TempTree t;
    Listed l;
    // After removing number 2 and renumbering, the counter stays at 5 while the rows read 1 to 4,
    // and the entry for number 5 is empty.
    l.add({t.file("1"), t.file("2"), t.file("3"), t.file("4"), t.file("5")});
    FileListModel& m = l.list.model();
    l.select({1});
    l.list.commands().PushButtDelElt_Pressed();
    l.list.commands().PushButtReordNoList_Pressed();
    QCOMPARE(rowNumbers(m), (QStringList{"1", "2", "3", "4"}));
    QCOMPARE(m.NoElt(), 5u);
    QVERIFY(m.TabUpathElts().at(4).isEmpty());
    QVERIFY(l.error().isEmpty());

    // "5" now carries number 4; removed, it can come back, with the number after the old last one.
    l.select({3});
    l.list.commands().PushButtDelElt_Pressed();
    l.add({t.path("5")});
    QCOMPARE(rowPaths(m, t.root()), (QStringList{"1", "3", "4", "5"}));
    // "5" comes back with 6, one more than the counter's 5, not with its old 4 or 5.
    QCOMPARE(rowNumbers(m), (QStringList{"1", "2", "3", "6"}));
    QVERIFY(l.error().isEmpty());
}

// A pass's moves leave the path index to be made again: an item added next is counted once, so that
// removing its row lets it be added again.
void TstListCommands::anItemAddedAfterAPassIsCountedOnce()
{
    TestSupport::TempTree t;
    Listed l;
    l.add({t.file("a")});
    FileListModel& m = l.list.model();
    // Replacing the element stands for a move made by a pass.
    m.replaceElement(0, FileItem(t.file("b")));
    const FileItem c(t.file("c"));
    // Added with a colon path of its own, then committed as a new row after the first.
    m.addElement(c, QStringLiteral("x:c"), Rename::RowCells(), Rename::ParentRecord());
    m.commitRows();
    m.removeRowsAt({1});
    // Once its row is removed the item is no longer listed, so it can be added again.
    QVERIFY(!m.isListed(c));
    QVERIFY2(l.error().isEmpty(), qPrintable(l.error()));
}

void TstListCommands::renumberWithOptionCommand()
{
    TestSupport::TempTree t;
    Listed l;
    l.add({t.file("a"), t.file("b")});
    l.list.model().sort(ColNo, Qt::DescendingOrder);
    // Option and Command together make the renumber button restore the column widths instead.
    TestSupport::fakes().modifiers.held = keys("OC");
    l.list.commands().PushButtReordNoList_Pressed();
    QCOMPARE(l.host.widthRestores, 1);
    QCOMPARE(rowNumbers(l.list.model()), (QStringList{"2", "1"}));
    // The numbers keep their descending order and the host is told of no change.
    QCOMPARE(l.host.changes, 0);
}

void TstListCommands::removeSelected()
{
    TestSupport::TempTree t;
    Listed l;
    l.add({t.file("a"), t.file("b"), t.file("c"), t.file("d"), t.file("e")});
    ListCommands& c = l.list.commands();

    // With nothing selected the button only beeps and removes nothing.
    c.PushButtDelElt_Pressed();
    QCOMPARE(TestSupport::fakes().sounds.beeps, 1);
    QCOMPARE(l.list.model().rows(), 5);

    // The row that followed the bottom-most removed one is selected.
    l.select({1, 3});
    // Rows 1 and 3 ("b", "d") go; "e" followed "d" and now sits at row 2, so row 2 is selected.
    c.PushButtDelElt_Pressed();
    QCOMPARE(rowPaths(l.list.model(), t.root()), (QStringList{"a", "c", "e"}));
    QCOMPARE(c.selectedRows(), QList<int>{2});
    QCOMPARE(TestSupport::fakes().sounds.played, QList<Sound>{Sound::Whit});
    // "b" had number 2, so the path entry at index 1 is cleared.
    QVERIFY(l.list.model().TabUpathElts().at(1).isEmpty());

    // Removing the last row selects the new last row.
    l.select({2});
    // "e" is the last row; the new last row, "c" at row 1, is selected, leaving numbers 1 and 3.
    c.PushButtDelElt_Pressed();
    QCOMPARE(c.selectedRows(), QList<int>{1});
    QCOMPARE(rowNumbers(l.list.model()), (QStringList{"1", "3"}));
    QVERIFY(l.error().isEmpty());
}

void TstListCommands::removeEverything()
{
    TestSupport::TempTree t;
    Listed l;
    l.add({t.file("a"), t.file("b")});
    // Removing every row must clear the host's applied flag and reset the counter, so the next
    // item gets number 1.
    l.host.applied = true;
    l.select({0, 1});
    l.list.commands().PushButtDelElt_Pressed();
    QCOMPARE(l.list.model().rows(), 0);
    QCOMPARE(l.list.model().NoElt(), 0u);
    QVERIFY(!l.host.applied);
    l.add({t.path("b")});
    QCOMPARE(rowNumbers(l.list.model()), QStringList{"1"});
}

void TstListCommands::emptyTheList()
{
    TestSupport::TempTree t;
    Listed l;
    l.add({t.file("a"), t.file("b")});
    // Sorted by name descending first, so emptying is seen to bring back number order ascending.
    l.list.model().sort(ColNouvNom, Qt::DescendingOrder);
    l.list.commands().PushButtDelList_Pressed();
    QCOMPARE(l.list.model().rows(), 0);
    QCOMPARE(l.list.model().NoElt(), 0u);
    QCOMPARE(l.list.model().sortColumn(), int(ColNo));
    QCOMPARE(l.list.model().sortOrder(), Qt::AscendingOrder);
    QCOMPARE(TestSupport::fakes().sounds.played, QList<Sound>{Sound::Zoum});
    QVERIFY(l.error().isEmpty());
}

void TstListCommands::formeOfKeys_data()
{
    QTest::addColumn<QString>("held");
    QTest::addColumn<int>("forme");
    // Shift alone does not change the form; it counts only together with Option or Control.
    QTest::newRow("none") << "" << 0;
    QTest::newRow("Shift alone") << "S" << 0;
    QTest::newRow("Command") << "C" << 1;
    QTest::newRow("Option") << "O" << 2;
    // Option outranks Command, and Control outranks Command.
    QTest::newRow("Command and Option") << "CO" << 2;
    QTest::newRow("Control") << "T" << 3;
    QTest::newRow("Command and Control") << "CT" << 3;
    QTest::newRow("Option and Shift") << "OS" << 4;
    // With Option held, Shift is checked before Control, so Option, Shift and Control give 4, not
    // 5.
    QTest::newRow("Option, Shift and Control: Shift wins") << "OST" << 4;
    QTest::newRow("Option and Control") << "OT" << 5;
    QTest::newRow("Control and Shift") << "TS" << 6;
}

void TstListCommands::formeOfKeys()
{
    QFETCH(QString, held);
    QFETCH(int, forme);
    QCOMPARE(int(FileList::formeOfKeys(keys(held))), forme);
}

void TstListCommands::clipboardForms_data()
{
    QTest::addColumn<QString>("held");
    QTest::addColumn<QStringList>("lines");

    // Rows: the folder "dir", the file "it's $(x).txt", the alias "link"; new names given below.
    QTest::newRow("0 colon paths") << "" << QStringList{"#chemin dir", "#chemin file", "#chemin link"};
    QTest::newRow("1 native paths") << "C" << QStringList{"#path dir", "#path file", "#path link"};
    QTest::newRow("2 shell paths") << "O" << QStringList{"#shell dir", "#shell file", "#shell link"};
    QTest::newRow("3 URL paths") << "T" << QStringList{"#url dir", "#url file", "#url link"};
    QTest::newRow("4 new names") << "OS" << QStringList{"Dossier", "Nouveau", "Lien"};
    QTest::newRow("5 new names with extensions") << "OT" << QStringList{"Dossier", "Nouveau.md", "Lien"};
    QTest::newRow("6 new extensions") << "TS" << QStringList{"", ".md", ""};
}

void TstListCommands::clipboardForms()
{
    QFETCH(QString, held);
    QFETCH(QStringList, lines);
    TestSupport::TempTree t;
    const QByteArray dir = t.folder("dir");
    const QByteArray file = t.file("it's $(x).txt");
    const QByteArray link = t.symlink("link", file);
    Listed l;
    l.add({dir, file, link});
    FileListModel& m = l.list.model();
    const QStringList names{"Dossier", "Nouveau", "Lien"};
    for (int r = 0; r < 3; ++r)
        m.setCell(r, ColNouvNom, names.at(r));
    m.setCell(1, ColExt, QStringLiteral(".md"));
    // The alias's extension cell holds the empty-alias mark, which forms 5 and 6 must copy as
    // nothing: "Lien" and an empty line.
    m.setCell(2, ColExt, Rename::MarqueAliasVide);
    const QHash<QString, QByteArray> paths{{"dir", dir}, {"file", file}, {"link", link}};
    const QHash<QString, QString> encoded{
        {"dir", "dir"}, {"file", "it%27s%20%24%28x%29.txt"}, {"link", "link"}};
    // The temporary root has no percent sign or space, so only the file name needs encoding in the
    // expected URL.
    QVERIFY(!t.root().contains('%') && !t.root().contains(' '));
    for (QString& line : lines) {
        // The form name sits between "#" and the first blank, the row key after it; literal lines
        // have no "#" and are skipped.
        const qsizetype blank = line.indexOf(u' ');
        if (!line.startsWith(u'#'))
            continue;
        const FileItem item(paths.value(line.mid(blank + 1)));
        const QString form = line.mid(1, blank - 1);
        if (form == "chemin")
            line = Fncts::AbsPath_f(item, true);
        else if (form == "path")
            line = QString::fromUtf8(item.path());
        else if (form == "shell")
            line = u'\'' + QString::fromUtf8(item.path()).replace("'", "'\\''") + u'\'';
        else
            line = QStringLiteral("file://") + QString::fromUtf8(t.root()) + u'/' +
                   encoded.value(line.mid(blank + 1));
    }
    l.select({0, 1, 2});
    TestSupport::fakes().modifiers.held = keys(held);
    l.list.commands().PushButtPressPapList_Pressed();
    // The lines are joined with a line end between them and none after the last.
    QCOMPARE(TestSupport::fakes().desktop.clipboard, lines.join(u'\n'));
    QCOMPARE(TestSupport::fakes().sounds.played, QList<Sound>{Sound::Bip});
    QCOMPARE(TestSupport::fakes().sounds.beeps, 0);
}

void TstListCommands::clipboardLeavesOutMissingRows()
{
    TestSupport::TempTree t;
    const QByteArray gone = t.file("gone");
    Listed l;
    l.add({t.file("a"), gone});
    QVERIFY(QFile::remove(QString::fromUtf8(gone)));
    TestSupport::fakes().desktop.clipboard = QStringLiteral("before");
    l.select({0, 1});
    l.list.commands().PushButtPressPapList_Pressed();
    // The missing row is left out, so only row 0's path cell is copied.
    QCOMPARE(TestSupport::fakes().desktop.clipboard, l.list.model().cell(0, ColChemin));

    // Nothing present among the selected rows: one beep, the clipboard untouched.
    TestSupport::fakes().desktop.clipboard = QStringLiteral("before");
    l.select({1});
    l.list.commands().PushButtPressPapList_Pressed();
    QCOMPARE(TestSupport::fakes().desktop.clipboard, QStringLiteral("before"));
    QCOMPARE(TestSupport::fakes().sounds.beeps, 1);

    // A single folder row in the extension form: nothing but the line end is built, so Bip sounds and an
    // empty text is copied.
    const QByteArray dir = t.folder("dir");
    l.add({dir});
    l.select({2});
    TestSupport::fakes().modifiers.held = keys("TS");
    l.list.commands().PushButtPressPapList_Pressed();
    // The clipboard is replaced with an empty text, and the beep count stays at the 1 from before.
    QCOMPARE(TestSupport::fakes().desktop.clipboard, QString());
    QCOMPARE(TestSupport::fakes().sounds.beeps, 1);
}

void TstListCommands::shellQuotedPastesAsItself_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("plain") << "/a/b c"
                           << "'/a/b c'";
    QTest::newRow("quote") << "/a/it's"
                           << "'/a/it'\\''s'";
    QTest::newRow("command substitution") << "/a/$(rm -rf x)"
                                          << "'/a/$(rm -rf x)'";
    // Back-quotes and a variable inside single quotes stay literal text.
    QTest::newRow("back-quotes and variables") << "/a/`id`$HOME"
                                               << "'/a/`id`$HOME'";
    QTest::newRow("line end") << "/a/x\ny"
                              << "'/a/x\ny'";
}

void TstListCommands::shellQuotedPastesAsItself()
{
    QFETCH(QString, path);
    QFETCH(QString, quoted);
    QCOMPARE(shellQuoted(path), quoted);
    // A POSIX shell reads it back as the one word it was.
    QProcess sh;
    // printf %s prints its one argument unchanged, so the output equals the path only if the shell
    // read the quoted text as that single word, with nothing run or expanded.
    sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf %s ") + quoted});
    QVERIFY(sh.waitForFinished(5000));
    QCOMPARE(QString::fromUtf8(sh.readAllStandardOutput()), path);
}

void TstListCommands::cellClicks_data()
{
    QTest::addColumn<QString>("held");
    QTest::addColumn<bool>("contextual");
    QTest::addColumn<bool>("present");
    // "#chemin" and "#shell" are resolved in the test to the path cell and the shell-quoted path.
    QTest::addColumn<QString>("clipboard"); // "#chemin", "#shell" or the text left
    QTest::addColumn<int>("revealed");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<bool>("bip");

    QTest::newRow("plain click: selection only") << "" << false << true << "" << 0 << 0 << false;
    QTest::newRow("Control-click copies the path cell")
        << "T" << false << true << "#chemin" << 0 << 0 << true;
    QTest::newRow("secondary click likewise") << "" << true << true << "#chemin" << 0 << 0 << true;
    QTest::newRow("Control and Option: the shell path")
        << "TO" << false << true << "#shell" << 0 << 0 << true;
    QTest::newRow("Option-click reveals") << "O" << false << true << "" << 1 << 0 << false;
    // On a missing row Option beeps once and reveals nothing; Control copies nothing and does not
    // beep.
    QTest::newRow("Option-click on a missing row beeps") << "O" << false << false << "" << 0 << 1 << false;
    QTest::newRow("Control-click on a missing row: nothing")
        << "T" << false << false << "" << 0 << 0 << false;
}

void TstListCommands::cellClicks()
{
    QFETCH(QString, held);
    QFETCH(bool, contextual);
    QFETCH(bool, present);
    QFETCH(QString, clipboard);
    QFETCH(int, revealed);
    QFETCH(int, beeps);
    QFETCH(bool, bip);
    TestSupport::TempTree t;
    const QByteArray a = t.file("a b");
    Listed l;
    l.add({a});
    // Renaming the file away keeps its row but makes it missing.
    if (!present)
        QVERIFY(QFile::rename(QString::fromUtf8(a), QString::fromUtf8(t.path("moved"))));
    TestSupport::fakes().modifiers.held = keys(held);
    // The cell press returns false in each of these cases.
    QVERIFY(!l.list.commands().ListBoxFich_CellPressed(0, ColChemin, contextual));
    if (clipboard == "#chemin")
        clipboard = l.list.model().cell(0, ColChemin);
    else if (clipboard == "#shell")
        clipboard = shellQuoted(QString::fromUtf8(a));
    QCOMPARE(TestSupport::fakes().desktop.clipboard, clipboard);
    QCOMPARE(TestSupport::fakes().desktop.revealed.size(), revealed);
    QCOMPARE(TestSupport::fakes().sounds.beeps, beeps);
    QCOMPARE(TestSupport::fakes().sounds.played.contains(Sound::Bip), bip);

    // Any other column, or while busy: nothing.
    TestSupport::fakes().reset();
    TestSupport::fakes().modifiers.held = keys(held);
    l.list.commands().ListBoxFich_CellPressed(0, ColNouvNom, contextual);
    Fncts::DrapMenu = false;
    l.list.commands().ListBoxFich_CellPressed(0, ColChemin, contextual);
    QVERIFY(TestSupport::fakes().desktop.clipboard.isEmpty());
    QVERIFY(TestSupport::fakes().desktop.revealed.isEmpty());
    QCOMPARE(TestSupport::fakes().sounds.beeps, 0);
}

void TstListCommands::dateCellClick()
{
    TestSupport::TempTree t;
    const QByteArray a = t.file("a");
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1'300'000'000);
    t.setModified("a", when);
    Listed l;
    l.add({a});
    // A plain click on the date cell takes no date; with Control it passes the file's modification
    // time to the host once and plays Bip.
    l.list.commands().ListBoxFich_CellPressed(0, ColModif, false);
    QVERIFY(l.host.datesTaken.isEmpty());
    TestSupport::fakes().modifiers.held = keys("T");
    l.list.commands().ListBoxFich_CellPressed(0, ColModif, false);
    QCOMPARE(l.host.datesTaken, QList<QDateTime>{when});
    QCOMPARE(TestSupport::fakes().sounds.played, QList<Sound>{Sound::Bip});
}

void TstListCommands::delListMenu()
{
    TestSupport::TempTree t;
    Listed l;
    ListCommands& c = l.list.commands();
    ListCommands::DelListMenu menu = c.PushButtDelList_ConstructContextualMenu();
    QCOMPARE(menu.items, (QStringList{Localisation::Btn_Reset0(), Localisation::Btn_Reset2()}));
    // The menu offers two entries tagged 0 and 1; the checked one follows host.delList, starting
    // at 1.
    QCOMPARE(menu.tags, (QList<int>{0, 1}));
    QCOMPARE(menu.checked, 1);
    // Choosing entry 0 sets host.delList to 0, and the next menu built checks entry 0.
    c.PushButtDelList_ContextualMenuItemSelected(0);
    QCOMPARE(l.host.delList, 0);
    QCOMPARE(c.PushButtDelList_ConstructContextualMenu().checked, 0);
    QVERIFY(TestSupport::fakes().devCheck.messages.isEmpty());

    l.host.delList = 7;
    // A host value with no matching entry checks nothing and reports one developer-check message.
    QCOMPARE(c.PushButtDelList_ConstructContextualMenu().checked, -1);
    QCOMPARE(TestSupport::fakes().devCheck.messages,
             QStringList{"Error ! Please contact the authors, ConstrucContextualMenu\nMemButDelList = 7"});
}

// Runs this test class from a shared main and returns what qExec returns, non-zero when a test
// fails.
int runListCommandsTests(int argc, char** argv)
{
    TstListCommands t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_listcommands.moc"
