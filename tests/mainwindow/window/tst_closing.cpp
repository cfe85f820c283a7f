// The main window's side of the quit protocol and its keyboard stop, against a window of fakes.

#include "ClosingSequence.h"
#include "Localisation.h"
#include "WindowTestSupport.h"

#include <QtTest>

using namespace MainWindow;
using TestSupport::fakes;

namespace {

// Stands in for the window's closing steps: it answers the tool-window and reset-choice queries
// from its public fields and appends one log entry per action, so each test can compare the exact
// order of closes, reset, save and timer arm.
class RecordingSteps final : public ClosingSteps
{
public:
    // The open array is indexed by int(which), so steps.open = {true, false, true, false} reports
    // windows 0 and 2 as open.
    bool toolWindowOpen(ToolWindow which) const override { return open[int(which)]; }
    void closeToolWindow(ToolWindow which) override
    {
        log.append(QStringLiteral("close %1").arg(int(which)));
    }
    int memButResReg() const override { return resetChoice; }
    void resetOptions() override
    {
        log.append(QStringLiteral("reset"));
        // The options are reset while the option handlers stand still.
        resetWhileInitialised = Fncts::AinitProg;
    }
    void saveSettings(const std::array<bool, 4>& flags) override
    {
        log.append(QStringLiteral("save"));
        // Keeps the flags passed to the save, so a test can check that they match the windows
        // reported open.
        saved = flags;
    }
    void armQuitTimer() override { log.append(QStringLiteral("arm")); }

    std::array<bool, 4> open{};
    int resetChoice = 0;
    QStringList log;
    std::array<bool, 4> saved{};
    bool resetWhileInitialised = false;
};

} // namespace

class ClosingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each test starts from the idle, fully started state (menus enabled, start-up finished);
    // tests that need a busy or unfinished state override these two flags.
    void init()
    {
        WindowTests::resetProgramState();
        Fncts::DrapMenu = true;
        Fncts::AinitProg = true;
    }

    // Choices 1 and 2 both add a reset entry between the closes and the save; choice 0 skips it,
    // and the rest of the sequence is the same in all three rows.
    void savePath_data()
    {
        QTest::addColumn<int>("resetChoice");
        QTest::addColumn<QStringList>("log");
        // Clean-up and permissions windows open: both close, in the save order, before the save.
        QTest::newRow("options kept") << 0 << QStringList{"close 0", "close 2", "save", "arm"};
        QTest::newRow("reset when quitting")
            << 1 << QStringList{"close 0", "close 2", "reset", "save", "arm"};
        QTest::newRow("reset after processing")
            << 2 << QStringList{"close 0", "close 2", "reset", "save", "arm"};
    }
    void savePath()
    {
        QFETCH(int, resetChoice);
        QFETCH(QStringList, log);
        RecordingSteps steps;
        steps.open = {true, false, true, false};
        steps.resetChoice = resetChoice;

        // The close is cancelled even on the save path; DrapOkQuit is set instead, so a later
        // close is let through (see agreedQuitLetsTheCloseThrough).
        QVERIFY(CancelClosing(false, steps, nullptr));

        QCOMPARE(steps.log, log);
        // With windows 0 and 2 open, the saved flags equal the open flags.
        QCOMPARE(steps.saved, (std::array<bool, 4>{true, false, true, false}));
        QVERIFY(!steps.resetWhileInitialised);
        QVERIFY(App::get().DrapOkQuit);
        QVERIFY(!Fncts::DrapMenu);
        QVERIFY(!Fncts::AinitProg);
        QCOMPARE(fakes().sounds.beeps, 0);
        QVERIFY(fakes().dialogs.messages.isEmpty());
    }

    // When start-up never finished (AinitProg false), nothing is closed, reset or saved, even with
    // every window open and a reset choice set; only the timer is armed.
    void startThatGaveUpSavesNothing()
    {
        Fncts::AinitProg = false;
        RecordingSteps steps;
        steps.open = {true, true, true, true};
        steps.resetChoice = 2;

        QVERIFY(CancelClosing(false, steps, nullptr));

        QCOMPARE(steps.log, QStringList{"arm"});
        QVERIFY(App::get().DrapOkQuit);
        QVERIFY(!Fncts::DrapMenu);
    }

    // When quitting is true and no quit has been agreed yet, CancelClosing only arms the timer and
    // cancels, leaving DrapOkQuit, DrapMenu and AinitProg as they were.
    void quitCommandFirstArmsTheTimer()
    {
        RecordingSteps steps;
        steps.open = {true, false, false, false};

        QVERIFY(CancelClosing(true, steps, nullptr));

        QCOMPARE(steps.log, QStringList{"arm"});
        QVERIFY(!App::get().DrapOkQuit);
        QVERIFY(Fncts::DrapMenu);
        QVERIFY(Fncts::AinitProg);
    }

    void agreedQuitLetsTheCloseThrough_data()
    {
        QTest::addColumn<bool>("quitting");
        QTest::addColumn<int>("devChecks");
        QTest::newRow("the application quits") << true << 0;
        QTest::newRow("a close outside a quit") << false << 1;
    }
    // Once DrapOkQuit is set, CancelClosing returns false and runs no step; a close that comes
    // outside a quit also posts exactly one developer-check message.
    void agreedQuitLetsTheCloseThrough()
    {
        QFETCH(bool, quitting);
        QFETCH(int, devChecks);
        App::get().DrapOkQuit = true;
        RecordingSteps steps;

        QVERIFY(!CancelClosing(quitting, steps, nullptr));

        QVERIFY(steps.log.isEmpty());
        QCOMPARE(fakes().devCheck.messages.size(), devChecks);
        if (devChecks)
            QVERIFY(fakes().devCheck.messages.first().contains(
                QStringLiteral("The application should be quitting!")));
    }

    void closeDuringAPass_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("stopRequested");
        QTest::newRow("Continuer") << int(Platform::DiagAction) << false;
        QTest::newRow("Arrêter") << int(Platform::DiagCancel) << true;
    }
    // During a pass (TraitEnCours set, menus off), a close beeps once and asks; only "Arrêter"
    // (DiagCancel) raises ArretUrg and plays Zoum. Either answer keeps the window open and leaves
    // AinitProg set.
    void closeDuringAPass()
    {
        QFETCH(int, answer);
        QFETCH(bool, stopRequested);
        App::get().TraitEnCours = true;
        Fncts::DrapMenu = false;
        fakes().dialogs.answers.enqueue(Platform::DiagBoxResult(answer));
        RecordingSteps steps;

        QVERIFY(CancelClosing(false, steps, nullptr));

        QVERIFY(steps.log.isEmpty());
        QCOMPARE(fakes().sounds.beeps, 1);
        QCOMPARE(fakes().dialogs.messages.size(), 1);
        const Platform::MessageRequest& m = fakes().dialogs.messages.first();
        QCOMPARE(m.message, Localisation::Txt_TraitEnCours());
        QCOMPARE(m.actionCaption, QStringLiteral("Continuer"));
        QCOMPARE(m.cancelCaption, QStringLiteral("Arrêter"));
        QCOMPARE(bool(Fncts::ArretUrg), stopRequested);
        QCOMPARE(fakes().sounds.played.contains(Platform::Sound::Zoum), stopRequested);
        QVERIFY(!App::get().DrapOkQuit);
        QVERIFY(Fncts::AinitProg);
    }

    // Menus off with no pass running: a single beep, no dialog, close cancelled.
    void closeWhileBusyOtherwise()
    {
        Fncts::DrapMenu = false;
        RecordingSteps steps;

        QVERIFY(CancelClosing(false, steps, nullptr));

        QVERIFY(steps.log.isEmpty());
        QCOMPARE(fakes().sounds.beeps, 1);
        QVERIFY(fakes().dialogs.messages.isEmpty());
        QVERIFY(!App::get().DrapOkQuit);
    }

    // Rows pair a key with the pass and clean-up state; Esc stops only during a pass, or while
    // clean-up runs with its window open, and Tab is the only key reported as unhandled.
    void keyboardStop_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("pass");
        QTest::addColumn<bool>("cleanUpRuns");
        QTest::addColumn<bool>("cleanUpOpen");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<bool>("stop");
        const QString esc = QStringLiteral("\x1b");
        QTest::newRow("Esc while idle") << esc << false << false << false << true << false;
        QTest::newRow("Esc during a pass") << esc << true << false << false << true << true;
        QTest::newRow("Esc, clean-up runs, its window open") << esc << false << true << true << true << true;
        QTest::newRow("Esc, clean-up runs, its switch off") << esc << false << true << false << true << false;
        QTest::newRow("a letter during a pass") << "a" << true << false << false << true << false;
        QTest::newRow("Tab keeps its meaning") << "\t" << true << false << false << false << false;
    }
    void keyboardStop()
    {
        QFETCH(QString, key);
        QFETCH(bool, pass);
        QFETCH(bool, cleanUpRuns);
        QFETCH(bool, cleanUpOpen);
        QFETCH(bool, handled);
        QFETCH(bool, stop);
        App::get().TraitEnCours = pass;
        // NettoiEnCours is the callable KeyDown asks whether clean-up is running.
        App::get().NettoiEnCours = [cleanUpRuns] { return cleanUpRuns; };

        QCOMPARE(KeyDown(key, cleanUpOpen, false), handled);

        QCOMPARE(bool(Fncts::ArretUrg), stop);
        // Each stop plays Zoum exactly once; no stop plays it not at all.
        QCOMPARE(fakes().sounds.played.count(Platform::Sound::Zoum), stop ? 1 : 0);
    }

    // Two Esc presses with no reset between them play the stop sound only once.
    void secondEscapeDuringOneStopIsSilent()
    {
        App::get().TraitEnCours = true;
        KeyDown(QStringLiteral("\x1b"), false, false);
        KeyDown(QStringLiteral("\x1b"), false, false);
        QCOMPARE(fakes().sounds.played.count(Platform::Sound::Zoum), 1);
    }
};

// Runs every private slot through QTest::qExec with the given command line and returns its result.
int runClosingTests(int argc, char** argv)
{
    ClosingTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_closing.moc"
