// Replacing a whole file while another program of the same user changes the folder: only the file read
// is replaced, only by the file written, and nothing outside the folder is touched. An item's identity is
// that one item's, never that of another made later under its inode number.

#include "BindMount.h"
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
            // The item put in the old file's place stays there, and no file of ours is left beside it.
            QCOMPARE(inodeOf(t.path("d/f")), intruderInode);
            QCOMPARE(t.list("d"), (QList<QByteArray>{"f", "link", "old"}));
            QCOMPARE(t.read("d/old"), old);
        }
    }

    // ext4 gives an item made just after another was deleted the old one's inode number: the same device
    // and inode with another birth time is another item, whichever way it is reached. Where a side has no
    // birth time (a file system that keeps none), device and inode decide as before.
    void anItemBornAgainUnderTheSameInodeIsAnother_data()
    {
        QTest::addColumn<qint64>("birthShift"); // nanoseconds added to the birth time read
        QTest::addColumn<bool>("birthKnown");   // else the identity expected has none
        QTest::addColumn<bool>("same");
        QTest::newRow("the very items") << qint64(0) << true << true;
        QTest::newRow("born a nanosecond later") << qint64(1) << true << false;
        QTest::newRow("born a second earlier") << qint64(-1000000000) << true << false;
        QTest::newRow("no birth time to compare") << qint64(1) << false << true;
    }
    void anItemBornAgainUnderTheSameInodeIsAnother()
    {
        QFETCH(qint64, birthShift);
        QFETCH(bool, birthKnown);
        QFETCH(bool, same);
        TempTree t;
        const QByteArray old = "[Dolphin]\nViewMode=1\n";
        t.file("d/sub/f", old);
        Platform::ItemId folderId;
        Platform::ItemId fileId;
        QCOMPARE(Platform::itemIdAt(t.path("d/sub"), false, &folderId), 0);
        QCOMPARE(Platform::itemIdAt(t.path("d/sub/f"), false, &fileId), 0);
        struct statx sx;
        QCOMPARE(::statx(AT_FDCWD, t.path("d/sub").constData(), 0, STATX_BTIME, &sx), 0);
        if (!(sx.stx_mask & STATX_BTIME))
            QSKIP("the file system of the test folder keeps no birth time");
        QVERIFY(folderId.birth != 0 && fileId.birth != 0);
        auto expected = [&](const Platform::ItemId& read) {
            return Platform::ItemId(read.device, read.inode, birthKnown ? read.birth + birthShift : 0);
        };
        const int refusal = same ? 0 : Platform::NotTheSameItem;

        Platform::FolderHandle parent;
        QCOMPARE(parent.open(t.path("d")), 0);
        Platform::FolderHandle sub;
        QCOMPARE(sub.openChild(parent, "sub", expected(folderId)), refusal);
        QCOMPARE(sub.isOpen(), same);
        Platform::FolderHandle opened;
        QCOMPARE(opened.openChild(parent, "sub"), 0);
        QCOMPARE(opened.id() == expected(folderId), same);
        QCOMPARE(Platform::checkOpenedItem(opened.fd(), expected(folderId)), refusal);

        int err = -1;
        const QByteArray read = Platform::readWholeFileAtIf(opened.fd(), "f", expected(fileId), &err, 1024);
        QCOMPARE(err, refusal);
        QCOMPARE(read, same ? old : QByteArray());
        const Platform::ItemId fileExpected = expected(fileId);
        QCOMPARE(opened.setEntryLocked("f", true, &fileExpected), refusal);
        QCOMPARE(t.mode("d/sub/f") & 0222, same ? 0 : 0200);
        QCOMPARE(opened.setEntryLocked("f", false, &fileExpected), refusal);
        QCOMPARE(Platform::replaceFileAtIf(opened.fd(), "f", "[Dolphin]\nViewMode=2\n", fileExpected),
                 refusal);
        QCOMPARE(t.read("d/sub/f"), same ? QByteArray("[Dolphin]\nViewMode=2\n") : old);
    }

    // Honest use keeps an item's identity: a hard link's name, the same folder through a bind mount, a
    // file saved in place, a rename, and the item read by name or through its descriptor.
    void anItemKeepsItsIdentity()
    {
        TempTree t;
        t.file("d/f", "one");
        Platform::ItemId id;
        QCOMPARE(Platform::itemIdAt(t.path("d/f"), false, &id), 0);
        Platform::ItemId read;
        QCOMPARE(::link(t.path("d/f").constData(), t.path("d/hard").constData()), 0);
        QCOMPARE(Platform::itemIdAt(t.path("d/hard"), false, &read), 0);
        QVERIFY(read == id);
        QCOMPARE(read.birth, id.birth);
        {
            // Saved in place: truncated and written again, as an editor that keeps the file does.
            QFile f(QString::fromUtf8(t.path("d/f")));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(f.write("two, longer") > 0);
        }
        QCOMPARE(Platform::itemIdAt(t.path("d/f"), false, &read), 0);
        QCOMPARE(read.birth, id.birth);
        QVERIFY(read == id);
        QCOMPARE(::rename(t.path("d/f").constData(), t.path("d/g").constData()), 0);
        Platform::FolderHandle folder;
        QCOMPARE(folder.open(t.path("d")), 0);
        struct stat st;
        QCOMPARE(folder.statEntry("g", &st, false, &read), 0);
        QVERIFY(read == id);
        const int fd = ::openat(folder.fd(), "g", O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        QCOMPARE(Platform::checkOpenedItem(fd, id), 0);
        ::close(fd);

        t.folder("mnt");
        Platform::ItemId folderId;
        QCOMPARE(Platform::itemIdAt(t.path("d"), false, &folderId), 0);
        const TestSupport::BindMount bind(t.path("d"), t.path("mnt"));
        if (!bind.mounted())
            QSKIP("a bind mount needs root");
        QCOMPARE(Platform::itemIdAt(t.path("mnt"), false, &read), 0);
        QVERIFY(read == folderId);
        QCOMPARE(Platform::itemIdAt(t.path("mnt/g"), false, &read), 0);
        QVERIFY(read == id);
    }
};

VORTHANEL_TEST_MAIN(TestSameItem)
#include "tst_sameitem.moc"
