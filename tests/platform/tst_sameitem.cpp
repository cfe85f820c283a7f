// Replacing a whole file while another program of the same user changes the folder: only the file read
// is replaced, only by the file written, and nothing outside the folder is touched. An item's identity is
// that one item's, never that of another made later under its inode number.

#include "Alias.h"
#include "AtomicWrite.h"
#include "BindMount.h"
#include "FileItem.h"
#include "FolderHandle.h"
#include "SameItem.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <unistd.h>

using Platform::ItemId;
using Platform::ItemType;
using TestSupport::TempTree;

Q_DECLARE_METATYPE(Platform::ItemId)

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
    void cleanup()
    {
        Platform::replaceFileCalls() = {};
        Platform::setFileSystemTypeReader({});
    }

    // Each pair compares alike both ways. == asks whether the item at a recorded place is the one
    // recorded; sameItemNow whether two items read while both were loaded are one.
    void identitiesCompare_data()
    {
        QTest::addColumn<ItemId>("a");
        QTest::addColumn<ItemId>("b");
        QTest::addColumn<bool>("atItsPlace");
        QTest::addColumn<bool>("now");
        const ItemType file = ItemType::File;
        QTest::newRow("no birth time on one side")
            << ItemId(1, 7, 0, file) << ItemId(1, 7, 5, file) << true << true;
        QTest::newRow("another birth time")
            << ItemId(1, 7, 6, file) << ItemId(1, 7, 5, file) << false << false;
        QTest::newRow("another device") << ItemId(2, 7, 5, file) << ItemId(1, 7, 5, file) << false << false;
        QTest::newRow("a folder under the file's number")
            << ItemId(1, 7, 0, ItemType::Folder) << ItemId(1, 7, 0, file) << false << false;
        QTest::newRow("no type on one side") << ItemId(1, 7, 5) << ItemId(1, 7, 5, file) << true << true;
        QTest::newRow("numbers that do not last: another number")
            << ItemId(1, 8, 0, file, false) << ItemId(1, 7, 0, file, false) << true << false;
        QTest::newRow("numbers that do not last: another type")
            << ItemId(1, 8, 0, ItemType::Link, false) << ItemId(1, 7, 0, file, false) << false << false;
        QTest::newRow("numbers that do not last: another birth time")
            << ItemId(1, 8, 6, file, false) << ItemId(1, 7, 5, file, false) << false << false;
        QTest::newRow("one side read where numbers last")
            << ItemId(1, 8, 0, file, true) << ItemId(1, 7, 0, file, false) << false << false;
    }
    void identitiesCompare()
    {
        QFETCH(ItemId, a);
        QFETCH(ItemId, b);
        QFETCH(bool, atItsPlace);
        QFETCH(bool, now);
        QCOMPARE(a == b, atItsPlace);
        QCOMPARE(b == a, atItsPlace);
        QCOMPARE(sameItemNow(a, b), now);
        QCOMPARE(sameItemNow(b, a), now);
    }

    // The item found at an item's place, by the kind of file system it lies on. Where inode numbers last,
    // device, inode and birth time decide; where the file system makes them up each time an item is
    // loaded, the item there of the same type and, where given, birth time is the one recorded.
    void anItemAtItsPlaceByTheKindOfItsFileSystem_data()
    {
        QTest::addColumn<quint64>("fileSystemType"); // statfs f_type
        QTest::addColumn<bool>("lasting");
        QTest::addColumn<QString>("change");  // what is put in the file's place after its identity is read
        QTest::addColumn<bool>("birthKnown"); // else the identity recorded has no birth time
        QTest::addColumn<bool>("same");
        for (const bool lasting : {true, false}) {
            const quint64 type = lasting ? EXT4_SUPER_MAGIC : EXFAT_SUPER_MAGIC;
            const QByteArray kind = lasting ? "numbers last: " : "numbers made up: ";
            auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow((kind + name).constData()) << type << lasting;
            };
            row("the same item") << "" << true << true;
            row("the same item, no birth time") << "" << false << true;
            row("another file, no birth time") << "file" << false << !lasting;
            row("a folder, no birth time") << "folder" << false << false;
            row("a link, no birth time") << "link" << false << false;
            row("another birth time") << "birth" << true << false;
        }
        // /tmp and /run/user are tmpfs, whose numbers last; FAT sticks make them up (the file moved in
        // stands for the item loaded again under a new number).
        QTest::newRow("tmpfs: another file, no birth time")
            << quint64(TMPFS_MAGIC) << true << "file" << false << false;
        QTest::newRow("FAT: another file, no birth time")
            << quint64(MSDOS_SUPER_MAGIC) << false << "file" << false << true;
    }
    void anItemAtItsPlaceByTheKindOfItsFileSystem()
    {
        QFETCH(quint64, fileSystemType);
        QFETCH(bool, lasting);
        QFETCH(QString, change);
        QFETCH(bool, birthKnown);
        QFETCH(bool, same);
        int reads = 0;
        Platform::setFileSystemTypeReader([&reads, fileSystemType](int, quint64* type) {
            ++reads;
            *type = fileSystemType;
            return 0;
        });
        TempTree t;
        t.file("d/f", "one");
        ItemId expected;
        QCOMPARE(Platform::itemIdAt(t.path("d/f"), false, &expected), 0);
        QCOMPARE(expected.inodesLast, lasting);
        QCOMPARE(expected.type, ItemType::File);
        if (birthKnown && expected.birth == 0)
            QSKIP("the file system of the test folder keeps no birth time");
        if (!birthKnown)
            expected.birth = 0;
        if (change == QLatin1String("birth"))
            expected.birth += 1;
        // Made while the file still exists, so that the newcomer has another inode number.
        if (change == QLatin1String("file"))
            t.file("d/new", "two");
        else if (change == QLatin1String("folder"))
            t.folder("d/new");
        else if (change == QLatin1String("link"))
            t.symlink("d/new", t.path("d/f"));
        if (change == QLatin1String("folder"))
            QCOMPARE(::unlink(t.path("d/f").constData()), 0);
        if (t.exists("d/new"))
            QCOMPARE(std::rename(t.path("d/new").constData(), t.path("d/f").constData()), 0);

        Platform::FolderHandle folder;
        QCOMPARE(folder.open(t.path("d")), 0);
        QCOMPARE(Platform::entryIsItem(folder.fd(), "f", expected), same);
        QCOMPARE(Platform::FileItem(t.path("d/f")).status().id() == expected, same);
        const Platform::FileStatus listed = Platform::FileItem(t.path("d/f")).statusWithoutDates();
        QCOMPARE(listed.id() == expected, same);
        // The kind is read once for the device, not for each item.
        QVERIFY2(reads <= 2, QByteArray::number(reads).constData());
    }

    // While the new file is written or just before the swap, another program puts an item under the new
    // file's temporary name, or in the old file's place. The replacement fails, the old entry is back in
    // its place (or never left it, on a file system that cannot swap), and the outside file keeps its mode
    // and content.
    void itemsPutInEitherPlaceAreLeft_data()
    {
        QTest::addColumn<QByteArray>("intruder"); // moved in, from the folder
        QTest::addColumn<bool>("overTemporary");  // else over the old file, which goes to "old"
        QTest::addColumn<bool>("cannotSwap");
        QTest::addColumn<bool>("whileWritten"); // else just before the swap
        QTest::newRow("a link to an outside file under the temporary name")
            << QByteArray("link") << true << false << false;
        QTest::newRow("a hard link to an outside file under the temporary name")
            << QByteArray("hard") << true << false << false;
        QTest::newRow("a hard link to an outside file in the old file's place")
            << QByteArray("hard") << false << false << false;
        QTest::newRow("a hard link to an outside file in the old file's place while the new one is written")
            << QByteArray("hard") << false << false << true;
        QTest::newRow("a link under the temporary name, on a file system that cannot swap")
            << QByteArray("link") << true << true << false;
        QTest::newRow(
            "a hard link to an outside file in the old file's place, on a file system that cannot swap")
            << QByteArray("hard") << false << true << false;
    }
    void itemsPutInEitherPlaceAreLeft()
    {
        QFETCH(QByteArray, intruder);
        QFETCH(bool, overTemporary);
        QFETCH(bool, cannotSwap);
        QFETCH(bool, whileWritten);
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
        const auto intrude = [&](int fd, const QByteArray& temporary) {
            if (!overTemporary)
                QVERIFY(::renameat(fd, "f", fd, "old") == 0);
            moved =
                ::renameat(fd, intruder.constData(), fd, overTemporary ? temporary.constData() : "f") == 0;
        };
        if (whileWritten)
            Platform::replaceFileCalls().afterMade = intrude;
        else
            Platform::replaceFileCalls().beforeSwap = intrude;
        if (cannotSwap)
            Platform::replaceFileCalls().swap = [](int, const QByteArray&, const QByteArray&) {
                return EINVAL;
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
        } else if (cannotSwap) {
            // Nothing is renamed over the item found in the old file's place; the file made goes.
            QCOMPARE(inodeOf(t.path("d/f")), intruderInode);
            QCOMPARE(t.list("d"), (QList<QByteArray>{"f", "link", "old"}));
            QCOMPARE(t.read("d/old"), old);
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

    // The user's file is deleted just before the swap: the swap's own failure is the answer, and the file
    // made for it goes.
    void aFileGoneBeforeTheSwapLeavesNoTemporaryFile()
    {
        TempTree t;
        t.file("d/f", "[Dolphin]\nViewMode=1\n");
        Platform::FolderHandle folder;
        QCOMPARE(folder.open(t.path("d")), 0);
        Platform::ItemId expected;
        int err = 0;
        Platform::readWholeFileAtWithId(folder.fd(), "f", &expected, &err, 1024);
        Platform::replaceFileCalls().beforeSwap = [](int fd, const QByteArray&) {
            QVERIFY(::unlinkat(fd, "f", 0) == 0);
        };
        QCOMPARE(Platform::replaceFileAtIf(folder.fd(), "f", "[Dolphin]\nViewMode=2\n", expected), ENOENT);
        QCOMPARE(t.list("d"), QList<QByteArray>());
    }

    // Where inode numbers do not last and the file system keeps no birth time, another program's file put
    // under the temporary name just before the swap differs from the file made only by its inode number:
    // it is never taken for ours, so it never takes the user's name and the old file never goes.
    void anotherFileUnderTheTemporaryNameIsNotTheOneMade_data()
    {
        QTest::addColumn<bool>("cannotSwap");
        QTest::newRow("swapped") << false;
        QTest::newRow("on a file system that cannot swap") << true;
    }
    void anotherFileUnderTheTemporaryNameIsNotTheOneMade()
    {
        QFETCH(bool, cannotSwap);
        Platform::setFileSystemTypeReader([](int, quint64* type) {
            *type = EXFAT_SUPER_MAGIC;
            return 0;
        });
        TempTree t;
        const QByteArray old = "[Dolphin]\nViewMode=1\n";
        t.file("d/f", old);
        t.file("d/.f.made", "[Dolphin]\nViewMode=2\n");
        t.file("d/other", "other");
        const ino_t otherInode = inodeOf(t.path("d/other"));
        ItemId expected;
        ItemId made;
        QCOMPARE(Platform::itemIdAt(t.path("d/f"), false, &expected), 0);
        QCOMPARE(Platform::itemIdAt(t.path("d/.f.made"), false, &made), 0);
        QVERIFY(!made.inodesLast);
        made.birth = 0; // as read where no birth time is kept

        Platform::FolderHandle folder;
        QCOMPARE(folder.open(t.path("d")), 0);
        Platform::replaceFileCalls().beforeSwap = [](int fd, const QByteArray& temporary) {
            QVERIFY(::renameat(fd, "other", fd, temporary.constData()) == 0);
        };
        if (cannotSwap)
            Platform::replaceFileCalls().swap = [](int, const QByteArray&, const QByteArray&) {
                return EINVAL;
            };
        QCOMPARE(Platform::swapIntoPlace(folder.fd(), ".f.made", made, "f", expected),
                 Platform::NotTheSameItem);
        QCOMPARE(t.read("d/f"), old);
        QCOMPARE(t.list("d"), (QList<QByteArray>{".f.made", "f"}));
        QCOMPARE(inodeOf(t.path("d/.f.made")), otherInode);
    }

    // A device's kind is read again once the mounts change, since its number may then be another file
    // system's.
    void aDevicesKindIsReadAgainAfterTheMountsChange()
    {
        quint64 kind = EXT4_SUPER_MAGIC;
        Platform::setFileSystemTypeReader([&kind](int, quint64* type) {
            *type = kind;
            return 0;
        });
        TempTree t;
        t.file("d/f");
        t.folder("mnt");
        ItemId id;
        QCOMPARE(Platform::itemIdAt(t.path("d/f"), false, &id), 0);
        QVERIFY(id.inodesLast);
        // The device's number now stands for another file system, as after an unmount and another mount;
        // any mount changes the mount table.
        kind = EXFAT_SUPER_MAGIC;
        const TestSupport::BindMount bind(t.path("d"), t.path("mnt"));
        if (!bind.mounted())
            QSKIP("a mount needs root");
        QTRY_VERIFY_WITH_TIMEOUT(Platform::itemIdAt(t.path("d/f"), false, &id) == 0 && !id.inodesLast, 20000);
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

    // At the very moment of the swap, another program puts an item under the temporary name (where the
    // old file has just gone), and maybe another one in the user's name. Nothing of its is ever moved
    // into the user's name by the undo, the file written is never removed while the old file is not back
    // in its place, and nothing outside changes.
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
        QTest::newRow("the file written, from the user's name") << QByteArray("f") << QByteArray();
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
        const ino_t inPlaceInode = inPlace.isEmpty() ? 0 : inodeOf(t.path("d/" + inPlace));

        Platform::FolderHandle folder;
        QCOMPARE(folder.open(t.path("d")), 0);
        Platform::ItemId expected;
        int err = 0;
        Platform::readWholeFileAtWithId(folder.fd(), "f", &expected, &err, 1024);
        QByteArray temporaryName;
        ino_t intruderInode = 0;
        bool moved = false;
        Platform::replaceFileCalls().afterSwap = [&](int fd, const QByteArray& temporary) {
            temporaryName = temporary;
            intruderInode = inodeOf(t.path("d/" + intruder));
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
        if (intruder == "f") {
            // The rename took the old file away: the file written is all that is left of the user's.
            QVERIFY(!t.exists("d/f"));
            QCOMPARE(t.read("d/" + temporaryName), written);
        } else if (inPlace.isEmpty()) {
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

    // Once the new link is made, another program puts its own link under the temporary name: that link is
    // never taken for the new one, and the user's link stays as it was.
    void aLinkPutInPlaceOfTheNewOneIsNeverTaken()
    {
        TempTree t;
        const QByteArray outside = t.file("outside", "secret", 0600);
        const QByteArray target = t.file("target", "new target");
        t.symlink("d/alias", t.path("gone"));
        t.symlink("d/stranger", outside);
        const ino_t aliasInode = inodeOf(t.path("d/alias"));
        const ino_t strangerInode = inodeOf(t.path("d/stranger"));

        Platform::FolderHandle folder;
        QCOMPARE(folder.open(t.path("d")), 0);
        Platform::ItemId expected;
        QCOMPARE(Platform::itemIdAt(t.path("d/alias"), false, &expected), 0);
        QByteArray temporaryName;
        Platform::replaceFileCalls().afterMade = [&](int fd, const QByteArray& temporary) {
            temporaryName = temporary;
            QVERIFY(::renameat(fd, "stranger", fd, temporary.constData()) == 0);
        };
        QCOMPARE(int(Platform::replaceLinkAt(folder.fd(), "alias", target, &expected)),
                 int(Platform::LinkReplacement::NotMade));
        QCOMPARE(inodeOf(t.path("d/alias")), aliasInode);
        QCOMPARE(QFile::symLinkTarget(QString::fromUtf8(t.path("d/alias"))),
                 QString::fromUtf8(t.path("gone")));
        QCOMPARE(inodeOf(t.path("d/" + temporaryName)), strangerInode);
    }

    // Once the new file is made, another program puts a link to an outside file under its temporary
    // name: the mode goes on the file made, never through that name, and the link never takes the
    // user's name nor goes with the file made.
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
        const ino_t linkInode = inodeOf(t.path("d/link"));

        Platform::FolderHandle folder;
        QCOMPARE(folder.open(t.path("d")), 0);
        Platform::ItemId expected;
        int err = 0;
        Platform::readWholeFileAtWithId(folder.fd(), "f", &expected, &err, 1024);
        QByteArray temporaryName;
        bool moved = false;
        Platform::replaceFileCalls().afterMade = [&](int fd, const QByteArray& temporary) {
            temporaryName = temporary;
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
        QCOMPARE(inodeOf(t.path("d/" + temporaryName)), linkInode);
    }
};

VORTHANEL_TEST_MAIN(TestSameItem)
#include "tst_sameitem.moc"
