// Documents opened on the application reach the file list's intake: a later launch's burst, handed over
// through the local socket, is taken in as one batch, once, after its last item; Option held at the
// arrival sends the batch to the attachment-link removal; documents that arrive while the program is busy
// or still opening are kept and taken as the next batch; a path that no longer exists is left out with a
// beep.

#include "App.h"
#include "AppCommands.h"
#include "DocumentHandOver.h"
#include "FileListController.h"
#include "FileListTestSupport.h"
#include "ShellHooks.h"
#include "SingleInstance.h"
#include "TempTree.h"

#include <QLocalSocket>
#include <QtConcurrent/QtConcurrentRun>
#include <QtTest>

using namespace Shell;
using TestSupport::fakes;

namespace {

struct Intake
{
    FileListTest::FakeHost host;
    FileList::FileListController list{host};
    FileList::IntakeController& intake = list.intake();
    QSignalSpy ends{&intake, &FileList::IntakeController::intakeEnded};

    Intake()
    {
        hooks() = Hooks{};
        hooks().documentOpened = [this](const Platform::FileItem& item, bool option) {
            intake.Event_DocumentOpened(item, option);
        };
        hooks().documentsWelcome = [this] { return Fncts::DrapMenu || intake.openDocPending(); };
    }
    ~Intake()
    {
        hooks() = Hooks{};
        AppCommands::forgetKeptDocuments();
    }
};

} // namespace

class DocumentsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        FileListTest::resetProgramState();
        AppCommands::forgetKeptDocuments();
        App::get().DpDocOpenA = false;
    }

    void laterLaunchBurstIsOneBatch()
    {
        TestSupport::TempTree t;
        Intake in;
        SingleInstance running(QString::fromUtf8(t.folder("run", 0700) + "/s.socket"));
        QVERIFY(running.listen());
        connect(&running, &SingleInstance::documentsReceived, this,
                [](const QList<QByteArray>& paths) { AppCommands::openDocuments(paths, true); });

        QLocalSocket launch;
        launch.connectToServer(running.socketPath());
        launch.write(encodeHandOver({t.file("c"), t.file("a"), t.file("b")}));

        QVERIFY(in.ends.wait(20000));
        QTest::qWait(100);
        QCOMPARE(in.ends.size(), 1);
        QCOMPARE(FileListTest::rowPaths(in.list.model(), t.root()), (QStringList{"c", "a", "b"}));
        QVERIFY(Fncts::DrapMenu);
        QCOMPARE(fakes().sounds.beeps, 0);
        QVERIFY(in.host.linkRemovals.isEmpty());
    }

    void optionSendsTheBatchToTheLinkRemoval()
    {
        TestSupport::TempTree t;
        Intake in;
        fakes().modifiers.held.option = true;
        AppCommands::openDocuments({t.file("1"), t.file("2")}, false);
        QVERIFY(App::get().DpDocOpenA);
        QTRY_COMPARE(in.host.linkRemovals.size(), 1);
        QCOMPARE(in.host.linkRemovals.first().size(), 2);
        QCOMPARE(in.list.model().rows(), 0);
        QVERIFY(Fncts::DrapMenu);
    }

    void keptUntilTheMainWindowHasOpened()
    {
        TestSupport::TempTree t;
        Intake in;
        Fncts::AinitProg = false;
        fakes().modifiers.held.option = true;
        AppCommands::openDocuments({t.file("1")}, false);
        QVERIFY(in.intake.TabEltsDrop().isEmpty());
        QVERIFY(!App::get().DpDocOpenA);
        QCOMPARE(AppCommands::keptDocuments().size(), 1);
        QTest::qWait(700);
        QVERIFY(in.host.linkRemovals.isEmpty());

        // Taken once the window has opened, with the Option key as it was at the arrival.
        fakes().modifiers.held.option = false;
        Fncts::AinitProg = true;
        QTRY_COMPARE(in.host.linkRemovals.size(), 1);
        QCOMPARE(in.host.linkRemovals.first().size(), 1);
        QCOMPARE(fakes().sounds.beeps, 0);
        QVERIFY(Fncts::DrapMenu);
    }

    void missingPathsAreLeftOut()
    {
        TestSupport::TempTree t;
        Intake in;
        AppCommands::openDocuments({t.path("gone"), t.file("here")}, false);
        QCOMPARE(fakes().sounds.beeps, 1);
        QVERIFY(in.ends.wait(20000));
        QCOMPARE(FileListTest::rowPaths(in.list.model(), t.root()), QStringList{"here"});
    }

    void keptWhileBusyThenTakenAsOneBatch()
    {
        TestSupport::TempTree t;
        Intake in;
        Fncts::DrapMenu = false;
        AppCommands::openDocuments({t.file("1"), t.file("2")}, false);
        QCOMPARE(fakes().sounds.beeps, 0);
        QVERIFY(in.intake.TabEltsDrop().isEmpty());
        QTest::qWait(700);
        QCOMPARE(in.list.model().rows(), 0);

        // Idle again, and a third document arrives before the kept ones are offered: it comes after them, in
        // the same batch.
        Fncts::DrapMenu = true;
        AppCommands::openDocuments({t.file("3")}, false);
        QVERIFY(in.ends.wait(20000));
        QCOMPARE(in.ends.size(), 1);
        QCOMPARE(FileListTest::rowPaths(in.list.model(), t.root()), (QStringList{"1", "2", "3"}));
        QVERIFY(AppCommands::keptDocuments().isEmpty());
    }

    // What a file manager does when it opens a selection one process per file: twenty launches, each
    // with one file, while the program is busy. Every launch is answered and no file is lost.
    void burstOfLaunchesWhileBusyLosesNothing()
    {
        TestSupport::TempTree t;
        Intake in;
        SingleInstance running(QString::fromUtf8(t.folder("run", 0700) + "/s.socket"));
        QVERIFY(running.listen());
        connect(&running, &SingleInstance::documentsReceived, this,
                [](const QList<QByteArray>& paths) { AppCommands::openDocuments(paths, true); });
        QStringList expected;
        QList<QFuture<SingleInstance::HandOver>> launches;
        Fncts::DrapMenu = false;
        for (int i = 0; i < 20; ++i) {
            const QByteArray name = "f" + QByteArray::number(i + 100);
            expected.append(QString::fromLatin1(name));
            const QByteArray path = t.file(name);
            launches.append(QtConcurrent::run([socket = running.socketPath(), path] {
                return SingleInstance(socket).handOver({path}, 10000);
            }));
        }
        for (const auto& launch : launches)
            QTRY_VERIFY(launch.isFinished());
        for (const auto& launch : launches)
            QCOMPARE(launch.result(), SingleInstance::HandOver::Delivered);
        QCOMPARE(AppCommands::keptDocuments().size(), 20);

        Fncts::DrapMenu = true;
        QVERIFY(in.ends.wait(20000));
        QStringList rows = FileListTest::rowPaths(in.list.model(), t.root());
        rows.sort();
        QCOMPARE(rows, expected);
        QCOMPARE(fakes().sounds.beeps, 0);
    }

    void placeholderWithoutIntake()
    {
        TestSupport::TempTree t;
        hooks() = Hooks{};
        AppCommands::openDocuments({t.file("1")}, false);
        QCOMPARE(fakes().sounds.beeps, 1);
    }
};

int runDocumentsTests(int argc, char** argv)
{
    DocumentsTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_documents.moc"
