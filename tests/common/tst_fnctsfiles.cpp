/*
 * Checks the file helpers against a real temporary tree of files, folders and symbolic links that
 * is built once for the whole class. Each data row names an entry of that tree by its relative
 * path, and `at` turns the name into a `FileItem`, or into a null item when the name is empty.
 * Further cases check that links resolve or stay as given, whether an item counts as usable, the
 * folder, package and extension rules, the registered file types, the build description and the
 * program folder.
 */
#include "DataFolder.h"
#include "FileTypes.h"
#include "FnctsFiles.h"
#include "TempTree.h"
#include "TestMain.h"

#include <unistd.h>

using Platform::FileItem;
using TestSupport::TempTree;

// One tree for the item tests; each row names an entry of it.
class TestFnctsFiles : public QObject
{
    Q_OBJECT

private:
    TempTree tree_;

    // Maps a name in a data row to an item; an empty name gives a null `FileItem`, so an empty
    // expected column stands for a null result.
    FileItem at(const QByteArray& rel) const
    {
        return rel.isEmpty() ? FileItem() : FileItem(tree_.path(rel));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The names cover the extension edge cases: no dot, a leading dot, two dots, a trailing
        // dot and a name whose bytes are not UTF-8.
        tree_.file("report.txt");
        tree_.file("README");
        tree_.file(".profile");
        tree_.file("archive.tar.gz");
        tree_.file("trailing.");
        tree_.file("caf\xe9.txt");
        tree_.folder("Photos.2020");
        // `Calc.app` gets a `Contents` subfolder under it, which the extension test below expects
        // to make it a package rather than a plain folder.
        tree_.folder("Calc.app/Contents");
        tree_.folder("dir");
        tree_.file("dir/target.txt");
        // The links cover an absolute target, a target relative to the link's own folder, a link
        // to a link, a link to a folder, a target that does not exist and a link that points to
        // itself.
        tree_.symlink("alias", tree_.path("dir/target.txt"));
        tree_.symlink("relative", "dir/target.txt");
        tree_.symlink("chain", tree_.path("alias"));
        tree_.symlink("dirAlias", tree_.path("Photos.2020"));
        tree_.symlink("dangling", tree_.path("nowhere"));
        tree_.symlink("loop", tree_.path("loop"));
    }

    // Removes the non-UTF-8 entry through the system call, using its raw bytes as the path.
    void cleanupTestCase() { ::unlink(tree_.path("caf\xe9.txt").constData()); }

    void getItem_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<bool>("resolve");
        QTest::addColumn<QByteArray>("expected"); // "" for null
        // With resolve false the item comes back unchanged, links included; with resolve true
        // links are followed to the end of any chain, and a dangling or looping link gives a null
        // item.
        QTest::newRow("null") << QByteArray() << true << QByteArray();
        QTest::newRow("file, refresh") << QByteArray("report.txt") << false << QByteArray("report.txt");
        QTest::newRow("file, resolve") << QByteArray("report.txt") << true << QByteArray("report.txt");
        QTest::newRow("missing item comes back as it is") << QByteArray("gone") << true << QByteArray("gone");
        QTest::newRow("alias, refresh") << QByteArray("alias") << false << QByteArray("alias");
        QTest::newRow("alias, resolve") << QByteArray("alias") << true << QByteArray("dir/target.txt");
        QTest::newRow("relative link") << QByteArray("relative") << true << QByteArray("dir/target.txt");
        QTest::newRow("chain of links") << QByteArray("chain") << true << QByteArray("dir/target.txt");
        QTest::newRow("alias of a folder") << QByteArray("dirAlias") << true << QByteArray("Photos.2020");
        QTest::newRow("dangling, refresh") << QByteArray("dangling") << false << QByteArray("dangling");
        QTest::newRow("dangling, resolve") << QByteArray("dangling") << true << QByteArray();
        QTest::newRow("loop, resolve") << QByteArray("loop") << true << QByteArray();
    }
    void getItem()
    {
        QFETCH(QByteArray, item);
        QFETCH(bool, resolve);
        QFETCH(QByteArray, expected);
        // Both sides go through `at`, so the result must equal an item built from the expected
        // path, or a null item.
        QCOMPARE(Fncts::GetItemMoT_f(at(item), resolve), at(expected));
    }

    void rootFolderGivesItself()
    {
        // The root has no parent folder, and resolving it must still return the same item.
        const FileItem root(QByteArray("/"));
        QCOMPARE(Fncts::GetItemMoT_f(root, true), root);
    }

    void usableItem_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<bool>("checkAlias");
        QTest::addColumn<bool>("usable");
        // With the flag false only existence is checked, so a dangling link still counts as usable
        // because the link itself exists; with the flag true its target must be reachable too.
        QTest::newRow("null") << QByteArray() << false << false;
        QTest::newRow("missing") << QByteArray("gone") << false << false;
        QTest::newRow("file") << QByteArray("report.txt") << true << true;
        QTest::newRow("folder") << QByteArray("dir") << true << true;
        QTest::newRow("alias") << QByteArray("alias") << true << true;
        QTest::newRow("dangling, checked") << QByteArray("dangling") << true << false;
        QTest::newRow("dangling, existence only") << QByteArray("dangling") << false << true;
        QTest::newRow("loop, checked") << QByteArray("loop") << true << false;
    }
    void usableItem()
    {
        QFETCH(QByteArray, item);
        QFETCH(bool, checkAlias);
        QFETCH(bool, usable);
        QCOMPARE(Fncts::PasNil_Existe_Alias(at(item), checkAlias), usable);
    }

    void folderPackageAndExtension_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("package");
        QTest::addColumn<QString>("extension");          // folders have none
        QTest::addColumn<QString>("extensionOfAnyKind"); // the flag cleared
        // The columns are folder, package, the extension with folders excluded, and the extension
        // with that flag cleared.
        QTest::newRow("report.txt") << QByteArray("report.txt") << false << false << ".txt"
                                    << ".txt";
        QTest::newRow("README") << QByteArray("README") << false << false << ""
                                << "";
        QTest::newRow(".profile") << QByteArray(".profile") << false << false << ""
                                  << "";
        // Only the part after the last dot counts, so `archive.tar.gz` gives `.gz`; a leading or
        // trailing dot gives no extension.
        QTest::newRow("two dots") << QByteArray("archive.tar.gz") << false << false << ".gz"
                                  << ".gz";
        QTest::newRow("trailing dot") << QByteArray("trailing.") << false << false << ""
                                      << "";
        QTest::newRow("not UTF-8") << QByteArray("caf\xe9.txt") << false << false << ".txt"
                                   << ".txt";
        // A plain folder has an extension only when the flag is false; a package is not reported
        // as a folder and keeps its `.app` extension either way.
        QTest::newRow("dotted folder") << QByteArray("Photos.2020") << true << false << ""
                                       << ".2020";
        QTest::newRow("application bundle") << QByteArray("Calc.app") << false << true << ".app"
                                            << ".app";
        // The link to a folder is neither a folder nor a package and has no extension, so these
        // checks do not follow it.
        QTest::newRow("alias of a folder") << QByteArray("dirAlias") << false << false << ""
                                           << "";
        QTest::newRow("null") << QByteArray() << false << false << ""
                              << "";
    }
    void folderPackageAndExtension()
    {
        QFETCH(QByteArray, item);
        QFETCH(bool, folder);
        QFETCH(bool, package);
        QFETCH(QString, extension);
        QFETCH(QString, extensionOfAnyKind);
        QCOMPARE(Fncts::IsDoss_f(at(item)), folder);
        QCOMPARE(Fncts::IsPackage_f(at(item)), package);
        QCOMPARE(Fncts::Extension_f(at(item), true), extension);
        QCOMPARE(Fncts::Extension_f(at(item), false), extensionOfAnyKind);
    }

    void fileTypes()
    {
        // The type accessors below are read only after `Initialize` has run.
        FileTypes::Initialize();
        QCOMPARE(FileTypes::Any().toString(), QStringLiteral("any"));
        QCOMPARE(FileTypes::Folder().toString(), QStringLiteral("folder"));
        QCOMPARE(FileTypes::QueText().toString(), QStringLiteral("text"));
        QCOMPARE(FileTypes::AcceptDrop().toString(), QStringLiteral("acceptdrop"));
        // `Any` holds the single pattern `.*`, which the name filter writes as `(*)`; `text` turns
        // its pattern into `*.txt`.
        QCOMPARE(FileTypes::Any().Extensions.split(QLatin1Char(';')), QStringList{QStringLiteral(".*")});
        QCOMPARE(FileTypes::Any().MacType, QStringLiteral("????"));
        QCOMPARE(FileTypes::Folder().MacType, QStringLiteral("fold"));
        QCOMPARE(FileTypes::QueText().ConformsTo, QStringLiteral("public.text"));
        QVERIFY(FileTypes::AcceptDrop().Imported);
        QCOMPARE(FileTypes::Any().nameFilter(), QStringLiteral("any (*)"));
        QCOMPARE(FileTypes::QueText().nameFilter(), QStringLiteral("text (*.txt)"));
        QCOMPARE(FileTypes::AcceptDrop().nameFilter(), QStringLiteral("acceptdrop (*)"));
    }

    void buildDescription()
    {
        // The real build: this system and the toolkit it was built with, around the caller's word.
        const QString text = Fncts::TypeCompil(QStringLiteral(" with "));
        // The caller's word has to sit between the system name and the toolkit, so this only
        // passes on a Linux build.
        QVERIFY2(text.startsWith(QStringLiteral("Linux ")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral(" with Qt ")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("Mac")));
    }

    void programFolder()
    {
        // The expected value comes from the toolkit's own idea of where the running program lives.
        QCOMPARE(Fncts::RetDossCetApp(), FileItem::fromLocalPath(QCoreApplication::applicationDirPath()));
    }
};

VORTHANEL_TEST_MAIN(TestFnctsFiles)
#include "tst_fnctsfiles.moc"
