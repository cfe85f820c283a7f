/*
 * Tests the permission tools. RetCodePerm makes one class's chmod clause from three tri-state
 * boxes, composePermCommands turns a PermChoices into an ordered list of PermCommand, and
 * clipboardLine quotes that list as one shell line. PermRunner runs the commands one after
 * another, directly or through the installed admin runner, and reports through finished, whose
 * outcome string ends in kSuccesCdeShell or kEchecCdeShell. The file also covers the program and
 * walk that clear user extended attributes, with xattrWalkCalls hooks swapping items during a
 * walk, and the owner and group lists. init drops any admin runner, and cleanup fails a test that
 * leaves developer checks behind.
 */
#include "AccountLists.h"
#include "BindMount.h"
#include "FileItem.h"
#include "FolderEntries.h"
#include "PermCommand.h"
#include "PermRunner.h"
#include "TempTree.h"
#include "TestMain.h"
#include "UserXattrs.h"
#include "XattrProgram.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>

#include <cstdio>
#include <optional>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using TestSupport::fakes;
using TestSupport::RecordingAdminRunner;
using TestSupport::TempTree;

namespace {

// Three classes of three boxes, "rw-|r?-|???": a letter ticks, "-" unticks, "?" leaves the bit alone.
std::array<Perm::ClassBoxes, 3> boxes(const QString& text)
{
    std::array<Perm::ClassBoxes, 3> result{};
    const QStringList classes = text.split(QLatin1Char('|'));
    for (int c = 0; c < 3; ++c) {
        for (int b = 0; b < 3; ++b) {
            const QChar ch = classes.value(c, QStringLiteral("???")).at(b);
            // Any character other than '?' or '-' ticks the box, not just r, w or x; for example
            // "r?-" gives Checked, PartiallyChecked, Unchecked.
            result[c][b] = ch == QLatin1Char('?')   ? Qt::PartiallyChecked
                           : ch == QLatin1Char('-') ? Qt::Unchecked
                                                    : Qt::Checked;
        }
    }
    return result;
}

// Each command as its program and arguments joined by blanks.
QStringList words(const QList<Perm::PermCommand>& commands)
{
    QStringList list;
    // Program first, then its arguments, so {"chmod", {"--", "u=rw", "/P"}} becomes "chmod -- u=rw
    // /P".
    for (const Perm::PermCommand& c : commands)
        list.append((QStringList{c.program} + c.arguments).join(QLatin1Char(' ')));
    return list;
}

// Runs the commands and waits for the outcome, which never comes inside start().
QString runAll(const QList<Perm::PermCommand>& commands, bool admin,
               int timeoutMs = Perm::PermRunner::kDefaultTimeoutMs)
{
    Perm::PermRunner runner;
    runner.setTimeoutMs(timeoutMs);
    QSignalSpy spy(&runner, &Perm::PermRunner::finished);
    // Each failure gets its own outcome text, so a test comparing outcomes names what went wrong.
    if (!runner.start(commands, admin))
        return QStringLiteral("not started");
    // The spy is checked right after start: an outcome emitted inside start is reported as a
    // failure of its own.
    if (!spy.isEmpty())
        return QStringLiteral("finished inside start");
    if (!spy.wait(10000))
        return QStringLiteral("no outcome");
    // The outcome is the first argument of the first finished signal.
    return spy.first().first().toString();
}

// Runs the commands to their end and gives every outcome that came, a little after the first.
QStringList outcomesOfRun(const QList<Perm::PermCommand>& commands, bool admin)
{
    Perm::PermRunner runner;
    QSignalSpy spy(&runner, &Perm::PermRunner::finished);
    if (!runner.start(commands, admin) || !spy.wait(10000))
        return {};
    // Waits 100 ms past the first outcome so a second finished signal would also be counted;
    // callers compare the count with 1. An empty list means the run did not start or gave no
    // outcome within 10 s.
    QTest::qWait(100);
    QStringList outcomes;
    for (const QList<QVariant>& signal : std::as_const(spy))
        outcomes.append(signal.first().toString());
    return outcomes;
}

// The item at path as the window records it when it is chosen.
Perm::PermTarget targetOf(const QByteArray& path)
{
    const Platform::FileStatus status = Platform::FileItem(path).status();
    // The path with the item's id read now, before any change; aRunChangesOnlyTheChosenItem shows
    // that a different item later found at the path fails the run.
    return {path, status.id()};
}

// The access list of an item itself, empty when it has none beyond its mode.
QByteArray accessList(const QByteArray& path)
{
    // 512 bytes are read; n <= 0, when there is no access list or the read fails (a list larger
    // than the buffer included), gives an empty array.
    QByteArray value(512, '\0');
    const ssize_t n =
        lgetxattr(path.constData(), "system.posix_acl_access", value.data(), size_t(value.size()));
    return n > 0 ? value.left(n) : QByteArray();
}

gid_t groupOf(const QByteArray& path)
{
    struct stat st;
    // lstat reads the item itself, not what a link leads to; gid_t(-1) marks a failed read.
    return ::lstat(path.constData(), &st) == 0 ? st.st_gid : gid_t(-1);
}

Perm::PermCommand chmodCommand(const QString& clauses, const QByteArray& path)
{
    // "--" comes before the clauses, and the two trailing members are left empty.
    return {QStringLiteral("chmod"), {QStringLiteral("--"), clauses, QString::fromUtf8(path)}, {}, {}};
}

Platform::AccountEntry user(const char* name, quint32 uid)
{
    // An account entry named name with id uid; the third member is fixed at 100 for every user
    // made here.
    return {QString::fromUtf8(name), uid, 100};
}

Platform::AccountEntry group(const char* name)
{
    // A group entry with its number members at 0; only its name matters to the lists.
    return {QString::fromUtf8(name), 0, 0};
}

} // namespace

class TestPermissions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        fakes().reset();
        // No admin runner is installed at the start of a test; the tests that run as administrator
        // install a RecordingAdminRunner themselves.
        Platform::setAdminRunner(nullptr);
    }
    // Any developer check left over fails the test, so tests that expect one clear the list
    // themselves.
    void cleanup() { QCOMPARE(fakes().devCheck.messages, QStringList()); }

    // ---- Clauses and commands

    void clause_data()
    {
        QTest::addColumn<int>("classIndex");
        QTest::addColumn<QString>("boxes"); // r, w, x
        QTest::addColumn<QString>("clause");
        QTest::newRow("all left alone") << 0 << "???"
                                        << "";
        QTest::newRow("none left alone") << 0 << "rw-"
                                         << "u=rw";
        QTest::newRow("all cleared") << 0 << "---"
                                     << "u=";
        QTest::newRow("plus and minus") << 0 << "r?-"
                                        << "u+r-x";
        QTest::newRow("minus alone") << 0 << "?-?"
                                     << "u-w";
        QTest::newRow("plus alone") << 0 << "??x"
                                    << "u+x";
        QTest::newRow("two plus") << 0 << "rw?"
                                  << "u+rw";
        QTest::newRow("group") << 1 << "r-x"
                               << "g=rx";
        QTest::newRow("others minus") << 2 << "?-?"
                                      << "o-w";
    }
    void clause()
    {
        QFETCH(int, classIndex);
        QFETCH(QString, boxes);
        QFETCH(QString, clause);
        // The two other classes are padded as left alone and only class 0 of the result is passed,
        // so classIndex alone chooses the letter.
        QCOMPARE(Perm::RetCodePerm(classIndex, ::boxes(boxes + "|???|???")[0]), clause);
    }

    void clauseOfAnUnknownClassIsReported()
    {
        // Index 3 is no class: the clause comes out without a letter, "+r", and exactly one
        // developer check is raised and then cleared for cleanup.
        QCOMPARE(Perm::RetCodePerm(3, {Qt::Checked, Qt::PartiallyChecked, Qt::PartiallyChecked}),
                 QStringLiteral("+r"));
        QCOMPARE(fakes().devCheck.messages.size(), 1);
        fakes().devCheck.messages.clear();
    }

    void compose_data()
    {
        QTest::addColumn<bool>("isFolder");
        QTest::addColumn<QString>("options"); // I include, D unlock, X xattrs, A access lists
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("bits");
        QTest::addColumn<QStringList>("commands");
        const QString all = QStringLiteral("???|???|???");
        QTest::newRow("folder, everything")
            << true << "IDA"
            << "user1"
            << "staff"
            << "rw-|r?-|???"
            << QStringList{"chmod -R -- u+w /P", "setfacl -R -P -b -- /P", "chown -R -P -- user1:staff /P",
                           "chmod -R -- u=rw,g+r-x /P"};
        QTest::newRow("file ignores include and unlock")
            << false << "IDA"
            << "user1"
            << "" << all << QStringList{"setfacl -b -- /P", "chown -- user1 /P"};
        QTest::newRow("folder, unlock without include") << true << "D"
                                                        << ""
                                                        << ""
                                                        << "r??|???|???" << QStringList{"chmod -- u+r /P"};
        // A group alone becomes ":staff"; "r--" for others becomes "o=r".
        QTest::newRow("group alone, others read only")
            << false << ""
            << ""
            << "staff"
            << "???|???|r--" << QStringList{"chown -- :staff /P", "chmod -- o=r /P"};
        // X runs the chosen xattr program, with -R for a folder that includes its elements.
        QTest::newRow("xattrs, recursive") << true << "IX"
                                           << ""
                                           << "" << all << QStringList{"/opt/clear-xattrs -R -- /P"};
        QTest::newRow("xattrs before access lists")
            << false << "AX"
            << ""
            << "" << all << QStringList{"/opt/clear-xattrs -- /P", "setfacl -b -- /P"};
        QTest::newRow("a class cleared") << false << ""
                                         << ""
                                         << ""
                                         << "???|---|???" << QStringList{"chmod -- g= /P"};
        QTest::newRow("nothing to do") << true << "I"
                                       << ""
                                       << "" << all << QStringList{};
    }
    void compose()
    {
        QFETCH(bool, isFolder);
        QFETCH(QString, options);
        QFETCH(QString, owner);
        QFETCH(QString, group);
        QFETCH(QString, bits);
        QFETCH(QStringList, commands);
        Perm::PermChoices choices;
        choices.path = QStringLiteral("/P");
        choices.isFolder = isFolder;
        choices.inclElts = options.contains(QLatin1Char('I'));
        choices.deVerr = options.contains(QLatin1Char('D'));
        choices.effXattrs = options.contains(QLatin1Char('X'));
        choices.effAcl = options.contains(QLatin1Char('A'));
        choices.owner = owner;
        choices.group = group;
        choices.boxes = boxes(bits);
        choices.xattrProgram = QStringLiteral("/opt/clear-xattrs");
        const QList<Perm::PermCommand> composed = Perm::composePermCommands(choices);
        QCOMPARE(words(composed), commands);
        // The chown command carries the names to check just before it runs.
        for (const Perm::PermCommand& c : composed) {
            if (c.program == QLatin1String("chown")) {
                QCOMPARE(c.checkUser, owner);
                QCOMPARE(c.checkGroup, group);
            }
        }
    }

    // Each word is put in single quotes, and a quote inside one becomes '\'' (close, escaped
    // quote, reopen), so l'été becomes 'l'\''été'. Commands are joined by " && ", and with true
    // the line starts with an unquoted sudo.
    void clipboardLine()
    {
        const QList<Perm::PermCommand> commands{
            {QStringLiteral("chown"),
             {QStringLiteral("--"), QStringLiteral(":staff"), QStringLiteral("/V/l'été")}},
            chmodCommand(QStringLiteral("o=r"), "/V/l'été")};
        QCOMPARE(Perm::clipboardLine(commands, false),
                 QStringLiteral("'chown' '--' ':staff' '/V/l'\\''été' && 'chmod' '--' 'o=r' '/V/l'\\''été'"));
        QCOMPARE(Perm::clipboardLine(commands.mid(1), true),
                 QStringLiteral("sudo 'chmod' '--' 'o=r' '/V/l'\\''été'"));
    }

    // ---- Through the real chmod

    void clausesThroughChmod_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("bits");
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("kept"); // else the file system answers 0 and keeps the mode
        QTest::newRow("ticked sets") << 0000 << "rwx|r-x|r--" << 0754 << true;
        QTest::newRow("cleared clears") << 0777 << "---|---|---" << 0000 << true;
        QTest::newRow("mixed leaves alone") << 0640 << "???|?w?|??x" << 0661 << true;
        QTest::newRow("plus and minus") << 0755 << "r?-|???|-??" << 0651 << true;
        QTest::newRow("one class only") << 0604 << "???|rw-|???" << 0664 << true;
        // chmod's "u=rwx" on a file leaves no set-user-ID bit, so 04755 ends as 0755.
        QTest::newRow("set-user-ID cleared by chmod's own rule") << 04755 << "rwx|r-x|r-x" << 0755 << true;
        // The first command is run as true, which exits 0 without touching the file; the mode read
        // back is still 0777, so the run fails.
        QTest::newRow("a mode the file system does not keep") << 0777 << "rwx|r-x|r--" << 0777 << false;
    }
    // Each mode is read back after its command: one the file system did not keep fails the run.
    void clausesThroughChmod()
    {
        QFETCH(int, before);
        QFETCH(QString, bits);
        QFETCH(int, after);
        QFETCH(bool, kept);
        TempTree tree;
        const QByteArray path = tree.file("f", "x", before);
        Perm::PermChoices choices;
        choices.path = QString::fromUtf8(path);
        choices.boxes = boxes(bits);
        choices.target = targetOf(path);
        QList<Perm::PermCommand> commands = Perm::composePermCommands(choices);
        if (!kept)
            commands.first().program = QStringLiteral("true");
        const QString outcome = runAll(commands, false);
        // A kept mode gives exactly the success marker, and an unkept one an outcome ending in the
        // failure marker.
        QCOMPARE(outcome == Perm::kSuccesCdeShell, kept);
        QCOMPARE(outcome.endsWith(Perm::kEchecCdeShell), !kept);
        QCOMPARE(tree.mode("f"), after);
    }

    // ---- Awkward names, with decoys beside them

    void awkwardNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QList<QByteArray>>("decoys");
        QTest::addColumn<bool>("throughShell"); // the clipboard line run by sh, else the runner
        // Each name is paired with decoys that a run splitting or expanding the name would reach.
        // "pwned" is never created beforehand, so a command substitution that ran would make it
        // appear and change the listing. The decoy "R" for "-R" shows the name is not read as an
        // option.
        const QList<std::pair<QByteArray, QList<QByteArray>>> names{
            {"a b", {"a", "b"}},  {"it's", {"it", "s"}}, {"$(touch pwned)", {"pwned", "$(touch"}},
            {"x\ny", {"x", "y"}}, {"-R", {"R"}},
        };
        for (const auto& [name, decoys] : names) {
            QTest::addRow("%s, runner", name.constData()) << name << decoys << false;
            QTest::addRow("%s, clipboard line", name.constData()) << name << decoys << true;
        }
    }
    void awkwardNames()
    {
        QFETCH(QByteArray, name);
        QFETCH(QList<QByteArray>, decoys);
        QFETCH(bool, throughShell);
        TempTree tree;
        tree.file(name, "x", 0644);
        for (const QByteArray& decoy : decoys) {
            // "pwned" is left out here so that its appearing later can be seen.
            if (decoy != "pwned")
                tree.file(decoy, "x", 0644);
        }
        const QList<QByteArray> before = tree.list();
        Perm::PermChoices choices;
        choices.path = QString::fromUtf8(tree.path(name));
        // "rw-|---|---" gives u=rw,g=,o=, so the chosen item ends at 0600.
        choices.boxes = boxes(QStringLiteral("rw-|---|---"));
        const QList<Perm::PermCommand> commands = Perm::composePermCommands(choices);
        if (throughShell) {
            QProcess sh;
            // The shell runs in the tree's root, where a name split into words would find its
            // decoys.
            sh.setWorkingDirectory(QString::fromUtf8(tree.root()));
            sh.start(QStringLiteral("sh"), {QStringLiteral("-c"), Perm::clipboardLine(commands, false)});
            QVERIFY(sh.waitForFinished(10000));
            QCOMPARE(sh.exitCode(), 0);
        } else {
            QCOMPARE(runAll(commands, false), Perm::kSuccesCdeShell);
        }
        QCOMPARE(tree.mode(name), 0600);
        // Every decoy that exists keeps 0644, and the listing matches the one taken before, so
        // nothing was created or removed.
        for (const QByteArray& decoy : decoys) {
            if (tree.exists(decoy))
                QCOMPARE(tree.mode(decoy), 0644);
        }
        QCOMPARE(tree.list(), before);
    }

    // ---- Running

    void firstFailureStopsTheRest()
    {
        TempTree tree;
        const QByteArray kept = tree.file("kept", "x", 0644);
        // The first chmod targets a path that does not exist and fails; the second is never run,
        // so "kept" stays 0644 rather than becoming 0700.
        const QString outcome = runAll({chmodCommand(QStringLiteral("u=r"), tree.path("missing")),
                                        chmodCommand(QStringLiteral("u=rwx"), kept)},
                                       false);
        QVERIFY(outcome.endsWith(QStringLiteral("\n#Echec Cde Shell#")));
        QVERIFY(outcome.contains(QStringLiteral("missing")));
        QCOMPARE(tree.mode("kept"), 0644);
    }

    void unknownAccountsRunNothing_data()
    {
        // At least one name in each row exists in no account database; neither a direct nor an
        // administrator run may change anything.
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("group");
        QTest::newRow("owner") << "no-such-account-here"
                               << "";
        QTest::newRow("group") << ""
                               << "no-such-group-here";
        QTest::newRow("owner fine, group unknown") << "root"
                                                   << "no-such-group-here";
    }
    void unknownAccountsRunNothing()
    {
        QFETCH(QString, owner);
        QFETCH(QString, group);
        TempTree tree;
        const QByteArray f = tree.file("f", "x", 0644);
        Perm::PermChoices choices;
        choices.path = QString::fromUtf8(f);
        choices.owner = owner;
        choices.group = group;
        choices.boxes = boxes(QStringLiteral("rwx|rwx|rwx"));
        RecordingAdminRunner admin;
        Platform::setAdminRunner(&admin);
        // Both ways fail, the mode stays 0644 though every box is ticked, and the admin runner is
        // never called, so the names are refused before any command runs.
        for (bool asAdmin : {false, true}) {
            const QString outcome = runAll(Perm::composePermCommands(choices), asAdmin);
            QVERIFY2(outcome.endsWith(Perm::kEchecCdeShell), qPrintable(outcome));
        }
        QCOMPARE(tree.mode("f"), 0644);
        QVERIFY(admin.calls.isEmpty());
    }

    void localTimeOut()
    {
        QElapsedTimer clock;
        clock.start();
        // The 300 ms limit ends a 30 s sleep; the outcome says so and fails, well inside 5 s.
        const QString outcome =
            runAll({{QStringLiteral("sleep"), {QStringLiteral("30")}, {}, {}}}, false, 300);
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY(outcome.contains(QStringLiteral("did not finish in time")));
        QVERIFY(outcome.endsWith(Perm::kEchecCdeShell));
    }

    void programNotFound()
    {
        // A program that cannot be found ends the run in failure.
        const QString outcome = runAll({{QStringLiteral("no-such-program-here"), {}, {}, {}}}, false);
        QVERIFY(outcome.endsWith(Perm::kEchecCdeShell));
    }

    void aMissingProgramRunsNothing_data()
    {
        QTest::addColumn<bool>("asAdmin");
        // present makes the helper exist with mode 0644, there but not executable; otherwise it is
        // absent.
        QTest::addColumn<bool>("present"); // there, but not executable
        QTest::newRow("missing, directly") << false << false;
        QTest::newRow("missing, as administrator") << true << false;
        QTest::newRow("not executable, directly") << false << true;
        QTest::newRow("not executable, as administrator") << true << true;
    }
    void aMissingProgramRunsNothing()
    {
        QFETCH(bool, asAdmin);
        QFETCH(bool, present);
        TempTree tree;
        const QByteArray f = tree.file("f", "x", 0644);
        const QByteArray helper = tree.path("bin/vorthanel-clear-xattrs");
        if (present)
            tree.file("bin/vorthanel-clear-xattrs", "#!/bin/sh\nexit 0\n", 0644);
        RecordingAdminRunner admin;
        Platform::setAdminRunner(&admin);
        // The chmod before the helper would change the mode, so an unchanged 0644 proves the
        // helper was checked before the first command ran.
        const QList<Perm::PermCommand> commands{
            chmodCommand(QStringLiteral("u+x"), f),
            {QString::fromUtf8(helper), {QStringLiteral("--"), QString::fromUtf8(f)}},
            chmodCommand(QStringLiteral("o+w"), f)};
        Perm::PermRunner runner;
        QSignalSpy spy(&runner, &Perm::PermRunner::finished);
        QVERIFY(runner.start(commands, asAdmin));
        QVERIFY(spy.wait(10000));
        QTest::qWait(100);
        // The run ends once, before its first command, as a failure that names the program.
        QCOMPARE(spy.size(), 1);
        QCOMPARE(tree.mode("f"), 0644);
        QVERIFY(admin.calls.isEmpty());
        const QString outcome = spy.first().first().toString();
        QVERIFY2(outcome.endsWith(Perm::kEchecCdeShell), qPrintable(outcome));
        QVERIFY(outcome.contains(QString::fromUtf8(helper)));
        // Both the runner and the free missingProgram function name the helper.
        QCOMPARE(runner.missingProgram(), QString::fromUtf8(helper));
        QVERIFY(!runner.isRunning());
        QCOMPARE(Perm::missingProgram(commands), QString::fromUtf8(helper));
    }

    // ---- The very item the window shows

    void aRunChangesOnlyTheChosenItem_data()
    {
        // change names what is done to the chosen item after its id is taken and before the run;
        // only the unchanged row succeeds.
        QTest::addColumn<QString>("change"); // what happens to the chosen item before the run
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("nothing") << "" << true;
        QTest::newRow("another file in its place") << "replaced" << false;
        QTest::newRow("a link to it in its place") << "link to itself" << false;
        QTest::newRow("a link to an outside file in its place") << "link outside" << false;
        QTest::newRow("a folder on the way swapped for a link") << "folder link" << false;
        QTest::newRow("gone") << "gone" << false;
    }
    void aRunChangesOnlyTheChosenItem()
    {
        QFETCH(QString, change);
        QFETCH(bool, succeeds);
        TempTree tree;
        TempTree outside;
        const QByteArray f = tree.file("d/f", "x", 0644);
        const QByteArray secret = outside.file("secret", "s", 0600);
        Perm::PermChoices choices;
        choices.path = QString::fromUtf8(f);
        choices.target = targetOf(f);
        choices.effAcl = true;
        choices.boxes = boxes(QStringLiteral("rwx|rwx|rwx"));
        // moved follows the chosen file: d/f.orig when it is renamed, d2/f when its folder moves,
        // empty when it is deleted.
        QByteArray moved = f; // where the chosen item is after the change
        if (change == QLatin1String("replaced") || change.startsWith(QLatin1String("link"))) {
            moved = tree.path("d/f.orig");
            QCOMPARE(::rename(f.constData(), moved.constData()), 0);
            if (change == QLatin1String("replaced"))
                tree.file("d/f", "y", 0644);
            else
                tree.symlink("d/f", change == QLatin1String("link outside") ? secret : moved);
        } else if (change == QLatin1String("folder link")) {
            // The same file reached through a link to another folder that holds it.
            QCOMPARE(::rename(tree.path("d").constData(), tree.path("d2").constData()), 0);
            tree.symlink("d", tree.path("d2"));
            moved = tree.path("d2/f");
        } else if (change == QLatin1String("gone")) {
            QCOMPARE(::unlink(f.constData()), 0);
            moved.clear();
        }
        // Every box is ticked and effAcl is set, so the run changes the mode to 0777 and clears
        // the access list.
        const QStringList outcomes = outcomesOfRun(Perm::composePermCommands(choices), false);
        QCOMPARE(outcomes.size(), 1);
        QVERIFY2(outcomes.first().endsWith(succeeds ? Perm::kSuccesCdeShell : Perm::kEchecCdeShell),
                 qPrintable(outcomes.first()));
        if (!moved.isEmpty())
            QCOMPARE(tree.mode(moved.mid(tree.root().size() + 1)), succeeds ? 0777 : 0644);
        // The outside file keeps 0600 in every row, linked to or not.
        QCOMPARE(outside.mode("secret"), 0600);
        if (change == QLatin1String("replaced"))
            QCOMPARE(tree.mode("d/f"), 0644);
    }

    void aRecursiveRunFollowsNoLinkInside()
    {
        TempTree tree;
        TempTree outside;
        const QByteArray secret = outside.file("secret", "s", 0600);
        const QByteArray inner = outside.file("dir/inner", "i", 0600);
        for (const QByteArray& path : {secret, inner}) {
            // Each outside item gets an access list for nobody; without setfacl support the test
            // is skipped.
            if (QProcess::execute(
                    QStringLiteral("setfacl"),
                    {QStringLiteral("-m"), QStringLiteral("u:nobody:r"), QString::fromUtf8(path)}) != 0)
                QSKIP("no access lists here");
        }
        const QByteArray secretAcl = accessList(secret);
        QVERIFY(!secretAcl.isEmpty());
        const int secretMode = outside.mode("secret");
        const int innerMode = outside.mode("dir/inner");
        const int dirMode = outside.mode("dir");
        const gid_t secretGroup = groupOf(secret);
        // A read-only top folder with read-only contents; D unlocks it so the recursive run can go
        // inside.
        const QByteArray top = tree.folder("top", 0555);
        tree.file("top/a", "a", 0444);
        tree.file("top/sub/b", "b", 0444);
        tree.symlink("top/flink", secret);
        // One link to an outside file and one to an outside folder sit inside the chosen tree.
        tree.symlink("top/sub/dlink", outside.path("dir"));
        Perm::PermChoices choices;
        choices.path = QString::fromUtf8(top);
        choices.target = targetOf(top);
        choices.isFolder = true;
        choices.inclElts = true;
        choices.deVerr = true;
        choices.effAcl = true;
        choices.group = QStringLiteral("nogroup");
        if (!Platform::groupExists(choices.group))
            QSKIP("no group nogroup here");
        // "rwx|r-x|---" gives u=rwx,g=rx,o=, so the files inside end at 0750.
        choices.boxes = boxes(QStringLiteral("rwx|r-x|---"));
        QCOMPARE(outcomesOfRun(Perm::composePermCommands(choices), false),
                 QStringList{Perm::kSuccesCdeShell});
        QCOMPARE(tree.mode("top/a"), 0750);
        QCOMPARE(tree.mode("top/sub/b"), 0750);
        // The file inside does change group to nogroup, so its group differs from the outside
        // file's.
        QVERIFY(groupOf(tree.path("top/sub/b")) != secretGroup);
        // What the links lead to is outside the choice and stays as it was.
        QCOMPARE(outside.mode("secret"), secretMode);
        QCOMPARE(outside.mode("dir/inner"), innerMode);
        QCOMPARE(outside.mode("dir"), dirMode);
        QCOMPARE(groupOf(secret), secretGroup);
        QCOMPARE(groupOf(inner), secretGroup);
        QCOMPARE(accessList(secret), secretAcl);
        // The outside file inside the linked folder keeps its access list too.
        QVERIFY(!accessList(inner).isEmpty());
    }

    void adminRuns_data()
    {
        QTest::addColumn<QList<Platform::AdminOutcome>>("answers");
        QTest::addColumn<int>("calls");
        QTest::addColumn<QString>("outcome");
        // Queued answers are used one per administrator call: refused has exit code 126 with "Not
        // authorized" on standard error, and missing has only a failure text.
        const Platform::AdminOutcome ok{true, false, 0, {}, {}, {}, false};
        Platform::AdminOutcome refused = ok;
        refused.exitCode = 126;
        refused.standardError = "Not authorized";
        Platform::AdminOutcome missing;
        missing.failure = QStringLiteral("pkexec not found");
        // All three succeed in three calls; a timeout on the second stops the run after 2 calls; a
        // refusal or a missing launcher on the first stops it after 1. The outcome is compared
        // whole.
        QTest::newRow("all succeed") << QList<Platform::AdminOutcome>{ok, ok, ok} << 3
                                     << "#Succes Cde Shell#";
        QTest::newRow("second times out")
            << QList<Platform::AdminOutcome>{ok, RecordingAdminRunner::timedOut()} << 2
            << "did not finish in time";
        QTest::newRow("first refused") << QList<Platform::AdminOutcome>{refused} << 1 << "Not authorized";
        QTest::newRow("launcher missing")
            << QList<Platform::AdminOutcome>{missing} << 1 << "pkexec not found";
    }
    void adminRuns()
    {
        QFETCH(QList<Platform::AdminOutcome>, answers);
        QFETCH(int, calls);
        QFETCH(QString, outcome);
        RecordingAdminRunner admin;
        for (const Platform::AdminOutcome& a : answers)
            admin.outcomes.enqueue(a);
        Platform::setAdminRunner(&admin);
        const QList<Perm::PermCommand> commands{
            chmodCommand(QStringLiteral("u+w"), "/a b"),
            {QStringLiteral("setfacl"), {QStringLiteral("-b"), QStringLiteral("--"), QStringLiteral("/a b")}},
            chmodCommand(QStringLiteral("o="), "/a b")};
        QCOMPARE(runAll(commands, true), outcome);
        QCOMPARE(admin.calls.size(), calls);
        // The first call gets the program and its arguments as separate words, with "/a b" kept as
        // one word.
        QCOMPARE(admin.calls.first(), (QStringList{"chmod", "--", "u+w", "/a b"}));
    }

    void aSecondStartWaitsForTheFirst()
    {
        RecordingAdminRunner admin;
        // hold keeps the first administrator call pending until finishPending ends it.
        admin.hold = true;
        Platform::setAdminRunner(&admin);
        Perm::PermRunner runner;
        QSignalSpy spy(&runner, &Perm::PermRunner::finished);
        QVERIFY(runner.start({chmodCommand(QStringLiteral("u+w"), "/x")}, true));
        // A second start while the first run is still going is refused, and nothing is run for it.
        QVERIFY(!runner.start({chmodCommand(QStringLiteral("u+w"), "/y")}, true));
        QTRY_COMPARE(admin.pending.size(), 1);
        QVERIFY(runner.isRunning());
        // Ending the held call with a timeout gives exactly one finished signal and leaves one
        // call recorded.
        QVERIFY(admin.finishPending(RecordingAdminRunner::timedOut()));
        QCOMPARE(spy.size(), 1);
        QVERIFY(!runner.isRunning());
        QCOMPARE(admin.calls.size(), 1);
    }

    // ---- User extended attributes

    void clearUserXattrs_data()
    {
        QTest::addColumn<bool>("recursive");
        QTest::newRow("the item only") << false;
        QTest::newRow("the whole tree") << true;
    }
    void clearUserXattrs()
    {
        QFETCH(bool, recursive);
        TempTree tree;
        if (!tree.supportsUserXattr())
            QSKIP("no user extended attributes here");
        TempTree outside;
        const QList<QByteArray> targets{outside.file("target"), outside.folder("folder"),
                                        outside.file("folder/c")};
        // A chosen folder with nested contents, links to outside items, and a fifo inside it.
        // Attributes are set only on real items and on the outside targets, never on the links.
        const QList<QByteArray> inside{tree.folder("top"), tree.file("top/a"), tree.folder("top/sub"),
                                       tree.file("top/sub/b")};
        tree.symlink("top/link", targets.at(0));
        tree.symlink("top/folderlink", targets.at(1));
        // A pipe nobody writes to: opening it for reading would wait for ever.
        QCOMPARE(mkfifo(tree.path("top/pipe").constData(), 0644), 0);
        for (const QByteArray& path : inside + targets) {
            QCOMPARE(lsetxattr(path.constData(), "user.one", "1", 1, 0), 0);
            QCOMPARE(lsetxattr(path.constData(), "user.two", "2", 1, 0), 0);
        }
        QStringList args{QStringLiteral("--"), QString::fromUtf8(tree.path("top"))};
        if (recursive)
            args.prepend(QStringLiteral("-R"));
        // With -R the whole tree is cleared, and without it only top is; the fifo does not stop
        // either run.
        QCOMPARE(QProcess::execute(QStringLiteral(VORTHANEL_XATTR_PROGRAM), args), 0);
        for (const QByteArray& path : inside) {
            const bool cleared = recursive || path == tree.path("top");
            QCOMPARE(llistxattr(path.constData(), nullptr, 0) == 0, cleared);
        }
        // The links were not followed.
        for (const QByteArray& path : targets)
            QVERIFY2(llistxattr(path.constData(), nullptr, 0) > 0, path.constData());
    }

    // An item that gives way to a link to an outside item between its status read and its opening is
    // left and counted as failed; a folder swapped once the walk holds it open is walked as it was. The
    // rest of the tree is still cleared.
    void clearUserXattrsLeavesAnItemSwappedForALink_data()
    {
        QTest::addColumn<QByteArray>("swapped");
        // whenRead is the name passed to the status read after which the swap happens; failed says
        // whether the walk counts the swapped item as failed.
        QTest::addColumn<QByteArray>("whenRead"); // the entry whose status read is followed by the swap
        QTest::addColumn<bool>("recursive");
        QTest::addColumn<bool>("failed");
        QTest::newRow("the chosen folder") << QByteArray("top") << QByteArray("top") << false << true;
        QTest::newRow("the chosen folder, whole tree")
            << QByteArray("top") << QByteArray("top") << true << true;
        QTest::newRow("a folder inside") << QByteArray("top/sub") << QByteArray("sub") << true << true;
        QTest::newRow("a file inside") << QByteArray("top/a") << QByteArray("a") << true << true;
        // Here top/sub is swapped while b inside it is read, after the walk has already opened
        // sub; the walk goes on in the opened folder, now named sub.old, clears its b and counts
        // no failure.
        QTest::newRow("the folder being walked") << QByteArray("top/sub") << QByteArray("b") << true << false;
    }
    void clearUserXattrsLeavesAnItemSwappedForALink()
    {
        QFETCH(QByteArray, swapped);
        QFETCH(QByteArray, whenRead);
        QFETCH(bool, recursive);
        QFETCH(bool, failed);
        TempTree tree;
        if (!tree.supportsUserXattr())
            QSKIP("no user extended attributes here");
        TempTree outside;
        const QList<QByteArray> inside{tree.folder("top"), tree.file("top/a"), tree.folder("top/sub"),
                                       tree.file("top/sub/b"), tree.file("top/z")};
        // The outside folder holds what the swapped folder held, under the same names.
        const QList<QByteArray> targets{outside.folder("folder"), outside.file("folder/b"),
                                        outside.file("folder/sub/b"), outside.file("file")};
        for (const QByteArray& path : inside + targets)
            QCOMPARE(lsetxattr(path.constData(), "user.one", "1", 1, 0), 0);
        // A folder is replaced by a link to the outside folder, and a file by a link to the
        // outside file.
        const QByteArray target = tree.isFolder(swapped) ? targets.at(0) : targets.at(3);
        bool done = false;
        // Runs the real status read and then, once only, right after a successful read of
        // whenRead, renames the swapped item to ".old" and puts the link in its place. EIO is
        // returned if the swap itself fails.
        Platform::xattrWalkCalls().entryStatus = [&](int fd, const QByteArray& entry, struct stat* st,
                                                     Platform::ItemId* id) {
            const int error = Platform::entryStatusAt(fd, entry, st, id);
            if (error == 0 && entry == whenRead && !done) {
                done = true;
                const QByteArray path = tree.path(swapped);
                if (::rename(path.constData(), (path + ".old").constData()) != 0 ||
                    ::symlink(target.constData(), path.constData()) != 0)
                    return EIO;
            }
            return error;
        };
        // Puts the walk hooks back to their defaults on any way out of the test.
        const auto reset = qScopeGuard([] { Platform::xattrWalkCalls() = {}; });
        const Platform::XattrClearResult result =
            Platform::clearUserXattrs(Platform::FileItem(tree.path("top")), recursive);
        QVERIFY(done);
        for (const QByteArray& path : targets)
            QVERIFY2(llistxattr(path.constData(), nullptr, 0) > 0, path.constData());
        QCOMPARE(result.failedItems, failed ? 1 : 0);
        if (failed) {
            QCOMPARE(result.firstFailure, tree.path(swapped));
            QVERIFY(result.firstError != 0);
        } else {
            QCOMPARE(llistxattr(tree.path(swapped + ".old/b").constData(), nullptr, 0), 0);
        }
        // Swapping top itself leaves nothing cleared; in every other row top/z, which comes later,
        // is still cleared.
        if (swapped != "top")
            QCOMPARE(llistxattr(tree.path("top/z").constData(), nullptr, 0), 0);
    }

    // A file that gives way to another regular file between its status read and its opening keeps that
    // file's attributes: the opened file is compared with the one read, not only by its kind.
    void clearUserXattrsLeavesAFileReplacedByAnother()
    {
        TempTree tree;
        if (!tree.supportsUserXattr())
            QSKIP("no user extended attributes here");
        const QList<QByteArray> inside{tree.folder("top"), tree.file("top/f", "mine"), tree.file("top/z")};
        for (const QByteArray& path : inside)
            QCOMPARE(lsetxattr(path.constData(), "user.one", "1", 1, 0), 0);
        const QByteArray other = tree.file("other", "theirs");
        QCOMPARE(lsetxattr(other.constData(), "user.keep", "1", 1, 0), 0);
        bool done = false;
        Platform::xattrWalkCalls().entryStatus = [&](int fd, const QByteArray& entry, struct stat* st,
                                                     Platform::ItemId* id) {
            const int error = Platform::entryStatusAt(fd, entry, st, id);
            // After f's status is read, another file is moved over top/f, so the file opened is
            // not the one read.
            if (error == 0 && entry == "f" && !done) {
                done = true;
                if (::rename(other.constData(), tree.path("top/f").constData()) != 0)
                    return EIO;
            }
            return error;
        };
        const auto reset = qScopeGuard([] { Platform::xattrWalkCalls() = {}; });
        const Platform::XattrClearResult result =
            Platform::clearUserXattrs(Platform::FileItem(tree.path("top")), true);
        QVERIFY(done);
        QCOMPARE(tree.read("top/f"), QByteArray("theirs"));
        char value[8];
        QCOMPARE(lgetxattr(tree.path("top/f").constData(), "user.keep", value, sizeof value), ssize_t(1));
        QCOMPARE(result.failedItems, 1);
        QCOMPARE(result.firstFailure, tree.path("top/f"));
        // The opened file keeps its own user.keep; it counts as one failure with ESTALE, while top
        // and top/z are cleared.
        QCOMPARE(result.firstError, ESTALE);
        for (const QByteArray& path : {tree.path("top"), tree.path("top/z")})
            QVERIFY2(llistxattr(path.constData(), nullptr, 0) == 0, path.constData());
    }

    // The owner clears the attributes of a file it may write but not read, as the attribute calls ask
    // nothing more.
    void clearUserXattrsOfAnUnreadableFile()
    {
        TempTree tree;
        if (!tree.supportsUserXattr())
            QSKIP("no user extended attributes here");
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        // Acting as user 65534 needs root and setpriv; otherwise the test is skipped.
        if (::geteuid() != 0 || setpriv.isEmpty())
            QSKIP("needs root and setpriv to act as another user");
        const QByteArray probe = tree.file("top/probe");
        const QByteArray file = tree.file("top/writeOnly", "x", 0200);
        QCOMPARE(lsetxattr(file.constData(), "user.one", "1", 1, 0), 0);
        // The root is opened to others and top, the probe and the file are given to user 65534, so
        // that user owns a file it may write (mode 0200) but not read.
        QCOMPARE(::chmod(tree.root().constData(), 0755), 0);
        QCOMPARE(::chown(tree.path("top").constData(), 65534, 65534), 0);
        for (const QByteArray& path : {probe, file})
            QCOMPARE(::chown(path.constData(), 65534, 65534), 0);
        const auto runAsNobody = [&](const QByteArray& path) {
            return QProcess::execute(setpriv, {"--reuid=65534", "--regid=65534", "--clear-groups",
                                               QStringLiteral(VORTHANEL_XATTR_PROGRAM), "--",
                                               QString::fromUtf8(path)});
        };
        // The probe run shows whether user 65534 can reach the test folder at all; if not the test
        // is skipped rather than failed.
        if (runAsNobody(probe) != 0)
            QSKIP("the test folder cannot be reached by another user");
        QCOMPARE(runAsNobody(file), 0);
        QCOMPARE(llistxattr(file.constData(), nullptr, 0), 0);
    }

    // A folder of another file system inside the tree is not entered, its attributes kept and counted
    // as a failure; the rest of the tree is cleared.
    void clearUserXattrsStaysOnOneFileSystem_data()
    {
        QTest::addColumn<bool>("bindMount");
        QTest::newRow("a folder mounted inside") << true;
        QTest::newRow("a folder of another device") << false;
    }
    void clearUserXattrsStaysOnOneFileSystem()
    {
        QFETCH(bool, bindMount);
        TempTree tree;
        if (!tree.supportsUserXattr())
            QSKIP("no user extended attributes here");
        const QList<QByteArray> kept{tree.folder("outside"), tree.file("outside/keep")};
        const QList<QByteArray> cleared{tree.folder("top"), tree.file("top/a"), tree.file("top/z")};
        tree.folder("top/m");
        for (const QByteArray& path : kept + cleared)
            QCOMPARE(lsetxattr(path.constData(), "user.one", "1", 1, 0), 0);
        // Either the outside folder is bind-mounted on top/m, or it is moved to top/m and the
        // status read of "m" reports a device number one higher, so m looks like another file
        // system.
        std::optional<TestSupport::BindMount> mount;
        if (bindMount) {
            mount.emplace(tree.path("outside"), tree.path("top/m"));
            if (!mount->mounted())
                QSKIP("a bind mount needs root and the right to mount");
        } else {
            QVERIFY(::rmdir(tree.path("top/m").constData()) == 0);
            QVERIFY(::rename(tree.path("outside").constData(), tree.path("top/m").constData()) == 0);
            Platform::xattrWalkCalls().entryStatus = [](int fd, const QByteArray& name, struct stat* st,
                                                        Platform::ItemId* id) {
                const int error = Platform::entryStatusAt(fd, name, st, id);
                if (error == 0 && name == "m")
                    st->st_dev += 1;
                return error;
            };
        }
        const auto reset = qScopeGuard([] { Platform::xattrWalkCalls() = {}; });
        const Platform::XattrClearResult result =
            Platform::clearUserXattrs(Platform::FileItem(tree.path("top")), true);
        for (const QByteArray& path : {tree.path("top/m"), tree.path("top/m/keep")})
            QVERIFY2(llistxattr(path.constData(), nullptr, 0) > 0, path.constData());
        // Exactly one failure, top/m with EXDEV; m and its keep file keep their attributes while
        // top, a and z are cleared.
        QCOMPARE(result.failedItems, 1);
        QCOMPARE(result.firstFailure, tree.path("top/m"));
        QCOMPARE(result.firstError, EXDEV);
        for (const QByteArray& path : cleared)
            QVERIFY2(llistxattr(path.constData(), nullptr, 0) == 0, path.constData());
    }

    void xattrProgramFoundBesideOrInstalled()
    {
        TempTree tree;
        const QString name = Perm::kXattrProgramName;
        // The build tree: beside the application.
        const QByteArray beside = tree.file("build/" + name.toUtf8(), "#!/bin/sh\n", 0755);
        QCOMPARE(Perm::findXattrProgram(QString::fromUtf8(tree.path("build"))), QString::fromUtf8(beside));
        // An installed tree: the application in its bin folder, the helper where the install puts it.
        const QString bin = QString::fromUtf8(tree.folder("usr/bin"));
        QCOMPARE(Perm::findXattrProgram(bin), QString());
        // The installed place is the bin folder plus VORTHANEL_HELPER_FROM_BINDIR plus the name,
        // cleaned; it must stay under usr/ for the check to mean anything.
        const QString installed =
            QDir::cleanPath(bin + QLatin1String("/" VORTHANEL_HELPER_FROM_BINDIR "/") + name);
        QVERIFY(installed.startsWith(QString::fromUtf8(tree.path("usr/"))));
        tree.file(installed.mid(tree.root().size() + 1).toUtf8(), "#!/bin/sh\n", 0644);
        // The helper is not found at mode 0644, only once it is executable.
        QCOMPARE(Perm::findXattrProgram(bin), QString());
        QVERIFY(QFile::setPermissions(installed, QFile::ReadOwner | QFile::ExeOwner));
        QCOMPARE(Perm::findXattrProgram(bin), installed);
        // Beside the application comes first.
        const QByteArray first = tree.file("usr/bin/" + name.toUtf8(), "#!/bin/sh\n", 0755);
        // With a helper both beside the application and installed, the one beside wins.
        QCOMPARE(Perm::findXattrProgram(bin), QString::fromUtf8(first));
    }

    void clearUserXattrsOfAMissingItemFails()
    {
        TempTree tree;
        // A missing item exits 1; a lone relative path without "--" exits 2.
        QCOMPARE(QProcess::execute(QStringLiteral(VORTHANEL_XATTR_PROGRAM),
                                   {QStringLiteral("--"), QString::fromUtf8(tree.path("missing"))}),
                 1);
        QCOMPARE(QProcess::execute(QStringLiteral(VORTHANEL_XATTR_PROGRAM), {QStringLiteral("relative")}), 2);
    }

    // ---- Owner and group lists

    void accountLists_data()
    {
        QTest::addColumn<QList<Platform::AccountEntry>>("users");
        QTest::addColumn<QList<Platform::AccountEntry>>("groups");
        QTest::addColumn<QStringList>("tabUsers");
        QTest::addColumn<QStringList>("tabGroups");
        QTest::addColumn<int>("devChecks");
        // Expected lists for "usual machine": ids 1000 and 1001 first, sorted as alice, bob; then
        // a separator and root; then another separator and the rest, with Guest first and _apt
        // last. Groups are sorted with _ssh last. With no other accounts, the second separator is
        // left out; an empty database still gives a separator and root.
        const QString sep = Perm::kSeparatorEntry;
        QTest::newRow("usual machine")
            << QList<Platform::AccountEntry>{user("root", 0),      user("daemon", 1),   user("bob", 1001),
                                             user("_apt", 42),     user("alice", 1000), user("Guest", 500),
                                             user("nobody", 65534)}
            << QList<Platform::AccountEntry>{group("staff"), group("_ssh"), group("adm"), group("root")}
            << QStringList{"alice", "bob", sep, "root", sep, "Guest", "daemon", "nobody", "_apt"}
            << QStringList{"adm", "root", "staff", "_ssh"} << 0;
        QTest::newRow("no Guest account")
            << QList<Platform::AccountEntry>{user("root", 0), user("alice", 1000)}
            << QList<Platform::AccountEntry>{} << QStringList{"alice", sep, "root"} << QStringList{} << 0;
        QTest::newRow("empty database") << QList<Platform::AccountEntry>{} << QList<Platform::AccountEntry>{}
                                        << QStringList{sep, "root"} << QStringList{} << 0;
        // Guest with id 1002 is listed among the people, and the duplicate group "b" is kept
        // twice; this row raises one developer check, cleared after the comparison.
        QTest::newRow("a person named Guest")
            << QList<Platform::AccountEntry>{user("Guest", 1002), user("root", 0), user("zoe", 1003)}
            << QList<Platform::AccountEntry>{group("b"), group("a"), group("b")}
            << QStringList{"Guest", "zoe", sep, "root"} << QStringList{"a", "b", "b"} << 1;
    }
    void accountLists()
    {
        QFETCH(QList<Platform::AccountEntry>, users);
        QFETCH(QList<Platform::AccountEntry>, groups);
        QFETCH(QStringList, tabUsers);
        QFETCH(QStringList, tabGroups);
        QFETCH(int, devChecks);
        const Perm::AccountLists lists = Perm::buildAccountLists(users, groups);
        QCOMPARE(lists.tabUsers, tabUsers);
        QCOMPARE(lists.tabGroups, tabGroups);
        QCOMPARE(fakes().devCheck.messages.size(), devChecks);
        fakes().devCheck.messages.clear();
    }

    void popupRows()
    {
        const QStringList tab{"alice", Perm::kSeparatorEntry, "root"};
        // Rows count from 1 over the list, separator included: alice is 1 and root is 3; an
        // unknown name or the separator itself gives 0.
        QCOMPARE(Perm::popupRowOf(tab, QStringLiteral("alice")), 1);
        QCOMPARE(Perm::popupRowOf(tab, QStringLiteral("root")), 3);
        QCOMPARE(Perm::popupRowOf(tab, QStringLiteral("ghost")), 0);
        QCOMPARE(Perm::popupRowOf(tab, Perm::kSeparatorEntry), 0);
    }

    void realDatabase()
    {
        // root is always there, by name and by id.
        QVERIFY(Platform::userExists(QStringLiteral("root")));
        QVERIFY(Platform::groupExists(QStringLiteral("root")));
        QVERIFY(!Platform::userExists(QStringLiteral("no-such-account-here")));
        QCOMPARE(Platform::userName(0), QStringLiteral("root"));
        QCOMPARE(Platform::groupName(0), QStringLiteral("root"));
        // The real user list holds root under id 0, and the real group list is never empty.
        const QList<Platform::AccountEntry> users = Platform::userAccounts();
        QVERIFY(std::any_of(users.begin(), users.end(),
                            [](const auto& a) { return a.name == "root" && a.id == 0; }));
        QVERIFY(!Platform::groupAccounts().isEmpty());
    }
};

VORTHANEL_TEST_MAIN(TestPermissions)
#include "tst_permissions.moc"
