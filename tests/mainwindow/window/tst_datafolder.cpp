// Where the data folder goes: the user's own, or the administrator's machine-wide folder, which must be a
// folder of its own that nobody else can write to or redirect; and the notice shown once a run.

#include "DataFolderSetup.h"
#include "DataFolders.h"
#include "TempTree.h"
#include "WindowTestSupport.h"

#include <QtTest>

#include <sys/stat.h>

using namespace MainWindow;
using TestSupport::fakes;

namespace {

// The data folder's name, appended with "/" under each parent folder the tests set up.
const QByteArray kData("fr.Halvetry.Vorthanel Datas");

// A desktop whose every action fails or returns nothing, so a request to show the data folder
// fails.
class RefusingDesktop final : public Platform::Desktop
{
public:
    bool openUrl(const QUrl&) override { return false; }
    bool revealItem(const QByteArray&) override { return false; }
    void setClipboardText(const QString&) override {}
    QString clipboardText() const override { return {}; }
};

} // namespace

// Each test gets a fresh temporary tree; tints counts the calls of the callback passed to
// DefDossPref.
class DataFolderTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSupport::TempTree> tree;
    int tints = 0;

    // Points the application-data, preferences and machine-wide folders at three folders of the
    // temporary tree and sets the administrator flag.
    void useFolders(bool administrator)
    {
        Platform::DataFolders f;
        f.applicationData = Platform::FileItem(tree->folder("appdata"));
        f.preferences = Platform::FileItem(tree->folder("prefs"));
        f.machineData = Platform::FileItem(tree->folder("machine"));
        f.administrator = administrator;
        Platform::setDataFolders(&f);
    }

    bool setUp(DataFolderSetup& setup)
    {
        // Passes true, the only value DefDossPref accepts (see callWithFalseIsRefused), along with
        // the counting callback.
        return setup.DefDossPref(true, [this] { ++tints; });
    }

private Q_SLOTS:
    void init()
    {
        WindowTests::resetProgramState();
        tree = std::make_unique<TestSupport::TempTree>();
        tints = 0;
    }
    // Clears the folder settings so no later test sees this test's temporary paths.
    void cleanup() { Platform::setDataFolders(nullptr); }

    // An ordinary user gets a folder under appdata, with no callback, no dialog and nothing made
    // under machine.
    void ordinaryUser()
    {
        useFolders(false);
        DataFolderSetup setup;

        QVERIFY(setUp(setup));

        QCOMPARE(Fncts::DossierPref.path(), tree->path("appdata/" + kData));
        QVERIFY(tree->isFolder("appdata/" + kData));
        QVERIFY(!App::get().LaunchedAdmin);
        QCOMPARE(tints, 0);
        QVERIFY(fakes().dialogs.messages.isEmpty());
        QVERIFY(!tree->exists("machine/" + kData));
    }

    void administratorNotice_data()
    {
        QTest::addColumn<bool>("alreadyThere");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("folderOpened");
        QTest::newRow("made, Continue") << false << int(Platform::DiagAction) << false;
        QTest::newRow("made, Open Pref folder") << false << int(Platform::DiagCancel) << true;
        QTest::newRow("already there, Continue") << true << int(Platform::DiagAction) << false;
    }
    // In admin mode the folder goes under machine with mode 0755 (& 07777 keeps only permission
    // and special bits), the callback runs once, and one notice appears; "Open Pref folder"
    // (DiagCancel) opens DossierPref's URL.
    void administratorNotice()
    {
        QFETCH(bool, alreadyThere);
        QFETCH(int, answer);
        QFETCH(bool, folderOpened);
        useFolders(true);
        if (alreadyThere)
            tree->folder("machine/" + kData, 0755);
        fakes().dialogs.answers.enqueue(Platform::DiagBoxResult(answer));
        DataFolderSetup setup;

        QVERIFY(setUp(setup));

        QVERIFY(App::get().LaunchedAdmin);
        QCOMPARE(tints, 1);
        QCOMPARE(Fncts::DossierPref.path(), tree->path("machine/" + kData));
        QVERIFY(tree->isFolder("machine/" + kData));
        QCOMPARE(tree->mode("machine/" + kData) & 07777, 0755);
        // The user's own folder is neither made nor migrated.
        QVERIFY(!tree->exists("appdata/" + kData));
        QCOMPARE(fakes().dialogs.messages.size(), 1);
        const Platform::MessageRequest& m = fakes().dialogs.messages.first();
        QVERIFY(m.message.startsWith(
            QStringLiteral("You launched the application in admin mode.\n \nDo you want")));
        QCOMPARE(m.actionCaption, QStringLiteral("Continue"));
        QCOMPARE(m.cancelCaption, QStringLiteral("Open Pref folder"));
        QCOMPARE(fakes().desktop.openedUrls.size(), folderOpened ? 1 : 0);
        if (folderOpened)
            QCOMPARE(fakes().desktop.openedUrls.first(), Fncts::DossierPref.url());
    }

    // A second call on the same setup finds the folder again but shows no second notice.
    void noticeOncePerRun()
    {
        useFolders(true);
        DataFolderSetup setup;
        QVERIFY(setUp(setup));
        QVERIFY(setUp(setup));
        QCOMPARE(fakes().dialogs.messages.size(), 1);
    }

    void administratorFolderRefused_data()
    {
        QTest::addColumn<QByteArray>("setUpKind");
        QTest::newRow("a link in the folder's place") << QByteArray("link");
        QTest::newRow("writable by its group") << QByteArray("group-writable");
        QTest::newRow("writable by everyone") << QByteArray("world-writable");
        QTest::newRow("a file in the folder's place") << QByteArray("file");
        QTest::newRow("no machine-wide folder") << QByteArray("no-machine");
    }
    // Every refused case clears DossierPref, even though it was preset to target, runs the
    // callback once and shows the single-button error notice; elsewhere stays empty, so nothing is
    // written through the link.
    void administratorFolderRefused()
    {
        QFETCH(QByteArray, setUpKind);
        useFolders(true);
        const QByteArray target = tree->folder("elsewhere");
        if (setUpKind == "link") {
            tree->symlink("machine/" + kData, target);
        } else if (setUpKind == "group-writable") {
            ::chmod(tree->folder("machine/" + kData).constData(), 0775);
        } else if (setUpKind == "world-writable") {
            ::chmod(tree->folder("machine/" + kData).constData(), 0777);
        } else if (setUpKind == "file") {
            tree->file("machine/" + kData, "x");
        } else {
            // The missing case points machineData at a path that is never created.
            Platform::DataFolders f = Platform::dataFolders();
            f.machineData = Platform::FileItem(tree->path("missing"));
            Platform::setDataFolders(&f);
        }
        Fncts::DossierPref = Platform::FileItem(target);
        DataFolderSetup setup;

        QVERIFY(!setUp(setup));

        QVERIFY(Fncts::DossierPref.isNull());
        QCOMPARE(tints, 1);
        QVERIFY(tree->list("elsewhere").isEmpty());
        QCOMPARE(fakes().dialogs.messages.size(), 1);
        const Platform::MessageRequest& m = fakes().dialogs.messages.first();
        QCOMPARE(m.message,
                 QStringLiteral("You launched the application in admin mode.\nThere was a problem while "
                                "creating the Admin Preferences folder."));
        QCOMPARE(m.actionCaption, QStringLiteral("Continue"));
        QVERIFY(m.cancelCaption.isEmpty());
    }

    // When the desktop cannot show the folder, DefDossPref still returns true but beeps three
    // times and posts one developer-check message.
    void folderThatCannotBeShownStillServes()
    {
        useFolders(true);
        RefusingDesktop refusing;
        Platform::seams().desktop = &refusing;
        fakes().dialogs.answers.enqueue(Platform::DiagCancel);
        DataFolderSetup setup;

        const bool ready = setUp(setup);
        // Called right after the call under test, so the checks below read the fakes and not the
        // local refusing desktop.
        fakes().install();

        QVERIFY(ready);
        QCOMPARE(fakes().sounds.beeps, 3);
        QCOMPARE(fakes().devCheck.messages.size(), 1);
        QVERIFY(fakes().devCheck.messages.first().contains(
            QStringLiteral("DefDossPref, problem while (re)Launching!")));
    }

    // Passing false is refused with one developer-check message; LaunchedAdmin is left set, and
    // there is no callback and no dialog.
    void callWithFalseIsRefused()
    {
        useFolders(true);
        App::get().LaunchedAdmin = true;
        DataFolderSetup setup;

        QVERIFY(!setup.DefDossPref(false, [this] { ++tints; }));

        QCOMPARE(fakes().devCheck.messages.size(), 1);
        QVERIFY(App::get().LaunchedAdmin);
        QCOMPARE(tints, 0);
        QVERIFY(fakes().dialogs.messages.isEmpty());
    }
};

// Runs every private slot through QTest::qExec with the given command line and returns its result.
int runDataFolderTests(int argc, char** argv)
{
    DataFolderTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_datafolder.moc"
