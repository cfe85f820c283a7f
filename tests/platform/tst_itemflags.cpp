/*
 * Qt Test cases that check Platform's per-item flags on real files in a scratch TempTree. They
 * cover invisibility, given by a dot-name or by a line in the parent's ".hidden" list, and locking
 * through the write permission bits. They also cover a hidden-extension marker kept as an extended
 * attribute, and four-character type and creator codes held in the first eight bytes of the
 * Finder-info attribute. Each slot builds its own TempTree, so no state passes between tests, and
 * each _data slot supplies rows that the slot of the same name fetches. Setters return 0 or an
 * errno value, compared directly, and slots needing user extended attributes skip where TempTree
 * reports no support.
 */
#include "AtomicWrite.h"
#include "FileItem.h"
#include "Invisible.h"
#include "Lock.h"
#include "TempTree.h"
#include "TestMain.h"
#include "Xattrs.h"

#include <cerrno>
#include <sys/xattr.h>
#include <unistd.h>

using Platform::FileItem;
using TestSupport::TempTree;

class TestItemFlags : public QObject
{
    Q_OBJECT

private:
    // Reads the raw Finder-info attribute without following links into a 64-byte buffer, trimmed
    // to the length returned. Any failure, such as no attribute, a missing file or a value too
    // large for the buffer, yields an empty array, so tests can compare the bytes exactly.
    static QByteArray finderInfo(const QByteArray& path)
    {
        QByteArray buf(64, '\0');
        const ssize_t n =
            ::lgetxattr(path.constData(), Platform::FinderInfoXattr, buf.data(), size_t(buf.size()));
        return n < 0 ? QByteArray() : buf.left(n);
    }

private Q_SLOTS:
    // The body writes ".hidden" as "other", "listed.txt", a blank line and "last" with no final
    // line end. So these rows check whole-line matching: "list" is a prefix of "listed.txt" yet
    // stays visible, and "last" counts although no line end follows it.
    void invisibility_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("invisible");
        QTest::newRow("plain") << QByteArray("a.txt") << false;
        QTest::newRow("dot-name") << QByteArray(".profile") << true;
        QTest::newRow("listed") << QByteArray("listed.txt") << true;
        QTest::newRow("listed last, no line end") << QByteArray("last") << true;
        QTest::newRow("prefix of a listed name") << QByteArray("list") << false;
    }
    void invisibility()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, invisible);
        TempTree t;
        t.file(name);
        t.file(".hidden", "other\nlisted.txt\n\nlast");
        const FileItem item(t.path(name));
        QCOMPARE(item.isInvisible(), invisible);
        // The free function, fed the list that hiddenNames parses from the parent, must agree with
        // the member isInvisible.
        QCOMPARE(Platform::isInvisible(item, Platform::hiddenNames(item.parent())), invisible);
    }

    // Existing entries are kept in order, including a stale name for a file that is not there.
    // Hiding appends one line, and hiding again adds no duplicate. Showing "b.txt" removes only
    // that line.
    void hidingAndShowingEditTheListWhole()
    {
        TempTree t;
        t.file("a.txt");
        t.file("b.txt");
        t.file(".hidden", "gone-long-ago\nb.txt\n");
        const FileItem a(t.path("a.txt"));
        QCOMPARE(Platform::setInvisible(a, true), 0);
        QVERIFY(a.isInvisible());
        QCOMPARE(t.read(".hidden"), QByteArray("gone-long-ago\nb.txt\na.txt\n"));
        QCOMPARE(Platform::setInvisible(a, true), 0);
        QCOMPARE(t.read(".hidden"), QByteArray("gone-long-ago\nb.txt\na.txt\n"));
        QCOMPARE(Platform::setInvisible(FileItem(t.path("b.txt")), false), 0);
        QCOMPARE(t.read(".hidden"), QByteArray("gone-long-ago\na.txt\n"));
        QVERIFY(!FileItem(t.path("b.txt")).isInvisible());
        // No temporary file is left beside it.
        QCOMPARE(t.list(), (QList<QByteArray>{".hidden", "a.txt", "b.txt"}));
    }

    // With no list present, hiding a folder creates ".hidden" holding just "dir\n". Showing it
    // again leaves the list reading back empty.
    void hidingCreatesTheList()
    {
        TempTree t;
        t.folder("dir");
        QCOMPARE(Platform::setInvisible(FileItem(t.path("dir")), true), 0);
        QCOMPARE(t.read(".hidden"), QByteArray("dir\n"));
        QCOMPARE(Platform::setInvisible(FileItem(t.path("dir")), false), 0);
        QCOMPARE(t.read(".hidden"), QByteArray());
    }

    // A dot-name cannot be shown (EINVAL), though hiding it succeeds since it is already
    // invisible. A missing item gives ENOENT and a 0444 file gives EPERM. A name with a line end
    // cannot be stored as one line, so it gives EINVAL.
    void invisibilityRefusals_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("invisible");
        QTest::addColumn<int>("expected");
        QTest::newRow("show a dot-name") << QByteArray(".secret") << false << EINVAL;
        QTest::newRow("hide a dot-name") << QByteArray(".secret") << true << 0;
        QTest::newRow("missing") << QByteArray("missing") << true << ENOENT;
        QTest::newRow("locked") << QByteArray("locked") << true << EPERM;
        QTest::newRow("line end in the name") << QByteArray("two\nlines") << true << EINVAL;
    }
    void invisibilityRefusals()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, invisible);
        QFETCH(int, expected);
        TempTree t;
        t.file(".secret");
        t.file("locked", {}, 0444);
        t.file("two\nlines");
        QCOMPARE(Platform::setInvisible(FileItem(t.path(name)), invisible), expected);
        // None of the rows, not even the successful dot-name hide, may create the list.
        QVERIFY(!t.exists(".hidden"));
    }

    // Here "dir/.hidden" is a link to "outside", whose one line is "keep".
    void hiddenListThatIsALinkIsReplacedNotWrittenThrough()
    {
        TempTree t;
        t.file("outside", "keep\n");
        t.folder("dir");
        t.file("dir/a");
        t.symlink("dir/.hidden", t.path("outside"));
        // Read through the link, as the file managers do.
        QVERIFY(FileItem(t.path("dir/keep")).isInvisible());
        // Writing replaces the link with a regular file holding the old lines plus "a", so the
        // link's target keeps its old content.
        QCOMPARE(Platform::setInvisible(FileItem(t.path("dir/a")), true), 0);
        QCOMPARE(t.read("outside"), QByteArray("keep\n"));
        QVERIFY(!t.isSymlink("dir/.hidden"));
        QCOMPARE(t.read("dir/.hidden"), QByteArray("keep\na\n"));
    }

    // The folder and file names carry bytes that are not valid UTF-8. The list entry must be the
    // raw name bytes followed by a line end, with no re-encoding.
    void namesThatAreNotUtf8()
    {
        TempTree t;
        const QByteArray folder("d\xe9");
        const QByteArray name("n\xff");
        t.file(folder + '/' + name);
        const FileItem item(t.path(folder + '/' + name));
        QCOMPARE(Platform::setInvisible(item, true), 0);
        QVERIFY(item.isInvisible());
        QCOMPARE(Platform::readWholeFile(item.parent().child(QByteArray(".hidden"))), name + '\n');
        QCOMPARE(Platform::setInvisible(item, false), 0);
        QVERIFY(!item.isInvisible());
        ::unlink(t.path(folder + "/.hidden").constData());
        ::unlink(item.path().constData());
        ::rmdir(t.path(folder).constData());
    }

    // Locking clears every write bit, so 0751 becomes 0551. Unlocking sets only the owner's write
    // bit, so 0444 becomes 0644 and 0400 becomes 0600, and a mode already owner-writable stays as
    // it is.
    void lock_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<int>("expected");
        QTest::newRow("lock clears every write bit") << 0666 << true << 0444;
        QTest::newRow("lock keeps the rest") << 0751 << true << 0551;
        QTest::newRow("unlock sets the owner's") << 0444 << false << 0644;
        QTest::newRow("unlock leaves group and others") << 0400 << false << 0600;
        QTest::newRow("already unlocked") << 0640 << false << 0640;
    }
    void lock()
    {
        QFETCH(int, mode);
        QFETCH(bool, locked);
        QFETCH(int, expected);
        TempTree t;
        t.file("f", {}, mode);
        const FileItem f(t.path("f"));
        QCOMPARE(Platform::setLocked(f, locked), 0);
        QCOMPARE(t.mode("f"), expected);
        QCOMPARE(f.isLocked(), locked);
    }

    // Folders can be locked. A link gives EOPNOTSUPP and stays unlocked, a missing path gives
    // ENOENT and a default-constructed FileItem gives EINVAL. The last call unlocks "dir" again.
    void lockRefusals()
    {
        TempTree t;
        t.folder("dir");
        t.symlink("link", t.path("dir"));
        QCOMPARE(Platform::setLocked(FileItem(t.path("dir")), true), 0);
        QVERIFY(FileItem(t.path("dir")).isLocked());
        QCOMPARE(Platform::setLocked(FileItem(t.path("link")), true), EOPNOTSUPP);
        QVERIFY(!FileItem(t.path("link")).isLocked());
        QCOMPARE(Platform::setLocked(FileItem(t.path("missing")), true), ENOENT);
        QCOMPARE(Platform::setLocked(FileItem(), true), EINVAL);
        QCOMPARE(Platform::setLocked(FileItem(t.path("dir")), false), 0);
    }

    // The marker appears in xattrNames as "vorthanel.extension-hidden". Clearing it removes the
    // attribute outright, and clearing it again still returns 0. A 0444 file gives EPERM and gets
    // no marker, and a missing path gives ENOENT.
    void extensionHidden()
    {
        TempTree t;
        if (!t.supportsUserXattr())
            QSKIP("no user extended attributes here");
        t.file("a.txt");
        t.file("locked.txt", {}, 0444);
        const FileItem a(t.path("a.txt"));
        QVERIFY(!Platform::isExtensionHidden(a));
        QCOMPARE(Platform::setExtensionHidden(a, true), 0);
        QVERIFY(Platform::isExtensionHidden(a));
        QCOMPARE(Platform::xattrNames(a), QList<QByteArray>{"vorthanel.extension-hidden"});
        QCOMPARE(Platform::setExtensionHidden(a, false), 0);
        QVERIFY(!Platform::isExtensionHidden(a));
        QVERIFY(Platform::xattrNames(a).isEmpty());
        QCOMPARE(Platform::setExtensionHidden(a, false), 0);
        QCOMPARE(Platform::setExtensionHidden(FileItem(t.path("locked.txt")), true), EPERM);
        QVERIFY(!Platform::isExtensionHidden(FileItem(t.path("locked.txt"))));
        QCOMPARE(Platform::setExtensionHidden(FileItem(t.path("missing")), true), ENOENT);
    }

    // The 32-byte attribute holds type "abcd" and creator "wxyz" in bytes 0 to 7, a flag in byte 8
    // and a nonzero last byte.
    void typeAndCreatorKeepTheOtherBytes()
    {
        TempTree t;
        if (!t.supportsUserXattr())
            QSKIP("no user extended attributes here");
        const QByteArray path = t.file("doc");
        QByteArray original(32, '\0');
        original.replace(0, 8, "abcdwxyz");
        original[8] = '\x40'; // a Finder flag
        original[31] = '\x07';
        QCOMPARE(::lsetxattr(path.constData(), Platform::FinderInfoXattr, original.constData(), 32, 0), 0);
        const FileItem doc(path);
        QCOMPARE(Platform::typeCreator(doc),
                 (Platform::TypeCreator{QStringLiteral("abcd"), QStringLiteral("wxyz")}));
        // Only bytes 0 to 7 change; the flag byte and byte 31 must survive.
        QCOMPARE(Platform::setTypeCreator(doc, {QStringLiteral("TEXT"), QStringLiteral("R*ch")}), 0);
        QByteArray expected = original;
        expected.replace(0, 8, "TEXTR*ch");
        QCOMPARE(finderInfo(path), expected);
        // Empty codes zero bytes 0 to 7, but the attribute stays because other nonzero bytes
        // remain.
        QCOMPARE(Platform::setTypeCreator(doc, {QString(), QString()}), 0);
        expected.replace(0, 8, QByteArray(8, '\0'));
        QCOMPARE(finderInfo(path), expected);
        QCOMPARE(Platform::typeCreator(doc), Platform::TypeCreator());
    }

    // A file with no attribute reads as a default TypeCreator.
    void typeAndCreatorOnAFreshFile()
    {
        TempTree t;
        if (!t.supportsUserXattr())
            QSKIP("no user extended attributes here");
        const FileItem f(t.file("f"));
        QCOMPARE(Platform::typeCreator(f), Platform::TypeCreator());
        // Four "é" characters are stored as four 0xE9 bytes, one Latin-1 byte each, padded with
        // zeros to 32 bytes.
        QCOMPARE(Platform::setTypeCreator(f, {QStringLiteral("\u00e9\u00e9\u00e9\u00e9"), QString()}), 0);
        QCOMPARE(finderInfo(f.path()), QByteArray("\xe9\xe9\xe9\xe9") + QByteArray(28, '\0'));
        QCOMPARE(Platform::typeCreator(f).type, QStringLiteral("\u00e9\u00e9\u00e9\u00e9"));
        // Nothing but zeros left: the attribute goes.
        QCOMPARE(Platform::setTypeCreator(f, {}), 0);
        QVERIFY(Platform::xattrNames(f).isEmpty());
    }

    // A code must be exactly four characters, each within Latin-1: the euro sign gives EINVAL, as
    // do three or five characters. A 0444 file gives EPERM and a missing path gives ENOENT.
    void badCodesAndRefusals_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("expected");
        QTest::newRow("three characters") << QStringLiteral("TXT") << QByteArray("f") << EINVAL;
        QTest::newRow("five characters") << QStringLiteral("TEXTS") << QByteArray("f") << EINVAL;
        QTest::newRow("outside Latin-1")
            << QStringLiteral("\u20ac\u20ac\u20ac\u20ac") << QByteArray("f") << EINVAL;
        QTest::newRow("locked") << QStringLiteral("TEXT") << QByteArray("locked") << EPERM;
        QTest::newRow("missing") << QStringLiteral("TEXT") << QByteArray("missing") << ENOENT;
    }
    void badCodesAndRefusals()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, name);
        QFETCH(int, expected);
        TempTree t;
        if (!t.supportsUserXattr())
            QSKIP("no user extended attributes here");
        t.file("f");
        t.file("locked", {}, 0444);
        QCOMPARE(Platform::setTypeCreator(FileItem(t.path(name)), {type, QStringLiteral("ttxt")}), expected);
        // No refused call may leave codes behind.
        QCOMPARE(Platform::typeCreator(FileItem(t.path(name))), Platform::TypeCreator());
    }

    // Attributes are set under their "user." names, but xattrNames reports them without that
    // prefix, and removeXattr takes the same unprefixed name.
    void listingAndRemovingByMacName()
    {
        TempTree t;
        if (!t.supportsUserXattr())
            QSKIP("no user extended attributes here");
        const QByteArray path = t.file("mail.pdf");
        QCOMPARE(::lsetxattr(path.constData(), "user.com.apple.metadata:kMDLabel_x", "v", 1, 0), 0);
        QCOMPARE(::lsetxattr(path.constData(), "user.other", "v", 1, 0), 0);
        const FileItem f(path);
        int err = -1;
        QList<QByteArray> names = Platform::xattrNames(f, &err);
        // Sorted because the listing order is not fixed.
        std::sort(names.begin(), names.end());
        QCOMPARE(err, 0);
        QCOMPARE(names, (QList<QByteArray>{"com.apple.metadata:kMDLabel_x", "other"}));
        QCOMPARE(Platform::removeXattr(f, "com.apple.metadata:kMDLabel_x"), 0);
        QCOMPARE(Platform::xattrNames(f), QList<QByteArray>{"other"});
        // Removing an attribute that is already gone gives ENODATA.
        QCOMPARE(Platform::removeXattr(f, "com.apple.metadata:kMDLabel_x"), ENODATA);
        // For a missing item the list is empty and the error slot receives ENOENT.
        QVERIFY(Platform::xattrNames(FileItem(t.path("missing")), &err).isEmpty());
        QCOMPARE(err, ENOENT);
    }

    // Both setters must fail on a link and must not reach through it to the target.
    void linksCarryNoUserAttributes()
    {
        TempTree t;
        if (!t.supportsUserXattr())
            QSKIP("no user extended attributes here");
        t.file("target");
        t.symlink("link", t.path("target"));
        const FileItem link(t.path("link"));
        QVERIFY(Platform::setExtensionHidden(link, true) != 0);
        QVERIFY(!Platform::isExtensionHidden(FileItem(t.path("target"))));
        QVERIFY(Platform::setTypeCreator(link, {QStringLiteral("TEXT"), QString()}) != 0);
        QCOMPARE(Platform::typeCreator(FileItem(t.path("target"))), Platform::TypeCreator());
    }
};

VORTHANEL_TEST_MAIN(TestItemFlags)
#include "tst_itemflags.moc"
