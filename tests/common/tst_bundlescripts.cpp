/*
 * Tests the wrappers that scripts call. ManageFenetr and MajIconesFenetres reach an installed
 * folder-window script object only with the expected arguments. SelectEltInvisible drives the fake
 * chooser, and CdeShellAexec turns an admin runner's outcome into the success token or a message.
 * PkexecRunner is run for real, with env standing in for the launcher. The last cases check that
 * the bundled pictures load once and that the bundled sounds have the header layout the platform
 * relies on.
 */
#include "BundlePictures.h"
#include "BundleScripts.h"
#include "TestMain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

using TestSupport::fakes;
using TestSupport::RecordingAdminRunner;

namespace {

// Returns "0" up to the text of n-1. Comparing texts(12) with what the script object received
// shows the arguments pass whole and in order.
QStringList texts(int n)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list.append(QString::number(i));
    return list;
}

// Records the folder-window script calls that get through the wrappers.
class RecordingScripts final : public Fncts::FolderWindowScripts
{
public:
    // Returns a single space, the result manageFenetr counts as success.
    QString manageFenetr(const QStringList& params) override
    {
        manageCalls.append(params);
        return QStringLiteral(" ");
    }
    QString majIconesFenetres(const QStringList&) override
    {
        ++refreshCalls;
        // Returns a fixed name so that refresh can tell the answer came from this object.
        return QStringLiteral("Photos");
    }
    QList<QStringList> manageCalls;
    int refreshCalls = 0;
};

// Runs the administrator command and waits for its answer, which never comes inside the call.
QString runAdmin(const Fncts::AdminCommand& command, const QString& second, const QString& third)
{
    QObject context;
    std::optional<QString> answer;
    Fncts::CdeShellAexec(command, second, third, &context, [&answer](const QString& a) { answer = a; });
    // An answer set before CdeShellAexec returns is reported as a distinct text, since the answer
    // must arrive later through the event loop.
    if (answer)
        return QStringLiteral("answered inside the call");
    // qWaitFor processes events until the answer arrives or 5000 ms pass.
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, 5000))
        return QStringLiteral("no answer");
    return *answer;
}

Platform::AdminOutcome runLauncher(Platform::PkexecRunner& runner, const QString& program,
                                   const QStringList& args)
{
    QObject context;
    std::optional<Platform::AdminOutcome> outcome;
    runner.start(program, args, &context, [&outcome](const Platform::AdminOutcome& o) { outcome = o; });
    (void)QTest::qWaitFor([&outcome] { return outcome.has_value(); }, 10000);
    // If no answer comes within 10 seconds, the result is an outcome that did not start, with exit
    // code -99 and the failure text "no answer".
    return outcome.value_or(Platform::AdminOutcome{false, false, -99, {}, {}, QStringLiteral("no answer")});
}

// Reads four bytes at `at` as a little-endian unsigned value, starting from the highest byte. For
// example, the bytes 01 02 00 00 give 2 after the second step and 2 << 8 | 1 = 513 at the end.
quint32 le32(const QByteArray& bytes, int at)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

} // namespace

class TestBundleScripts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        fakes().reset();
        // Clearing both hooks makes each case use the built-in scripts and admin runner unless it
        // installs its own.
        Fncts::setFolderWindowScripts(nullptr);
        Platform::setAdminRunner(nullptr);
    }
    // The recording object lives on the test function's stack, so the hook is cleared before that
    // object is gone.
    void cleanup() { Fncts::setFolderWindowScripts(nullptr); }

    // Only exactly 12 arguments reach the script object. With 11 or 13, the call is refused with
    // one developer-check message and a result other than a single space.
    void manageFenetr_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("success");
        QTest::newRow("12 arguments") << 12 << true;
        QTest::newRow("11 arguments") << 11 << false;
        QTest::newRow("13 arguments") << 13 << false;
    }
    void manageFenetr()
    {
        QFETCH(int, count);
        QFETCH(bool, success);
        RecordingScripts scripts;
        Fncts::setFolderWindowScripts(&scripts);
        const QString result = Fncts::ManageFenetr(texts(count));
        QCOMPARE(result == QStringLiteral(" "), success);
        QCOMPARE(scripts.manageCalls, success ? QList<QStringList>{texts(12)} : QList<QStringList>{});
        QCOMPARE(fakes().devCheck.messages.size(), success ? 0 : 1);
    }

    void builtInScripts()
    {
        // Nothing installed: no settings are ever reported as applied; the refresh has nothing to do.
        QVERIFY(Fncts::ManageFenetr(texts(12)) != QStringLiteral(" "));
        QCOMPARE(Fncts::MajIconesFenetres({}), QString());
    }

    void refresh()
    {
        RecordingScripts scripts;
        Fncts::setFolderWindowScripts(&scripts);
        QCOMPARE(Fncts::MajIconesFenetres({}), QStringLiteral("Photos"));
        QCOMPARE(scripts.refreshCalls, 1);
        // A non-empty argument list is refused before reaching the object: the call count stays at
        // 1, one developer-check message is logged, and the result is still not empty.
        QVERIFY(!Fncts::MajIconesFenetres({QStringLiteral("x")}).isEmpty());
        QCOMPARE(scripts.refreshCalls, 1);
        QCOMPARE(fakes().devCheck.messages.size(), 1);
    }

    // Each row: the arguments, what the user picks in the chooser, and the result.
    void invisibleChooser_data()
    {
        QTest::addColumn<QStringList>("params");
        QTest::addColumn<QByteArray>("picked");
        QTest::addColumn<QByteArray>("result");
        QTest::addColumn<int>("kind"); // -1: no chooser shown
        const QString start = QStringLiteral("/home/léa/Documents");
        const QString prompt = QStringLiteral("Choisir un élément invisible");
        // The picked path holds non-ASCII UTF-8 and comes back as the same bytes.
        QTest::newRow("a file") << QStringList{start, prompt, QStringLiteral("True")}
                                << QByteArray("/home/l\xC3\xA9"
                                              "a/Documents/.cache")
                                << QByteArray("/home/l\xC3\xA9"
                                              "a/Documents/.cache")
                                << int(Platform::ChooserRequest::OpenFile);
        QTest::newRow("a folder") << QStringList{start, prompt, QStringLiteral("False")}
                                  << QByteArray("/home/.x") << QByteArray("/home/.x")
                                  << int(Platform::ChooserRequest::OpenFolder);
        // A cancelled chooser gives an empty result, unlike the refusals below, which answer a
        // lone colon.
        QTest::newRow("cancelled") << QStringList{start, prompt, QStringLiteral("True")} << QByteArray()
                                   << QByteArray() << int(Platform::ChooserRequest::OpenFile);
        // Exactly three arguments are needed, and the third must be "True" (a file) or "False" (a
        // folder); otherwise no chooser is shown and the result is ":".
        QTest::newRow("two arguments") << QStringList{start, prompt} << QByteArray() << QByteArray(":") << -1;
        QTest::newRow("four arguments") << QStringList{start, prompt, QStringLiteral("True"), QString()}
                                        << QByteArray() << QByteArray(":") << -1;
        QTest::newRow("unknown kind")
            << QStringList{start, prompt, QStringLiteral("Oui")} << QByteArray() << QByteArray(":") << -1;
    }
    void invisibleChooser()
    {
        QFETCH(QStringList, params);
        QFETCH(QByteArray, picked);
        QFETCH(QByteArray, result);
        QFETCH(int, kind);
        // Queues the chooser's answer; rows that show no chooser leave it unused.
        fakes().dialogs.chosen.enqueue(picked);
        QCOMPARE(Fncts::SelectEltInvisible(params), result);
        QCOMPARE(fakes().dialogs.choosers.size(), kind < 0 ? 0 : 1);
        if (kind >= 0) {
            const Platform::ChooserRequest& r = fakes().dialogs.choosers.first();
            QCOMPARE(int(r.kind), kind);
            QVERIFY(r.showHidden);
            QCOMPARE(r.initialFolder, params.at(0));
            QCOMPARE(r.prompt, params.at(1));
            QVERIFY(r.title.isEmpty());
        }
    }

    // A zero exit gives the success token. A failing exit gives the error output without its final
    // newline, or the program and exit code when there is no output. A crash, a launch failure or
    // a time-out each give their own text.
    void adminCommand_data()
    {
        QTest::addColumn<Platform::AdminOutcome>("outcome");
        QTest::addColumn<QString>("result");
        QTest::newRow("success") << Platform::AdminOutcome{true, false, 0, {}, {}, {}}
                                 << QStringLiteral("#Succes Cde Shell#");
        QTest::newRow("failure with a message")
            << Platform::AdminOutcome{true, false, 1, {}, "chown: invalid user: 'x'\n", {}}
            << QStringLiteral("chown: invalid user: 'x'");
        QTest::newRow("failure without a message") << Platform::AdminOutcome{true, false, 126, {}, {}, {}}
                                                   << QStringLiteral("/bin/chmod ended with code 126");
        QTest::newRow("crash") << Platform::AdminOutcome{true, true, 0, {}, {}, {}}
                               << QStringLiteral("/bin/chmod crashed");
        QTest::newRow("not started") << Platform::AdminOutcome{false, false,
                                                               -1,    {},
                                                               {},    QStringLiteral("pkexec not found")}
                                     << QStringLiteral("pkexec not found");
        QTest::newRow("time-out") << RecordingAdminRunner::timedOut()
                                  << QStringLiteral("did not finish in time");
        // A failing run whose error output is exactly the success token still fails: the result
        // gets a "Failed: " prefix, so it never equals the token.
        QTest::newRow("failure printing the success token")
            << Platform::AdminOutcome{true, false, 2, "", "#Succes Cde Shell#", {}}
            << QStringLiteral("Failed: #Succes Cde Shell#");
    }
    void adminCommand()
    {
        QFETCH(Platform::AdminOutcome, outcome);
        QFETCH(QString, result);
        RecordingAdminRunner runner;
        runner.outcome = outcome;
        Platform::setAdminRunner(&runner);
        // The path holds a space, a quote and a semicolon; the runner must receive it as one
        // unchanged argument.
        const Fncts::AdminCommand command{
            QStringLiteral("/bin/chmod"),
            {QStringLiteral("-R"), QStringLiteral("u+w"), QStringLiteral("/a b/c'd;e")}};
        // "False" then "True" are the flags this command accepts;
        // adminCommandWithOtherFlagsIsRefused shows that "True", "True" is refused before the
        // runner is called.
        QCOMPARE(runAdmin(command, QStringLiteral("False"), QStringLiteral("True")), result);
        QCOMPARE(runner.calls, (QList<QStringList>{{QStringLiteral("/bin/chmod"), QStringLiteral("-R"),
                                                    QStringLiteral("u+w"), QStringLiteral("/a b/c'd;e")}}));
    }

    void adminCommandWithOtherFlagsIsRefused()
    {
        RecordingAdminRunner runner;
        Platform::setAdminRunner(&runner);
        const QString result =
            runAdmin({QStringLiteral("/bin/true"), {}}, QStringLiteral("True"), QStringLiteral("True"));
        QVERIFY(result != QStringLiteral("#Succes Cde Shell#"));
        QVERIFY(runner.calls.isEmpty());
        QCOMPARE(fakes().devCheck.messages.size(), 1);
    }

    void launcherGetsTheArgumentVector()
    {
        // env stands in for pkexec: it runs the program it is given, with the arguments as they are.
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("out"));
        Platform::PkexecRunner runner(QStringLiteral("env"));
        // The first argument is printf's format, so each later argument is printed followed by a
        // bar. The $(touch) text would create the file if a shell ever expanded it.
        const QStringList args{QStringLiteral("%s|"), QStringLiteral("a b"),
                               QStringLiteral("$(touch %1);'q'").arg(out), QStringLiteral("*")};
        const Platform::AdminOutcome outcome = runLauncher(runner, QStringLiteral("printf"), args);
        QVERIFY(outcome.succeeded());
        QCOMPARE(QString::fromUtf8(outcome.standardOutput),
                 QStringLiteral("a b|$(touch %1);'q'|*|").arg(out));
        // The file's absence shows no shell expanded the argument.
        QVERIFY(!QFile::exists(out));
    }

    void launcherFailures_data()
    {
        QTest::addColumn<QString>("launcher");
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("started");
        QTest::addColumn<int>("exitCode");
        // A missing launcher, a missing program or a relative program path never start: they
        // report exit code -1 and a failure text. A program that runs and fails reports started,
        // its exit code and no failure text.
        QTest::newRow("no launcher") << QStringLiteral("no-such-launcher-here") << QStringLiteral("true")
                                     << false << -1;
        QTest::newRow("no program") << QStringLiteral("env") << QStringLiteral("no-such-program-here")
                                    << false << -1;
        QTest::newRow("relative path") << QStringLiteral("env") << QStringLiteral("bin/true") << false << -1;
        QTest::newRow("program fails") << QStringLiteral("env") << QStringLiteral("false") << true << 1;
    }
    void launcherFailures()
    {
        QFETCH(QString, launcher);
        QFETCH(QString, program);
        QFETCH(bool, started);
        QFETCH(int, exitCode);
        Platform::PkexecRunner runner(launcher);
        const Platform::AdminOutcome outcome = runLauncher(runner, program, {});
        QVERIFY(!outcome.succeeded());
        QCOMPARE(outcome.started, started);
        QCOMPARE(outcome.exitCode, exitCode);
        QCOMPARE(outcome.failure.isEmpty(), started);
    }

    void launcherTimeOut()
    {
        // The program outlives its time: the answer comes at the time-out, and the process is ended.
        Platform::PkexecRunner runner(QStringLiteral("env"), 300);
        QElapsedTimer clock;
        clock.start();
        const Platform::AdminOutcome outcome =
            runLauncher(runner, QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY(outcome.timedOut);
        QVERIFY(!outcome.succeeded());
        QVERIFY(!outcome.failure.isEmpty());
    }

    void launcherAnswersNothingForAGoneContext()
    {
        Platform::PkexecRunner runner(QStringLiteral("env"));
        int calls = 0;
        {
            // The context is destroyed right after start, so the callback must never run; the 300
            // ms wait gives a finished true time to answer if it could.
            QObject context;
            runner.start(QStringLiteral("true"), {}, &context,
                         [&calls](const Platform::AdminOutcome&) { ++calls; });
        }
        QTest::qWait(300);
        QCOMPARE(calls, 0);
    }

    void picturesLoadOnce()
    {
        // The same pointer comes back on each call, so the picture is loaded once. The light and
        // dark logos differ, and CarduneLogoFor(true) picks the dark one.
        const QImage* icon = Fncts::IconApp_128();
        QVERIFY(icon);
        QCOMPARE(icon->size(), QSize(128, 128));
        QCOMPARE(Fncts::IconApp_128(), icon);
        QVERIFY(Fncts::Cardune_Logo_Lm());
        QVERIFY(Fncts::Cardune_Logo_Dm());
        QVERIFY(*Fncts::Cardune_Logo_Lm() != *Fncts::Cardune_Logo_Dm());
        QCOMPARE(Fncts::CarduneLogoFor(true), Fncts::Cardune_Logo_Dm());
        QCOMPARE(Fncts::CarduneLogoFor(false), Fncts::Cardune_Logo_Lm());
    }

    void sounds_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* n : {"Bip", "Bop", "Whit", "Zoum", "Poc"})
            QTest::newRow(n) << QString::fromLatin1(n);
    }
    void sounds()
    {
        // The platform's length estimate relies on a plain 44-byte header before 16-bit mono 44.1 kHz data.
        QFETCH(QString, name);
        QFile f(QStringLiteral(":/sounds/%1.wav").arg(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray wav = f.readAll();
        QVERIFY(wav.size() > 44);
        QCOMPARE(wav.left(4), QByteArray("RIFF"));
        QCOMPARE(wav.mid(36, 4), QByteArray("data"));
        // Bytes 40 to 43 hold the data length, which must equal everything after the 44-byte
        // header, so no other chunk follows.
        QCOMPARE(le32(wav, 40), quint32(wav.size() - 44));
        QCOMPARE(le32(wav, 20) & 0xFFFF, 1u);  // PCM
        QCOMPARE(le32(wav, 22) & 0xFFFF, 1u);  // mono
        QCOMPARE(le32(wav, 24), 44100u);       // rate
        QCOMPARE(le32(wav, 34) & 0xFFFF, 16u); // bits
        // At two bytes per sample and 44100 samples a second, fewer than 88200 data bytes is under
        // a second.
        QVERIFY(wav.size() - 44 < 44100 * 2);  // under a second
    }
};

VORTHANEL_TEST_MAIN(TestBundleScripts)
#include "tst_bundlescripts.moc"
