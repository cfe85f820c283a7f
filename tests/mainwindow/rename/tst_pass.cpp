// The processing pass as a state machine: slices within their budget, the dialog pause, the stop of a
// preview and of an applied pass, the report of each row and the end that is always reached.

#include "FakeRowOps.h"
#include "Fakes.h"
#include "FnctsState.h"
#include "PassControl.h"
#include "PasseTrait.h"
#include "RenameTestSupport.h"

#include <QtTest>

using namespace Rename;
using RenameTests::FakeRowOps;
using RenameTests::Opts;

namespace {

// n files "/d/f<i>.txt" in the fake, one row each, as freshly added (unlocked, visible).
QList<PassRow> filesRows(FakeRowOps& fake, int n)
{
    QList<PassRow> rows;
    for (int i = 0; i < n; ++i) {
        const QByteArray path = "/d/f" + QByteArray::number(i) + ".txt";
        fake.add(path);
        PassRow r;
        r.number = i + 1;
        r.path = path;
        r.cells.ColVerr = MarqueVerrNon;
        rows.append(r);
    }
    return rows;
}

// A folder's row, its new name given or kept.
PassRow folderRow(const QByteArray& path, int number, bool locked, const QString& newName = {})
{
    PassRow r;
    r.number = number;
    r.path = path;
    r.cells.ColVerr = locked ? MarqueVerrOui : MarqueVerrNon;
    r.cells.ColExt = MarqueDossier;
    r.cells.ColNomComplet = newName.isNull() ? QString::fromUtf8(lastName(path)) : newName;
    return r;
}

} // namespace

Q_DECLARE_METATYPE(Rename::FinPasse)
Q_DECLARE_METATYPE(Rename::Traitement)

class TstPass : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void slicesKeepToTheirBudget();
    void pausesWhileADialogIsUp();
    void stopDuringPreview();
    void stopDuringAppliedPass();
    void stoppedPreviewRowsAreNotApplied();
    void emptyListEndsAtOnce();
    void previewReportsEveryRow();
    void missingRowComesBackUpright();
    void aRowThatThrowsFailsAlone();
    void aFolderNoLongerRecordedFailsItsRows();
    void folderDatesAfterTheRowsKeepToTheBudget();
    void aStopAmongTheEarlyUnlocksUnlocksNoMore();
    void aFolderOnlyRenamedChangedBeforeTheLaterSteps_data();
    void aFolderOnlyRenamedChangedBeforeTheLaterSteps();
    void endOfPass_data();
    void endOfPass();
    void processCommand();
    void traiterAsShown_data();
    void traiterAsShown();
    void optionChange();
    void startOfAPass();

private:
    qint64 now = 0;
};

void TstPass::init()
{
    TestSupport::fakes().reset();
    Fncts::DrapMenu = true;
    Fncts::ArretUrg = false;
    Fncts::DrapDiagBox = false;
    now = 0;
}

void TstPass::cleanup()
{
    init();
}

// Each row costs three 10 ms reads on the shared clock, so 30 ms a row against a 100 ms budget:
// 30, 60, 90, then 120 crosses the budget, so the first slice ends with the cursor at 4. The next
// slice ends at 8, and the last one finishes at 10.
void TstPass::slicesKeepToTheirBudget()
{
    FakeRowOps fake;
    QList<PassRow> rows = filesRows(fake, 10);
    fake.clock = &now;
    // The fake advances the shared `now` by `msPerRead` on each read once it has `clock`, and the
    // pass reads the same value through `setClock`. Elapsed time is therefore set only by the
    // number of reads.
    fake.msPerRead = 10; // three reads per row (present, date, new name free): 30 ms a row
    PasseTrait pass(PasseTrait::PasseApercu, rows, Opts().prefixe("::-"), fake);
    pass.setClock([this] { return now; });

    QList<int> cursors;
    PasseTrait::Tick t;
    do {
        t = pass.tick(100);
        cursors << pass.cursor();
        if (!t.finished)
            QCOMPARE(t.delayMs, 10);
        // `takeChangedRows` hands back only the rows changed since the previous take. Its size
        // must therefore equal the cursor's advance in this tick, or the whole cursor on the first
        // tick.
        QCOMPARE(pass.takeChangedRows().size(),
                 cursors.size() == 1 ? cursors.last() : cursors.last() - cursors.at(cursors.size() - 2));
    } while (!t.finished);
    // Four rows reach 120 ms: each slice stops after the row that crosses 100 ms.
    QCOMPARE(cursors, (QList<int>{4, 8, 10}));
    // A slice may overrun the budget by at most the one row that crossed it, here 30 ms.
    QVERIFY(pass.longestSliceMs() <= 100 + 30);
    QVERIFY(!pass.alert());
    // Row index 9 carries the number 10, and its expected preview name begins with 10, not 9.
    QCOMPARE(pass.rows().at(9).cells.ColNomComplet, QStringLiteral("10-f9.txt"));

    // A slice always processes at least one row, however slow.
    FakeRowOps slow;
    // The slow fake's clock is wired only after the pass is built, so construction spends no time
    // on it.
    PasseTrait one(PasseTrait::PasseApercu, filesRows(slow, 3), Opts(), slow);
    slow.clock = &now;
    slow.msPerRead = 1000;
    one.setClock([this] { return now; });
    // At 3000 ms for the first row the budget is blown at once, yet that row is still done and the
    // pass is not finished.
    QVERIFY(!one.tick(100).finished);
    QCOMPARE(one.cursor(), 1);
}

// While the dialog flag is up, a tick does no work and asks to be retried after 500 ms.
void TstPass::pausesWhileADialogIsUp()
{
    FakeRowOps fake;
    PasseTrait pass(PasseTrait::PasseApercu, filesRows(fake, 3), Opts(), fake);
    Fncts::DrapDiagBox = true;
    const PasseTrait::Tick t = pass.tick();
    QVERIFY(!t.finished);
    QCOMPARE(t.delayMs, 500);
    QCOMPARE(pass.cursor(), 0);
    Fncts::DrapDiagBox = false;
    // With the default budget and no clock set, the loop only relies on the pass finishing once
    // the flag is down.
    while (!pass.tick().finished) {
    }
    QCOMPARE(pass.cursor(), 3);
    QVERIFY(!pass.stopped());
}

void TstPass::stopDuringPreview()
{
    FakeRowOps fake;
    QList<PassRow> rows = filesRows(fake, 6);
    fake.clock = &now;
    // At 60 ms a read a single row exceeds the 100 ms budget, so the first tick processes exactly
    // one row.
    fake.msPerRead = 60;
    PasseTrait pass(PasseTrait::PasseApercu, rows, Opts().suffixe("-:"), fake);
    pass.setClock([this] { return now; });
    QVERIFY(!pass.tick(100).finished);
    QCOMPARE(pass.cursor(), 1);
    // Emptying the changed rows here makes the later check see only the rows marked by the stop.
    pass.takeChangedRows();

    Fncts::ArretUrg = true;
    // A preview changes nothing on disk: the first tick that sees the request stops it.
    const PasseTrait::Tick t = pass.tick(100);
    QVERIFY(t.finished);
    QVERIFY(pass.stopped());
    // The row processed before the stop keeps its preview name, with the number 1 appended by the
    // suffix.
    QCOMPARE(pass.rows().at(0).cells.ColNomComplet, QStringLiteral("f0-1.txt"));
    for (int r = 1; r < 6; ++r) {
        // Every row not yet previewed is marked as a problem and not processed, its new name
        // cleared, and its outcome is Stopped.
        QCOMPARE(pass.rows().at(r).cells.ColEtat, EtatProbleme);
        QCOMPARE(pass.rows().at(r).cells.ColNomComplet, MarqueNonTraite);
        QCOMPARE(pass.rows().at(r).cells.ColNouvNom, QString());
        QCOMPARE(pass.outcome(r).state, RowOutcome::Stopped);
    }
    QCOMPARE(pass.takeChangedRows(), (QList<int>{1, 2, 3, 4, 5}));
    const FinPasse end = planFinPasse(pass.kind(), pass.stopped(), pass.alert(), {true, true}, false, true);
    // A stopped preview beeps and abandons the file drop, empties nothing, and shows no message.
    QVERIFY(end.bip && !end.bop && end.abandonFileDrop && !end.lancerDrop && !end.videListe);
    QCOMPARE(end.message, FinPasse::AucunMessage);
}

void TstPass::stopDuringAppliedPass()
{
    FakeRowOps fake;
    QList<PassRow> rows = filesRows(fake, 5);
    // Each row asks for its name prefixed with "new-". A row actually renamed thus shows on disk
    // as "/d/new-f<i>.txt".
    for (PassRow& r : rows)
        r.cells.ColNomComplet = QString::fromUtf8(lastName(r.path)).prepend(QLatin1String("new-"));
    fake.clock = &now;
    fake.msPerRead = 60;
    PasseTrait pass(PasseTrait::PasseAppli, rows, Opts(), fake);
    pass.setClock([this] { return now; });
    pass.tick(100);
    const int done = pass.cursor();
    // With 180 ms a row and a 100 ms budget, the first tick leaves at least one row undone.
    QVERIFY(done >= 1 && done < 5);
    Fncts::ArretUrg = true;
    // Unlike a preview, an applied pass is only required to have finished by the second tick after
    // the stop request.
    pass.tick(100);
    QVERIFY(pass.tick(100).finished);
    QVERIFY(pass.stopped());
    // Rows not reached keep their cells exactly and their files under the old names.
    for (int r = done; r < 5; ++r) {
        QCOMPARE(pass.outcome(r).state, RowOutcome::NotReached);
        QCOMPARE(pass.rows().at(r).cells, rows.at(r).cells);
        QVERIFY(fake.items.contains(rows.at(r).path));
    }
    // The rename done before the stop is not undone.
    QVERIFY(fake.items.contains("/d/new-f0.txt"));
    const FinPasse end = planFinPasse(pass.kind(), true, pass.alert(), {true, true}, true, false);
    QCOMPARE(end.message, FinPasse::ProcessAnnule);
    // A stopped applied pass reports the cancel. It neither empties the list, resets the settings,
    // nor refreshes windows.
    QVERIFY(end.bip && !end.videListe && !end.reInitReg && !end.rafraichirFenetres);
}

void TstPass::stoppedPreviewRowsAreNotApplied()
{
    FakeRowOps fake;
    QList<PassRow> rows = filesRows(fake, 3);
    PasseTrait preview(PasseTrait::PasseApercu, rows, Opts().prefixe("x"), fake);
    // One step with a zero budget previews only the first row; `stop()` then marks the other two
    // as not processed.
    preview.step(0);
    preview.stop();
    // The applied pass is fed the stopped preview's rows, so rows 1 and 2 carry no usable new
    // name.
    PasseTrait applied(PasseTrait::PasseAppli, preview.rows(), Opts().prefixe("x"), fake);
    while (!applied.tick().finished) {
    }
    QCOMPARE(applied.outcome(0).state, RowOutcome::Applied);
    QCOMPARE(applied.outcome(1).report.refusal, RowReport::NoNewName);
    QCOMPARE(applied.outcome(2).report.refusal, RowReport::NoNewName);
    // The refusals raise the alert, which is what makes the end plan below report that some files
    // were not processed.
    QVERIFY(applied.alert());
    QCOMPARE(fake.items.keys(), (QList<QByteArray>{"/d/f1.txt", "/d/f2.txt", "/d/xf0.txt"}));
    const FinPasse end = planFinPasse(applied.kind(), false, true, {true, true}, false, false);
    QCOMPARE(end.message, FinPasse::CertainsFichPasTraites);
    QVERIFY(end.bip && !end.videListe && !end.reInitReg);
}

void TstPass::emptyListEndsAtOnce()
{
    FakeRowOps fake;
    // Both kinds finish on the first tick with no rows, no alert and nothing changed.
    for (PasseTrait::Kind kind : {PasseTrait::PasseApercu, PasseTrait::PasseAppli}) {
        PasseTrait pass(kind, {}, Opts(), fake);
        QVERIFY(pass.tick().finished);
        QVERIFY(!pass.alert());
        QVERIFY(pass.takeChangedRows().isEmpty());
    }
    // Even a stop on an empty pass ends it without marking anything.
    Fncts::ArretUrg = true;
    PasseTrait pass(PasseTrait::PasseApercu, {}, Opts(), fake);
    // With a stop pending on an empty list the first tick need not finish, but the second must.
    pass.tick();
    QVERIFY(pass.tick().finished);
}

void TstPass::previewReportsEveryRow()
{
    FakeRowOps fake;
    QList<PassRow> rows = filesRows(fake, 3);
    rows[1].cells.ColVerr = MarqueVerrOui; // locked: a name change is a problem
    // This row's lock cell makes it invisible, as the applied pass below shows.
    rows[2].cells.ColVerr = lockCell(false, true);
    PasseTrait pass(PasseTrait::PasseApercu, rows, Opts().prefixe("P"), fake);
    while (!pass.tick().finished) {
    }
    QVERIFY(pass.alert());
    QCOMPARE(pass.outcome(0).state, RowOutcome::Previewed);
    // Only the locked row fails, since renaming it would change a locked item.
    QCOMPARE(pass.outcome(1).state, RowOutcome::Failed);
    QCOMPARE(pass.rows().at(1).cells.ColEtat, EtatProbleme);
    QCOMPARE(pass.outcome(2).state, RowOutcome::Previewed);
    // The invisible row is still previewed, but its name keeps no prefix.
    QCOMPARE(pass.rows().at(2).cells.ColNomComplet, QStringLiteral("f2.txt"));
    // A preview makes no disk call for any row.
    QVERIFY(fake.calls.isEmpty());
    const FinPasse end = planFinPasse(pass.kind(), false, true, {true, true}, false, true);
    // A preview with an alert beeps rather than "bops" and, with items queued, starts the drop.
    QVERIFY(end.bip && !end.bop && end.lancerDrop);
    QCOMPARE(end.message, FinPasse::AucunMessage);

    // An applied pass leaves an invisible row alone, cells included.
    PasseTrait applied(PasseTrait::PasseAppli, {pass.rows().at(2)}, Opts(), fake);
    QVERIFY(applied.tick().finished);
    QCOMPARE(applied.outcome(0).state, RowOutcome::LeftAlone);
    QCOMPARE(applied.rows().at(0).cells, pass.rows().at(2).cells);
    QVERIFY(fake.calls.isEmpty());
    QVERIFY(!applied.alert());
}

void TstPass::missingRowComesBackUpright()
{
    FakeRowOps fake;
    QList<PassRow> rows = filesRows(fake, 1);
    // The row exists in the list but its file is gone from the fake before the pass reads it.
    fake.items.remove("/d/f0.txt");
    PasseTrait first(PasseTrait::PasseApercu, rows, Opts(), fake);
    first.tick();
    // A missing file is shown with an italic path and the missing mark in the lock column, and
    // raises the alert.
    QVERIFY(first.rows().at(0).cheminItalic);
    QCOMPARE(first.rows().at(0).cells.ColVerr, MarqueManquant);
    QVERIFY(first.alert());

    fake.add("/d/f0.txt");
    // The second pass starts from the first pass's marked rows. It must clear the italic path and
    // missing mark itself once the file is back.
    PasseTrait second(PasseTrait::PasseApercu, first.rows(), Opts(), fake);
    second.tick();
    QVERIFY(!second.rows().at(0).cheminItalic);
    QCOMPARE(second.rows().at(0).cells.ColNomComplet, QStringLiteral("f0.txt"));
    QCOMPARE(second.rows().at(0).cells.ColEtat, EtatInchange);
}

void TstPass::aRowThatThrowsFailsAlone()
{
    FakeRowOps fake;
    QList<PassRow> rows = filesRows(fake, 3);
    for (PassRow& r : rows)
        r.cells.ColNomComplet = QString::fromUtf8(lastName(r.path)).prepend(QLatin1String("new-"));
    // The fake throws when this one path is renamed. The pass must catch it and confine the
    // failure to that row.
    fake.throwOnRename.insert("/d/f1.txt");
    PasseTrait pass(PasseTrait::PasseAppli, rows, Opts(), fake);
    const auto run = [&pass] {
        while (!pass.tick().finished) {
        }
    };
    QVERIFY_THROWS_NO_EXCEPTION(run());
    QVERIFY(pass.alert());
    QCOMPARE(pass.outcome(0).state, RowOutcome::Applied);
    QCOMPARE(pass.outcome(1).state, RowOutcome::Failed);
    QVERIFY(pass.outcome(1).report.failed);
    QCOMPARE(pass.rows().at(1).cells.ColEtat, EtatProbleme);
    QCOMPARE(pass.outcome(2).state, RowOutcome::Applied);
    // Only the throwing row's file keeps its old name.
    QCOMPARE(fake.items.keys(), (QList<QByteArray>{"/d/f1.txt", "/d/new-f0.txt", "/d/new-f2.txt"}));
    // The failed row is reported as changed too, because its state cell became a problem.
    QCOMPARE(pass.takeChangedRows(), (QList<int>{0, 1, 2}));
}

void TstPass::aFolderNoLongerRecordedFailsItsRows()
{
    FakeRowOps fake;
    QList<PassRow> rows = filesRows(fake, 2);
    fake.add("/e/g.txt");
    // The third row is a copy of the second, then given its own number and a path in another
    // folder.
    rows.append(rows.constLast());
    rows.last().number = 3;
    rows.last().path = "/e/g.txt";
    for (PassRow& r : rows)
        r.cells.ColNomComplet = QString::fromUtf8(lastName(r.path)).prepend(QLatin1String("new-"));
    // Folder "/d" no longer matches what the fake recorded, so each row under it fails before any
    // disk call.
    fake.staleFolders.insert("/d");
    PasseTrait pass(PasseTrait::PasseAppli, rows, Opts(), fake);
    while (!pass.tick().finished) {
    }
    QVERIFY(pass.alert());
    for (int r : {0, 1}) {
        QCOMPARE(pass.outcome(r).state, RowOutcome::Failed);
        QCOMPARE(pass.rows().at(r).cells.ColEtat, EtatProbleme);
    }
    QCOMPARE(pass.outcome(2).state, RowOutcome::Applied);
    // Nothing was asked of the disk for the rows of the stale folder.
    QCOMPARE(fake.calls, QStringList{QStringLiteral("rename")});
    QCOMPARE(fake.items.keys(), (QList<QByteArray>{"/d/f0.txt", "/d/f1.txt", "/e/new-g.txt"}));
}

// The folders' dates are read back after every row, deepest first, in slices within their budget like the
// rows', and shown in their rows.
void TstPass::folderDatesAfterTheRowsKeepToTheBudget()
{
    FakeRowOps fake;
    QList<PassRow> rows;
    for (int i = 0; i < 30; ++i) {
        // Odd indices go to "/d/e" and even ones to "/d", 15 folder rows each. Folder i's date on
        // the fake is 5000 + i.
        const QByteArray path = (i % 2 ? "/d/e/f" : "/d/f") + QByteArray::number(i);
        fake.add(path, 5000 + i);
        PassRow r = folderRow(path, i + 1, false);
        // Starting every date cell at "0" makes the read-back dates visible in the rows.
        r.cells.ColDateSec = QStringLiteral("0");
        rows.append(r);
    }
    PasseTrait pass(PasseTrait::PasseAppli, rows, Opts(), fake);
    fake.clock = &now;
    fake.msPerRead = 10;
    pass.setClock([this] { return now; });
    int ticks = 0;
    while (!pass.tick(100).finished)
        ++ticks;
    // With 10 ms reads and a 100 ms budget, the thirty rows and the folder dates need at least
    // four slices.
    QVERIFY(ticks >= 4);
    // A slice may cross the budget by at most two 10 ms reads.
    QVERIFY(pass.longestSliceMs() <= 100 + 20);
    QVERIFY(!pass.alert());
    for (int i = 0; i < 30; ++i)
        QCOMPARE(pass.rows().at(i).cells.ColDateSec, QString::number(5000 + i));
    // The rows' folders in turn, then the deeper folders first.
    QCOMPARE(fake.entered.size(), 60);
    // The date pass enters "/d/e" for its 15 rows before "/d" for its 15, the deeper folder first.
    QCOMPARE(fake.entered.mid(30), QList<QByteArray>(15, "/d/e") + QList<QByteArray>(15, "/d"));
}

// More locked folders to unlock than one chunk of them, stopped after the first chunk: nothing more is
// unlocked, and what was is locked again in slices within their budget, the rows as they were.
void TstPass::aStopAmongTheEarlyUnlocksUnlocksNoMore()
{
    FakeRowOps fake;
    QList<PassRow> rows;
    for (int i = 0; i < 1000; ++i) {
        const QByteArray path = "/d/e" + QByteArray::number(i);
        // Every folder starts locked on the fake with date 1000, and every row records it as
        // locked.
        fake.add(path, 1000, true);
        rows.append(folderRow(path, i + 1, true));
    }
    PasseTrait pass(PasseTrait::PasseAppli, rows, Opts().verrou(Verrouil::Deverrouiller), fake);
    // One chunk of bulk work a step: the index, then the first unlocks.
    pass.step(0);
    pass.step(0);
    // After the two steps some unlocks were done, but not all thousand.
    const qsizetype unlocked = fake.calls.count(QStringLiteral("unlock"));
    QVERIFY(unlocked > 0 && unlocked < rows.size());
    // Clearing the calls leaves only what follows the stop, so the relocks can be counted alone.
    fake.calls.clear();
    fake.clock = &now;
    // Each of the following disk operations costs 1 ms on the shared clock.
    fake.msPerRead = 1;
    pass.setClock([this] { return now; });
    Fncts::ArretUrg = true;
    int ticks = 0;
    for (bool finished = false; !finished; ++ticks) {
        const qint64 before = now;
        finished = pass.tick(100).finished;
        // Each tick of the relocking stays within its 100 ms budget, plus one 1 ms read.
        QVERIFY(now - before <= 100 + 1);
    }
    QVERIFY(ticks >= 4);
    QVERIFY(pass.stopped());
    // After the stop no unlock is made, and exactly as many locks as the unlocks done before.
    QCOMPARE(fake.calls, QStringList(unlocked, QStringLiteral("lock")));
    for (int i = 0; i < rows.size(); ++i) {
        // Every folder ends locked, every row is NotReached, and every row keeps its cells as
        // given.
        QVERIFY(fake.items.value(rows.at(i).path).locked);
        QCOMPARE(pass.outcome(i).state, RowOutcome::NotReached);
        QCOMPARE(pass.rows().at(i).cells, rows.at(i).cells);
    }
}

void TstPass::aFolderOnlyRenamedChangedBeforeTheLaterSteps_data()
{
    // True makes folder "/d" stale. False keeps "/d" but puts a different folder with date 7777 at
    // "/d/b".
    QTest::addColumn<bool>("staleParent"); // else another folder takes its new name
    QTest::newRow("its folder no longer the one recorded") << true;
    QTest::newRow("another folder at its path") << false;
}

// A folder row only renamed has nothing left for after the rows: whatever becomes of the folder by then,
// the row stays applied, and no other folder's date is shown as its own.
void TstPass::aFolderOnlyRenamedChangedBeforeTheLaterSteps()
{
    QFETCH(bool, staleParent);
    FakeRowOps fake;
    fake.add("/d/a", 5000);
    PassRow r = folderRow("/d/a", 1, false, QStringLiteral("b"));
    r.cells.ColDateSec = QStringLiteral("5000");
    PasseTrait pass(PasseTrait::PasseAppli, {r}, Opts(), fake);
    // Stepping until the cursor passes the only row leaves just the later steps, the rename "/d/a"
    // to "/d/b" already done.
    while (pass.cursor() < 1)
        pass.step(0);
    QVERIFY(fake.items.contains("/d/b"));
    if (staleParent) {
        fake.staleFolders.insert("/d");
    } else {
        fake.items.remove("/d/b");
        fake.add("/d/b", 7777);
    }
    while (!pass.tick().finished) {
    }
    QCOMPARE(pass.outcome(0).state, RowOutcome::Applied);
    // Neither change made after the row raises a failure or an alert.
    QVERIFY(!pass.outcome(0).report.failed);
    QVERIFY(!pass.alert());
    QCOMPARE(pass.rows().at(0).cells.ColEtat, r.cells.ColEtat);
    // The row keeps its recorded date 5000 and never takes the 7777 of the folder now at "/d/b".
    QCOMPARE(pass.rows().at(0).cells.ColDateSec, QStringLiteral("5000"));
}

void TstPass::endOfPass_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("alert");
    QTest::addColumn<bool>("queued");
    QTest::addColumn<bool>("bop");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<bool>("reset");
    QTest::addColumn<bool>("startDrop");

    // Columns: kind, alert, queued items, then the expected bop, emptied list, settings reset and
    // drop start. The expected beep is always the opposite of bop.
    QTest::newRow("applied, all done")
        << int(PasseTrait::PasseAppli) << false << false << true << true << true << false;
    // One failure in an applied pass turns the bop into a beep and keeps the list and settings.
    QTest::newRow("applied, one failure")
        << int(PasseTrait::PasseAppli) << true << false << false << false << false << false;
    QTest::newRow("preview never empties nor resets")
        << int(PasseTrait::PasseApercu) << false << false << true << false << false << false;
    // A preview starts the drop only when items are queued.
    QTest::newRow("preview with items queued")
        << int(PasseTrait::PasseApercu) << false << true << true << false << false << true;
}

void TstPass::endOfPass()
{
    QFETCH(int, kind);
    QFETCH(bool, alert);
    QFETCH(bool, queued);
    QFETCH(bool, bop);
    QFETCH(bool, empty);
    QFETCH(bool, reset);
    QFETCH(bool, startDrop);
    // Every case here is an unstopped pass, so abandoning the file drop must never be planned.
    const FinPasse f = planFinPasse(PasseTrait::Kind(kind), false, alert, {true, true}, false, queued);
    QCOMPARE(f.bop, bop);
    QCOMPARE(f.bip, !bop);
    QCOMPARE(f.videListe, empty);
    QCOMPARE(f.reInitReg, reset);
    QCOMPARE(f.lancerDrop, startDrop);
    QVERIFY(!f.abandonFileDrop);
}

void TstPass::processCommand()
{
    // With the first argument false, zero rows are refused unless the third argument is true. Any
    // rows launch.
    QCOMPARE(ActButtTraiter(false, 0, false), CommandeTraiter::Refuser);
    QCOMPARE(ActButtTraiter(false, 0, true), CommandeTraiter::Lancer);
    QCOMPARE(ActButtTraiter(false, 3, false), CommandeTraiter::Lancer);
    QVERIFY(!Fncts::ArretUrg);
    // With the first argument true, the call raises the stop flag and reports the stop.
    QCOMPARE(ActButtTraiter(true, 3, false), CommandeTraiter::Arreter);
    QVERIFY(Fncts::ArretUrg);
    // A second stop request does nothing more.
    QCOMPARE(ActButtTraiter(true, 3, false), CommandeTraiter::DejaArrete);
}

void TstPass::traiterAsShown_data()
{
    QTest::addColumn<bool>("apercuSeul");
    QTest::addColumn<bool>("autreTravail");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("drapTraitFich");
    QTest::addColumn<bool>("apercuComplet");
    QTest::addColumn<Traitement>("expected");
    // Columns: only a preview running, another job running, row count, applied results shown,
    // preview complete, and the expected command.
    QTest::newRow("while only a preview runs: that preview, applied")
        << true << true << 5 << false << false << Traitement::AppliquerApercu;
    QTest::newRow("while another job runs: nothing")
        << false << true << 5 << false << true << Traitement::Rien;
    QTest::newRow("idle, preview complete") << false << false << 5 << false << true << Traitement::Appliquer;
    // A preview that did not finish is not applied as is: the whole list is previewed first, then
    // applied.
    QTest::newRow("idle, a stopped preview: previewed whole, then applied")
        << false << false << 5 << false << false << Traitement::ApercuPuisAppli;
    QTest::newRow("idle, applied results shown")
        << false << false << 5 << true << false << Traitement::Appliquer;
    // With nothing running and no rows, the request is refused.
    QTest::newRow("idle, empty list") << false << false << 0 << false << false << Traitement::Refuser;
}

void TstPass::traiterAsShown()
{
    QFETCH(bool, apercuSeul);
    QFETCH(bool, autreTravail);
    QFETCH(int, rows);
    QFETCH(bool, drapTraitFich);
    QFETCH(bool, apercuComplet);
    QFETCH(Traitement, expected);
    EtatTraiter e;
    e.apercuSeul = apercuSeul;
    e.autreTravail = autreTravail;
    e.rowCount = rows;
    e.drapTraitFich = drapTraitFich;
    e.apercuComplet = apercuComplet;
    QCOMPARE(Traiter(e), expected);
    // Choosing what to process never raises the stop flag.
    QVERIFY(!Fncts::ArretUrg);
}

void TstPass::optionChange()
{
    bool applied = true;
    // A setting change with rows launches a preview. Since `applied` came in true, it also sets
    // `poc` and clears `applied`.
    ChangementReglage c = ChangeReglage(2, applied);
    QVERIFY(c.poc && c.lancerApercu && !c.reparerRepos);
    QVERIFY(!applied);
    // With `applied` now false, the second change only relaunches the preview.
    c = ChangeReglage(2, applied);
    QVERIFY(!c.poc && c.lancerApercu);

    // An empty list previews nothing; a busy flag left down is reported and repaired.
    c = ChangeReglage(0, applied);
    QVERIFY(!c.lancerApercu && !c.reparerRepos);
    // With the menu flag up and `applied` false, an empty list reports nothing.
    QVERIFY(TestSupport::fakes().devCheck.messages.isEmpty());
    applied = true;
    Fncts::DrapMenu = false;
    // An empty list with `applied` true and the menu flag down yields two developer messages, each
    // with a beep, and a request to repair.
    c = ChangeReglage(0, applied);
    QVERIFY(!c.lancerApercu && c.reparerRepos);
    // The flag passed in is left true for the caller to repair, while the menu flag is raised
    // again here.
    QVERIFY(applied);
    QVERIFY(Fncts::DrapMenu);
    QCOMPARE(TestSupport::fakes().sounds.beeps, 2);
    QCOMPARE(TestSupport::fakes().devCheck.messages,
             (QStringList{QStringLiteral("Error ! Please contact the authors.\n"
                                         "ChangeReglage : List empty then DrapTraitFich should be False !"),
                          QStringLiteral("Error ! Please contact the authors.\n"
                                         "ChangeReglage : DrapMenu is False !  Reactivate Menus.")}));
}

void TstPass::startOfAPass()
{
    bool traitEnCours = false;
    // From idle, the call takes the busy state: it sets the flag passed in, lowers the menu flag
    // and returns true.
    QVERIFY(L_TimerTrait(traitEnCours));
    QVERIFY(traitEnCours);
    QVERIFY(!Fncts::DrapMenu);
    QVERIFY(TestSupport::fakes().devCheck.messages.isEmpty());

    // An intake path already took the busy state; stale flags are reported and repaired.
    Fncts::ArretUrg = true;
    // Called while the busy flag is already set and a stop is pending, it returns false. It also
    // clears the stop flag and reports two messages.
    QVERIFY(!L_TimerTrait(traitEnCours));
    QVERIFY(traitEnCours);
    QVERIFY(!Fncts::ArretUrg);
    QCOMPARE(TestSupport::fakes().devCheck.messages.size(), 2);
    // The menu flag is raised again by hand, as init does before the next test.
    Fncts::DrapMenu = true;
}

int runPassTests(int argc, char** argv)
{
    TstPass t;
    // Runs every private slot of this class with the given command line and returns the QtTest
    // result.
    return QTest::qExec(&t, argc, argv);
}

#include "tst_pass.moc"
