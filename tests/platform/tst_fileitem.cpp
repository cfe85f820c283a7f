/*
 * Exercises Platform's file layer on real temporary trees: FileItem's lexical path cleaning, name
 * checks, listing, URLs, links, dates, renames and status reads, and FolderHandle's opening of
 * folders that never passes a link. Every call reports an errno value, with 0 for success, and
 * never replaces an existing item. Atomic writes and the volume lookup are checked too; the lookup
 * uses a fixed volume list installed with setVolumeSource and removed right after.
 */
#include "Alias.h"
#include "AtomicWrite.h"
#include "FileItem.h"
#include "FolderHandle.h"
#include "TempTree.h"
#include "TestMain.h"
#include "Volumes.h"

#include <QDir>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

using Platform::FileItem;
using TestSupport::TempTree;

namespace {

// Hands the volume lookup a fixed list, unchanged, in place of the mounted volumes.
class FixedVolumes final : public Platform::VolumeSource
{
public:
    QList<Platform::Volume> volumes() const override { return list; }
    QList<Platform::Volume> list;
};

} // namespace

class TestFileItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Cleaning is lexical: slashes are folded, "." is dropped and ".." removes the previous step,
    // with ".." at the root staying at the root. A relative path is taken against the current
    // folder, and bytes that are not UTF-8 are kept.
    void pathIsCleanedLexically_data()
    {
        QTest::addColumn<QByteArray>("given");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("parent");
        QTest::newRow("plain") << QByteArray("/a/b.txt") << QByteArray("/a/b.txt") << QByteArray("b.txt")
                               << QByteArray("/a");
        QTest::newRow("slashes") << QByteArray("//a///b/") << QByteArray("/a/b") << QByteArray("b")
                                 << QByteArray("/a");
        QTest::newRow("dots") << QByteArray("/a/./b/../c") << QByteArray("/a/c") << QByteArray("c")
                              << QByteArray("/a");
        QTest::newRow("above root") << QByteArray("/../x") << QByteArray("/x") << QByteArray("x")
                                    << QByteArray("/");
        // The root has an empty name and a parent with an empty path, so hasParent is false for it
        // alone among these rows.
        QTest::newRow("root") << QByteArray("/") << QByteArray("/") << QByteArray() << QByteArray();
        QTest::newRow("names that start with dots")
            << QByteArray("/a/.b/..c/...") << QByteArray("/a/.b/..c/...") << QByteArray("...")
            << QByteArray("/a/.b/..c");
        QTest::newRow("last step a dot")
            << QByteArray("/a/b/.") << QByteArray("/a/b") << QByteArray("b") << QByteArray("/a");
        QTest::newRow("last step two dots")
            << QByteArray("/a/b/..") << QByteArray("/a") << QByteArray("a") << QByteArray("/");
        QTest::newRow("relative") << QByteArray("b") << QDir::current().absoluteFilePath("b").toUtf8()
                                  << QByteArray("b") << QDir::current().absolutePath().toUtf8();
        QTest::newRow("not utf-8") << QByteArray("/d/caf\xe9") << QByteArray("/d/caf\xe9")
                                   << QByteArray("caf\xe9") << QByteArray("/d");
    }
    void pathIsCleanedLexically()
    {
        QFETCH(QByteArray, given);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, parent);
        const FileItem item(given);
        QCOMPARE(item.path(), path);
        QCOMPARE(item.nameBytes(), name);
        QCOMPARE(item.parent().path(), parent);
        QCOMPARE(item.hasParent(), !parent.isEmpty());
    }

    void nullItemAnswersNothing()
    {
        const FileItem nil;
        QVERIFY(nil.isNull());
        // A path with an embedded NUL byte gives a null item, just as the default constructor
        // does.
        QVERIFY(FileItem(QByteArray("/a\0b", 4)).isNull());
        QVERIFY(!nil.exists());
        QVERIFY(!nil.hasParent());
        QVERIFY(nil.child(QByteArray("x")).isNull());
        // On a null item every setter returns EINVAL, and a listing reports EINVAL through its
        // error pointer.
        QCOMPARE(nil.renameTo(QByteArray("x")), EINVAL);
        QCOMPARE(nil.setModified(QDateTime::currentDateTime()), EINVAL);
        int err = 0;
        QVERIFY(nil.children(&err).isEmpty());
        QCOMPARE(err, EINVAL);
    }

    void childRefusesNamesThatStepElsewhere_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << QByteArray("a.txt") << true;
        QTest::newRow("colon") << QByteArray("a:b") << true;
        QTest::newRow("255 bytes") << QByteArray(255, 'x') << true;
        // Past 255 bytes, the file system judges up to 255 UTF-16 units (a card counts units); none takes
        // more.
        QTest::newRow("256 bytes in 128 letters") << QString(128, QChar(0xe9)).toUtf8() << true;
        QTest::newRow("255 UTF-16 units in 765 bytes") << QString(255, QChar(0x20ac)).toUtf8() << true;
        QTest::newRow("256 UTF-16 units") << QByteArray(256, 'x') << false;
        // Bytes that are not UTF-8 have no count of UTF-16 units, so 256 of them are refused.
        QTest::newRow("256 bytes not UTF-8") << QByteArray(256, '\xff') << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("dot") << QByteArray(".") << false;
        QTest::newRow("dot dot") << QByteArray("..") << false;
        QTest::newRow("slash") << QByteArray("a/b") << false;
        QTest::newRow("climb") << QByteArray("../etc") << false;
        QTest::newRow("nul") << QByteArray("a\0b", 3) << false;
    }
    void childRefusesNamesThatStepElsewhere()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, accepted);
        const FileItem folder(QByteArray("/base"));
        const FileItem c = folder.child(name);
        QCOMPARE(!c.isNull(), accepted);
        if (accepted) {
            QCOMPARE(c.parent(), folder);
            QCOMPARE(c.nameBytes(), name);
        }
        // child() and isValidEntryName agree on every row.
        QCOMPARE(Platform::isValidEntryName(name), accepted);
    }

    // A folder whose entries take many reads of its descriptor: every one is listed, once.
    void largeFolderListedWhole()
    {
        TempTree t;
        const QByteArray longPart(200, 'n');
        QList<QByteArray> expected;
        // 1500 names of 201 to 204 bytes, about 300 KB of entries, more than one read of the
        // folder returns.
        for (int i = 0; i < 1500; ++i) {
            expected.append(longPart + QByteArray::number(i));
            t.file(expected.last());
        }
        // The listing comes back sorted in byte order, which is the order of QByteArray's
        // comparison.
        std::sort(expected.begin(), expected.end());
        int err = -1;
        QList<QByteArray> names;
        for (const FileItem& c : FileItem(t.root()).children(&err))
            names.append(c.nameBytes());
        QCOMPARE(err, 0);
        QCOMPARE(names, expected);
    }

    // Only "." and ".." are left out: a name that merely starts with dots is an item like any other, which
    // every walk, copy and deletion must meet.
    void namesStartingWithDotsAreListed()
    {
        TempTree t;
        // In byte order, "." (0x2E) comes before "a", and "..." before "..notes" because "." comes
        // before "n".
        const QList<QByteArray> made{"...", "..notes", ".a", "a.."}; // in byte order
        for (const QByteArray& name : made)
            t.file(name);
        int err = -1;
        QList<QByteArray> children;
        for (const FileItem& c : FileItem(t.root()).children(&err))
            children.append(c.nameBytes());
        QCOMPARE(err, 0);
        QCOMPARE(children, made);
        Platform::FolderHandle h;
        QCOMPARE(h.openFollowing(t.root()), 0);
        Platform::EntryNames names;
        // entryNames gives a set of names: only membership and count are checked, not order.
        QCOMPARE(h.entryNames(10, &names), 0);
        QCOMPARE(names.size(), made.size());
        for (const QByteArray& name : made)
            QVERIFY2(names.contains(name), name.constData());
    }

    void nonUtf8NameStaysReachable()
    {
        TempTree t;
        const QByteArray raw("caf\xe9.txt");
        t.file(raw, "data");
        const FileItem folder(t.root());
        const QList<FileItem> kids = folder.children();
        QCOMPARE(kids.size(), 1);
        const FileItem item = kids.first();
        QCOMPARE(item.nameBytes(), raw);
        QVERIFY(item.exists());
        // name() shows the stray byte as U+FFFD, while nameBytes, the read and the URL keep the
        // byte itself.
        QCOMPARE(item.name(), QStringLiteral("caf\uFFFD.txt"));
        QCOMPARE(Platform::readWholeFile(item), QByteArray("data"));
        // The URL keeps the byte, so a drop of this item finds it again.
        QCOMPARE(FileItem::fromUrl(item.url()), item);
        // A URL that is not a local file gives a null item.
        QCOMPARE(FileItem::fromUrl(QUrl(QStringLiteral("https://x/y"))), FileItem());
        QCOMPARE(item.renameTo(QByteArray("caf\xe8.txt")), 0);
        QVERIFY(t.exists("caf\xe8.txt"));
        // QTemporaryDir cannot remove a name that is not UTF-8.
        ::unlink(t.path("caf\xe8.txt").constData());
    }

    void urlKeepsEveryByte_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("blank") << QByteArray("/a b/c.txt");
        QTest::newRow("url characters") << QByteArray("/x/#1?q=%20&y;z:w@v'(!)*+,$");
        QTest::newRow("accent") << QByteArray("/caf\xc3\xa9");
        QTest::newRow("not UTF-8") << QByteArray("/caf\xe9/\xff\xfe");
        QTest::newRow("root") << QByteArray("/");
    }
    void urlKeepsEveryByte()
    {
        QFETCH(QByteArray, path);
        const FileItem item(path);
        const QUrl url = item.url();
        QVERIFY(url.isLocalFile());
        QCOMPARE(FileItem::fromUrl(url), item);
        // The round trip must also survive the URL's encoded form. For a path that is valid UTF-8,
        // the URL equals Qt's own fromLocalFile of the same path.
        QCOMPARE(FileItem::fromUrl(QUrl::fromEncoded(url.toEncoded())), item);
        if (QString::fromUtf8(path).toUtf8() == path)
            QCOMPARE(url, QUrl::fromLocalFile(QString::fromUtf8(path)));
    }

    void createFolder()
    {
        TempTree t;
        t.file("file");
        const FileItem root(t.root());
        QCOMPARE(root.child(QByteArray("new")).createFolder(), 0);
        QVERIFY(t.isFolder("new"));
        // EEXIST whether the name is taken by a folder or by a file; a missing parent gives
        // ENOENT.
        QCOMPARE(root.child(QByteArray("new")).createFolder(), EEXIST);
        QCOMPARE(root.child(QByteArray("file")).createFolder(), EEXIST);
        QCOMPARE(FileItem(t.path("missing/new")).createFolder(), ENOENT);
        QCOMPARE(FileItem().createFolder(), EINVAL);
    }

    void linksAreNeverFollowed()
    {
        TempTree t;
        t.folder("dir");
        t.file("dir/inside");
        t.symlink("toDir", t.path("dir"));
        t.symlink("dangling", t.path("nowhere"));
        t.symlink("loopA", t.path("loopB"));
        t.symlink("loopB", t.path("loopA"));
        const FileItem root(t.root());

        const FileItem toDir = root.child(QByteArray("toDir"));
        // exists() does not follow the link, so a link to a folder exists but is not a folder, and
        // its listing fails with ENOTDIR.
        QVERIFY(toDir.exists());
        QVERIFY(toDir.isSymlink());
        QVERIFY(!toDir.isFolder());
        QCOMPARE(toDir.resolved(), root.child(QByteArray("dir")));
        int err = 0;
        QVERIFY(toDir.children(&err).isEmpty());
        QCOMPARE(err, ENOTDIR);

        const FileItem dangling = root.child(QByteArray("dangling"));
        // A dangling link and a link loop both exist as links; resolved() gives null for both, and
        // a plain folder resolves to itself.
        QVERIFY(dangling.exists());
        QVERIFY(dangling.resolved().isNull());
        QCOMPARE(dangling.linkTarget(), t.path("nowhere"));
        QVERIFY(root.child(QByteArray("loopA")).exists());
        QVERIFY(root.child(QByteArray("loopA")).resolved().isNull());

        const FileItem plain = root.child(QByteArray("dir"));
        QCOMPARE(plain.resolved(), plain);
        QVERIFY(root.child(QByteArray("missing")).resolved().isNull());

        QList<QByteArray> names;
        for (const FileItem& c : root.children(&err))
            names.append(c.nameBytes());
        QCOMPARE(err, 0);
        // The listing includes every link, of whatever kind, among the ordinary entries.
        QCOMPARE(names, (QList<QByteArray>{"dangling", "dir", "loopA", "loopB", "toDir"}));
    }

    void folderHandleNeverPassesALink()
    {
        TempTree t;
        t.folder("top/real/deeper");
        t.folder("outside");
        t.symlink("top/swapped", t.path("outside"));
        t.file("top/file");
        // The canonical path is used because open refuses a link at any step, and the temporary
        // root may itself lie behind one.
        char* canonical = ::realpath(t.root().constData(), nullptr);
        QVERIFY(canonical);
        const QByteArray root(canonical);
        ::free(canonical);

        Platform::FolderHandle h;
        // Doubled and trailing slashes are accepted, while ".." anywhere and a relative path give
        // EINVAL. A failed open leaves the handle closed.
        QCOMPARE(h.open(root + "/top/real//deeper/"), 0);
        struct stat st;
        QCOMPARE(::stat(t.path("top/real/deeper").constData(), &st), 0);
        QCOMPARE(h.device(), st.st_dev);
        QCOMPARE(h.inode(), st.st_ino);

        // The kernel answers ENOTDIR or ELOOP for a link opened as a folder without following it.
        const auto refusedAsLink = [](int e) { return e == ENOTDIR || e == ELOOP; };
        QVERIFY(refusedAsLink(h.open(root + "/top/swapped")));
        QVERIFY(!h.isOpen());
        QVERIFY(refusedAsLink(h.open(root + "/top/swapped/x")));
        QCOMPARE(h.open(root + "/top/file"), ENOTDIR);
        QCOMPARE(h.open(root + "/top/real/../real"), EINVAL);
        QCOMPARE(h.open(QByteArray("top/real")), EINVAL);

        Platform::FolderHandle top;
        QCOMPARE(top.open(root + "/top"), 0);
        // openChild takes a single entry name: ".." and a name with a slash give EINVAL.
        QCOMPARE(h.openChild(top, "real"), 0);
        QVERIFY(refusedAsLink(h.openChild(top, "swapped")));
        QCOMPARE(h.openChild(top, ".."), EINVAL);
        QCOMPARE(h.openChild(top, "real/deeper"), EINVAL);

        // Opened after a status read: another folder in the name by then is refused and not kept open.
        struct stat real;
        Platform::ItemId realId;
        QCOMPARE(top.statEntry("real", &real, false, &realId), 0);
        // Given the identity from statEntry, openChild checks that the folder it opens is still
        // that one. After the rename and a new folder of the same name, it gives ESTALE.
        QCOMPARE(h.openChild(top, "real", realId), 0);
        QCOMPARE(h.inode(), real.st_ino);
        QCOMPARE(::rename(t.path("top/real").constData(), t.path("top/moved").constData()), 0);
        QCOMPARE(::mkdir(t.path("top/real").constData(), 0755), 0);
        QCOMPARE(h.openChild(top, "real", realId), ESTALE);
        QVERIFY(!h.isOpen());
    }

    void listingAMissingFolderFails()
    {
        TempTree t;
        t.file("file");
        int err = 0;
        // A missing item gives ENOENT and a plain file gives ENOTDIR; in both cases the list is
        // empty.
        QVERIFY(FileItem(t.path("missing")).children(&err).isEmpty());
        QCOMPARE(err, ENOENT);
        QVERIFY(FileItem(t.path("file")).children(&err).isEmpty());
        QCOMPARE(err, ENOTDIR);
    }

    void packagesAreFoldersWithAListedExtension_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("package");
        QTest::newRow("app") << QByteArray("Calc.app") << true << true;
        // The extension is matched without regard to case. A folder named only ".app" has no
        // extension, so it is no package.
        QTest::newRow("upper case") << QByteArray("Notes.RTFD") << true << true;
        QTest::newRow("photos") << QByteArray("Lib.photoslibrary") << true << true;
        QTest::newRow("plain folder") << QByteArray("Photos.2020") << true << false;
        QTest::newRow("file with the extension") << QByteArray("x.app") << false << false;
        QTest::newRow("dot-name") << QByteArray(".app") << true << false;
    }
    void packagesAreFoldersWithAListedExtension()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, folder);
        QFETCH(bool, package);
        TempTree t;
        if (folder)
            t.folder(name);
        else
            t.file(name);
        const FileItem item(t.path(name));
        QCOMPARE(item.isFolder(), folder);
        QCOMPARE(item.isPackage(), package);
        // A link to a package is no package.
        t.symlink("link", t.path(name));
        QVERIFY(!FileItem(t.path("link")).isPackage());
    }

    void modificationDate_data()
    {
        QTest::addColumn<QDateTime>("when");
        // The rows keep milliseconds, and include a time before the epoch and one beyond what
        // 32-bit seconds hold.
        QTest::newRow("recent") << QDateTime(QDate(2024, 5, 17), QTime(13, 45, 12, 250));
        QTest::newRow("before 1970") << QDateTime(QDate(1969, 7, 20), QTime(21, 17, 40, 500));
        QTest::newRow("past 2038") << QDateTime(QDate(2045, 1, 1), QTime(0, 0));
    }
    void modificationDate()
    {
        QFETCH(QDateTime, when);
        TempTree t;
        t.file("f");
        const FileItem f(t.path("f"));
        // The same time is read back by modified() and by status().
        QCOMPARE(f.setModified(when), 0);
        QCOMPARE(f.modified(), when);
        QCOMPARE(f.status().modified, when);
    }

    void linkDateIsTheLinksOwn()
    {
        TempTree t;
        t.file("target");
        const QDateTime before(QDate(2001, 1, 1), QTime(12, 0));
        t.setModified("target", before);
        t.symlink("link", t.path("target"));
        const QDateTime when(QDate(2010, 6, 1), QTime(8, 0));
        // The link's own date is set: the target keeps its earlier date.
        QCOMPARE(FileItem(t.path("link")).setModified(when), 0);
        QCOMPARE(t.modified("link"), when);
        QCOMPARE(t.modified("target"), before);
        QCOMPARE(FileItem(t.path("missing")).setModified(when), ENOENT);
        QVERIFY(!FileItem(t.path("missing")).modified().isValid());
        // An invalid QDateTime gives EINVAL, and a missing item gives ENOENT with an invalid date
        // on reading.
        QCOMPARE(FileItem(t.path("target")).setModified(QDateTime()), EINVAL);
    }

    void rename_data()
    {
        QTest::addColumn<QByteArray>("newName");
        QTest::addColumn<int>("expected");
        QTest::newRow("plain") << QByteArray("new.txt") << 0;
        // A change of case only, and the same name, both succeed with code 0.
        QTest::newRow("case only") << QByteArray("A.TXT") << 0;
        QTest::newRow("same name") << QByteArray("a.txt") << 0;
        QTest::newRow("colon") << QByteArray("x:y") << 0;
        QTest::newRow("255 bytes") << QByteArray(255, 'n') << 0;
        // Longer than any file system takes: refused before the file system is asked.
        QTest::newRow("256 UTF-16 units") << QByteArray(256, 'n') << ENAMETOOLONG;
        // Up to 255 units, the file system tells (this one counts bytes).
        QTest::newRow("256 bytes in 128 letters") << QString(128, QChar(0xe9)).toUtf8() << ENAMETOOLONG;
        QTest::newRow("taken") << QByteArray("other.txt") << EEXIST;
        QTest::newRow("taken by a folder") << QByteArray("sub") << EEXIST;
        // A dangling link takes the name too: the check for a taken name does not follow links.
        QTest::newRow("taken by a dangling link") << QByteArray("dangling") << EEXIST;
        QTest::newRow("empty") << QByteArray() << EINVAL;
        QTest::newRow("dot") << QByteArray(".") << EINVAL;
        QTest::newRow("dot dot") << QByteArray("..") << EINVAL;
        QTest::newRow("slash") << QByteArray("sub/x") << EINVAL;
        QTest::newRow("nul") << QByteArray("a\0b", 3) << EINVAL;
    }
    void rename()
    {
        QFETCH(QByteArray, newName);
        QFETCH(int, expected);
        TempTree t;
        t.file("a.txt", "mine");
        t.file("other.txt", "theirs");
        t.folder("sub");
        t.symlink("dangling", t.path("nowhere"));
        const FileItem item(t.path("a.txt"));
        FileItem renamed;
        // On success, renamed is the item under its new name; on failure it stays null and the
        // file keeps its old name.
        QCOMPARE(item.renameTo(newName, &renamed), expected);
        if (expected == 0) {
            QCOMPARE(renamed, FileItem(t.path(newName)));
            QCOMPARE(t.read(newName), QByteArray("mine"));
        } else {
            QVERIFY(renamed.isNull());
            QCOMPARE(t.read("a.txt"), QByteArray("mine"));
        }
        // Nothing is ever replaced.
        QCOMPARE(t.read("other.txt"), QByteArray("theirs"));
        QVERIFY(t.isFolder("sub"));
        QVERIFY(t.isSymlink("dangling"));
    }

    void renameOfLinksAndMissingItems()
    {
        TempTree t;
        t.symlink("dangling", t.path("nowhere"));
        // The dangling link itself is moved, not its missing target.
        QCOMPARE(FileItem(t.path("dangling")).renameTo(QStringLiteral("moved")), 0);
        QVERIFY(t.isSymlink("moved"));
        QCOMPARE(FileItem(t.path("gone")).renameTo(QStringLiteral("x")), ENOENT);
        // The root has no parent to rename within, hence EINVAL.
        QCOMPARE(FileItem(QByteArray("/")).renameTo(QStringLiteral("x")), EINVAL);
        // The QString overload stores the name as UTF-8, so "café" lands as the bytes c3 a9.
        QCOMPARE(FileItem(t.path("moved")).renameTo(QStringLiteral("caf\u00e9")), 0);
        QVERIFY(t.exists("caf\xc3\xa9"));
    }

    void lockedItemRefusesOurSetters()
    {
        TempTree t;
        // A file of mode 0444 counts as locked. Renaming and dating it give EPERM, although its
        // folder would allow a rename.
        t.file("locked.txt", "x", 0444);
        const FileItem item(t.path("locked.txt"));
        QVERIFY(item.isLocked());
        QCOMPARE(item.renameTo(QByteArray("b.txt")), EPERM);
        QCOMPARE(item.setModified(QDateTime(QDate(2000, 1, 1), QTime(0, 0))), EPERM);
        QVERIFY(t.exists("locked.txt"));
        QVERIFY(!FileItem(t.path("missing")).isLocked());
    }

    void statusReadsOneLstat()
    {
        TempTree t;
        t.file("f", "12345", 0640);
        t.symlink("l", t.path("f"));
        const Platform::FileStatus f = FileItem(t.path("f")).status();
        // One lstat: the file's mode and size are read, and the link is described as itself, with
        // its own inode.
        QVERIFY(f.exists && f.isRegular && !f.isFolder && !f.isSymlink);
        QCOMPARE(f.size, 5);
        QCOMPARE(f.mode, 0640u);
        const Platform::FileStatus l = FileItem(t.path("l")).status();
        QVERIFY(l.exists && l.isSymlink && !l.isRegular);
        QVERIFY(l.inode != f.inode);
        const Platform::FileStatus missing = FileItem(t.path("missing")).status();
        QVERIFY(!missing.exists);
        // A missing item is reported with exists false and the lstat error ENOENT.
        QCOMPARE(missing.error, ENOENT);

        // The walk's lighter read tells the same, its date as a number only.
        for (const char* name : {"f", "l", "missing"}) {
            const FileItem item(t.path(name));
            const Platform::FileStatus full = item.status();
            const Platform::FileStatus light = item.statusWithoutDates();
            QCOMPARE(light.exists, full.exists);
            QCOMPARE(light.error, full.error);
            QCOMPARE(light.isFolder, full.isFolder);
            QCOMPARE(light.isSymlink, full.isSymlink);
            QCOMPARE(light.isRegular, full.isRegular);
            QCOMPARE(light.mode, full.mode);
            QCOMPARE(light.size, full.size);
            QCOMPARE(light.device, full.device);
            QCOMPARE(light.inode, full.inode);
            QCOMPARE(light.birth, full.birth);
            // A nonzero birth value goes with a valid creation date, on whichever file system
            // holds the tree.
            QCOMPARE(full.birth != 0, full.created.isValid());
            QCOMPARE(light.inodesLast, full.inodesLast);
            QCOMPARE(light.modifiedMs, full.modifiedMs);
            // The lighter read leaves modified invalid but fills modifiedMs, which for the full
            // read equals modified in milliseconds.
            QVERIFY(!light.modified.isValid());
            if (full.exists)
                QCOMPARE(full.modifiedMs, full.modified.toMSecsSinceEpoch());
        }

        // A listing's statuses, read through the folder, tell what the full read by path tells.
        int error = -1;
        QList<Platform::FileStatus> statuses;
        // The listing's statuses come in the same order as the children, one for each.
        const QList<FileItem> children = FileItem(t.root()).children(&error, &statuses);
        QCOMPARE(error, 0);
        QCOMPARE(children.size(), 2);
        QCOMPARE(statuses.size(), children.size());
        for (qsizetype i = 0; i < children.size(); ++i) {
            const Platform::FileStatus byPath = children.at(i).status();
            QVERIFY(statuses.at(i).exists);
            QCOMPARE(statuses.at(i).isSymlink, byPath.isSymlink);
            QCOMPARE(statuses.at(i).mode, byPath.mode);
            QCOMPARE(statuses.at(i).inode, byPath.inode);
            QCOMPARE(statuses.at(i).birth, byPath.birth);
            QVERIFY(statuses.at(i).id() == byPath.id());
            QCOMPARE(statuses.at(i).modifiedMs, byPath.modifiedMs);
        }
    }

    // Names read at once stand for lookups only where the file system compares them byte for byte.
    void exactEntryNamesOfAFolder()
    {
        TempTree t;
        t.file("a");
        t.file("B");
        t.folder("c");
        t.symlink("d", t.path("nowhere"));
        Platform::FolderHandle h;
        QCOMPARE(h.openFollowing(t.root()), 0);
        Platform::EntryNames names;
        const int e = h.exactEntryNames(4, &names);
        // On a file system not known to compare names byte for byte, the call gives EOPNOTSUPP
        // with no names, and the test is skipped.
        if (e == EOPNOTSUPP) {
            QCOMPARE(names.size(), 0);
            QSKIP("the temporary folder's file system is not known to compare names byte for byte");
        }
        QCOMPARE(e, 0);
        QCOMPARE(names.size(), 4);
        for (const char* name : {"a", "B", "c", "d"})
            QVERIFY2(names.contains(name), name);
        // Case variants, the empty name, a longer name, "." and ".." are all absent, so a lookup
        // in this set is an exact one.
        for (const char* name : {"", "A", "b", "C", "dd", ".", ".."})
            QVERIFY2(!names.contains(name), name);
        // A limit of 3 against 4 entries gives ERANGE and empties the set instead of filling it in
        // part.
        QCOMPARE(h.exactEntryNames(3, &names), ERANGE);
        QCOMPARE(names.size(), 0);
    }

    void symlinkIsAbsoluteAndNeverReplaces()
    {
        TempTree t;
        t.folder("target dir");
        t.folder("dest");
        t.file("dest/taken", "keep");
        const FileItem target(t.path("target dir"));
        const FileItem dest(t.path("dest"));
        FileItem made;
        QCOMPARE(Platform::makeSymlink(target, dest, QByteArray("link"), &made), 0);
        QCOMPARE(made, dest.child(QByteArray("link")));
        // The link holds the target's absolute path, and resolves back to the target.
        QCOMPARE(made.linkTarget(), t.path("target dir"));
        QCOMPARE(made.resolved(), target);
        // An existing name is never replaced: EEXIST, with the file left unchanged.
        QCOMPARE(Platform::makeSymlink(target, dest, QByteArray("taken")), EEXIST);
        QCOMPARE(t.read("dest/taken"), QByteArray("keep"));
        QCOMPARE(Platform::makeSymlink(target, dest, QByteArray("../out")), EINVAL);
        QCOMPARE(Platform::makeSymlink(target, FileItem(t.path("missing")), QByteArray("x")), ENOENT);
        // A link standing where the folder should be is not gone through.
        t.symlink("destLink", t.path("dest"));
        // A link given as the destination folder is not gone through: ENOTDIR, and nothing is made
        // in the real folder.
        QCOMPARE(Platform::makeSymlink(target, FileItem(t.path("destLink")), QByteArray("y")), ENOTDIR);
        QVERIFY(!t.exists("dest/y"));
    }

    void atomicWriteReplacesWholeAndNeverThroughALink()
    {
        TempTree t;
        // The folder's name is not UTF-8, so that the write works on bytes throughout.
        const QByteArray folder("d\xff");
        t.folder(folder);
        t.file("outside", "outside");
        const FileItem dir(t.path(folder));
        const FileItem f = dir.child(QByteArray("f"));
        QCOMPARE(Platform::writeFileAtomically(dir, QByteArray("f"), QByteArray("one")), 0);
        QCOMPARE(Platform::readWholeFile(f), QByteArray("one"));
        ::chmod(f.path().constData(), 0600);
        // Only root may give the file to another owner, so the owner is checked only then.
        if (::geteuid() == 0)
            QCOMPARE(::chown(f.path().constData(), 65534, 65534), 0);
        QCOMPARE(Platform::writeFileAtomically(dir, QByteArray("f"), QByteArray("two")), 0);
        QCOMPARE(Platform::readWholeFile(f), QByteArray("two"));
        // The replaced file keeps its mode, and its owner when we may give it.
        QCOMPARE(int(f.status().mode), 0600);
        if (::geteuid() == 0)
            QCOMPARE(f.status().uid, quint32(65534));
        // Only "f" remains, so the replacement leaves no temporary file behind.
        QCOMPARE(t.list(folder), QList<QByteArray>{"f"});
        t.symlink(folder + "/link", t.path("outside"));
        // Writing at a link's name replaces the link with a file, and the link's target keeps its
        // content.
        QCOMPARE(Platform::writeFileAtomically(dir, QByteArray("link"), QByteArray("new")), 0);
        QVERIFY(!t.isSymlink(folder + "/link"));
        QCOMPARE(t.read("outside"), QByteArray("outside"));
        QCOMPARE(Platform::writeFileAtomically(dir, QByteArray("../x"), QByteArray("x")), EINVAL);
        QCOMPARE(Platform::writeFileAtomically(FileItem(t.path("missing")), QByteArray("x"), {}), ENOENT);
        int err = 0;
        QVERIFY(Platform::readWholeFile(dir, &err).isEmpty());
        // Reading a folder gives EISDIR and an empty result.
        QCOMPARE(err, EISDIR);
        ::unlink(t.path(folder + "/f").constData());
        ::unlink(t.path(folder + "/link").constData());
        ::rmdir(dir.path().constData());
    }

    // A file written where none was gets the mode any program's new file gets: 0666 less the umask, so
    // that others read it as the user's umask allows.
    void aNewFileTakesTheUmask_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("mode");
        QTest::newRow("umask 022") << 022 << 0644;
        QTest::newRow("umask 027") << 027 << 0640;
        QTest::newRow("umask 002") << 002 << 0664;
    }
    void aNewFileTakesTheUmask()
    {
        QFETCH(int, mask);
        QFETCH(int, mode);
        TempTree t;
        Platform::FolderHandle folder;
        QCOMPARE(folder.open(t.folder("d")), 0);
        // The umask applies to the whole process, so it is restored right after the write. With
        // umask 022, 0666 & ~022 gives 0644.
        const mode_t previous = ::umask(mode_t(mask));
        const int err = Platform::writeFileAtomicallyAt(folder.fd(), "f", "one");
        ::umask(previous);
        QCOMPARE(err, 0);
        QCOMPARE(t.read("d/f"), QByteArray("one"));
        QCOMPARE(t.mode("d/f"), mode);
    }

    void volumeIsTheLongestMountPrefix_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("volume");
        QTest::newRow("root file") << QByteArray("/etc/hosts") << QStringLiteral("Linux");
        QTest::newRow("root itself") << QByteArray("/") << QStringLiteral("Linux");
        QTest::newRow("mount point") << QByteArray("/media/usb") << QStringLiteral("USB");
        QTest::newRow("inside") << QByteArray("/media/usb/a/b") << QStringLiteral("USB");
        QTest::newRow("nested mount") << QByteArray("/media/usb/inner/x") << QStringLiteral("Inner");
        // A mount point matches only whole path steps: "/media/usb2" does not lie on "/media/usb",
        // so the root's volume is chosen.
        QTest::newRow("prefix of a name only") << QByteArray("/media/usb2/x") << QStringLiteral("Linux");
    }
    void volumeIsTheLongestMountPrefix()
    {
        QFETCH(QByteArray, path);
        QFETCH(QString, volume);
        FixedVolumes vols;
        // The list is not sorted by length; "/media/usb/inner/x" still gets the longest matching
        // mount point.
        vols.list = {{"/", QStringLiteral("Linux")},
                     {"/media/usb/inner", QStringLiteral("Inner")},
                     {"/media/usb", QStringLiteral("USB")}};
        Platform::setVolumeSource(&vols);
        const QString got = Platform::volumeOf(FileItem(path)).name;
        // The source is removed before the comparison, because a failing QCOMPARE returns and
        // would leave the fixed list installed for later tests.
        Platform::setVolumeSource(nullptr);
        QCOMPARE(got, volume);
    }

    void realVolumesStartWithTheRoot()
    {
        const QList<Platform::Volume> vols = Platform::mountedVolumes();
        QVERIFY(!vols.isEmpty());
        // The mounted volumes start with the root, which has a name, and the root path belongs to
        // that volume.
        QCOMPARE(vols.first().mountPoint, QByteArray("/"));
        QVERIFY(!vols.first().name.isEmpty());
        QCOMPARE(Platform::volumeOf(FileItem(QByteArray("/"))).mountPoint, QByteArray("/"));
    }
};

VORTHANEL_TEST_MAIN(TestFileItem)
#include "tst_fileitem.moc"
