// The shell's decisions without widgets: the menu design, menu enabling across the busy states, the
// Window-menu check marks and close target, the controls' enabling rules, the documents handed over
// between launches (message, socket place, peer check, two instances), and the About window's texts.

#include "AboutTexts.h"
#include "ControlEnabling.h"
#include "DocumentHandOver.h"
#include "MenuDesign.h"
#include "MenuEnabling.h"
#include "SingleInstance.h"
#include "TempTree.h"
#include "TestMain.h"
#include "Translations.h"

#include <QLibraryInfo>
#include <QLocalSocket>
#include <QSet>
#include <QThread>
#include <QTranslator>

#include <atomic>
#include <csignal>
#include <memory>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Shell;

namespace {

// Names of the entries whose flag is true, in menuEnabling's order. Callers sort before comparing.
QStringList enabledEntries(const MenuState& state)
{
    QStringList out;
    for (const auto& [name, enabled] : menuEnabling(state)) {
        if (enabled)
            out.append(name);
    }
    return out;
}

// The three general Window-menu entries. The table below expects them in every busy state except
// when a dialog is up.
const QStringList kWindowAccess{"WinTteFenPplan", "WinFermer", "WinProgMenu"};

// Fixed platform, toolkit and build stamp, so the About texts can be compared with constant
// strings.
Localisation::BuildInfo fixedBuild()
{
    return {QStringLiteral("Linux x86-64"), QStringLiteral("Qt 6.4.2"),
            QStringLiteral("2025-10-28\u00A018:10\u00A0CET")};
}

// A socket file that nobody listens on, as a crashed instance leaves it.
void makeStaleSocket(const QByteArray& path)
{
    // bind() creates the socket file. Closing without listen() leaves a file that accepts no
    // connection, which is what a launch finds after a crash.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, path.constData(), sizeof(address.sun_path));
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
}

// A listener of ours on a thread of its own, as a running instance that hangs or says something else: it
// reads each launch's message whole, answers it with answer (nothing when empty) and keeps the connection
// until the launch closes it.
class AnsweringListener
{
public:
    // Backlog of 8. The serving thread starts only when socket, bind and listen all succeed, so
    // when listening() is false there is no thread to join. SOCK_CLOEXEC keeps the socket out of
    // exec'd children.
    AnsweringListener(const QByteArray& path, QByteArray answer) : answer_(std::move(answer))
    {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, path.constData(), sizeof(address.sun_path));
        listening_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                     ::listen(fd_, 8) == 0;
        if (listening_)
            thread_ = std::thread([this] { serve(); });
    }
    // stop_ is raised before the join. serve() looks at it after each poll of at most 50 ms, but a
    // connection being served holds the thread until the launch closes its end.
    ~AnsweringListener()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool listening() const { return listening_; }

private:
    // A 50 ms poll timeout lets the loop notice stop_ even when nobody connects. Each accepted
    // connection is read until decodeHandOver stops saying Incomplete, or until the peer closes or
    // fails. The answer is written next, and the connection is drained until the launch closes it,
    // so it is always the launch that ends the exchange.
    void serve()
    {
        while (!stop_) {
            pollfd waiting{fd_, POLLIN, 0};
            if (::poll(&waiting, 1, 50) <= 0)
                continue;
            const int connection = ::accept(fd_, nullptr, nullptr);
            if (connection < 0)
                continue;
            QByteArray received;
            QList<QByteArray> paths;
            char bytes[4096];
            ssize_t got = 0;
            // Decoding comes before each read. An empty buffer decodes as Incomplete, so the first
            // read always happens, and reading stops as soon as a message is whole or invalid.
            while (decodeHandOver(received, paths) == HandOverState::Incomplete &&
                   (got = ::read(connection, bytes, sizeof(bytes))) > 0)
                received.append(bytes, got);
            if (!answer_.isEmpty())
                got = ::write(connection, answer_.constData(), size_t(answer_.size()));
            while (::read(connection, bytes, sizeof(bytes)) > 0) {
            }
            ::close(connection);
        }
    }

    QByteArray answer_;
    int fd_ = -1;
    bool listening_ = false;
    // Atomic because the destructor writes it on the test thread while serve() reads it on its own
    // thread.
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

} // namespace

class ShellLogicTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { TestSupport::fakes().reset(); }

    // ---- Menu design

    void commandEntriesAreTheManuallyEnabledOnes()
    {
        // Entries left out of automatic enabling must be exactly the commands bound to handlers,
        // and each entry name must appear once across all menus.
        QStringList manual;
        QSet<QString> names;
        for (const MenuDesign& menu : menuBarDesign()) {
            for (const MenuEntry& e : menu.entries) {
                QVERIFY2(!names.contains(e.name), qPrintable(e.name));
                names.insert(e.name);
                if (!e.autoEnable)
                    manual.append(e.name);
            }
        }
        const QStringList bound = commandNames();
        // 31 bound commands; menuEnabling below must return the same count.
        QCOMPARE(bound.size(), 31);
        QCOMPARE(QSet<QString>(bound.begin(), bound.end()), QSet<QString>(manual.begin(), manual.end()));
        // Binding order is App's handler order, which is not the menu order.
        QCOMPARE(bound.first(), QStringLiteral("AppleApropos"));
        QCOMPARE(bound.at(25), QStringLiteral("FichierInvVisSelElts"));
        QCOMPARE(bound.last(), QStringLiteral("WinFnctsMenu"));
    }

    // The platform's Quit and Undo entries speak the user's language through Qt's own tables.
    void quitAndUndoInTheUserLanguage_data()
    {
        QTest::addColumn<bool>("qtTables");
        QTest::addColumn<QString>("quit");
        QTest::addColumn<QString>("undo");
        QTest::newRow("French tables") << true << QStringLiteral("&Quitter") << QStringLiteral("&Annuler");
        QTest::newRow("no table: English") << false << QStringLiteral("&Quit") << QStringLiteral("&Undo");
    }
    void quitAndUndoInTheUserLanguage()
    {
        QFETCH(bool, qtTables);
        QFETCH(QString, quit);
        QFETCH(QString, undo);
        // menuBarDesign() reads the translations at the time it is called, so the French table
        // must be installed before the texts are collected.
        QTranslator qt;
        if (qtTables) {
            if (!qt.load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
                QSKIP("Qt's French tables are not installed");
            QVERIFY(QCoreApplication::installTranslator(&qt));
        }
        QHash<QString, QString> texts;
        for (const MenuDesign& menu : menuBarDesign()) {
            for (const MenuEntry& e : menu.entries)
                texts.insert(e.name, e.text);
        }
        // The translator is removed before the checks, so a failing comparison cannot leave French
        // tables installed for later tests.
        QCoreApplication::removeTranslator(&qt);
        QCOMPARE(texts.value(QStringLiteral("FichierQuitter")), quit);
        QCOMPARE(texts.value(QStringLiteral("EditUndo")), undo);
        // Quit ends the first menu and Undo opens the second, where the platform puts them.
        QCOMPARE(menuBarDesign().first().entries.last().name, QStringLiteral("FichierQuitter"));
        QCOMPARE(menuBarDesign().at(1).entries.first().name, QStringLiteral("EditUndo"));
    }

    // ---- Menu enabling: a table of busy state × entry

    void menuEnabling_data()
    {
        QTest::addColumn<MenuState>("state");
        QTest::addColumn<QStringList>("enabled");

        // The idle expectation: every bound command except FichierStop, which only makes sense
        // during a pass.
        QStringList all;
        for (const QString& name : commandNames()) {
            if (name != QLatin1String("FichierStop"))
                all.append(name);
        }
        // Idle means the menu flag is up and no busy flag is set.
        MenuState idle;
        idle.drapMenu = true;
        QTest::newRow("idle: all but Stop") << idle << all;

        MenuState idleOpen = idle;
        idleOpen.open = {true, true, true, true};
        QTest::newRow("idle, every tool window open") << idleOpen << all;

        // A pass sets traitEnCours and leaves drapMenu down. Only Stop and the general Window
        // entries remain.
        MenuState pass;
        pass.traitEnCours = true;
        QTest::newRow("pass: Stop and the general Window entries")
            << pass << QStringList{"FichierStop"} + kWindowAccess;

        MenuState passOpen = pass;
        passOpen.open.clDoss = true;
        passOpen.open.fncts = true;
        QTest::newRow("pass: and the open tool windows")
            << passOpen
            << QStringList{"FichierStop"} + kWindowAccess + QStringList{"WinClDossMenu", "WinFnctsMenu"};

        // "Traiter" applies the preview once complete; under a dialog it waits like every other command.
        MenuState preview = pass;
        // A preview pass adds FichierTraiter to the pass entries.
        preview.apercuSeul = true;
        QTest::newRow("preview: Traiter too")
            << preview << QStringList{"FichierTraiter", "FichierStop"} + kWindowAccess;

        MenuState dialogDuringPreview = preview;
        dialogDuringPreview.drapDiagBox = true;
        QTest::newRow("dialog during a preview: nothing") << dialogDuringPreview << QStringList{};

        // A clean-up job leaves drapMenu down without a pass, so Stop is off. Its own Window entry
        // stays on because its window is open.
        MenuState cleanUp;
        cleanUp.open.clDoss = true;
        cleanUp.clDossBusy = true;
        QTest::newRow("clean-up job: no Stop") << cleanUp << kWindowAccess + QStringList{"WinClDossMenu"};

        MenuState alias;
        alias.open.alDoss = true;
        alias.open.btmod = true;
        alias.alDossBusy = true;
        QTest::newRow("alias job, permissions window open")
            << alias << kWindowAccess + QStringList{"WinAlDossMenu", "WinBtmodMenu"};

        MenuState dialogDuringPass = passOpen;
        dialogDuringPass.drapDiagBox = true;
        QTest::newRow("dialog during a pass: nothing") << dialogDuringPass << QStringList{};

        MenuState dialogWhileIdle;
        dialogWhileIdle.drapDiagBox = true;
        QTest::newRow("dialog while idle: nothing") << dialogWhileIdle << QStringList{};

        // drapMenu down with no busy flag gives nothing, even with all four tool windows open.
        MenuState busyWithoutJob;
        busyWithoutJob.open = {true, true, true, true};
        QTest::newRow("modal window, batch being collected or quitting: nothing")
            << busyWithoutJob << QStringList{};
    }
    void menuEnabling()
    {
        QFETCH(MenuState, state);
        QFETCH(QStringList, enabled);
        // Shell:: is needed because this slot's name hides the free function inside the class.
        const QList<std::pair<QString, bool>> items = Shell::menuEnabling(state);
        // The result covers every bound command, once each, whatever the state.
        QCOMPARE(items.size(), 31);
        QStringList names;
        for (const auto& item : items)
            names.append(item.first);
        const QStringList bound = commandNames();
        QCOMPARE(QSet<QString>(names.begin(), names.end()), QSet<QString>(bound.begin(), bound.end()));
        QStringList got = enabledEntries(state);
        // Both lists are sorted because only the set of enabled names is compared, not their
        // order.
        got.sort();
        enabled.sort();
        QCOMPARE(got, enabled);
    }

    // ---- Window menu

    void checkMarks_data()
    {
        QTest::addColumn<QString>("front");
        QTest::addColumn<bool>("itsWindowOpen");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<bool>("showMain");
        QTest::newRow("main window") << "WinMain" << false << "WinProgMenu" << false;
        QTest::newRow("clean-up open") << "WinClDoss" << true << "WinClDossMenu" << false;
        QTest::newRow("alias open") << "WinAlDoss" << true << "WinAlDossMenu" << false;
        QTest::newRow("permissions open") << "WinBtmod" << true << "WinBtmodMenu" << false;
        QTest::newRow("other functions open") << "WinFncts" << true << "WinFnctsMenu" << false;
        QTest::newRow("permissions closed") << "WinBtmod" << false << "WinProgMenu" << true;
        // The panel stays in front: Close typed in it closes it, not the main window behind.
        QTest::newRow("folder-window panel shown") << "WinIcDoss" << true << "WinProgMenu" << false;
        QTest::newRow("folder-window panel hidden") << "WinIcDoss" << false << "WinProgMenu" << true;
        QTest::newRow("nothing recorded") << "" << false << "WinProgMenu" << true;
    }
    void checkMarks()
    {
        QFETCH(QString, front);
        QFETCH(bool, itsWindowOpen);
        QFETCH(QString, checked);
        QFETCH(bool, showMain);
        // Built so that each tool window other than the front one is open. For example, with front
        // WinBtmod and itsWindowOpen false, open is {true, true, false, true}, and only the
        // permissions window is closed.
        ToolWindowsOpen open;
        // Every other tool window open, so that only the front one's state decides.
        open = {front != "WinClDoss" || itsWindowOpen, front != "WinAlDoss" || itsWindowOpen,
                front != "WinBtmod" || itsWindowOpen, front != "WinFncts" || itsWindowOpen};
        // The panel counts as hidden only when it is in front and its row says its window is not
        // open.
        const bool panelShown = front != "WinIcDoss" || itsWindowOpen;
        // The first argument true says the opening is done. With false there is no mark at all, as
        // checkMarksWaitForTheOpening shows.
        const std::optional<WindowMark> mark = checkWinMenu(true, front, open, panelShown);
        QVERIFY(mark);
        QCOMPARE(mark->checkedEntry, checked);
        QCOMPARE(mark->showMainWindow, showMain);
    }

    void checkMarksWaitForTheOpening()
    {
        QVERIFY(!checkWinMenu(false, QStringLiteral("WinMain"), {}, false));
    }

    void closeTarget_data()
    {
        QTest::addColumn<QString>("front");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("target");
        QTest::newRow("main window") << "WinMain" << false << "WinMain";
        QTest::newRow("open tool window") << "WinBtmod" << true << "WinBtmod";
        QTest::newRow("closed tool window: the main window") << "WinBtmod" << false << "WinMain";
        QTest::newRow("panel shown") << "WinIcDoss" << true << "WinIcDoss";
        QTest::newRow("panel hidden: the main window") << "WinIcDoss" << false << "WinMain";
        QTest::newRow("nothing recorded") << "" << true << "";
        QTest::newRow("unknown name left to MngFenetr") << "WinExt" << true << "WinExt";
    }
    void closeTarget()
    {
        QFETCH(QString, front);
        QFETCH(bool, open);
        QFETCH(QString, target);
        // One flag is passed for all four tool windows and the panel. A front name that is empty
        // or unknown comes back unchanged, whatever the flag.
        QCOMPARE(Shell::closeTarget(front, {open, open, open, open}, open), target);
    }

    // ---- Controls of the panel and the tool windows

    void panelEnabling_data()
    {
        QTest::addColumn<bool>("idle");
        QTest::addColumn<int>("taillTxt");
        QTest::addColumn<int>("rang");
        QTest::addColumn<int>("taillicon");
        QTest::addColumn<QList<bool>>("expected"); // groups, text size, arrangement, icon size
        QTest::newRow("idle, leave everything")
            << true << 0 << 0 << 0 << QList<bool>{true, false, false, false};
        QTest::newRow("idle, set text size") << true << 1 << 0 << 0 << QList<bool>{true, true, false, false};
        QTest::newRow("idle, set all") << true << 1 << 1 << 1 << QList<bool>{true, true, true, true};
        QTest::newRow("busy, set all") << false << 1 << 1 << 1 << QList<bool>{false, false, false, false};
    }
    void panelEnabling()
    {
        QFETCH(bool, idle);
        QFETCH(int, taillTxt);
        QFETCH(int, rang);
        QFETCH(int, taillicon);
        QFETCH(QList<bool>, expected);
        // A popup is enabled only when idle and when its setting is nonzero. Example: idle with
        // {1, 0, 0} enables the groups and the text-size popup only. Busy disables everything.
        const WinIcDossEnabling e = winIcDossEnabling(idle, {taillTxt, rang, taillicon});
        QCOMPARE((QList<bool>{e.radioGroups, e.popupTaillTxt, e.popupRang, e.iconSizeControls}), expected);
    }

    void toolWindowEnabling_data()
    {
        QTest::addColumn<bool>("idle");
        QTest::addColumn<int>("aliasMode");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("inclElts");
        QTest::addColumn<bool>("pressPap");
        QTest::addColumn<QList<bool>>("alias");       // controls, check extension, confirm
        QTest::addColumn<QList<bool>>("permissions"); // controls, include items, unlock
        QTest::addColumn<QStringList>("captions");    // clean-up, alias, permissions
        QTest::newRow("idle, memorise, file chosen")
            << true << 0 << false << true << false << QList<bool>{true, true, false}
            << QList<bool>{true, false, false} << QStringList{"Nettoyer", "Traiter", "Traiter"};
        QTest::newRow("idle, restore, folder without its items")
            << true << 1 << true << false << true << QList<bool>{true, false, true}
            << QList<bool>{true, true, false} << QStringList{"Nettoyer", "Traiter", "Presse-papiers"};
        QTest::newRow("idle, folder with its items")
            << true << 1 << true << true << false << QList<bool>{true, false, true}
            << QList<bool>{true, true, true} << QStringList{"Nettoyer", "Traiter", "Traiter"};
        QTest::newRow("busy") << false << 0 << true << true << true << QList<bool>{false, false, false}
                              << QList<bool>{false, false, false}
                              << QStringList{"Arrêter", "Arrêter", "Arrêter"};
    }
    void toolWindowEnabling()
    {
        QFETCH(bool, idle);
        QFETCH(int, aliasMode);
        QFETCH(bool, folder);
        QFETCH(bool, inclElts);
        QFETCH(bool, pressPap);
        QFETCH(QList<bool>, alias);
        QFETCH(QList<bool>, permissions);
        QFETCH(QStringList, captions);
        // All three tool windows are checked from the same idle flag. When busy, every control is
        // off and every action button's caption becomes Arrêter.
        const WinAlDossEnabling a = winAlDossEnabling(idle, aliasMode);
        const WinBtmodEnabling b = winBtmodEnabling(idle, {folder, inclElts, pressPap});
        const WinClDossEnabling c = winClDossEnabling(idle);
        QCOMPARE((QList<bool>{a.controls, a.checkBoxVrifExtLnk, a.checkBoxConfAlias}), alias);
        // Include items and unlock apply only to a folder; unlock also needs its items included.
        // With pressPap set on an idle folder, the caption becomes Presse-papiers.
        QCOMPARE((QList<bool>{b.controls, b.checkBoxInclElts, b.checkBoxDeVerr}), permissions);
        QCOMPARE(c.controls, idle);
        QCOMPARE((QStringList{c.pushButtNettoyer, a.pushButtTraitAlias, b.pushButtTrait}), captions);
    }

    // ---- Documents handed over

    void documentPaths_data()
    {
        QTest::addColumn<QList<QByteArray>>("arguments");
        QTest::addColumn<QList<QByteArray>>("paths");
        // Absolute paths are kept as given, without normalising ".." away. A relative argument is
        // joined to the launch folder, even when it looks like an option such as -n. Empty
        // arguments are dropped, and bytes that are not UTF-8 pass through untouched.
        QTest::newRow("absolute kept as given")
            << QList<QByteArray>{"/a/b", "/x/../y"} << QList<QByteArray>{"/a/b", "/x/../y"};
        QTest::newRow("relative from the launch folder")
            << QList<QByteArray>{"f.txt", "sub/g", "-n"}
            << QList<QByteArray>{"/home/u/f.txt", "/home/u/sub/g", "/home/u/-n"};
        QTest::newRow("empty arguments dropped, bytes kept")
            << QList<QByteArray>{"", "caf\xe9"} << QList<QByteArray>{"/home/u/caf\xe9"};
    }
    void documentPaths()
    {
        QFETCH(QList<QByteArray>, arguments);
        QFETCH(QList<QByteArray>, paths);
        QCOMPARE(Shell::documentPaths(arguments, "/home/u"), paths);
    }

    void handOverRoundTrip()
    {
        // The paths contain a space, a newline, a byte that is not UTF-8, and shell syntax. All of
        // them must come back byte for byte.
        const QList<QByteArray> paths{"/tmp/a b", "/tmp/new\nline", "/tmp/caf\xe9", "/tmp/$(rm -rf x)"};
        const QByteArray message = encodeHandOver(paths);
        QList<QByteArray> got;
        // Every proper prefix of a message is Incomplete, so a reader never acts on a partial
        // message.
        QCOMPARE(decodeHandOver(message, got), HandOverState::Complete);
        QCOMPARE(got, paths);
        // Every shorter prefix is only waiting for more.
        for (qsizetype n = 0; n < message.size(); ++n)
            QCOMPARE(decodeHandOver(message.left(n), got), HandOverState::Incomplete);
        // An empty list still encodes to a complete message, which decodes to no paths.
        QCOMPARE(decodeHandOver(encodeHandOver({}), got), HandOverState::Complete);
        QVERIFY(got.isEmpty());
    }

    void handOverRefused_data()
    {
        QTest::addColumn<QByteArray>("message");
        // good is a valid one-path message, used as the base for the trailing-byte, count and size
        // rows.
        const QByteArray good = encodeHandOver({"/a"});
        QTest::newRow("not our message") << QByteArray("GET / HTTP/1.0\r\n\r\n");
        QTest::newRow("relative path") << encodeHandOver({"a"});
        QTest::newRow("NUL inside") << encodeHandOver({QByteArray("/a\0b", 4)});
        QTest::newRow("empty path") << encodeHandOver({""});
        QTest::newRow("path too long") << encodeHandOver({"/" + QByteArray(kMaxPathBytes, 'x')});
        QTest::newRow("trailing bytes") << good + "x";
        QByteArray hugeCount = good;
        // Overwrites the byte right after the first newline of a valid message. The row expects
        // the resulting count to be refused.
        hugeCount[hugeCount.indexOf('\n') + 1] = char(0x7f);
        QTest::newRow("count beyond the size limit") << hugeCount;
        QTest::newRow("over the size limit") << good + QByteArray(kMaxHandOverBytes, 'x');
    }
    void handOverRefused()
    {
        QFETCH(QByteArray, message);
        // got starts non-empty to prove that a refused message also clears the output list.
        QList<QByteArray> got{"/left over"};
        QCOMPARE(decodeHandOver(message, got), HandOverState::Invalid);
        QVERIFY(got.isEmpty());
    }

    void socketPlace()
    {
        TestSupport::TempTree t;
        const uid_t me = geteuid();
        const QByteArray uid = QByteArray::number(quint64(me));
        const QByteArray runtime = t.folder("runtime", 0700);
        const QByteArray temp = t.folder("tmp", 0755);

        // A private runtime folder is used directly, with the effective uid in the socket name.
        QCOMPARE(SingleInstance::socketPathFor(runtime, temp, me),
                 QString::fromUtf8(runtime + "/vorthanel-" + uid + ".socket"));

        // A runtime folder others may enter, or a link, is not used: a private folder of the temporary
        // folder is made instead.
        const QByteArray open = t.folder("open", 0755);
        const QByteArray fallback = temp + "/vorthanel-" + uid;
        QCOMPARE(SingleInstance::socketPathFor(open, temp, me),
                 QString::fromUtf8(fallback + "/vorthanel-" + uid + ".socket"));
        // The fallback folder that socketPathFor makes in the temporary folder is created private
        // (mode 0700).
        QCOMPARE(t.mode("tmp/vorthanel-" + uid) & 0777, 0700);
        // A symbolic link to the private folder is not followed; the fallback is used, as with an
        // empty runtime path.
        QCOMPARE(SingleInstance::socketPathFor(t.symlink("link", runtime), temp, me),
                 QString::fromUtf8(fallback + "/vorthanel-" + uid + ".socket"));
        QCOMPARE(SingleInstance::socketPathFor({}, temp, me),
                 QString::fromUtf8(fallback + "/vorthanel-" + uid + ".socket"));

        // A fallback folder that someone made readable, or that belongs to someone else, gives no socket.
        QCOMPARE(::chmod(fallback.constData(), 0755), 0);
        QVERIFY(SingleInstance::socketPathFor(open, temp, me).isEmpty());
        QVERIFY(!SingleInstance::isPrivateFolder(runtime, me + 1));
        // A path too long for a socket address gives none either.
        const QByteArray deep = t.folder("r/" + QByteArray(100, 'd'), 0700);
        QVERIFY(SingleInstance::socketPathFor(deep, {}, me).isEmpty());
    }

    void peerUid()
    {
        int fds[2];
        // Both ends of a socket pair belong to this process, so the peer uid is our own effective
        // uid. An invalid descriptor gives no uid.
        QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        QCOMPARE(SingleInstance::peerUid(fds[0]), std::optional<uid_t>(geteuid()));
        ::close(fds[0]);
        ::close(fds[1]);
        QVERIFY(!SingleInstance::peerUid(-1));
    }

    void twoLaunchesHandOver()
    {
        TestSupport::TempTree t;
        const QString path = QString::fromUtf8(t.folder("run", 0700) + "/s.socket");
        SingleInstance running(path);
        // start() without documents finds no instance and becomes the listener.
        QCOMPARE(running.start({}), SingleInstance::Start::Listening);
        // The socket file grants no read or write to others and no read to the group.
        QCOMPARE(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup),
                 QFile::Permissions());
        QList<QList<QByteArray>> received;
        connect(&running, &SingleInstance::documentsReceived, this,
                [&received](const QList<QByteArray>& p) { received.append(p); });

        // Two launches at once, each with its own documents; each gets its answer.
        QLocalSocket first, second;
        QByteArray firstAnswer, secondAnswer;
        connect(&first, &QLocalSocket::readyRead, this, [&] { firstAnswer += first.readAll(); });
        connect(&second, &QLocalSocket::readyRead, this, [&] { secondAnswer += second.readAll(); });
        first.connectToServer(path);
        second.connectToServer(path);
        const QByteArray one = encodeHandOver({"/a/1", "/a/2"});
        // The first message arrives in two parts.
        first.write(one.left(10));
        first.flush();
        second.write(encodeHandOver({"/b/1"}));
        // The pause lets the instance read the first part alone before the rest is sent.
        QTest::qWait(20);
        first.write(one.mid(10));
        QTRY_COMPARE(received.size(), 2);
        QVERIFY(received.contains(QList<QByteArray>{"/a/1", "/a/2"}));
        QVERIFY(received.contains(QList<QByteArray>{"/b/1"}));
        QTRY_COMPARE(firstAnswer, QByteArray(kHandOverAck));
        QTRY_COMPARE(secondAnswer, QByteArray(kHandOverAck));
    }

    void strangersAndGarbageAreDropped()
    {
        TestSupport::TempTree t;
        const QString path = QString::fromUtf8(t.folder("run", 0700) + "/s.socket");
        SingleInstance running(path);
        QVERIFY(running.listen());
        int received = 0;
        connect(&running, &SingleInstance::documentsReceived, this, [&received] { ++received; });

        // A peer of another uid (as the check would see it) is cut off before it is read.
        running.peerAllowed = [](qintptr) { return false; };
        QLocalSocket stranger;
        stranger.connectToServer(path);
        stranger.write(encodeHandOver({"/etc/passwd"}));
        QTRY_COMPARE(stranger.state(), QLocalSocket::UnconnectedState);

        // With the real uid check back, a message naming a relative path decodes as invalid and
        // the connection is dropped.
        running.peerAllowed = [](qintptr fd) { return SingleInstance::peerUid(fd) == geteuid(); };
        QLocalSocket garbage;
        garbage.connectToServer(path);
        garbage.write(encodeHandOver({"relative"}));
        QTRY_COMPARE(garbage.state(), QLocalSocket::UnconnectedState);
        QTest::qWait(20);
        QCOMPARE(received, 0);
    }

    void secondLaunchEndsAfterHandingOver()
    {
        TestSupport::TempTree t;
        const QString path = QString::fromUtf8(t.folder("run", 0700) + "/s.socket");
        // The running instance answers from its own thread, as another process would.
        QThread thread;
        auto* running = new SingleInstance(path);
        running->moveToThread(&thread);
        // The instance is deleted on its own thread once that thread's loop ends.
        connect(&thread, &QThread::finished, running, &QObject::deleteLater);
        thread.start();
        bool listening = false;
        // BlockingQueuedConnection runs listen() on the instance's thread and waits for it, so
        // listening is set before it is checked.
        QMetaObject::invokeMethod(
            running, [&] { listening = running->listen(); }, Qt::BlockingQueuedConnection);
        QVERIFY(listening);
        QList<QByteArray> received;
        connect(running, &SingleInstance::documentsReceived, this,
                [&received](const QList<QByteArray>& p) { received = p; });

        SingleInstance later(path);
        QCOMPARE(later.start({"/x/doc"}), SingleInstance::Start::HandedOver);
        // A launch that handed its documents over does not become a listener itself.
        QVERIFY(!later.isListening());
        QTRY_COMPARE(received, QList<QByteArray>{"/x/doc"});
        thread.quit();
        thread.wait();
    }

    void staleSocketIsReplaced()
    {
        TestSupport::TempTree t;
        const QByteArray path = t.folder("run", 0700) + "/s.socket";
        makeStaleSocket(path);
        SingleInstance launch(QString::fromUtf8(path));
        // A socket file that refuses connections is replaced, and the launch listens in its place.
        QCOMPARE(launch.start({"/doc"}), SingleInstance::Start::Listening);
        QVERIFY(launch.isListening());
        // An empty socket path leaves the launch running alone, without listening.
        QCOMPARE(SingleInstance(QString()).start({}), SingleInstance::Start::Alone);
    }

    // A listener that takes the connection and says nothing, or something else than that it took the
    // documents: the launch fails instead of ending as if its documents had been opened, and the listener's
    // socket is left alone.
    void silentListenerIsReported_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("silent") << QByteArray();
        QTest::newRow("another answer") << QByteArray("NO\n");
    }

    void silentListenerIsReported()
    {
        QFETCH(QByteArray, answer);
        TestSupport::TempTree t;
        const QByteArray path = t.folder("run", 0700) + "/s.socket";
        AnsweringListener listener(path, answer);
        QVERIFY(listener.listening());
        SingleInstance launch(QString::fromUtf8(path));
        // With a 300 ms wait, a listener that answers nothing, or answers something other than the
        // acknowledgement, gives NoAnswer. start() then reports NotAnswering, does not listen and
        // keeps the other socket file.
        QCOMPARE(launch.handOver({"/doc"}, 300), SingleInstance::HandOver::NoAnswer);
        QCOMPARE(launch.start({"/doc"}, 300), SingleInstance::Start::NotAnswering);
        QVERIFY(!launch.isListening());
        QVERIFY(t.exists("run/s.socket"));
        // The pid reported for the listener is this process, because the answering listener runs
        // on a thread here.
        QCOMPARE(launch.lastListenerPid(), ::getpid());
    }

    // The running instance reads nothing while the launch waits (stopped, say): the launch reports that
    // nothing was opened, and the instance, once it reads the message, does not open it either.
    void launchThatGaveUpIsNotOpenedLater()
    {
        TestSupport::TempTree t;
        const QString path = QString::fromUtf8(t.folder("run", 0700) + "/s.socket");
        SingleInstance running(path);
        QVERIFY(running.listen());
        QList<QList<QByteArray>> received;
        connect(&running, &SingleInstance::documentsReceived, this,
                [&received](const QList<QByteArray>& p) { received.append(p); });
        // This thread is the instance's: it takes no connection while the launch waits here.
        QCOMPARE(SingleInstance(path).handOver({"/given/up"}, 300), SingleInstance::HandOver::NoAnswer);

        // A later launch from another thread is answered after the instance has read the first one.
        SingleInstance::HandOver later = SingleInstance::HandOver::NoInstance;
        // The later launch runs on its own thread so that this thread's event loop, kept turning
        // by QTRY, serves the instance. The instance reads the abandoned message first and must
        // drop it, so only /later is received.
        std::unique_ptr<QThread> launch(
            QThread::create([&later, path] { later = SingleInstance(path).handOver({"/later"}, 10000); }));
        launch->start();
        QTRY_VERIFY_WITH_TIMEOUT(launch->isFinished(), 20000);
        launch->wait();
        QCOMPARE(later, SingleInstance::HandOver::Delivered);
        QCOMPARE(received, QList<QList<QByteArray>>{{"/later"}});
    }

    // The process that listened is gone but its socket still takes connections (a child kept it open):
    // nobody will ever answer, so the launch takes the socket over.
    void silentSocketOfAGoneProcessIsTakenOver()
    {
        TestSupport::TempTree t;
        const QByteArray path = t.folder("run", 0700) + "/s.socket";
        int ready[2];
        QCOMPARE(::pipe(ready), 0);
        // The forked child binds and listens, then forks a keeper that inherits the listening
        // socket and exits. The keeper sends its pid through the pipe and pauses. The process that
        // listened is then gone, yet the socket still accepts connections.
        const pid_t listener = ::fork();
        QVERIFY(listener >= 0);
        if (listener == 0) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            qstrncpy(address.sun_path, path.constData(), sizeof(address.sun_path));
            if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
                ::listen(fd, 8) != 0)
                ::_exit(1);
            const pid_t keeper = ::fork();
            if (keeper == 0) {
                ::close(ready[0]);
                const pid_t self = ::getpid();
                if (::write(ready[1], &self, sizeof self) != ssize_t(sizeof self))
                    ::_exit(1);
                ::pause();
                ::_exit(0);
            }
            ::_exit(keeper > 0 ? 0 : 1);
        }
        ::close(ready[1]);
        int status = 0;
        // The child is reaped. An exit status of 0 means bind, listen and the keeper's fork all
        // succeeded.
        QCOMPARE(::waitpid(listener, &status, 0), listener);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        pid_t keeper = 0;
        const ssize_t got = ::read(ready[0], &keeper, sizeof keeper);
        ::close(ready[0]);
        // The keeper's pid must arrive whole, since it is needed to kill the keeper afterwards.
        QCOMPARE(got, ssize_t(sizeof keeper));

        SingleInstance launch(QString::fromUtf8(path));
        // With a 300 ms wait, the connection is accepted but never answered, and the process that
        // listened no longer exists, so start() takes the socket over and listens.
        const SingleInstance::Start start = launch.start({"/doc"}, 300);
        const pid_t answered = launch.lastListenerPid();
        ::kill(keeper, SIGKILL);
        ::waitpid(keeper, nullptr, 0);
        // The pid recorded is that of the process that listened, although only the keeper still
        // held the socket. The keeper is killed and reaped before this check so the test leaves no
        // process behind.
        QCOMPARE(answered, listener);
        QCOMPARE(start, SingleInstance::Start::Listening);
        QVERIFY(launch.isListening());
    }

    // ---- Languages

    void languageOfTheTexts_data()
    {
        QTest::addColumn<QStringList>("ui");
        QTest::addColumn<QStringList>("tables");
        QTest::addColumn<QString>("expected");
        // Language choice: the first user language with a table wins, and French needs no table.
        // Region parts such as -FR or _GB are ignored. With no language, or no matching table, the
        // result is French.
        QTest::newRow("french user") << QStringList{"fr-FR"} << QStringList{} << "fr";
        QTest::newRow("no table for english") << QStringList{"en-US", "de-DE"} << QStringList{} << "fr";
        QTest::newRow("table for the first language")
            << QStringList{"en_GB", "de"} << QStringList{"en", "de"} << "en";
        QTest::newRow("second language has one")
            << QStringList{"it-IT", "de-AT"} << QStringList{"de"} << "de";
        QTest::newRow("french before a table") << QStringList{"fr-CA", "en"} << QStringList{"en"} << "fr";
        QTest::newRow("no languages") << QStringList{} << QStringList{"en"} << "fr";
    }
    void languageOfTheTexts()
    {
        QFETCH(QStringList, ui);
        QFETCH(QStringList, tables);
        QFETCH(QString, expected);
        QCOMPARE(chooseLanguage(ui, tables), expected);
    }

    void tablesFoundByName()
    {
        TestSupport::TempTree t;
        // Only files with the program's own prefix and the .qm suffix count, and the language code
        // comes back lower-cased. Other prefixes and .ts files are ignored.
        t.file("translations/vorthanel_en.qm");
        t.file("translations/vorthanel_DE.qm");
        t.file("translations/qtbase_it.qm");
        t.file("translations/vorthanel_es.ts");
        QStringList found = tableLanguagesIn(QString::fromUtf8(t.path("translations")));
        found.sort();
        QCOMPARE(found, (QStringList{"de", "en"}));
    }

    // Qt's own dialogs speak French like the rest of the program.
    void qtDialogsSpeakFrench()
    {
        if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                           QStringLiteral("/qtbase_fr.qm")))
            QSKIP("Qt's French tables are not installed");
        // installTranslators() returns the language it chose. With Qt's French table loaded, Qt's
        // own dialog strings are translated too.
        QCOMPARE(installTranslators(), QStringLiteral("fr"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Voir dans :"));
    }

    // ---- About window texts

    void buildLineAndMailLink()
    {
        // The build line joins version, platform, toolkit and build stamp. The stamp's
        // non-breaking spaces are kept as they are.
        const QString line = buildLine(QStringLiteral("1.8.5"), fixedBuild());
        QCOMPARE(line, QStringLiteral("Vorthanel v.1.8.5 built for Linux x86-64 with Qt 6.4.2 on "
                                      "2025-10-28\u00A018:10\u00A0CET"));
        const QUrl url = mailLink(QStringLiteral("contact@halvetry.example"),
                                  mailSubject(QStringLiteral("1.8.5"), fixedBuild()));
        QVERIFY(url.isValid());
        QCOMPARE(
            url.toEncoded(),
            QByteArray("mailto:contact%40halvetry.example?Subject=About%20Vorthanel%20v.1.8.5%20built%20for"
                       "%20Linux%20x86-64%20with%20Qt%206.4.2%20on%202025-10-28%C2%A018%3A10%C2%A0CET"));
        // Characters that would end the subject or start another field stay inside it.
        const QUrl tricky = mailLink(QStringLiteral("a&b@x.example"), QStringLiteral("x?y&cc=z#w"));
        QCOMPARE(tricky.toEncoded(), QByteArray("mailto:a%26b%40x.example?Subject=x%3Fy%26cc%3Dz%23w"));
        QCOMPARE(QUrlQuery(tricky).queryItems(QUrl::FullyDecoded).size(), 1);
    }

    // Both far edges count as inside: for a 100 × 16 size, x from 0 to 100 and y from 0 to 16 are
    // inside, while 101, 17 and -1 are outside.
    void releasedInside_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("inside");
        QTest::newRow("top left corner") << QPoint(0, 0) << true;
        QTest::newRow("right edge") << QPoint(100, 8) << true;
        QTest::newRow("bottom edge") << QPoint(50, 16) << true;
        QTest::newRow("bottom right corner") << QPoint(100, 16) << true;
        QTest::newRow("left of it") << QPoint(-1, 8) << false;
        QTest::newRow("above it") << QPoint(50, -1) << false;
        QTest::newRow("beyond its width") << QPoint(101, 8) << false;
        QTest::newRow("beyond its height") << QPoint(50, 17) << false;
    }
    void releasedInside()
    {
        QFETCH(QPoint, at);
        QFETCH(bool, inside);
        QCOMPARE(Shell::releasedInside(at, QSize(100, 16)), inside);
    }
};

VORTHANEL_TEST_MAIN(ShellLogicTest)
#include "tst_shell.moc"
