// The hand-over of a walk into the list: rows and numbers, duplicates refused (case-sensitively), dead
// aliases, preview problems, the time slices, the stop, the final tick and the summary.

#include "ColonPath.h"
#include "ComposedTexts.h"
#include "FileListTestSupport.h"
#include "FnctsFiles.h"
#include "HandOver.h"
#include "Localisation.h"
#include "TempTree.h"

#include <QtTest>

#include <cstdio>

using namespace FileList;
using namespace FileListTest;

namespace {

// Builds a walk result as the worker would hand it over. It makes one entry per path, in the given
// order, and reads the alias and folder flags from the FileItem itself. Nothing is filtered, so a
// path given twice reaches the hand-over twice.
WalkResult walkOf(const QList<QByteArray>& paths)
{
    WalkResult r;
    for (const QByteArray& p : paths) {
        const FileItem item(p);
        r.entries.append({item, item.isAlias(), item.isFolder()});
    }
    return r;
}

// Runs the timer's ticks to the end; the delays asked for, in order.
QList<int> runToEnd(HandOver& h)
{
    QList<int> delays;
    // step() returns false on the last tick. After each tick that returns true, the delay the
    // timer would be restarted with is recorded.
    while (h.step()) {
        delays.append(h.nextDelayMs());
        // Caps the loop at 10000 ticks, so a hand-over that never ends fails on the test's
        // comparisons instead of hanging the run.
        if (delays.size() > 10000)
            break;
    }
    return delays;
}

// Sets the state an intake starts in: menus off, host busy, wheel shown. A test can then check
// that the hand-over's last tick undoes each of them.
void intakeStarts(FakeHost& host)
{
    Fncts::DrapMenu = false;
    host.busy = true;
    host.wheel = true;
}

} // namespace

// The tests set global flags such as Fncts::DrapMenu, Fncts::ArretUrg and the held Control
// modifier without undoing them. They rely on init() calling resetProgramState() before each slot.
class TstHandOver : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { resetProgramState(); }
    void rowsAndFinalTick();
    void duplicatesRefused();
    void refusalShowsControlCharactersAsSymbols();
    void caseSensitivePaths();
    void removedEntryMatchesNothing();
    void addedAgainAfterRename_data();
    void addedAgainAfterRename();
    void renamedRowsKeepTheirKindAndURLPath();
    void urlPathsByFolderMatchWholeOnes();
    void rowUpdatesToldInShortRanges();
    void deadAliases();
    void previewProblems();
    void summary_data();
    void summary();
    void nothingFoundEndsAfterTwoTicks();
    void slices();
    void waitsWhileADialogIsUp();
    void stopEmptiesTheList();
};

void TstHandOver::rowsAndFinalTick()
{
    TestSupport::TempTree t;
    const QByteArray b = t.file("b.txt");
    const QByteArray a = t.file("a.txt");
    const QByteArray f = t.folder("f");
    FileListModel model;
    // Rows are sorted on ColNouvNom, ascending. The walk order b, a, f must then show as a, b, f.
    model.setSortSettings(ColNouvNom, Qt::AscendingOrder);
    FakeHost host;
    intakeStarts(host);
    HandOver h(model, host, walkOf({b, a, f}));
    runToEnd(h);

    QVERIFY2(model.consistencyError().isEmpty(), qPrintable(model.consistencyError()));
    QCOMPARE(model.NoElt(), 3u);
    // Sorted by the current column once the program is idle again.
    QCOMPARE(rowPaths(model, t.root()), (QStringList{"a.txt", "b.txt", "f"}));
    // Numbers follow the walk, not the sort. b came first and got 1, a got 2 and f got 3.
    QCOMPARE(rowNumbers(model), (QStringList{"2", "1", "3"}));
    // The colon path of row 2 (the folder f) is the text AbsPath_f gives with true, and it ends
    // with the folder's colon.
    QCOMPARE(model.cell(2, ColChemin), Fncts::AbsPath_f(FileItem(f), true));
    QVERIFY(model.cell(2, ColChemin).endsWith(u':'));
    QCOMPARE(model.cell(2, ColExt), Rename::MarqueDossier);
    // Each of the three elements handed over got one preview.
    QCOMPARE(host.previews, 3);
    QVERIFY(Fncts::DrapMenu);
    QVERIFY(!host.busy);
    QVERIFY(!host.wheel);
    // The final tick enables the host exactly once.
    QCOMPARE(host.enables, 1);
    QVERIFY(h.report().isEmpty());
    // With no error flag set, showing the report raises neither a dialog nor a beep.
    h.showReport();
    QVERIFY(TestSupport::fakes().dialogs.messages.isEmpty());
    QCOMPARE(TestSupport::fakes().sounds.beeps, 0);
}

void TstHandOver::duplicatesRefused()
{
    TestSupport::TempTree t;
    const QByteArray a = t.file("a.txt");
    const QByteArray b = t.file("b.txt");
    FileListModel model;
    FakeHost host;
    HandOver first(model, host, walkOf({a}));
    // The first hand-over lists a alone, so the second one meets a as an existing row.
    runToEnd(first);

    intakeStarts(host);
    HandOver second(model, host, walkOf({a, b, b}));
    runToEnd(second);
    // a is refused because it is already listed. The second b is refused because the first b of
    // the same walk was just added, so duplicates are caught inside one walk too.
    QVERIFY(second.errDbl());
    QCOMPARE(rowPaths(model, t.root()), (QStringList{"a.txt", "b.txt"}));
    // b takes number 2, which shows that the refused entries consumed no number.
    QCOMPARE(rowNumbers(model), (QStringList{"1", "2"}));
    QVERIFY(model.consistencyError().isEmpty());
    // Without Control held, no dialog per duplicate.
    QVERIFY(TestSupport::fakes().dialogs.messages.isEmpty());

    // With Control held each refusal beeps and shows its own dialog naming the item.
    TestSupport::fakes().modifiers.held.control = true;
    // b is already listed, so this walk refuses it. With Control held, that gives one beep and one
    // dialog whose explanation is b's colon path.
    HandOver third(model, host, walkOf({b}));
    runToEnd(third);
    QCOMPARE(TestSupport::fakes().sounds.beeps, 1);
    QCOMPARE(TestSupport::fakes().dialogs.messages.size(), 1);
    QCOMPARE(TestSupport::fakes().dialogs.messages.at(0).message, Localisation::Txt_AlertFichEnDouble());
    QCOMPARE(TestSupport::fakes().dialogs.messages.at(0).explanation, Fncts::AbsPath_f(FileItem(b), true));
}

void TstHandOver::refusalShowsControlCharactersAsSymbols()
{
    TestSupport::TempTree t;
    const QByteArray b = t.file("b\x01.txt");
    FileListModel model;
    FakeHost host;
    TestSupport::fakes().modifiers.held.control = true;
    // The same path twice makes the second entry a duplicate, which brings up the dialog because
    // Control is held.
    HandOver h(model, host, walkOf({b, b}));
    runToEnd(h);
    QCOMPARE(TestSupport::fakes().dialogs.messages.size(), 1);
    // The explanation is the root's colon path followed by the name. The control byte is replaced
    // by a printable symbol, so the dialog never shows it raw.
    QCOMPARE(TestSupport::fakes().dialogs.messages.at(0).explanation,
             Fncts::AbsPath_f(FileItem(t.root()), true) + QStringLiteral("b\u2401.txt"));
}

void TstHandOver::caseSensitivePaths()
{
    TestSupport::TempTree t;
    FileListModel model;
    FakeHost host;
    // The two names differ only by case. Both are listed and no duplicate is flagged.
    HandOver h(model, host, walkOf({t.file("a.txt"), t.file("A.txt")}));
    runToEnd(h);
    QVERIFY(!h.errDbl());
    QCOMPARE(model.rows(), 2);
}

void TstHandOver::removedEntryMatchesNothing()
{
    TestSupport::TempTree t;
    const QByteArray a = t.file("a.txt");
    FileListModel model;
    FakeHost host;
    HandOver first(model, host, walkOf({a, t.file("b.txt")}));
    runToEnd(first);
    // Removing a's row must also drop a from what the duplicate test matches against. Otherwise
    // the walk below would refuse it.
    model.removeRowsAt({0});
    HandOver again(model, host, walkOf({a}));
    runToEnd(again);
    QVERIFY(!again.errDbl());
    // Numbers are not reused. a and b took 1 and 2, so the re-added a gets 3 and sits after b.
    QCOMPARE(rowNumbers(model), (QStringList{"2", "3"}));
    QVERIFY(model.consistencyError().isEmpty());
}

void TstHandOver::addedAgainAfterRename_data()
{
    QTest::addColumn<QByteArray>("added");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QStringList>("rows");
    // After a.txt is renamed to b.txt, adding b.txt hits the renamed row. Adding the recreated
    // a.txt is a new item that lands after it.
    QTest::newRow("by its new path: the renamed element")
        << QByteArray("b.txt") << true << QStringList{"b.txt"};
    QTest::newRow("by its old path: a new item in its place")
        << QByteArray("a.txt") << false << QStringList{"b.txt", "a.txt"};
}

// The pass hands a renamed row back with its new path; the duplicate test must then know the element
// by that path only.
void TstHandOver::addedAgainAfterRename()
{
    QFETCH(QByteArray, added);
    QFETCH(bool, refused);
    QFETCH(QStringList, rows);
    TestSupport::TempTree t;
    const QByteArray a = t.file("a.txt");
    FileListModel model;
    FakeHost host;
    HandOver first(model, host, walkOf({a}));
    runToEnd(first);

    // The file is renamed on disk first, so the row's new path exists when the pass result is
    // applied.
    QCOMPARE(::rename(a.constData(), t.path("b.txt").constData()), 0);
    Rename::PassRow renamed = model.passRows().at(0);
    renamed.path = t.path("b.txt");
    // Row 0 takes the path b.txt from the pass. Its colon path is rebuilt from that path, as the
    // comparison below shows.
    model.updateFromPass(0, renamed, true);
    QCOMPARE(model.cell(0, ColChemin), Fncts::AbsPath_f(FileItem(t.path("b.txt")), false));
    // Recreates a.txt so the old path names a real file again for the second case.
    t.file("a.txt");

    HandOver again(model, host, walkOf({t.path(added)}));
    runToEnd(again);
    QCOMPARE(again.errDbl(), refused);
    QCOMPARE(rowPaths(model, t.root()), rows);
    QVERIFY2(model.consistencyError().isEmpty(), qPrintable(model.consistencyError()));
}

// A folder's colon path ends with a colon, a file's does not, after the pass hands the rows back too.
void TstHandOver::renamedRowsKeepTheirKindAndURLPath()
{
    TestSupport::TempTree t;
    const QByteArray folder = t.folder("d");
    const QByteArray file = t.file("d/f.txt");
    FileListModel model;
    FakeHost host;
    HandOver first(model, host, walkOf({folder, file}));
    runToEnd(first);
    QCOMPARE(model.rows(), 2);

    // The file is renamed before its folder, so it ends up at e/g.txt.
    QCOMPARE(::rename(file.constData(), t.path("d/g.txt").constData()), 0);
    QCOMPARE(::rename(folder.constData(), t.path("e").constData()), 0);
    const QList<Rename::PassRow> rows = model.passRows();
    Rename::PassRow f = rows.at(1);
    f.path = t.path("e/g.txt");
    // The child row (1) is updated before its folder row (0), both inside one
    // beginRowUpdates/endRowUpdates bracket.
    model.beginRowUpdates();
    model.updateFromPass(1, f, true);
    Rename::PassRow d = rows.at(0);
    d.path = t.path("e");
    model.updateFromPass(0, d, true);
    model.endRowUpdates();

    QCOMPARE(model.cell(0, ColChemin), Fncts::AbsPath_f(FileItem(t.path("e")), true));
    QVERIFY(model.cell(0, ColChemin).endsWith(QLatin1Char(':')));
    QCOMPARE(model.cell(1, ColChemin), Fncts::AbsPath_f(FileItem(t.path("e/g.txt")), true));
    QVERIFY(!model.cell(1, ColChemin).endsWith(QLatin1Char(':')));
    // TabUpathElts keeps each row's URL path next to its colon path, and it has to follow the
    // rename as well.
    QCOMPARE(model.TabUpathElts().at(0), urlPathOf(FileItem(t.path("e"))));
    QCOMPARE(model.TabUpathElts().at(1), urlPathOf(FileItem(t.path("e/g.txt"))));
    QVERIFY2(model.consistencyError().isEmpty(), qPrintable(model.consistencyError()));
}

void TstHandOver::rowUpdatesToldInShortRanges()
{
    FileListModel model;
    // The 3000 rows use made-up paths. No files are needed, since only the model's change signals
    // are checked.
    for (int i = 0; i < 3000; ++i) {
        const FileItem item(QByteArray("/d/f") + QByteArray::number(i));
        model.addElement(item, QStringLiteral("d:f%1").arg(i), Rename::RowCells{});
    }
    // Commits the added rows before any change is watched, so every change below falls on a
    // committed row.
    model.commitRows();
    QList<QPair<int, int>> told;
    connect(&model, &QAbstractItemModel::dataChanged, this,
            [&told](const QModelIndex& a, const QModelIndex& b) {
                told.append({a.row(), b.row()});
            });
    // Two rows far apart, then a run longer than a view should walk at once.
    model.beginRowUpdates();
    model.setCell(5, ColNouvNom, QStringLiteral("x"));
    model.setCell(2900, ColNouvNom, QStringLiteral("x"));
    for (int r = 0; r < 2500; ++r)
        model.setCell(r, ColEtat, QStringLiteral("y"));
    QVERIFY(!told.isEmpty()); // told before the end: the cost falls where the rows changed
    model.endRowUpdates();
    QSet<int> covered;
    for (const auto& [first, last] : std::as_const(told)) {
        // No range told may span more than 1024 + 32 rows, so long runs are cut into pieces.
        QVERIFY(last - first <= 1024 + 32);
        for (int r = first; r <= last; ++r)
            covered.insert(r);
    }
    // Rows 5 and 2900 and the run's last row, 2499, are all covered. Row 2600 changed and is not
    // covered, so the two far-apart rows were not merged into one range.
    QVERIFY(covered.contains(5) && covered.contains(2900) && covered.contains(2499));
    QVERIFY(!covered.contains(2600));
    // A 2500-row run needs at least three ranges of at most 1056 rows. Together with row 2900, a
    // limit of six leaves little room for needless splits.
    QVERIFY(told.size() <= 6);
}

void TstHandOver::urlPathsByFolderMatchWholeOnes()
{
    UrlPathCache cache;
    // The paths include a space, a byte outside ASCII, a literal percent sign, folders sharing the
    // prefix /d and /dd, and /d/x both as a folder and as a file. The root appears twice, so both
    // a first computation and a cached one are compared.
    const QList<QByteArray> paths{"/",          "/a",    "/d/x y.txt", "/d/caf\xe9", "/d/%41",
                                  "/e/x y.txt", "/dd/x", "/d/x/z",     "/d/x",       "/"};
    for (const QByteArray& p : paths)
        QCOMPARE(cache.text(FileItem(p)), urlPathOf(FileItem(p)));
}

void TstHandOver::deadAliases()
{
    TestSupport::TempTree t;
    // dead points at a path that is never created, and live points at a real file.
    const QByteArray dead = t.symlink("dead", t.path("nowhere"));
    const QByteArray live = t.symlink("live", t.file("target"));
    FileListModel model;
    FakeHost host;

    // Listed as themselves while the list wants aliases.
    HandOver listed(model, host, walkOf({dead, live}));
    runToEnd(listed);
    QVERIFY(!listed.errAlias());
    QCOMPARE(model.rows(), 2);
    // Row 0 is the dead alias, marked as an alias in its extension cell.
    QCOMPARE(model.cell(0, ColExt), Rename::MarqueAlias);

    // Still an alias while targets are wanted: it leads nowhere and is refused.
    ResetListe(model, host, true);
    // aliasOrg false is the case the test calls "targets are wanted".
    host.options.aliasOrg = false;
    TestSupport::fakes().modifiers.held.control = true;
    HandOver refused(model, host, walkOf({dead}));
    runToEnd(refused);
    QVERIFY(refused.errAlias());
    // The dead alias gets no row.
    QCOMPARE(model.rows(), 0);
    QCOMPARE(TestSupport::fakes().dialogs.messages.size(), 1);
    QCOMPARE(TestSupport::fakes().dialogs.messages.at(0).message, Localisation::Txt_AlertAliasVide());
}

void TstHandOver::previewProblems()
{
    TestSupport::TempTree t;
    const QByteArray bad = t.file("bad");
    FakeHost host;
    // problemOn and throwOn are per-path sets on the host. Here bad is in the first and throws is
    // in the second.
    host.problemOn.insert(bad);
    host.throwOn.insert(t.file("throws"));
    FileListModel model;
    // throws is given by path only; it was already created on the line above.
    HandOver h(model, host, walkOf({t.file("a"), bad, t.path("throws"), t.file("z")}));
    runToEnd(h);
    QVERIFY(h.errGen());
    // The row with a problem stays; the one whose preview failed is not half added; the others go on.
    QCOMPARE(rowPaths(model, t.root()), (QStringList{"a", "bad", "z"}));
    // z comes after the entry that threw and still gets its ColNouvNom cell, so the preview went
    // on.
    QCOMPARE(model.cell(2, ColNouvNom), QStringLiteral("z"));
    QVERIFY(model.consistencyError().isEmpty());
}

void TstHandOver::summary_data()
{
    QTest::addColumn<bool>("dbl");
    QTest::addColumn<bool>("alias");
    QTest::addColumn<bool>("gen");
    QTest::newRow("duplicates") << true << false << false;
    QTest::newRow("dead alias") << false << true << false;
    // This case sets only the walk's own errGen flag, without any entry.
    QTest::newRow("empty queue entry") << false << false << true;
    QTest::newRow("all three") << true << true << true;
}

void TstHandOver::summary()
{
    QFETCH(bool, dbl);
    QFETCH(bool, alias);
    QFETCH(bool, gen);
    TestSupport::TempTree t;
    const QByteArray a = t.file("a");
    FileListModel model;
    FakeHost host;
    // aliasOrg false makes the dead alias below a refused entry rather than a listed row.
    host.options.aliasOrg = false;
    HandOver before(model, host, walkOf({a}));
    runToEnd(before);

    WalkResult walk;
    // a is already listed from the walk above, so this entry is a duplicate.
    if (dbl)
        walk.entries.append({FileItem(a), false, false});
    if (alias)
        walk.entries.append({FileItem(t.symlink("dead", "nowhere")), true, false});
    // The walk's errGen flag is carried into the hand-over's report.
    walk.errGen = gen;
    HandOver h(model, host, walk);
    runToEnd(h);
    h.showReport();

    // Each flag that is set adds its sentence, in the order duplicates, dead aliases, untreated
    // items. The tip always comes last, and the parts are joined by newline, space, newline.
    const QString sep = QStringLiteral("\n \n");
    QStringList parts;
    if (dbl)
        parts << Localisation::Txt_CertainsFichEnDouble();
    if (alias)
        parts << Localisation::Txt_CertainsFichAliasVide();
    if (gen)
        parts << Localisation::Txt_CertainsFichPasTraites();
    parts << Localisation::Txt_TipsErrChqElt();
    const auto& messages = TestSupport::fakes().dialogs.messages;
    // However many flags are set, the result is one dialog with only an OK button and one beep.
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).message, parts.join(sep));
    QVERIFY(messages.at(0).explanation.isEmpty());
    QCOMPARE(messages.at(0).actionCaption, Localisation::Btn_Ok());
    QVERIFY(messages.at(0).cancelCaption.isEmpty());
    QCOMPARE(TestSupport::fakes().sounds.beeps, 1);
}

void TstHandOver::nothingFoundEndsAfterTwoTicks()
{
    FileListModel model;
    FakeHost host;
    intakeStarts(host);
    HandOver h(model, host, WalkResult());
    // An empty walk still takes a first tick, which asks for 100 ms and leaves the menus off. Only
    // the second tick ends the intake and restores the program.
    QVERIFY(h.step());
    QCOMPARE(h.nextDelayMs(), 100);
    QVERIFY(!Fncts::DrapMenu);
    QVERIFY(!h.step());
    QVERIFY(Fncts::DrapMenu);
    QVERIFY(!host.busy);
}

void TstHandOver::slices()
{
    TestSupport::TempTree t;
    QList<QByteArray> files;
    for (int i = 0; i < 20; ++i)
        files.append(t.file(QByteArray::number(i)));
    FileListModel model;
    FakeHost host;
    intakeStarts(host);
    HandOver h(model, host, walkOf(files));
    // Every reading of the fake clock moves it 5 ms on, so an element costs 5 ms: a slice stops once the
    // next element could overrun the 90 ms of the budget that are meant for elements.
    qint64 now = 0;
    h.setClock([&now] { return now += 5; });
    int rowsSeen = 0;
    QList<int> perSlice;
    while (h.step()) {
        QCOMPARE(model.rowCount(), model.rows()); // committed at the end of each slice
        perSlice.append(model.rows() - rowsSeen);
        rowsSeen = model.rows();
    }
    // The 20 elements go 9, 9 and 2. Each full slice stops at 9 elements, and the last slice takes
    // what is left.
    QCOMPARE(perSlice, (QList<int>{9, 9, 2}));
    QCOMPARE(h.slices(), 3);
    QVERIFY(model.consistencyError().isEmpty());
}

void TstHandOver::waitsWhileADialogIsUp()
{
    TestSupport::TempTree t;
    FileListModel model;
    FakeHost host;
    HandOver h(model, host, walkOf({t.file("a")}));
    Fncts::DrapDiagBox = true;
    // While Fncts::DrapDiagBox is set, a tick adds nothing and asks to come back in 100 ms.
    QVERIFY(h.step());
    QCOMPARE(h.nextDelayMs(), 100);
    QCOMPARE(model.rows(), 0);
    Fncts::DrapDiagBox = false;
    // Once the flag is cleared, the next tick adds the element.
    QVERIFY(h.step());
    QCOMPARE(model.rows(), 1);
}

void TstHandOver::stopEmptiesTheList()
{
    TestSupport::TempTree t;
    FileListModel model;
    FakeHost host;
    HandOver before(model, host, walkOf({t.file("old")}));
    runToEnd(before);
    QCOMPARE(model.rows(), 1);

    QList<QByteArray> files;
    for (int i = 0; i < 10; ++i)
        files.append(t.file(QByteArray::number(i)));
    intakeStarts(host);
    // host.applied is set so the test can check that the stop clears it.
    host.applied = true;
    HandOver h(model, host, walkOf(files));
    qint64 now = 0;
    // At 40 ms per clock reading, the first slice stops after only some of the ten elements,
    // leaving work for the stop to find.
    h.setClock([&now] { return now += 40; });
    QVERIFY(h.step());
    // The old row plus part of the walk gives between 2 and 10 rows.
    QVERIFY(model.rows() > 1 && model.rows() < 11);
    Fncts::ArretUrg = true;
    // A 100 ms wait, the stop slice, one more tick, then the end.
    QCOMPARE(runToEnd(h), (QList<int>{100, 100}));
    QCOMPARE(model.rows(), 0);
    QCOMPARE(model.NoElt(), 0u);
    QVERIFY(!host.applied);
    QVERIFY(!Fncts::ArretUrg);
    QVERIFY(Fncts::DrapMenu);
    QVERIFY(!host.busy);
    // After the stop, the list is sorted on ColNo again.
    QCOMPARE(model.sortColumn(), int(ColNo));
}

// Runs every slot of TstHandOver with the given arguments. It returns QTest::qExec's result, which
// is non-zero when any test failed.
int runHandOverTests(int argc, char** argv)
{
    TstHandOver t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_handover.moc"
