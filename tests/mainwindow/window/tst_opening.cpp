// The opening's order and decisions against a window of fakes: screen check, data folder, greeting,
// extension table, failed starts and the daily update request.

#include "Localisation.h"
#include "OpeningSequence.h"
#include "WindowTestSupport.h"

#include <QQueue>
#include <QtTest>

using namespace MainWindow;
using TestSupport::fakes;

namespace {

// Records each step, with the idle flag as the step found it.
class RecordingSteps final : public OpeningSteps
{
public:
    void adjustControls() override { log(u"adjustControls"); }
    void resetRunState() override { log(u"resetRunState"); }
    // Returns dataFolderReady, so a test can make the opening stop at the data folder. The
    // failedStart row with false expects the call list to end with requestClose straight after
    // this step.
    bool setUpDataFolder() override
    {
        log(u"setUpDataFolder");
        return dataFolderReady;
    }
    // Returns firstRun. The greeting test shows that a true answer here brings showAboutWindow,
    // one caution message and one beep, whatever DejaDonne holds.
    bool loadSettings() override
    {
        log(u"loadSettings");
        return firstRun;
    }
    void showOptionValues() override { log(u"showOptionValues"); }
    void prepareList() override { log(u"prepareList"); }
    void reopenToolWindows() override { log(u"reopenToolWindows"); }
    void showWithEmptyList() override { log(u"showWithEmptyList"); }
    void showAboutWindow() override { log(u"showAboutWindow"); }
    void showDonationRequest() override { log(u"showDonationRequest"); }
    void enableMenuBoutons() override { log(u"enableMenuBoutons"); }
    // Answers are taken from the queue in order, and once it is empty every further call answers
    // true, so tests that enqueue nothing see a usable table. Example: with {false, true} the
    // first call gives false, and the call after editExtTable gives true.
    bool extTableUsable() override
    {
        log(u"extTableUsable");
        return extTableAnswers.isEmpty() ? true : extTableAnswers.dequeue();
    }
    void editExtTable() override { log(u"editExtTable"); }
    void requestClose() override { log(u"requestClose"); }
    void sendUpdateRequest() override { log(u"sendUpdateRequest"); }

    // The defaults describe a plain start: the data folder can be set up and it is not a first
    // run.
    bool dataFolderReady = true;
    bool firstRun = false;
    QQueue<bool> extTableAnswers;
    // steps and idleAtStep grow together, one entry for each call through log, so idleAtStep[i] is
    // the Fncts::DrapMenu value that steps[i] found.
    QStringList steps;
    QList<bool> idleAtStep;

private:
    // Every override goes through here, so no step is recorded without its idle flag. The flag is
    // read at the moment of the call, before the step returns.
    void log(QStringView step)
    {
        steps.append(step.toString());
        idleAtStep.append(Fncts::DrapMenu);
    }
};

// The prefix that every opening which gets past the data folder and settings is expected to run,
// in this order. greeting compares whole call lists against it, so adding or reordering a step
// means updating this list.
const QStringList kLoadedSteps{QStringLiteral("adjustControls"),    QStringLiteral("resetRunState"),
                               QStringLiteral("setUpDataFolder"),   QStringLiteral("loadSettings"),
                               QStringLiteral("showOptionValues"),  QStringLiteral("prepareList"),
                               QStringLiteral("reopenToolWindows"), QStringLiteral("showWithEmptyList")};

} // namespace

class OpeningTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function. DejaDonne true and a last launch equal to today make the
    // default opening show no greeting and send no update request, so it ends at extTableUsable.
    void init()
    {
        WindowTests::resetProgramState();
        App::get().DejaDonne = true;
        App::get().DateDuJour = QDateTime(QDate(2024, 5, 2), QTime(9, 0));
        App::get().DateDerLaunch = App::get().DateDuJour;
    }

    // The rows cross firstRun with DejaDonne. A first run shows About in both cases, with the
    // caution warning and one beep. Otherwise an undeclared donation brings the donation request,
    // and a declared one shows nothing.
    void greeting_data()
    {
        QTest::addColumn<bool>("firstRun");
        QTest::addColumn<bool>("dejaDonne");
        QTest::addColumn<QStringList>("greeting");
        QTest::addColumn<int>("beeps");
        QTest::newRow("first run: About, then the warning")
            << true << false << QStringList{QStringLiteral("showAboutWindow")} << 1;
        QTest::newRow("first run of a donor: still About")
            << true << true << QStringList{QStringLiteral("showAboutWindow")} << 1;
        QTest::newRow("no donation declared")
            << false << false << QStringList{QStringLiteral("showDonationRequest")} << 0;
        QTest::newRow("donation declared: no greeting") << false << true << QStringList{} << 0;
    }
    void greeting()
    {
        QFETCH(bool, firstRun);
        QFETCH(bool, dejaDonne);
        QFETCH(QStringList, greeting);
        QFETCH(int, beeps);
        App::get().DejaDonne = dejaDonne;
        RecordingSteps steps;
        steps.firstRun = firstRun;

        QCOMPARE(runOpening(steps), OpeningOutcome::Opened);

        const QStringList tail{QStringLiteral("enableMenuBoutons"), QStringLiteral("extTableUsable")};
        // The whole call list is checked: the loaded prefix, the greeting if any, then
        // enableMenuBoutons and one table check. There is no sendUpdateRequest because init set
        // the last launch to today.
        QCOMPARE(steps.steps, kLoadedSteps + greeting + tail);
        // The greeting comes while the program is still busy; the commands are enabled after it.
        QVERIFY(!steps.idleAtStep.at(kLoadedSteps.size()) || greeting.isEmpty());
        // enableMenuBoutons must already find DrapMenu true, so the program is marked idle before
        // the commands are turned on.
        QVERIFY(steps.idleAtStep.at(steps.steps.indexOf(QStringLiteral("enableMenuBoutons"))));
        QCOMPARE(fakes().sounds.beeps, beeps);
        if (firstRun) {
            // On a first run the caution warning is the only dialog. Its text, its "Ok" caption
            // and its Caution icon are compared literally.
            QCOMPARE(fakes().dialogs.messages.size(), 1);
            const Platform::MessageRequest& warning = fakes().dialogs.messages.first();
            QCOMPARE(warning.message,
                     QStringLiteral("ATTENTION !\n \nSoyez prudent en manipulant les extensions."));
            QCOMPARE(warning.actionCaption, QStringLiteral("Ok"));
            QCOMPARE(warning.icon, int(Platform::MessageRequest::Caution));
        } else {
            QVERIFY(fakes().dialogs.messages.isEmpty());
        }
        // A successful opening leaves both flags set and adds no devCheck message.
        QVERIFY(Fncts::DrapMenu);
        QVERIFY(Fncts::AinitProg);
        QVERIFY(fakes().devCheck.messages.isEmpty());
    }

    // The two screen rows each fall one point short of 880x620 in a single direction. They close
    // after adjustControls and resetRunState alone, which shows the screen check comes before
    // setUpDataFolder. The folder row uses 1920x1080 so that only the folder fails.
    void failedStart_data()
    {
        QTest::addColumn<QSize>("display");
        QTest::addColumn<bool>("dataFolderReady");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("lastLine");
        const QStringList early{QStringLiteral("adjustControls"), QStringLiteral("resetRunState")};
        QTest::newRow("screen one point too narrow")
            << QSize(879, 620) << true << int(OpeningOutcome::ScreenTooSmall)
            << early + QStringList{QStringLiteral("requestClose")} << "The screen size is too small.";
        QTest::newRow("screen one point too low")
            << QSize(880, 619) << true << int(OpeningOutcome::ScreenTooSmall)
            << early + QStringList{QStringLiteral("requestClose")} << "The screen size is too small.";
        QTest::newRow("no data folder")
            << QSize(1920, 1080) << false << int(OpeningOutcome::NoDataFolder)
            << early + QStringList{QStringLiteral("setUpDataFolder"), QStringLiteral("requestClose")}
            << "Impossible to create the Preferences folder.";
    }
    void failedStart()
    {
        QFETCH(QSize, display);
        QFETCH(bool, dataFolderReady);
        QFETCH(int, outcome);
        QFETCH(QStringList, steps);
        QFETCH(QString, lastLine);
        // Each fake screen gets two rectangles built from the row's size.
        // screenOfExactlyTheSizeNeeded shows that 880x620 opens even when the second rectangle is
        // 25 points lower.
        fakes().screens.list = {{QRect(QPoint(0, 0), display), QRect(QPoint(0, 25), display)}};
        // DossierPref is made non-null so the test can see the failed opening clear it.
        Fncts::DossierPref = Platform::FileItem(QByteArrayLiteral("/tmp"));
        RecordingSteps fake;
        fake.dataFolderReady = dataFolderReady;

        // The outcome is compared as an int because the data column stores the enum as int.
        QCOMPARE(int(runOpening(fake)), outcome);

        QCOMPARE(fake.steps, steps);
        // Every failed start gives one beep and one Stop dialog with a "Quitter" caption. Its text
        // is a fixed error line, a blank line, then the row's last line.
        QCOMPARE(fakes().sounds.beeps, 1);
        QCOMPARE(fakes().dialogs.messages.size(), 1);
        const Platform::MessageRequest& m = fakes().dialogs.messages.first();
        QCOMPARE(m.message, QStringLiteral("Error ! Please contact the authors.\n \n") + lastLine);
        QCOMPARE(m.actionCaption, QStringLiteral("Quitter"));
        QCOMPARE(m.icon, int(Platform::MessageRequest::Stop));
        // The close that follows lets the program quit, and nothing can be saved on the way.
        QVERIFY(fake.idleAtStep.last());
        QVERIFY(Fncts::DossierPref.isNull());
        QVERIFY(!Fncts::AinitProg);
    }

    // The exact minimum opens; together with the one-point-short rows this pins the bound at
    // 880x620.
    void screenOfExactlyTheSizeNeeded()
    {
        fakes().screens.list = {{QRect(0, 0, 880, 620), QRect(0, 25, 880, 595)}};
        RecordingSteps steps;
        QCOMPARE(runOpening(steps), OpeningOutcome::Opened);
    }

    // The answers feed extTableUsable in order. A false first answer opens the editor once and
    // asks again, and a second false ends the opening.
    void extensionTable_data()
    {
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<bool>("opened");
        QTest::newRow("usable") << QList<bool>{true} << true;
        QTest::newRow("repaired in the editor") << QList<bool>{false, true} << true;
        QTest::newRow("still unusable") << QList<bool>{false, false} << false;
    }
    void extensionTable()
    {
        QFETCH(QList<bool>, answers);
        QFETCH(bool, opened);
        // Automatic checks are on and the last launch was yesterday, so a good table is followed
        // by sendUpdateRequest. This shows the update request is sent only after the table check
        // passes.
        App::get().AutoCheckUpdt = true;
        App::get().DateDerLaunch = App::get().DateDuJour.addDays(-1);
        RecordingSteps steps;
        for (bool a : answers)
            steps.extTableAnswers.enqueue(a);

        const OpeningOutcome outcome = runOpening(steps);

        // tail holds everything after enableMenuBoutons, which is the part the table decides.
        const QStringList tail =
            steps.steps.mid(steps.steps.indexOf(QStringLiteral("enableMenuBoutons")) + 1);
        // The editor is offered only once. With {false, false} the table is checked twice and then
        // requestClose follows, with no second editExtTable.
        if (answers.first())
            QCOMPARE(tail,
                     (QStringList{QStringLiteral("extTableUsable"), QStringLiteral("sendUpdateRequest")}));
        else if (opened)
            QCOMPARE(tail,
                     (QStringList{QStringLiteral("extTableUsable"), QStringLiteral("editExtTable"),
                                  QStringLiteral("extTableUsable"), QStringLiteral("sendUpdateRequest")}));
        else
            QCOMPARE(tail, (QStringList{QStringLiteral("extTableUsable"), QStringLiteral("editExtTable"),
                                        QStringLiteral("extTableUsable"), QStringLiteral("requestClose")}));
        // Both the outcome and AinitProg follow the table: they are set only when the opening
        // completes.
        QCOMPARE(outcome == OpeningOutcome::Opened, opened);
        QCOMPARE(Fncts::AinitProg, opened);
        // When the table stays unusable, the program is expected to warn once with
        // Txt_ApplicVaQuitter, a Stop icon and one beep.
        if (!opened) {
            QCOMPARE(fakes().sounds.beeps, 1);
            QCOMPARE(fakes().dialogs.messages.size(), 1);
            QCOMPARE(fakes().dialogs.messages.first().message, Localisation::Txt_ApplicVaQuitter());
            QCOMPARE(fakes().dialogs.messages.first().icon, int(Platform::MessageRequest::Stop));
        }
    }

    // A request is expected only with automatic checks on and a last launch on an earlier day. The
    // same day or a switched-off check sends nothing, even three days later.
    void dailyUpdateRequest_data()
    {
        QTest::addColumn<bool>("autoCheck");
        QTest::addColumn<int>("daysSinceLastLaunch");
        QTest::addColumn<bool>("sent");
        QTest::newRow("on, a new day") << true << 1 << true;
        QTest::newRow("on, same day") << true << 0 << false;
        QTest::newRow("off, a new day") << false << 3 << false;
    }
    void dailyUpdateRequest()
    {
        QFETCH(bool, autoCheck);
        QFETCH(int, daysSinceLastLaunch);
        QFETCH(bool, sent);
        App::get().AutoCheckUpdt = autoCheck;
        App::get().DateDerLaunch = App::get().DateDuJour.addDays(-daysSinceLastLaunch);
        // The flag starts as the opposite of what the opening must leave, so each row proves the
        // opening wrote it: true becomes false when a request is sent, and false becomes true when
        // none is.
        Fncts::AlertVerAjour = sent;
        RecordingSteps steps;

        runOpening(steps);

        // When a request is sent it must be the last step of the opening.
        QCOMPARE(steps.steps.last() == QStringLiteral("sendUpdateRequest"), sent);
        // A sent request is the silent automatic one; otherwise a later check reports every outcome.
        QCOMPARE(Fncts::AlertVerAjour, !sent);
    }
};

// Runs the opening tests with the caller's arguments and returns QTest::qExec's count of failed
// tests.
int runOpeningTests(int argc, char** argv)
{
    OpeningTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_opening.moc"
