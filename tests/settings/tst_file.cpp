/*
 * Checks how loadSettings, saveSettings and DataFolderWriter behave on the real file system:
 * malformed, cut-short or oversized settings files, stale temporaries, failed writes, backups,
 * symbolic links and unsafe folders. Each test builds its own TempTree and runs one load or save
 * against the path folderOf gives. It then inspects the LoadResult or SaveResult, the bytes left
 * on disk, and what the fakes recorded as beeps and devCheck messages. The fakes are reset before
 * each test by TestSettings::init, so counts belong to the current test only. FileSizeLimit and
 * umask changes are process-wide and are undone before any assertion runs.
 */
#include "tst_settings.h"

#include "DataFileWriter.h"
#include "Fakes.h"
#include "FnctsState.h"
#include "SettingsFile.h"
#include "SoundVolume.h"
#include "TempTree.h"

#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Settings;
using TestSupport::TempTree;

namespace {

// Name of the settings file inside the data folder, spaces included; every test creates, reads or
// expects it under exactly this name.
const QByteArray kFile = "Vorthanel Prefs.txt";
// Exact text the devCheck fake must record when a load cannot read the file; it is compared whole,
// so any change to the message must be mirrored here.
const QString kReadFailed =
    QStringLiteral("Error ! Please contact the authors.\nPrefsCharger, problem while reading file!");
// Same for a failed save, which includes a folder that cannot be made or used.
const QString kWriteFailed =
    QStringLiteral("Error ! Please contact the authors.\nPrefsSauver, problem while writing file!");

// Turns the tree's byte path into the QString the settings functions take, decoding it with
// QFile::decodeName, the counterpart of the encoding Qt applies when it opens a path.
QString folderOf(const TempTree& t, const QByteArray& relative = {})
{
    return QFile::decodeName(t.path(relative));
}

// Files and folders left in a folder: a save must leave no temporary file behind.
QList<QByteArray> namesIn(const TempTree& t, const QByteArray& relative = {})
{
    return t.list(relative);
}

// Makes every write beyond `bytes` fail as on a full disk, for the life of the object.
class FileSizeLimit
{
public:
    // SIGXFSZ is ignored first, so a write past the limit fails with an error the save code must
    // handle, instead of the signal ending the test process. Only the soft limit is lowered and
    // the hard limit stays, which lets the destructor raise the soft limit back.
    explicit FileSizeLimit(rlim_t bytes)
    {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // The limit is restored before the handler: the other order would leave a moment where an
    // oversized write meets the default action of SIGXFSZ.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    // Limits in force before construction, put back whole by the destructor.
    rlimit previous_{};
    // Disposition of SIGXFSZ before construction, as std::signal returned it.
    void (*previousHandler_)(int) = nullptr;
};

} // namespace

// Each row names one settings field and the text SettingsTest::field renders for it after loading;
// state holds a FileState as int so the table can carry it.
void TestSettings::loadBadInput_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    const int read = int(FileState::Read);
    // The expected value for a missing file is computed by reading no lines in the Missing state,
    // so the row follows whatever defaults readSettings gives instead of hard-coding them.
    QTest::newRow("missing file") << false << QByteArray() << int(FileState::Missing) << "TabType"
                                  << SettingsTest::field(SettingsTest::readLines({}, FileState::Missing),
                                                         "TabType");
    // An empty file counts as read, not missing, and an empty TabType list renders as an empty
    // string.
    QTest::newRow("empty file") << true << QByteArray() << read << "TabType"
                                << "";
    QByteArray random(64 * 1024, '\0');
    // Seed 7 makes the 64 KiB of noise the same on every run, so a failure can be reproduced; the
    // expected 80 is the volume an empty folder yields in loadAppliesVolumeAndHelpTag.
    QRandomGenerator generator(7);
    for (char& c : random)
        c = char(generator.bounded(256));
    QTest::newRow("random bytes") << true << random << read << "VolumeSonore"
                                  << "80";
    // The invalid byte is dropped rather than replaced, so "caf\xE9:" arrives as "caf:".
    QTest::newRow("invalid UTF-8") << true
                                   << QByteArray("Prefixer :@: Tr\xFFue\nEdField Suffix :@: caf\xE9:\n")
                                   << read << "MemSuffix"
                                   << "caf:";
    // Dropping the bad byte in "Tr\xFFue" leaves "True", which the boolean form accepts, so repair
    // must come before values are read.
    QTest::newRow("invalid UTF-8 repaired before use")
        << true << QByteArray("Prefixer :@: Tr\xFFue\n") << read << "CheckBoxPrefix"
        << "True";
    // The carriage return must go with the line end, or the last entry would read ".b\r" and
    // render differently.
    QTest::newRow("CRLF line ends") << true << QByteArray("Tab Ext :@: .a\t.b\r\nCasse Nom :@: 2\r\n") << read
                                    << "TabExt"
                                    << "[.a][.b]";
    // When a key repeats, the later line wins.
    QTest::newRow("duplicate keys") << true << QByteArray("Casse Nom :@: 1\nCasse Nom :@: 3\n") << read
                                    << "RadGrpCasseNom"
                                    << "3";
    // An unknown key is skipped without stopping the read of the lines after it.
    QTest::newRow("unknown keys") << true << QByteArray("Clef Inconnue :@: 1\nPrefixer :@: True\n") << read
                                  << "CheckBoxPrefix"
                                  << "True";
    // A line splits at its first separator only; everything after it, later separators included,
    // is the value.
    QTest::newRow("separator inside a value")
        << true << QByteArray("Dossier Fichiers Hash :@: a :@: b\n") << read << "DossHashPath"
        << "a :@: b";
    // The second "Casse Nom" line, too large even for 64 bits, still replaces the earlier 3; it
    // reads as 0, as the beyond-64-bits rows of integerForm expect of 16-bit values.
    QTest::newRow("numbers out of range")
        << true
        << QByteArray("Volume Sonore :@: 99999999999\nCasse Nom :@: 3\nCasse Nom :@: 99999999999999999999\n")
        << read << "RadGrpCasseNom"
        << "0";
    // Lines of about 249 bytes are appended until the content reaches 10 MiB, then one known line
    // closes it, so the row shows that size alone does not stop the read before the end.
    QByteArray big;
    big.reserve(10 * 1024 * 1024 + 64);
    while (big.size() < 10 * 1024 * 1024)
        big += "Liste NomsAnettTxt :@: " + QByteArray(200, 'x') + "\tline without a known end\n";
    big += "Prefixer :@: True\n";
    QTest::newRow("10 MB file") << true << big << read << "CheckBoxPrefix"
                                << "True";
}

void TestSettings::loadBadInput()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, content);
    QFETCH(int, state);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    // Without a file the folder stays empty, which is the Missing case.
    TempTree tree;
    if (present)
        tree.file(kFile, content);
    const LoadResult r = loadSettings(folderOf(tree), SettingsTest::context());
    QCOMPARE(int(r.state), state);
    // firstRun is expected exactly when the state is anything but Read.
    QCOMPARE(r.firstRun, state != int(FileState::Read));
    QCOMPARE(SettingsTest::field(r.model, field), expected);
    // The two character lists are expected to keep the same length whatever the file held.
    QCOMPARE(r.model.app.CarFindWeb.size(), r.model.app.CarReplWeb.size());
    // Bad content is not a read failure: nothing reaches devCheck.
    QVERIFY(TestSupport::fakes().devCheck.messages.isEmpty());
}

void TestSettings::loadFolderInPlaceOfFileFails()
{
    TempTree tree;
    // A folder stands under the settings file name, so the name exists but cannot be read as a
    // file.
    tree.folder(kFile);
    const LoadResult r = loadSettings(folderOf(tree), SettingsTest::context());
    QCOMPARE(r.state, FileState::ReadFailed);
    QVERIFY(r.firstRun);
    QVERIFY(r.model.app.TabExt.isEmpty());
    // The failed read is signalled by three beeps and one devCheck message with the exact
    // read-failure text.
    QCOMPARE(TestSupport::fakes().sounds.beeps, 3);
    QCOMPARE(TestSupport::fakes().devCheck.messages, QStringList{kReadFailed});
}

void TestSettings::loadCutShortAppliesWholeLinesOnly()
{
    TempTree tree;
    const QByteArray head = "Prefixer :@: True\nCasse Nom :@: 3\n";
    tree.file(kFile, head + "Tab Ext :@: .a\t.b\t.c\n");
    // The third argument limits the bytes read; head.size() + 12 ends just after "Tab Ext :@: ",
    // in the middle of the third line, so only the two whole lines before it may be applied.
    const LoadResult r = loadSettings(folderOf(tree), SettingsTest::context(), head.size() + 12);
    QCOMPARE(r.state, FileState::ReadFailed);
    QVERIFY(r.firstRun);
    QVERIFY(r.model.winMain.CheckBoxPrefix);
    QCOMPARE(r.model.winMain.RadGrpCasseNom, qint16(3));
    // The cut line is not applied: a list cut short would misalign the table.
    QVERIFY(r.model.app.TabExt.isEmpty());
    QCOMPARE(TestSupport::fakes().devCheck.messages, QStringList{kReadFailed});
    QCOMPARE(TestSupport::fakes().sounds.beeps, 3);
}

void TestSettings::loadAppliesVolumeAndHelpTag()
{
    TempTree tree;
    tree.file(kFile, "Volume Sonore :@: 40\nAfficher HelpTag :@: False\n");
    // Loading also pushes the volume into the sound fake and the soundVolume() object and sets the
    // global Fncts::AffHelpTag, not only the returned model.
    loadSettings(folderOf(tree), SettingsTest::context());
    QCOMPARE(TestSupport::fakes().sounds.volume, 40);
    QCOMPARE(soundVolume().DefVolSon(-1, false), qint16(40));
    QVERIFY(!Fncts::AffHelpTag);

    TempTree empty;
    // A second load from an empty folder must put back 80 and true, so each load resets these
    // globals rather than keeping values from the previous one.
    loadSettings(folderOf(empty), SettingsTest::context());
    QCOMPARE(TestSupport::fakes().sounds.volume, 80);
    QVERIFY(Fncts::AffHelpTag);
}

void TestSettings::saveWritesAndReadsBack()
{
    TempTree tree;
    const SettingsModel sample = SettingsTest::sampleModel();
    const SaveResult r = saveSettings(folderOf(tree), sample, SaveOptions{});
    QVERIFY2(r.ok(), qPrintable(r.errorString));
    // The file must hold exactly what writeSettings produces, and no temporary may remain beside
    // it.
    QCOMPARE(tree.read(kFile), writeSettings(sample));
    QCOMPARE(namesIn(tree), QList<QByteArray>{kFile});

    ReadContext c = SettingsTest::context();
    // The load gets the sample's DateDuJour so the reloaded model can match the sample.
    c.DateDuJour = sample.app.DateDuJour;
    LoadResult back = loadSettings(folderOf(tree), c);
    QCOMPARE(back.state, FileState::Read);
    QVERIFY(!back.firstRun);
    // The reloaded DateDerLaunch is not expected to equal the sample's, so it is copied over
    // before the whole-model comparison.
    back.model.app.DateDerLaunch = sample.app.DateDerLaunch;
    QCOMPARE(back.model, sample);
}

void TestSettings::loadRemovesOnlyOurStaleTemporaries()
{
    TempTree tree;
    tree.file(kFile, "Prefixer :@: True\n");
    // What saves killed midway leave behind, and look-alikes that are not ours.
    tree.file("." + kFile + ".1x9zq", "Prefixer :@: False\n");
    // A temporary in the same pattern but for another file name; the expected listing shows it is
    // removed too.
    tree.file(".FontsList Prefs.txt.k2", "x");
    tree.file("." + kFile + ".ABC", "kept: not our pattern");
    tree.file("." + kFile + ".12345678", "kept: longer than our numbers");
    tree.file("." + kFile + ".", "kept: no number");
    // A folder and a symbolic link that match the pattern must survive: only regular files are
    // removed.
    tree.folder("." + kFile + ".f0");
    tree.file("outside");
    tree.symlink("." + kFile + ".l1", tree.path("outside"));
    tree.file("other.txt");

    const LoadResult r = loadSettings(folderOf(tree), SettingsTest::context());
    QCOMPARE(r.state, FileState::Read);
    // The value comes from the real settings file, not from the leftover temporary that says
    // False.
    QVERIFY(r.model.winMain.CheckBoxPrefix);
    // Both leftover temporaries are gone, while every look-alike, the folder, the link and the
    // unrelated files stay.
    QCOMPARE(namesIn(tree),
             (QList<QByteArray>{"." + kFile + ".", "." + kFile + ".12345678", "." + kFile + ".ABC",
                                "." + kFile + ".f0", "." + kFile + ".l1", kFile, "other.txt", "outside"}));
}

void TestSettings::loadDropsNulBytes()
{
    TempTree tree;
    // The length 46 is passed because the literal holds NUL bytes, and the const char* constructor
    // alone would stop at the first one.
    tree.file(kFile, QByteArray("EdField RechTexte :@: a\0b\0\nPrefixer :@: Tr\0ue\n", 46));
    const LoadResult r = loadSettings(folderOf(tree), SettingsTest::context());
    // Both NULs are dropped, not turned into another character, so "Tr\0ue" also becomes "True"
    // and is accepted.
    QCOMPARE(r.model.winMain.MemTextArech, QStringLiteral("ab"));
    QVERIFY(r.model.winMain.CheckBoxPrefix);
    // The model written back holds no NUL either.
    QVERIFY(!writeSettings(r.model).contains('\0'));
}

void TestSettings::saveFailureLeavesOldFile()
{
    TempTree tree;
    const QByteArray old = "Prefixer :@: True\n";
    tree.file(kFile, old);
    SaveResult r;
    {
        // The sample model's text exceeds 100 bytes, as the expected WriteFailed shows; the inner
        // block ends the limit before the checks read the folder.
        const FileSizeLimit full(100);
        r = saveSettings(folderOf(tree), SettingsTest::sampleModel(), SaveOptions{});
    }
    QCOMPARE(r.status, SaveStatus::WriteFailed);
    QVERIFY(!r.errorString.isEmpty());
    // The old file keeps its bytes and no partial temporary remains, so a failed save must write
    // elsewhere and discard that copy.
    QCOMPARE(tree.read(kFile), old);
    QCOMPARE(namesIn(tree), QList<QByteArray>{kFile});
    QCOMPARE(TestSupport::fakes().sounds.beeps, 3);
    QCOMPARE(TestSupport::fakes().devCheck.messages, QStringList{kWriteFailed});
}

void TestSettings::saveKeepsBackupAfterFailedLoad()
{
    TempTree tree;
    // The second line is no known key and stands for content the load left unread; the backup must
    // keep it byte for byte.
    const QByteArray old = "Prefixer :@: True\nsettings the load did not reach\n";
    tree.file(kFile, old);
    tree.file("outside.txt", "precious");
    // The .bak name is a symbolic link to another file: the backup must replace the link, not
    // write through it.
    tree.symlink(kFile + ".bak", tree.path("outside.txt"));
    const SettingsModel sample = SettingsTest::sampleModel();
    // The second SaveOptions flag asks for the backup; the first is the administrator mode used in
    // later tests.
    const SaveResult r = saveSettings(folderOf(tree), sample, SaveOptions{false, true});
    QVERIFY2(r.ok(), qPrintable(r.errorString));
    QCOMPARE(tree.read(kFile + ".bak"), old);
    QVERIFY(!tree.isSymlink(kFile + ".bak"));
    // The link's target keeps its content.
    QCOMPARE(tree.read("outside.txt"), QByteArray("precious"));
    QCOMPARE(tree.read(kFile), writeSettings(sample));
    QCOMPARE(namesIn(tree), (QList<QByteArray>{kFile, kFile + ".bak", "outside.txt"}));
}

void TestSettings::saveWithoutBackupReplacesOnlyTheFile()
{
    TempTree tree;
    tree.file(kFile, "old\n");
    // With default options no .bak is made.
    QVERIFY(saveSettings(folderOf(tree), SettingsTest::sampleModel(), SaveOptions{}).ok());
    QCOMPARE(namesIn(tree), QList<QByteArray>{kFile});
    // No old file: nothing to keep, and the save goes on.
    TempTree fresh;
    QVERIFY(saveSettings(folderOf(fresh), SettingsTest::sampleModel(), SaveOptions{false, true}).ok());
    QCOMPARE(namesIn(fresh), QList<QByteArray>{kFile});
}

void TestSettings::saveRecreatesMissingDataFolder()
{
    TempTree tree;
    // Neither "gone" nor the folder inside it exists, so the save must create the whole chain.
    const QString folder = folderOf(tree, "gone/fr.Halvetry.Vorthanel Datas");
    const SaveResult r = saveSettings(folder, SettingsTest::sampleModel(), SaveOptions{});
    QVERIFY2(r.ok(), qPrintable(r.errorString));
    QVERIFY(tree.isFolder("gone/fr.Halvetry.Vorthanel Datas"));
    QCOMPARE(tree.read("gone/fr.Halvetry.Vorthanel Datas/" + kFile),
             writeSettings(SettingsTest::sampleModel()));
    QVERIFY(TestSupport::fakes().devCheck.messages.isEmpty());
}

void TestSettings::saveReportsFolderThatCannotBeMade()
{
    TempTree tree;
    tree.file("blocker", "a file where a folder should be");
    // A folder below a regular file, the regular file itself, and an empty path: each must be
    // reported as FolderUnavailable.
    for (const QString& folder : {folderOf(tree, "blocker/Datas"), folderOf(tree, "blocker"), QString()}) {
        // Reset per path so the beep count and message list belong to this save alone.
        TestSupport::fakes().reset();
        const SaveResult r = saveSettings(folder, SettingsTest::sampleModel(), SaveOptions{});
        QCOMPARE(r.status, SaveStatus::FolderUnavailable);
        QVERIFY(!r.errorString.isEmpty());
        QCOMPARE(TestSupport::fakes().sounds.beeps, 3);
        QCOMPARE(TestSupport::fakes().devCheck.messages, QStringList{kWriteFailed});
    }
    // The blocking file is never replaced or removed.
    QCOMPARE(tree.read("blocker"), QByteArray("a file where a folder should be"));
}

void TestSettings::saveNeverWritesThroughALink()
{
    // Both modes run: in neither may the save follow a link that stands in place of the settings
    // file.
    for (const bool administrator : {false, true}) {
        TempTree tree;
        tree.file("victim.txt", "precious");
        tree.folder("Datas");
        // The settings file name is a link to a file outside the data folder.
        tree.symlink("Datas/" + kFile, tree.path("victim.txt"));
        const SaveResult r = saveSettings(folderOf(tree, "Datas"), SettingsTest::sampleModel(),
                                          SaveOptions{administrator, false});
        QVERIFY2(r.ok(), qPrintable(r.errorString));
        QCOMPARE(tree.read("victim.txt"), QByteArray("precious"));
        // The link itself is replaced by a regular file holding the new settings.
        QVERIFY(!tree.isSymlink("Datas/" + kFile));
        QCOMPARE(tree.read("Datas/" + kFile), writeSettings(SettingsTest::sampleModel()));
        QCOMPARE(namesIn(tree, "Datas"), QList<QByteArray>{kFile});
    }
}

// In administrator mode a folder that is a link, writable by group or others, or owned by someone
// else is refused; user mode accepts the link.
void TestSettings::administratorRefusesUnsafeFolder_data()
{
    QTest::addColumn<QByteArray>("setup");
    QTest::addColumn<bool>("administrator");
    QTest::addColumn<bool>("written");
    QTest::newRow("own folder, 0755") << QByteArray("safe") << true << true;
    QTest::newRow("folder that is a link") << QByteArray("link") << true << false;
    QTest::newRow("folder that is a link, user mode") << QByteArray("link") << false << true;
    QTest::newRow("group-writable folder") << QByteArray("0775") << true << false;
    QTest::newRow("world-writable folder") << QByteArray("0777") << true << false;
    // Giving the folder to another owner needs root, so that row exists only when the tests run as
    // root.
    if (::geteuid() == 0)
        QTest::newRow("folder of another user") << QByteArray("nobody") << true << false;
}

void TestSettings::administratorRefusesUnsafeFolder()
{
    QFETCH(QByteArray, setup);
    QFETCH(bool, administrator);
    QFETCH(bool, written);
    TempTree tree;
    tree.folder("real");
    tree.file("real/" + kFile, "old\n");
    QByteArray used = "real";
    // Each setup changes only the data folder; the old file inside stays "old\n" unless the save
    // goes through.
    if (setup == "link") {
        tree.symlink("Datas", tree.path("real"));
        used = "Datas";
    } else if (setup == "0775") {
        tree.folder("real", 0775);
    } else if (setup == "0777") {
        tree.folder("real", 0777);
    } else if (setup == "nobody") {
        // Changes owner and group to 65534, which only root may do, as the data function ensures.
        QCOMPARE(::chown(tree.path("real").constData(), 65534, 65534), 0);
    }
    const SaveResult r =
        saveSettings(folderOf(tree, used), SettingsTest::sampleModel(), SaveOptions{administrator, false});
    QCOMPARE(r.ok(), written);
    if (written) {
        QCOMPARE(tree.read("real/" + kFile), writeSettings(SettingsTest::sampleModel()));
    } else {
        QCOMPARE(r.status, SaveStatus::FolderUnavailable);
        // A refused save leaves the old file as it was.
        QCOMPARE(tree.read("real/" + kFile), QByteArray("old\n"));
    }
}

void TestSettings::writerKeepsToTheFolderItChecked_data()
{
    QTest::addColumn<bool>("administrator");
    QTest::newRow("administrator") << true;
    QTest::newRow("user") << false;
}

// The folder is checked when it is opened; one swapped in under its name afterwards gets nothing.
void TestSettings::writerKeepsToTheFolderItChecked()
{
    QFETCH(bool, administrator);
    TempTree tree;
    tree.folder("Datas");
    tree.file("Datas/" + kFile, "old\n");
    // The writer is opened and checked first, then used only after its folder has been moved.
    DataFolderWriter writer;
    const WriteOutcome opened = writer.open(folderOf(tree, "Datas"), administrator);
    QVERIFY2(opened.ok, qPrintable(opened.errorString));

    // The checked folder is renamed away, and a link under the old name now leads to an empty
    // folder.
    QCOMPARE(::rename(tree.path("Datas").constData(), tree.path("checked").constData()), 0);
    tree.folder("elsewhere");
    tree.symlink("Datas", tree.path("elsewhere"));
    // keepBackup puts the existing file's bytes into a .bak before writeFileWhole replaces the
    // file.
    QVERIFY(writer.keepBackup(QString::fromLatin1(kFile)).ok);
    QVERIFY(writer.writeFileWhole(QString::fromLatin1(kFile), "new\n").ok);

    // Both writes land in the renamed folder, so the writer does not look the path up again after
    // open.
    QCOMPARE(tree.read("checked/" + kFile), QByteArray("new\n"));
    QCOMPARE(tree.read("checked/" + kFile + ".bak"), QByteArray("old\n"));
    QVERIFY(namesIn(tree, "elsewhere").isEmpty());
}

void TestSettings::administratorFolderMadeWhateverTheUmask()
{
    TempTree tree;
    // Umask 077 would give a new folder 0700, so expecting 0755 shows the mode is set whatever the
    // umask. It is restored before the checks, since a failing QVERIFY returns at once and would
    // leave it changed.
    const mode_t previous = ::umask(077);
    const SaveResult r =
        saveSettings(folderOf(tree, "Datas"), SettingsTest::sampleModel(), SaveOptions{true, false});
    ::umask(previous);
    QVERIFY2(r.ok(), qPrintable(r.errorString));
    QCOMPARE(tree.mode("Datas") & 07777, 0755);
}
