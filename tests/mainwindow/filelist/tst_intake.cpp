// The intake roads end to end with the worker thread and the hand-over timer: drops, the add commands,
// opened documents, an intake behind an applied pass, the stop, failures, and the small rules (depth
// text, drag test).

#include "ColonPath.h"
#include "ComposedTexts.h"
#include "FileListController.h"
#include "FileListTestSupport.h"
#include "FnctsFiles.h"
#include "IntakeRules.h"
#include "Localisation.h"
#include "RowMarks.h"
#include "SharedPool.h"
#include "TempTree.h"

#include <QtTest>

#include <atomic>

using namespace FileList;
using namespace FileListTest;

namespace {

// Members start in declaration order. host must come before list, which is built on it, and list
// before the two references taken from it.
struct Intake
{
    FakeHost host;
    FileListController list{host};
    IntakeController& intake = list.intake();
    FileListModel& model = list.model();

    Intake() { host.options.contDoss = true; }

    // Waits for the end of the intake under way.
    bool ends()
    {
        // The spy only sees signals emitted after it is made. An intake that already ended makes
        // the wait time out after 20 s and return false.
        QSignalSpy spy(&intake, &IntakeController::intakeEnded);
        return spy.wait(20000);
    }
    QStringList messages() const
    {
        QStringList out;
        for (const Platform::MessageRequest& r : TestSupport::fakes().dialogs.messages)
            out.append(r.message);
        return out;
    }
    // The state every ending must restore: menus on, host neither busy nor showing the wheel, and
    // no intake running.
    bool idle() const { return Fncts::DrapMenu && !host.busy && !host.wheel && !intake.intakeRunning(); }
};

class ThrowingFs final : public WalkFileSystem
{
public:
    // Every status() call throws, so the walk fails on its first item.
    Platform::FileStatus status(const FileItem&) const override { throw std::runtime_error("status failed"); }
};

// Counts the folders read, and those read on a thread of the pool Qt paints with.
class ThreadRecordingFs final : public WalkFileSystem
{
public:
    // Counts the read, then delegates to the base walk. The counters are atomic and mutable
    // because this const method may run on several threads at once.
    QList<FileItem> children(const FileItem& folder, int* error, QList<Platform::FileStatus>* statuses,
                             const std::function<bool()>& stop) const override
    {
        ++read;
        if (TestSupport::onSharedPool())
            ++readOnSharedPool;
        return WalkFileSystem::children(folder, error, statuses, stop);
    }
    mutable std::atomic<int> read{0};
    mutable std::atomic<int> readOnSharedPool{0};
};

// Gives the summary text a finished intake should show for the given flags.
QString report(bool dbl, bool alias, bool gen)
{
    return Localisation::dropReport(dbl, alias, gen);
}

} // namespace

class TstIntake : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { resetProgramState(); }
    void drop();
    void dropWhileBusy();
    void dropOntoAppliedPass();
    void aliasRule_data();
    void aliasRule();
    void invisibleItemsStayInvisibleRows_data();
    void invisibleItemsStayInvisibleRows();
    void addCommandWithStartItem();
    void addCommandChoosers_data();
    void addCommandChoosers();
    void openedDocuments();
    void openedDocumentsWithOption();
    void openedDocumentWhileBusy();
    void refusedDocumentNeverStrandsTheBatch();
    void stopDuringIntake();
    void failuresNeverLeaveTheProgramBusy();
    void walkedOffThePoolQtPaintsWith();
    void depthText_data();
    void depthText();
    void dragTest();
};

void TstIntake::drop()
{
    TestSupport::TempTree t;
    const QByteArray a = t.file("a");
    const QByteArray d = t.folder("d");
    t.file("d/x");
    Intake in;
    in.host.options.depth = 0;
    // Of the four items, the missing path and the null item are the two not taken.
    in.intake.ListBoxFich_DropObject({FileItem(a), FileItem(d), FileItem(t.path("missing")), FileItem()});
    // Two not taken: one beep and one dialog before the worker starts.
    QCOMPARE(in.messages(), QStringList{Localisation::Txt_CertainsDropPasTraites()});
    // Right after the drop, before the worker ends, the program is busy with its menus off.
    QVERIFY(in.host.busy);
    QVERIFY(!Fncts::DrapMenu);
    QVERIFY(in.host.wheel);
    QVERIFY(in.ends());
    QCOMPARE(rowPaths(in.model, t.root()), (QStringList{"a", "d", "d/x"}));
    QVERIFY(in.idle());
    // The host's lastChosen becomes d.
    QCOMPARE(in.host.lastChosen, FileItem(d));
    QCOMPARE(TestSupport::fakes().sounds.beeps, 1);
    QCOMPARE(in.messages().size(), 1);
    // Once the intake has used it, the drop queue is empty.
    QVERIFY(in.intake.TabEltsDrop().isEmpty());
    QVERIFY(in.model.consistencyError().isEmpty());
}

void TstIntake::dropWhileBusy()
{
    TestSupport::TempTree t;
    Intake in;
    // With drops false, the host refuses the drop. It only beeps, and nothing is queued or
    // started.
    in.host.drops = false;
    in.intake.ListBoxFich_DropObject({FileItem(t.file("a"))});
    QCOMPARE(TestSupport::fakes().sounds.beeps, 1);
    QVERIFY(in.intake.TabEltsDrop().isEmpty());
    QVERIFY(!in.intake.intakeRunning());
    QVERIFY(Fncts::DrapMenu);
    QVERIFY(!in.host.busy);
}

void TstIntake::dropOntoAppliedPass()
{
    TestSupport::TempTree t;
    const QByteArray a = t.file("a");
    Intake in;
    in.host.applied = true;
    in.intake.ListBoxFich_DropObject({FileItem(a)});
    // The listed rows are previewed first; the worker waits for the end of that pass.
    QCOMPARE(in.host.changes, 1);
    QCOMPARE(in.intake.TabEltsDrop(), QList<FileItem>{FileItem(a)});
    QVERIFY(!in.intake.intakeRunning());
    QVERIFY(!in.host.busy);

    // The end of the pass starts it.
    in.host.applied = false;
    // busy is set as the end of the pass would leave it. L_ThreadDropElts then starts the walk on
    // the queued items.
    in.host.busy = true;
    in.intake.L_ThreadDropElts();
    QVERIFY(in.ends());
    QCOMPARE(rowPaths(in.model, t.root()), QStringList{"a"});
    QVERIFY(in.idle());

    // Only missing items: one null entry waits, and the worker reports it.
    TestSupport::fakes().reset();
    in.host.applied = true;
    in.intake.ListBoxFich_DropObject({FileItem(t.path("missing"))});
    // The missing item is queued as one null entry, so the worker still runs and reports it.
    QCOMPARE(in.intake.TabEltsDrop(), QList<FileItem>{FileItem()});
    in.host.applied = false;
    in.host.busy = true;
    in.intake.L_ThreadDropElts();
    QVERIFY(in.ends());
    // There are two dialogs: the not-taken notice at the drop, then the worker's summary with only
    // the general flag set.
    QCOMPARE(in.messages(),
             (QStringList{Localisation::Txt_CertainsDropPasTraites(), report(false, false, true)}));
    QVERIFY(TestSupport::fakes().devCheck.messages.isEmpty());
}

void TstIntake::aliasRule_data()
{
    QTest::addColumn<bool>("aliasOrg");
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("summary");
    QTest::newRow("alias listed as itself") << true << "link" << QStringList{"link"} << QString();
    QTest::newRow("alias replaced by its target") << false << "link" << QStringList{"target"} << QString();
    QTest::newRow("dead alias kept while aliases are wanted")
        << true << "dead" << QStringList{"dead"} << QString();
    // A dead alias when targets are wanted gets no row. It is reported under the general flag, not
    // the alias one.
    QTest::newRow("dead alias when targets are wanted")
        << false << "dead" << QStringList{} << report(false, false, true);
}

void TstIntake::aliasRule()
{
    QFETCH(bool, aliasOrg);
    QFETCH(QString, dropped);
    QFETCH(QStringList, rows);
    QFETCH(QString, summary);
    TestSupport::TempTree t;
    t.symlink("link", t.file("target"));
    t.symlink("dead", t.path("nowhere"));
    Intake in;
    in.host.options.aliasOrg = aliasOrg;
    in.intake.ListBoxFich_DropObject({FileItem(t.path(dropped.toUtf8()))});
    QVERIFY(in.ends());
    QCOMPARE(rowPaths(in.model, t.root()), rows);
    QCOMPARE(in.messages(), summary.isEmpty() ? QStringList() : QStringList{summary});
}

void TstIntake::invisibleItemsStayInvisibleRows_data()
{
    QTest::addColumn<bool>("listInvis");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("invisible");
    QTest::newRow("invisible items left out")
        << false << QStringList{"d", "d/a.txt", "d/sub/b.txt"} << QStringList{};
    // .hidden is written with the line secret.txt, and secret.txt is then marked invisible along
    // with the dot names.
    QTest::newRow("invisible items listed")
        << true
        << QStringList{"d", "d/.dot", "d/.hidden", "d/a.txt", "d/secret.txt", "d/sub/.in", "d/sub/b.txt"}
        << QStringList{"d/.dot", "d/.hidden", "d/secret.txt", "d/sub/.in"};
}

// Listed or not, an invisible item is never taken for a visible one: its row is marked invisible, which
// keeps the pass from renaming, dating and locking it.
void TstIntake::invisibleItemsStayInvisibleRows()
{
    QFETCH(bool, listInvis);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, invisible);
    TestSupport::TempTree t;
    t.file("d/a.txt");
    t.file("d/.dot");
    t.file("d/secret.txt");
    t.file("d/.hidden", "secret.txt\n");
    t.file("d/sub/b.txt");
    t.file("d/sub/.in");
    Intake in;
    in.host.options.listInvis = listInvis;
    in.intake.ListBoxFich_DropObject({FileItem(t.path("d"))});
    QVERIFY(in.ends());
    QStringList listed = rowPaths(in.model, t.root());
    listed.sort();
    QCOMPARE(listed, rows);
    QStringList marked;
    for (int r = 0; r < in.model.rows(); ++r) {
        // mid() drops the root and its slash, so paths compare as d/.dot and the like.
        if (Rename::cellIsInvisible(in.model.rowCells(r)))
            marked.append(QString::fromUtf8(in.model.elementOfRow(r).path().mid(t.root().size() + 1)));
    }
    marked.sort();
    QCOMPARE(marked, invisible);
}

void TstIntake::addCommandWithStartItem()
{
    // An added alias follows the drop's rule (its target while targets are wanted).
    TestSupport::TempTree t;
    const QByteArray link = t.symlink("link", t.file("target"));
    Intake in;
    in.host.options.aliasOrg = false;
    // Given an item, the add command opens no chooser.
    in.intake.ActButtAddFich(FileItem(link));
    QVERIFY(TestSupport::fakes().dialogs.choosers.isEmpty());
    QVERIFY(in.ends());
    QCOMPARE(rowPaths(in.model, t.root()), QStringList{"target"});
    QVERIFY(in.idle());
}

void TstIntake::addCommandChoosers_data()
{
    QTest::addColumn<bool>("file");
    QTest::addColumn<QString>("held");
    QTest::addColumn<bool>("showHidden");
    QTest::newRow("file") << true << "" << false;
    QTest::newRow("folder") << false << "" << false;
    // In held, T stands for Control and O for Option.
    QTest::newRow("file, Control: invisible items shown") << true << "T" << true;
    QTest::newRow("folder, Option: invisible items shown") << false << "O" << true;
}

void TstIntake::addCommandChoosers()
{
    QFETCH(bool, file);
    QFETCH(QString, held);
    QFETCH(bool, showHidden);
    TestSupport::TempTree t;
    const QByteArray chosen = file ? t.file(".hidden-file") : t.folder("dir");
    Intake in;
    in.host.lastChosen = FileItem(t.root());
    TestSupport::fakes().modifiers.held.control = held.contains(u'T');
    TestSupport::fakes().modifiers.held.option = held.contains(u'O');

    // Cancelled: nothing happens, the program stays idle.
    file ? in.intake.ActButtAddFich() : in.intake.ActButtAddDoss();
    QVERIFY(in.idle());
    QCOMPARE(in.host.enables, 0);
    const auto& choosers = TestSupport::fakes().dialogs.choosers;
    // The empty chosen queue made the one chooser call return nothing, as on cancel. The enable
    // count of 0 above shows nothing was switched off.
    QCOMPARE(choosers.size(), 1);
    QCOMPARE(choosers.at(0).kind,
             file ? Platform::ChooserRequest::OpenFile : Platform::ChooserRequest::OpenFolder);
    QCOMPARE(choosers.at(0).showHidden, showHidden);
    QCOMPARE(choosers.at(0).prompt,
             file ? Localisation::Txt_SelectFichier() : Localisation::Txt_SelectDossier());
    // The chooser opens in the host's lastChosen folder.
    QCOMPARE(choosers.at(0).initialFolder.toUtf8(), t.root());

    // Queues the answer for the next chooser call.
    TestSupport::fakes().dialogs.chosen.enqueue(chosen);
    file ? in.intake.ActButtAddFich() : in.intake.ActButtAddDoss();
    QVERIFY(in.ends());
    QCOMPARE(in.model.rows(), 1);
    QCOMPARE(in.model.elementOfRow(0), FileItem(chosen));
    QCOMPARE(in.host.lastChosen, FileItem(chosen));
    QVERIFY(in.idle());
}

void TstIntake::openedDocuments()
{
    TestSupport::TempTree t;
    Intake in;
    Fncts::AinitProg = false;
    // With Fncts::AinitProg false, an opened document is ignored: nothing is queued and the menus
    // stay on.
    in.intake.Event_DocumentOpened(FileItem(t.file("ignored")), false);
    QVERIFY(in.intake.TabEltsDrop().isEmpty());
    QVERIFY(Fncts::DrapMenu);

    Fncts::AinitProg = true;
    // The three documents gather into one pending batch. Menus go off and the wheel shows before
    // the walk starts.
    for (const char* name : {"1", "2", "3"})
        in.intake.Event_DocumentOpened(FileItem(t.file(name)), false);
    QVERIFY(!Fncts::DrapMenu);
    QVERIFY(in.host.wheel);
    QCOMPARE(in.intake.TabEltsDrop().size(), 3);
    QVERIFY(in.intake.openDocPending());
    QVERIFY(in.ends());
    QCOMPARE(rowPaths(in.model, t.root()), (QStringList{"1", "2", "3"}));
    QVERIFY(in.idle());
    QVERIFY(TestSupport::fakes().devCheck.messages.isEmpty());
}

void TstIntake::openedDocumentsWithOption()
{
    TestSupport::TempTree t;
    Intake in;
    in.intake.Event_DocumentOpened(FileItem(t.file("1")), false);
    // The second document comes with true. The whole batch, both documents, then goes once to
    // linkRemovals instead of into the list.
    in.intake.Event_DocumentOpened(FileItem(t.file("2")), true);
    // QTRY_VERIFY runs the event loop until the batch is no longer pending, up to its default
    // timeout.
    QTRY_VERIFY(!in.intake.openDocPending());
    QCOMPARE(in.host.linkRemovals.size(), 1);
    QCOMPARE(in.host.linkRemovals.at(0), (QList<FileItem>{FileItem(t.path("1")), FileItem(t.path("2"))}));
    QCOMPARE(in.model.rows(), 0);
    QVERIFY(in.idle());
    QVERIFY(in.intake.TabEltsDrop().isEmpty());
}

void TstIntake::openedDocumentWhileBusy()
{
    TestSupport::TempTree t;
    Intake in;
    // With the menus off, as during another task, the document is refused with one beep.
    Fncts::DrapMenu = false;
    in.intake.Event_DocumentOpened(FileItem(t.file("a")), false);
    QCOMPARE(TestSupport::fakes().sounds.beeps, 1);
    QVERIFY(in.intake.TabEltsDrop().isEmpty());
    QVERIFY(!in.intake.openDocPending());
}

void TstIntake::refusedDocumentNeverStrandsTheBatch()
{
    TestSupport::TempTree t;
    for (int i = 0; i < 300; ++i)
        t.file("big/" + QByteArray::number(i));
    Intake in;
    in.host.options.depth = 9999;
    in.intake.Event_DocumentOpened(FileItem(t.file("1")), false);
    QVERIFY(in.intake.openDocPending());
    // A walk starts while the batch is being collected; the next document is refused with its beeps.
    in.intake.ActButtAddFich(FileItem(t.path("big")));
    in.intake.Event_DocumentOpened(FileItem(t.file("2")), false);
    QCOMPARE(TestSupport::fakes().sounds.beeps, 2);
    QVERIFY(in.ends());
    const QStringList rows = rowPaths(in.model, t.root());
    // Document 1, collected before the walk, is listed along with the big folder. Document 2 is
    // not.
    QVERIFY(rows.contains(QStringLiteral("1")));
    QVERIFY(rows.contains(QStringLiteral("big/299")));
    QVERIFY(!rows.contains(QStringLiteral("2")));
    QVERIFY(in.idle());
    QVERIFY(in.intake.TabEltsDrop().isEmpty());
    QVERIFY(in.model.consistencyError().isEmpty());
    // Messages devCheck gathered in this case are cleared here rather than checked.
    TestSupport::fakes().devCheck.messages.clear();
}

void TstIntake::stopDuringIntake()
{
    TestSupport::TempTree t;
    for (int i = 0; i < 300; ++i)
        t.file("big/" + QByteArray::number(i));
    Intake in;
    in.host.options.depth = 9999;
    // The first intake leaves one row, so the test can show the stop removes older rows too.
    in.intake.ActButtAddFich(FileItem(t.file("before")));
    QVERIFY(in.ends());
    QCOMPARE(in.model.rows(), 1);

    in.intake.ActButtAddDoss(FileItem(t.path("big")));
    // The stop is requested right after the folder intake starts, with 300 files to walk.
    Fncts::ArretUrg = true;
    QVERIFY(in.ends());
    // The whole list goes, rows from before included; the request is cleared; the program is idle.
    QCOMPARE(in.model.rows(), 0);
    QCOMPARE(in.model.NoElt(), 0u);
    QVERIFY(!Fncts::ArretUrg);
    QVERIFY(in.idle());
    QVERIFY(in.model.consistencyError().isEmpty());
}

void TstIntake::failuresNeverLeaveTheProgramBusy()
{
    TestSupport::TempTree t;
    const QByteArray a = t.file("a");
    {
        Intake in;
        // Here the host fails on a; the intake still ends idle with the general summary.
        in.host.throwOn.insert(a);
        in.intake.ActButtAddFich(FileItem(a));
        QVERIFY(in.ends());
        QVERIFY(in.idle());
        QCOMPARE(in.messages(), QStringList{report(false, false, true)});
    }
    TestSupport::fakes().reset();
    {
        Intake in;
        // Here the walk itself fails, since every status() call throws.
        in.intake.setFileSystem(std::make_shared<ThrowingFs>());
        in.intake.ActButtAddFich(FileItem(a));
        QVERIFY(in.ends());
        QVERIFY(in.idle());
        QCOMPARE(in.model.rows(), 0);
        QCOMPARE(in.messages(), QStringList{report(false, false, true)});
    }
}

// The walk and the folders it reads side by side hold no thread that a paint of the window waits for.
void TstIntake::walkedOffThePoolQtPaintsWith()
{
    TestSupport::TempTree t;
    for (const char* f : {"d/s1/a", "d/s2/b", "d/s3/c", "d/s4/e"})
        t.file(f);
    Intake in;
    in.host.options.depth = 9999;
    const auto fs = std::make_shared<ThreadRecordingFs>();
    in.intake.setFileSystem(fs);
    in.intake.ActButtAddDoss(FileItem(t.path("d")));
    QVERIFY(in.ends());
    QCOMPARE(in.model.rows(), 5);
    // There are at least five folder reads: d and its four subfolders.
    QVERIFY(fs->read >= 5);
    QCOMPARE(fs->readOnSharedPool.load(), 0);
}

void TstIntake::depthText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("depth");
    // Blanks anywhere are dropped, so " 1 0 " reads as 10.
    QTest::newRow("blanks around and between") << " 1 0 " << true << 10;
    QTest::newRow("0") << "0" << true << 0;
    QTest::newRow("9999") << "9999" << true << 9999;
    // An invalid text gives 9999 from depthOfText, the same value as the largest valid depth.
    QTest::newRow("10000") << "10000" << false << 9999;
    QTest::newRow("-1") << "-1" << false << 9999;
    // A fraction is cut toward zero, so 12.7 gives 12.
    QTest::newRow("fraction cut") << "12.7" << true << 12;
    QTest::newRow("letters") << "abc" << false << 9999;
    // 65536 is 0x10000, so its low 16 bits are 0.
    QTest::newRow("65536 keeps its low 16 bits") << "65536" << true << 0;
    QTest::newRow("beyond 32 bits") << "1e12" << false << 9999;
    QTest::newRow("not a number") << "nan" << false << 9999;
    QTest::newRow("empty") << "" << false << 9999;
}

void TstIntake::depthText()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, depth);
    // VerifNivSsDoss judges the text, and depthOfText gives the depth used, falling back to 9999
    // when the text is invalid.
    QCOMPARE(VerifNivSsDoss(text), valid);
    QCOMPARE(depthOfText(text), depth);
}

void TstIntake::dragTest()
{
    TestSupport::TempTree t;
    // An empty drag is refused, and so is one made only of null and missing items. One existing
    // item is enough, and a dead alias counts as existing.
    QVERIFY(!dragAccepted({}));
    QVERIFY(!dragAccepted({FileItem(), FileItem(t.path("missing"))}));
    QVERIFY(dragAccepted({FileItem(t.path("missing")), FileItem(t.file("a.txt"))}));
    QVERIFY(dragAccepted({FileItem(t.folder("d"))}));
    QVERIFY(dragAccepted({FileItem(t.symlink("dead", "nowhere"))}));
}

// Runs every slot of TstIntake. It returns QTest::qExec's result, which is non-zero when any test
// failed.
int runIntakeTests(int argc, char** argv)
{
    TstIntake t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_intake.moc"
