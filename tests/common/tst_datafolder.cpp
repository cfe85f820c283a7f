/*
 * Tests the routine that picks and prepares the program's data folder, Fncts::DefDossAppDataPref,
 * against a temporary directory tree. Before each test, init points the platform's
 * application-data folder at share/ and its Preferences folder at config/ of a fresh TempTree, and
 * clears DossierPref and the recorded beeps and messages. A test lays out older data locations,
 * calls the routine, and then checks three things: its return value, the folder it stored in
 * Fncts::DossierPref, and which files were moved, kept or created. cleanup clears the global
 * folders again. It also fails any test that left a developer-check message, unless that test
 * expects one or has already failed.
 */
#include "DataFolder.h"
#include "DataFolders.h"
#include "FnctsState.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QTemporaryDir>

#include <sys/stat.h>

using Platform::FileItem;
using TestSupport::TempTree;

namespace {

// Where the routine is expected to put the data folder, relative to the tree root: a named folder
// inside share/.
const QByteArray Data("share/fr.Halvetry.Vorthanel Datas");

} // namespace

// The application-data folder is share/ and the Preferences folder config/ of a temporary tree.
class TestDataFolder : public QObject
{
    Q_OBJECT

private:
    // Replaced by a new tree in init, so every test starts with nothing but the empty share/ and
    // config/ folders.
    std::unique_ptr<TempTree> tree_;

    // Valid only once init has made the tree.
    TempTree& t() { return *tree_; }

    // Called by init and again by tests that need other application-data or Preferences paths.
    // Machine data always points at var/, which no test creates.
    void useFolders(const QByteArray& appData, const QByteArray& prefs)
    {
        Platform::DataFolders folders;
        folders.applicationData = FileItem(appData);
        folders.preferences = FileItem(prefs);
        folders.machineData = FileItem(t().path("var"));
        Platform::setDataFolders(&folders);
    }

private Q_SLOTS:
    // DossierPref is cleared so that a value left by an earlier test cannot satisfy a comparison.
    // The fakes are reset so that beep and message counts start at zero.
    void init()
    {
        tree_ = std::make_unique<TempTree>();
        t().folder("share");
        t().folder("config");
        useFolders(t().path("share"), t().path("config"));
        Fncts::DossierPref = FileItem();
        TestSupport::fakes().reset();
    }
    void cleanup()
    {
        Platform::setDataFolders(nullptr);
        Fncts::DossierPref = FileItem();
        // failureIsReported expects a message, and a failing test should not get a second,
        // unrelated failure, so both are let through.
        QVERIFY(TestSupport::fakes().devCheck.messages.isEmpty() || QTest::currentTestFailed() ||
                QByteArray(QTest::currentTestFunction()) == "failureIsReported");
    }

    void firstRunCreatesAnEmptyFolder()
    {
        // Nothing exists in config/ on a first run, so the routine creates the data folder empty
        // and records it.
        QVERIFY(Fncts::DefDossAppDataPref());
        QCOMPARE(Fncts::DossierPref, FileItem(t().path(Data)));
        QVERIFY(t().isFolder(Data));
        QVERIFY(t().list(Data).isEmpty());
    }

    // The older per-program folder inside config/ is moved as a whole: it disappears from config/,
    // its files arrive in the data folder, and share/ holds nothing else.
    void olderDataFolderIsAdoptedWhole()
    {
        t().file("config/Vorthanel/Vorthanel Prefs.txt", "settings");
        t().file("config/Vorthanel/FontsList Prefs.txt", "fonts");
        QVERIFY(Fncts::DefDossAppDataPref());
        QVERIFY(!t().exists("config/Vorthanel"));
        QCOMPARE(t().read(Data + "/Vorthanel Prefs.txt"), QByteArray("settings"));
        QCOMPARE(t().read(Data + "/FontsList Prefs.txt"), QByteArray("fonts"));
        QCOMPARE(t().list("share"), QList<QByteArray>{"fr.Halvetry.Vorthanel Datas"});
    }

    // The oldest layout, with one settings file directly in config/, has that file moved into the
    // new folder.
    void olderSettingsFileIsMovedIn()
    {
        t().file("config/Vorthanel Prefs.txt", "settings");
        QVERIFY(Fncts::DefDossAppDataPref());
        QVERIFY(!t().exists("config/Vorthanel Prefs.txt"));
        QCOMPARE(t().read(Data + "/Vorthanel Prefs.txt"), QByteArray("settings"));
    }

    // An existing data folder wins: its content stays, and the older copies are neither moved nor
    // removed.
    void existingDataFolderIsKeptAsItIs()
    {
        t().file(Data + "/Vorthanel Prefs.txt", "current");
        t().file("config/Vorthanel/Vorthanel Prefs.txt", "old");
        t().file("config/Vorthanel Prefs.txt", "older");
        QVERIFY(Fncts::DefDossAppDataPref());
        QCOMPARE(t().read(Data + "/Vorthanel Prefs.txt"), QByteArray("current"));
        QVERIFY(t().exists("config/Vorthanel/Vorthanel Prefs.txt"));
        QVERIFY(t().exists("config/Vorthanel Prefs.txt"));
    }

    // An old-named folder sitting in share/ is taken over as the data folder, and its old name is
    // gone afterwards.
    void leftoverOfAFailedRenameIsAdopted()
    {
        t().file("share/Vorthanel/Vorthanel Prefs.txt", "stranded");
        QVERIFY(Fncts::DefDossAppDataPref());
        QCOMPARE(t().read(Data + "/Vorthanel Prefs.txt"), QByteArray("stranded"));
        QVERIFY(!t().exists("share/Vorthanel"));
    }

    // The data folder is a symlink, and DossierPref must hold the folder it points to, not the
    // link path.
    void linkedDataFolderIsFollowed()
    {
        t().folder("elsewhere");
        t().symlink(Data, t().path("elsewhere"));
        QVERIFY(Fncts::DefDossAppDataPref());
        QCOMPARE(Fncts::DossierPref, FileItem(t().path("elsewhere")));
    }

    void missingApplicationDataFolderIsCreated()
    {
        // None of home/.local/share exists yet, so the routine has to create the whole chain above
        // the data folder.
        useFolders(t().path("home/.local/share"), t().path("config"));
        QVERIFY(Fncts::DefDossAppDataPref());
        QVERIFY(t().isFolder("home/.local/share/fr.Halvetry.Vorthanel Datas"));
    }

    void missingPreferencesFolderIsNoObstacle()
    {
        // A Preferences folder that does not exist just means there is nothing to migrate.
        useFolders(t().path("share"), t().path("no-config"));
        QVERIFY(Fncts::DefDossAppDataPref());
        QVERIFY(t().isFolder(Data));
    }

    void unusableApplicationDataFolder()
    {
        t().file("notAFolder");
        useFolders(t().path("notAFolder"), t().path("config"));
        // DossierPref is preset so that the test can show it gets cleared on failure.
        Fncts::DossierPref = FileItem(t().path("share"));
        QVERIFY(!Fncts::DefDossAppDataPref());
        QVERIFY(Fncts::DossierPref.isNull());
        // This failure makes no beeps, unlike the failed move in failureIsReported.
        QCOMPARE(TestSupport::fakes().sounds.beeps, 0);
    }

    void dataFolderThatIsAFileIsNotUsable()
    {
        // The data folder's own name is already taken by a regular file.
        t().file(Data);
        QVERIFY(!Fncts::DefDossAppDataPref());
    }

    void failureIsReported()
    {
        // The older folder cannot be moved: a file already bears its name in the application-data folder.
        t().file("config/Vorthanel/Vorthanel Prefs.txt", "old");
        t().file("share/Vorthanel", "in the way");
        QVERIFY(!Fncts::DefDossAppDataPref());
        // A failed move beeps three times and records exactly one developer-check message.
        // DossierPref still names the new folder, and neither the old folder nor the blocking file
        // is touched.
        QCOMPARE(TestSupport::fakes().sounds.beeps, 3);
        QCOMPARE(
            TestSupport::fakes().devCheck.messages,
            QStringList{QStringLiteral("Error ! Please contact the authors.\n"
                                       "DefDossAppDataPref, problem while creating Preferences folder!")});
        QCOMPARE(Fncts::DossierPref, FileItem(t().path(Data)));
        QCOMPARE(t().read("config/Vorthanel/Vorthanel Prefs.txt"), QByteArray("old"));
        QCOMPARE(t().read("share/Vorthanel"), QByteArray("in the way"));
    }

    void olderFolderOnAnotherFileSystemIsCopiedThenRemoved()
    {
        // /dev/shm is used as a second file system only when its device number differs from the
        // tree's; otherwise the test is skipped. A move between devices cannot be a rename, so the
        // routine must copy and then remove.
        QTemporaryDir other(QStringLiteral("/dev/shm/vorthanel-XXXXXX"));
        struct stat a, b;
        if (!other.isValid() || ::stat(other.path().toUtf8().constData(), &a) != 0 ||
            ::stat(t().root().constData(), &b) != 0 || a.st_dev == b.st_dev)
            QSKIP("no second file system at hand");
        const QByteArray prefs = other.path().toUtf8();
        const FileItem legacy = FileItem(prefs).child(QByteArray("Vorthanel"));
        QVERIFY(::mkdir(legacy.path().constData(), 0755) == 0);
        QVERIFY(::mkdir(legacy.child(QByteArray("sub")).path().constData(), 0755) == 0);
        QFile f(QString::fromUtf8(legacy.child(QByteArray("Vorthanel Prefs.txt")).path()));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("settings");
        f.close();
        // The link's target is relative, so the copy must recreate it as a link rather than follow
        // it to the file.
        QVERIFY(::symlink("Vorthanel Prefs.txt", legacy.child(QByteArray("link")).path().constData()) == 0);
        useFolders(t().path("share"), prefs);

        QVERIFY(Fncts::DefDossAppDataPref());
        QVERIFY(!legacy.exists());
        QCOMPARE(t().read(Data + "/Vorthanel Prefs.txt"), QByteArray("settings"));
        QVERIFY(t().isFolder(Data + "/sub"));
        QVERIFY(t().isSymlink(Data + "/link"));
    }
};

VORTHANEL_TEST_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
