// Replacing a whole file while another program of the same user changes the folder: only the file read
// is replaced, only by the file written, and nothing outside the folder is touched.

#include "FolderHandle.h"
#include "SameItem.h"
#include "TempTree.h"
#include "TestMain.h"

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
};

VORTHANEL_TEST_MAIN(TestSameItem)
#include "tst_sameitem.moc"
