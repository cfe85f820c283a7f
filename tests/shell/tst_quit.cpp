// The quit protocol with the real main window: the Quit command, the session ending and the end of the
// event loop all go through the main window's closing check, save the settings once, and are refused
// while a pass runs. Also App's opening, which gives the main window its menu bar.

#include "AppCommands.h"
#include "DataFolders.h"
#include "Localisation.h"
#include "SegmentedButton.h"
#include "ShellTestSupport.h"
#include "StartUp.h"
#include "TempTree.h"
#include "WinBtmod.h"
#include "WinMainFileList.h"
#include "WindowRegistry.h"

#include <QCheckBox>
#include <QPushButton>

#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QtTest>

using namespace Shell;
using TestSupport::fakes;

namespace {

// Settings file that the tests expect inside the temporary data tree. saved() and forgetSave()
// check only this path, so a save shows up as this file existing.
const QByteArray kSettings("appdata/fr.Halvetry.Vorthanel Datas/Vorthanel Prefs.txt");

} // namespace

// Drives every quit path against the real main window. init() gives each test reset program state,
// a new temporary tree and a recorded exit in place of a real one.
class QuitTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSupport::TempTree> tree;
    // Exit codes recorded by App's ExitApplication hook instead of ending the process. One entry
    // of 0 means the quit went through once.
    QList<int> exits;

    // Runs the opening and checks that the main window is shown and that both opening flags are
    // up. It then clears the messages the opening produced, so each test counts only its own. The
    // checks sit in a lambda because QVERIFY returns from the enclosing function, and this one
    // must return a pointer.
    WinMain* opened()
    {
        App_Event_Opening();
        WinMain* w = WinMain::instanceIfExists();
        [&] {
            QVERIFY(w && w->isVisible());
            QVERIFY(Fncts::AinitProg && Fncts::DrapMenu);
        }();
        fakes().dialogs.messages.clear();
        return w;
    }
    bool saved() const { return tree->exists(kSettings); }
    // Deletes the saved file, so a later saved() shows whether anything wrote it again. The test
    // fails if there was no file to delete.
    void forgetSave() const { QVERIFY(QFile::remove(QFile::decodeName(tree->path(kSettings)))); }
    // Reproduces a running pass as the closing check sees it: the busy flag is up and the menu
    // flag is down.
    void startPass()
    {
        App::get().TraitEnCours = true;
        Fncts::DrapMenu = false;
    }
    // The permissions window opened by its switch, its commands out with the administrator runner.
    void startPermissionRun(WinMain* w, TestSupport::RecordingAdminRunner& admin)
    {
        // hold keeps the administrator commands pending, so the permissions window stays running
        // until the test calls finishPending().
        admin.hold = true;
        Platform::setAdminRunner(&admin);
        QTest::mouseClick(w->SegButtWinBtmod->segment(), Qt::LeftButton);
        WinBtmod* perms = WinBtmod::instanceIfExists();
        QVERIFY(perms && perms->isVisible());
        // The temporary file f is the only item the permission change acts on.
        perms->ActButtEltBm(Platform::FileItem(tree->file("f")), false);
        // One command: the owner's write bit.
        perms->PushButtPasUGrwx->click();
        perms->ChBoxWr(0)->setCheckState(Qt::Checked);
        perms->CheckBoxUseSudo->click();
        // Queues the answer for the dialog that pressing Traiter brings up, so the run goes ahead
        // without a user.
        fakes().dialogs.answers.enqueue(Platform::DiagAction);
        perms->PushButtTrait->click();
        // The helper is done only once exactly one command waits in the runner, which is the busy
        // state the callers build on.
        QTRY_COMPARE(admin.pending.size(), 1);
        fakes().dialogs.messages.clear();
    }

private Q_SLOTS:
    void initTestCase() { installShell(); }
    // The data folders point into a new temporary tree for each test, so settings are read and
    // written there and earlier tests leave nothing behind.
    void init()
    {
        ShellTests::resetProgramState();
        tree = std::make_unique<TestSupport::TempTree>();
        Platform::DataFolders f;
        f.applicationData = Platform::FileItem(tree->folder("appdata"));
        f.preferences = Platform::FileItem(tree->folder("prefs"));
        f.machineData = Platform::FileItem(tree->folder("machine"));
        Platform::setDataFolders(&f);
        exits.clear();
        // Recording the exit code, instead of exiting, keeps the test process alive after a quit
        // that succeeds.
        App::get().ExitApplication = [this](int code) { exits.append(code); };
    }
    // The permissions window is deleted while its admin runner is still set. The main window is
    // deleted before the data folders are unset.
    void cleanup()
    {
        delete WinBtmod::instanceIfExists();
        Platform::setAdminRunner(nullptr);
        delete WinMain::instanceIfExists();
        Platform::setDataFolders(nullptr);
    }

    void openingPlugsTheProcessCommandIntoTheMainWindow()
    {
        opened();
        QVERIFY(hooks().ActButtTraiter);
        // The menu's process command reaches the main window: with an empty list it is refused.
        const int beeps = fakes().sounds.beeps;
        // With an empty file list the process command still reports it was handled, but it only
        // beeps. DrapMenu staying up shows that no pass started.
        QVERIFY(AppCommands::FichierTraiter_Action());
        QCOMPARE(fakes().sounds.beeps, beeps + 1);
        QVERIFY(Fncts::DrapMenu);
    }

    void openingGivesTheMainWindowItsMenuBar()
    {
        // The encoding is cleared and DpDocOpenA raised first, so the checks below prove that the
        // opening set the one to UTF-8 and lowered the other.
        Fncts::DefAppEncod.reset();
        App::get().DpDocOpenA = true;
        WinMain* w = opened();
        QCOMPARE(Fncts::DefAppEncod, std::optional(QStringConverter::Utf8));
        QVERIFY(!App::get().DpDocOpenA);
        const QMenuBar* bar = w->findChild<QMenuBar*>(QStringLiteral("MenuBar1"));
        QVERIFY(bar);
        // The bar the opening builds carries four top-level menus.
        QCOMPARE(bar->actions().size(), 4);
    }

    void openingPlugsTheFileListIn()
    {
        opened();
        FileList::FileListController& list = FileList::WinMainFileList::instanceIfExists()->controller();
        // Both the add command and the opened documents end with intakeEnded. Waiting for each
        // before counting rows keeps the count from depending on timing.
        QSignalSpy ends(&list.intake(), &FileList::IntakeController::intakeEnded);
        ShellTests::enableCommands(true);
        fakes().dialogs.chosen.enqueue(tree->file("chosen.txt"));
        QVERIFY(AppCommands::FichierAddFich_Action());
        QVERIFY(ends.wait(20000));
        AppCommands::openDocuments({tree->file("opened.txt")}, true);
        QVERIFY(ends.wait(20000));
        QCOMPARE(list.model().rows(), 2);
        QCOMPARE(list.model().elementOfRow(1).path(), tree->path("opened.txt"));
    }

    void quitCommandSavesOnceThenEnds()
    {
        WinMain* w = opened();
        // Quit is triggered through the menu bar entry, as a user would. The first closing check
        // refuses and starts TimerQuit instead of saving at once.
        MenuBar1::get().entry(QStringLiteral("FichierQuitter"))->trigger();
        // Refused once, for the timer to close the main window.
        QVERIFY(!App::get().DrapOkQuit);
        QVERIFY(!App::get().Quitting);
        QVERIFY(!saved());
        QVERIFY(w->TimerQuit->isActive());

        // When the timer fires the main window closes: one exit with code 0, the settings file
        // written and no dialog shown.
        QTRY_COMPARE(exits, QList<int>{0});
        QVERIFY(App::get().DrapOkQuit);
        QVERIFY(saved());
        QVERIFY(fakes().dialogs.messages.isEmpty());

        // Whatever asks again afterwards saves nothing more.
        forgetSave();
        QVERIFY(!sessionEnding(true));
        lastChanceSave();
        requestQuit();
        QCOMPARE(exits, (QList<int>{0, 0}));
        // Leaves time for any queued save to run before checking that the file stayed away.
        QTest::qWait(30);
        QVERIFY(!saved());
    }

    void closingTheMainWindowIsTheSameQuit()
    {
        WinMain* w = opened();
        // close() reports the close as refused, yet the settings are already written. The exit
        // follows through the same path as Quit.
        QVERIFY(!w->close());
        QVERIFY(saved());
        forgetSave();
        requestQuit();
        QTRY_VERIFY(!exits.isEmpty());
        QTest::qWait(30);
        QVERIFY(!saved());
    }

    void quitRefusedDuringAPass()
    {
        WinMain* w = opened();
        startPass();
        // Queues the reply to the warning that a quit during a pass shows. The test expects
        // exactly one such message, with the busy text.
        fakes().dialogs.answers.enqueue(Platform::DiagAction); // "Continuer"
        requestQuit();
        QTRY_COMPARE(fakes().dialogs.messages.size(), 1);
        QCOMPARE(fakes().dialogs.messages.first().message, Localisation::Txt_TraitEnCours());
        // Waits long enough that a late exit or save would show up in the checks below.
        QTest::qWait(50);
        QVERIFY(exits.isEmpty());
        QVERIFY(!App::get().DrapOkQuit);
        QVERIFY(!saved());
        QVERIFY(w->isVisible());
        // Answering the warning must leave the emergency-stop flag down.
        QVERIFY(!Fncts::ArretUrg);

        // The pass over, a later Quit works.
        App::get().TraitEnCours = false;
        // Both flags go back because the closing check reads both: the busy flag and the menu
        // flag.
        Fncts::DrapMenu = true;
        requestQuit();
        QTRY_COMPARE(exits, QList<int>{0});
        QVERIFY(saved());
    }

    void quitWaitsForThePermissionCommands()
    {
        WinMain* w = opened();
        TestSupport::RecordingAdminRunner admin;
        startPermissionRun(w, admin);
        // startPermissionRun's QVERIFYs return only from the helper, so the test stops here if it
        // failed.
        if (QTest::currentTestFailed())
            return;
        // The main window in front decides the quit.
        Fncts::WindowRegistry::instance().activated(w);
        const int beeps = fakes().sounds.beeps;
        requestQuit();
        // While the permissions window runs, the refusal is a beep with no dialog, and the window
        // keeps running.
        QTRY_COMPARE(fakes().sounds.beeps, beeps + 1);
        QVERIFY(!App::get().DrapOkQuit);
        QVERIFY(!saved());
        QVERIFY(WinBtmod::instanceIfExists()->running());
        QVERIFY(fakes().dialogs.messages.isEmpty());

        // The commands over and reported, a later Quit works.
        QVERIFY(admin.finishPending(admin.outcome));
        QVERIFY(fakes().sounds.played.contains(Platform::Sound::Bop));
        requestQuit();
        QTRY_COMPARE(exits, QList<int>{0});
        QVERIFY(saved());
    }

    void aRefusedCloseLeavesThePermissionSwitchOn()
    {
        WinMain* w = opened();
        TestSupport::RecordingAdminRunner admin;
        startPermissionRun(w, admin);
        if (QTest::currentTestFailed())
            return;
        // Clicking the switch a second time asks the running permissions window to close. It
        // refuses, so the window stays visible and the switch stays selected.
        QTest::mouseClick(w->SegButtWinBtmod->segment(), Qt::LeftButton);
        QVERIFY(WinBtmod::instanceIfExists()->isVisible());
        QVERIFY(w->SegButtWinBtmod->segmentSelected());

        QVERIFY(admin.finishPending(admin.outcome));
        requestQuit();
        QTRY_COMPARE(exits, QList<int>{0});
        // Because the switch stayed on, the saved settings record the permissions window as shown.
        QVERIFY(tree->read(kSettings).contains("Aff F WinBtmod :@: True\n"));
    }

    void sessionEndWhenIdleSavesAtOnce()
    {
        opened();
        // When nothing is running, the session end is accepted, the settings are saved before
        // sessionEnding returns, and the exit comes afterwards.
        QVERIFY(!sessionEnding(false));
        QVERIFY(saved());
        QVERIFY(App::get().DrapOkQuit);
        QTRY_COMPARE(exits, QList<int>{0});
    }

    // Busy during a session end: with interaction allowed the user is asked once; without it the
    // refusal asks nothing.
    void sessionEndRefusedWhileBusy_data()
    {
        QTest::addColumn<bool>("interaction");
        QTest::addColumn<int>("questions");
        QTest::newRow("the user may be asked") << true << 1;
        QTest::newRow("no interaction allowed") << false << 0;
    }
    void sessionEndRefusedWhileBusy()
    {
        QFETCH(bool, interaction);
        QFETCH(int, questions);
        opened();
        startPass();
        fakes().dialogs.answers.enqueue(Platform::DiagAction);
        // true means the session end is refused.
        QVERIFY(sessionEnding(interaction));
        QCOMPARE(fakes().dialogs.messages.size(), questions);
        QVERIFY(!App::get().DrapOkQuit);
        QVERIFY(!saved());
        // The loop ending anyway during the pass writes nothing half-way; the old file stays.
        lastChanceSave();
        QVERIFY(!saved());
    }

    void endOfLoopSavesWhenNothingElseDid()
    {
        opened();
        // With no quit before it, the end of the event loop is where the save happens and where
        // DrapOkQuit is set.
        lastChanceSave();
        QVERIFY(saved());
        QVERIFY(App::get().DrapOkQuit);
    }
};

// Runs the quit tests with the given command line and returns QTest's result, which is nonzero
// when any test failed.
int runQuitTests(int argc, char** argv)
{
    QuitTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_quit.moc"
