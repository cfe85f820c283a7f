// Replacing a whole file while another program of the same user changes the folder: only the file read
// is replaced, only by the file written, and nothing outside the folder is touched.

#include "Alias.h"
#include "AtomicWrite.h"
#include "FolderHandle.h"
#include "SameItem.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using TestSupport::TempTree;

namespace {

ino_t inodeOf(const QByteArray& path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

class TestSameItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { Platform::replaceFileCalls() = {}; }

    // Just before the swap, another program puts an item under the new file's temporary name, or in the
    // old file's place. The replacement fails, the old entry is back in its place, and the outside file
    // keeps its mode and content.
    void itemsPutInEitherPlaceAreLeft_data()
    {
        QTest::addColumn<QByteArray>("intruder"); // moved in, from the folder
        QTest::addColumn<bool>("overTemporary");  // else over the old file, which goes to "old"
        QTest::newRow("a link to an outside file under the temporary name") << QByteArray("link") << true;
        QTest::newRow("a hard link to an outside file under the temporary name")
            << QByteArray("hard") << true;
        QTest::newRow("a hard link to an outside file in the old file's place")
            << QByteArray("hard") << false;
    }
    void itemsPutInEitherPlaceAreLeft()
    {
        QFETCH(QByteArray, intruder);
        QFETCH(bool, overTemporary);
        TempTree t;
        const QByteArray old = "[Dolphin]\nViewMode=1\n";
        const QByteArray outside = t.file("outside", "secret", 0600);
        t.file("d/f", old, 0604);
        t.symlink("d/link", outside);
        QCOMPARE(::link(outside.constData(), t.path("d/hard").constData()), 0);
        const ino_t oldInode = inodeOf(t.path("d/f"));
        const ino_t intruderInode = inodeOf(t.path("d/" + intruder));

        Platform::FolderHandle folder;
        QCOMPARE(folder.open(t.path("d")), 0);
        Platform::ItemId expected;
        int err = 0;
        QCOMPARE(Platform::readWholeFileAtWithId(folder.fd(), "f", &expected, &err, 1024), old);
        bool moved = false;
        Platform::replaceFileCalls().beforeSwap = [&](int fd, const QByteArray& temporary) {
            if (!overTemporary)
                QVERIFY(::renameat(fd, "f", fd, "old") == 0);
            moved =
                ::renameat(fd, intruder.constData(), fd, overTemporary ? temporary.constData() : "f") == 0;
        };
        QCOMPARE(Platform::replaceFileAtIf(folder.fd(), "f", "[Dolphin]\nViewMode=2\n", expected),
                 Platform::NotTheSameItem);
        QVERIFY(moved);

        struct stat st;
        QCOMPARE(::stat(outside.constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 0600);
        QCOMPARE(t.read("outside"), QByteArray("secret"));
        if (overTemporary) {
            // The old file is back in its place; the intruder stays under the name it was moved to.
            QVERIFY(!t.isSymlink("d/f"));
            QCOMPARE(inodeOf(t.path("d/f")), oldInode);
            QCOMPARE(t.read("d/f"), old);
            QCOMPARE(t.mode("d/f"), 0604);
            const QList<QByteArray> names = t.list("d");
            QCOMPARE(names.size(), 3);
            const QByteArray left = names.at(0);
            QVERIFY2(left.startsWith(".f."), left.constData());
            QCOMPARE(inodeOf(t.path("d/" + left)), intruderInode);
        } else {
            // The file written took the user's name and stands there; the item found in the old file's
            // place is left whole under the temporary name.
            QVERIFY(!t.isSymlink("d/f"));
            QCOMPARE(t.read("d/f"), QByteArray("[Dolphin]\nViewMode=2\n"));
            const QList<QByteArray> names = t.list("d");
            QCOMPARE(names.size(), 4);
            QVERIFY2(names.at(0).startsWith(".f."), names.at(0).constData());
            QCOMPARE(inodeOf(t.path("d/" + names.at(0))), intruderInode);
            QCOMPARE(t.read("d/old"), old);
        }
    }

    // At the very moment of the swap, another program puts an item under the temporary name (where the
    // old file has just gone), and maybe another one in the user's name. Nothing of its is ever moved
    // into the user's name by the undo, the file written is never removed from there, and nothing outside
    // changes.
    void anItemTakingANameAfterTheSwapIsNeverMovedIn_data()
    {
        QTest::addColumn<QByteArray>("intruder"); // moved from the folder under the temporary name
        QTest::addColumn<QByteArray>("inPlace");  // moved from the folder into the user's name, if any
        QTest::newRow("a link to an outside file") << QByteArray("link") << QByteArray();
        QTest::newRow("a hard link to an outside file") << QByteArray("hard") << QByteArray();
        QTest::newRow("another regular file") << QByteArray("other") << QByteArray();
        QTest::newRow("a link, and a regular file in the user's name")
            << QByteArray("link") << QByteArray("other");
        QTest::newRow("a hard link, and a link in the user's name")
            << QByteArray("hard") << QByteArray("link2");
    }
    void anItemTakingANameAfterTheSwapIsNeverMovedIn()
    {
        QFETCH(QByteArray, intruder);
        QFETCH(QByteArray, inPlace);
        TempTree t;
        const QByteArray written = "[Dolphin]\nViewMode=2\n";
        const QByteArray outside = t.file("outside", "secret", 0600);
        t.file("d/f", "[Dolphin]\nViewMode=1\n", 0604);
        t.file("d/other", "other", 0644);
        t.symlink("d/link", outside);
        t.symlink("d/link2", outside);
        QCOMPARE(::link(outside.constData(), t.path("d/hard").constData()), 0);
        const ino_t intruderInode = inodeOf(t.path("d/" + intruder));
        const ino_t inPlaceInode = inPlace.isEmpty() ? 0 : inodeOf(t.path("d/" + inPlace));

        Platform::FolderHandle folder;
        QCOMPARE(folder.open(t.path("d")), 0);
        Platform::ItemId expected;
        int err = 0;
        Platform::readWholeFileAtWithId(folder.fd(), "f", &expected, &err, 1024);
        QByteArray temporaryName;
        bool moved = false;
        Platform::replaceFileCalls().afterSwap = [&](int fd, const QByteArray& temporary) {
            temporaryName = temporary;
            moved = ::renameat(fd, intruder.constData(), fd, temporary.constData()) == 0 &&
                    (inPlace.isEmpty() || ::renameat(fd, inPlace.constData(), fd, "f") == 0);
        };
        QCOMPARE(Platform::replaceFileAtIf(folder.fd(), "f", written, expected), Platform::NotTheSameItem);
        QVERIFY(moved);

        struct stat st;
        QCOMPARE(::stat(outside.constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 0600);
        QCOMPARE(t.read("outside"), QByteArray("secret"));
        // Each item stays where the other program put it; with the user's name left alone, the swap stands.
        QCOMPARE(inodeOf(t.path("d/" + temporaryName)), intruderInode);
        if (inPlace.isEmpty()) {
            QVERIFY(!t.isSymlink("d/f"));
            QCOMPARE(t.read("d/f"), written);
            QCOMPARE(t.mode("d/f"), 0604);
        } else {
            QCOMPARE(inodeOf(t.path("d/f")), inPlaceInode);
        }
    }

    // Another program puts its item in the user's name at the moment of the swap (the file written is
    // then gone), or swaps the two names back: the old file, still under the temporary name, goes back in
    // its place, and the other program's item is left under the temporary name.
    void theVerifiedOldFileGoesBack_data()
    {
        QTest::addColumn<bool>("swapBack"); // else the link "link" is moved into the user's name
        QTest::newRow("a link put in the user's name") << false;
        QTest::newRow("the names swapped back") << true;
    }
    void theVerifiedOldFileGoesBack()
    {
        QFETCH(bool, swapBack);
        TempTree t;
        const QByteArray old = "[Dolphin]\nViewMode=1\n";
        const QByteArray outside = t.file("outside", "secret", 0600);
        t.file("d/f", old, 0604);
        t.symlink("d/link", outside);
        const ino_t oldInode = inodeOf(t.path("d/f"));
        const ino_t linkInode = inodeOf(t.path("d/link"));

        Platform::FolderHandle folder;
        QCOMPARE(folder.open(t.path("d")), 0);
        Platform::ItemId expected;
        int err = 0;
        Platform::readWholeFileAtWithId(folder.fd(), "f", &expected, &err, 1024);
        bool moved = false;
        Platform::replaceFileCalls().afterSwap = [&](int fd, const QByteArray& temporary) {
            moved = swapBack ? ::renameat2(fd, temporary.constData(), fd, "f", RENAME_EXCHANGE) == 0
                             : ::renameat(fd, "link", fd, "f") == 0;
        };
        QCOMPARE(Platform::replaceFileAtIf(folder.fd(), "f", "[Dolphin]\nViewMode=2\n", expected),
                 Platform::NotTheSameItem);
        QVERIFY(moved);
        QCOMPARE(inodeOf(t.path("d/f")), oldInode);
        QCOMPARE(t.read("d/f"), old);
        const QList<QByteArray> names = t.list("d");
        if (swapBack) {
            QCOMPARE(names, (QList<QByteArray>{"f", "link"}));
        } else {
            QCOMPARE(names.size(), 2);
            QVERIFY2(names.at(0).startsWith(".f."), names.at(0).constData());
            QCOMPARE(inodeOf(t.path("d/" + names.at(0))), linkInode);
        }
        QCOMPARE(t.read("outside"), QByteArray("secret"));
    }

    // A link replaced by a new one follows the same rule: an item put under the temporary name at the
    // swap stays there, and the user's name keeps the new link.
    void aLinkReplacedKeepsTheNewLinkInPlace_data()
    {
        QTest::addColumn<QByteArray>("intruder");
        QTest::newRow("a link to an outside file") << QByteArray("stranger");
        QTest::newRow("a regular file") << QByteArray("other");
    }
    void aLinkReplacedKeepsTheNewLinkInPlace()
    {
        QFETCH(QByteArray, intruder);
        TempTree t;
        const QByteArray outside = t.file("outside", "secret", 0600);
        const QByteArray target = t.file("target", "new target");
        t.symlink("d/alias", t.path("gone"));
        t.symlink("d/stranger", outside);
        t.file("d/other", "other");
        const ino_t intruderInode = inodeOf(t.path("d/" + intruder));

        Platform::FolderHandle folder;
        QCOMPARE(folder.open(t.path("d")), 0);
        Platform::ItemId expected;
        QCOMPARE(Platform::itemIdAt(t.path("d/alias"), false, &expected), 0);
        QByteArray temporaryName;
        Platform::replaceFileCalls().afterSwap = [&](int fd, const QByteArray& temporary) {
            temporaryName = temporary;
            QVERIFY(::renameat(fd, intruder.constData(), fd, temporary.constData()) == 0);
        };
        QCOMPARE(int(Platform::replaceLinkAt(folder.fd(), "alias", target, &expected)),
                 int(Platform::LinkReplacement::NotALink));
        QVERIFY(t.isSymlink("d/alias"));
        QCOMPARE(QFile::symLinkTarget(QString::fromUtf8(t.path("d/alias"))), QString::fromUtf8(target));
        QCOMPARE(inodeOf(t.path("d/" + temporaryName)), intruderInode);
        QCOMPARE(t.read("outside"), QByteArray("secret"));
        QCOMPARE(t.read("target"), QByteArray("new target"));
    }

    // Once the new file is made, another program puts a link to an outside file under its temporary
    // name: the mode goes on the file made, never through that name, and the link never takes the
    // user's name.
    void theNewFilesModeNeverGoesThroughItsName_data()
    {
        QTest::addColumn<bool>("onlyIfSame"); // replaceFileAtIf, else writeFileAtomicallyAt
        QTest::newRow("replaceFileAtIf") << true;
        QTest::newRow("writeFileAtomicallyAt") << false;
    }
    void theNewFilesModeNeverGoesThroughItsName()
    {
        QFETCH(bool, onlyIfSame);
        TempTree t;
        const QByteArray old = "[Dolphin]\nViewMode=1\n";
        const QByteArray outside = t.file("outside", "secret", 0600);
        t.file("d/f", old, 0664);
        t.symlink("d/link", outside);
        const ino_t oldInode = inodeOf(t.path("d/f"));

        Platform::FolderHandle folder;
        QCOMPARE(folder.open(t.path("d")), 0);
        Platform::ItemId expected;
        int err = 0;
        Platform::readWholeFileAtWithId(folder.fd(), "f", &expected, &err, 1024);
        bool moved = false;
        Platform::replaceFileCalls().afterMade = [&](int fd, const QByteArray& temporary) {
            moved = ::renameat(fd, "link", fd, temporary.constData()) == 0;
        };
        const QByteArray written = "[Dolphin]\nViewMode=2\n";
        QCOMPARE(onlyIfSame ? Platform::replaceFileAtIf(folder.fd(), "f", written, expected)
                            : Platform::writeFileAtomicallyAt(folder.fd(), "f", written),
                 Platform::NotTheSameItem);
        QVERIFY(moved);
        struct stat st;
        QCOMPARE(::stat(outside.constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 0600);
        QCOMPARE(t.read("outside"), QByteArray("secret"));
        QVERIFY(!t.isSymlink("d/f"));
        QCOMPARE(inodeOf(t.path("d/f")), oldInode);
        QCOMPARE(t.read("d/f"), old);
    }
};

VORTHANEL_TEST_MAIN(TestSameItem)
#include "tst_sameitem.moc"
