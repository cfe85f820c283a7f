/*
 * Tests Fncts::RemoveFileOrFolder and RemoveEntryAt, the link makers MakeSymbLk and MakeShortcut,
 * and RevealEltFinder. The deletion tests build trees in a TempTree and pass an observer that is
 * called for each removed item, used either to record the order or to change the tree mid-way.
 * They then check what is left, the return value (true when something stayed) and the stop flag
 * Fncts::ArretUrg. Some tests swap calls in Fncts::removalCalls() to change device numbers or to
 * exchange folders between a status read and an open; cleanup puts those calls back and clears
 * ArretUrg. Tests needing a bind mount or inode reuse are skipped when the system cannot provide
 * them.
 */
#include "BindMount.h"
#include "FnctsDelete.h"
#include "FnctsState.h"
#include "FolderEntries.h"
#include "FolderHandle.h"
#include "TempTree.h"
#include "TestMain.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using Platform::FileItem;
using TestSupport::TempTree;

namespace {

// Replaces a file by a folder that is not empty, so that removing it as a file is refused by the system.
void makeUnremovable(TempTree& t, const QByteArray& rel)
{
    ::unlink(t.path(rel).constData());
    // The path below rel makes rel a folder that is not empty.
    t.file(rel + "/inside");
}

} // namespace

class TestFnctsDelete : public QObject
{
    Q_OBJECT

private:
    // Paths relative to the tree root, in the order the observer saw them.
    QList<QByteArray> removed_;
    QByteArray rootPath_;

    // Keeps the root with a trailing slash so that mid() strips it: with root "/tmp/x", the prefix
    // is "/tmp/x/" (7 bytes), and "/tmp/x/root/a.txt" is recorded as "root/a.txt".
    Fncts::RemovalObserver recorder(const TempTree& t)
    {
        rootPath_ = t.root() + '/';
        return [this](const FileItem& item) { removed_.append(item.path().mid(rootPath_.size())); };
    }

private Q_SLOTS:
    void init()
    {
        // Several tests set the stop flag, and stoppable removals read it, so it must start
        // cleared.
        Fncts::ArretUrg = false;
        removed_.clear();
        TestSupport::fakes().reset();
    }
    void cleanup()
    {
        Fncts::ArretUrg = false;
        // Puts back the default removal calls so that a changed entryStatus or openFolder cannot
        // reach the next test.
        Fncts::removalCalls() = {};
    }

    void singleItems_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::newRow("file") << QByteArray("file.txt");
        QTest::newRow("empty folder") << QByteArray("empty");
        QTest::newRow("dangling link") << QByteArray("dangling");
        QTest::newRow("link loop") << QByteArray("loop");
        QTest::newRow("255-byte name") << QByteArray(255, 'n');
        QTest::newRow("missing item counts as gone") << QByteArray("missing");
    }
    // Each kind of item is removed and the call returns false. Five items are made, so four remain
    // afterwards, or all five when the missing name was asked for. A self-looping link is removed
    // as a link.
    void singleItems()
    {
        QFETCH(QByteArray, item);
        TempTree t;
        t.file("file.txt");
        t.folder("empty");
        t.symlink("dangling", t.path("nowhere"));
        t.symlink("loop", t.path("loop"));
        t.file(QByteArray(255, 'n'));
        QVERIFY(!Fncts::RemoveFileOrFolder(FileItem(t.path(item)), false));
        QVERIFY(!t.exists(item));
        QCOMPARE(t.list().size(), item == "missing" ? 5 : 4);
    }

    // Files go first in name order, then each subfolder depth-first in name order, then the folder
    // itself. An .app folder is handled like any other folder.
    void treeGoesFilesFirstThenSubfoldersThenTheFolder()
    {
        TempTree t;
        t.file("root/b.txt");
        t.file("root/a.txt");
        t.file("root/sub1/c.txt");
        t.folder("root/sub2");
        t.file("root/Calc.app/Contents/Info");
        QVERIFY(!Fncts::RemoveFileOrFolder(FileItem(t.path("root")), false, recorder(t)));
        QCOMPARE(removed_, (QList<QByteArray>{"root/a.txt", "root/b.txt", "root/Calc.app/Contents/Info",
                                              "root/Calc.app/Contents", "root/Calc.app", "root/sub1/c.txt",
                                              "root/sub1", "root/sub2", "root"}));
        QVERIFY(t.list().isEmpty());
    }

    // Every link inside the tree is removed as itself: absolute, relative, dangling and looping
    // links alike. The targets outside stay, and so does a name with a byte outside ASCII.
    void linksAreRemovedAsThemselves()
    {
        TempTree t;
        t.file("outside/keep.txt", "keep");
        t.file("outsideFile", "file");
        t.symlink("root/toFolder", t.path("outside"));
        t.symlink("root/toFile", t.path("outsideFile"));
        t.symlink("root/relative", "../outside");
        t.symlink("root/dangling", t.path("nowhere"));
        t.symlink("root/loop", t.path("root/loop"));
        t.file("root/caf\xe9");
        QVERIFY(!Fncts::RemoveFileOrFolder(FileItem(t.path("root")), false));
        QVERIFY(!t.exists("root"));
        QCOMPARE(t.read("outside/keep.txt"), QByteArray("keep"));
        QCOMPARE(t.read("outsideFile"), QByteArray("file"));
    }

    // A link given directly, even with stoppable on, removes only the link; the folder it points
    // to keeps its content.
    void aLinkGivenAsTheItemLeavesItsTarget()
    {
        TempTree t;
        t.file("folder/keep.txt");
        t.symlink("link", t.path("folder"));
        QVERIFY(!Fncts::RemoveFileOrFolder(FileItem(t.path("link")), true));
        QVERIFY(!t.exists("link"));
        QVERIFY(t.exists("folder/keep.txt"));
    }

    // Once a.txt is gone, sub is renamed away and a link to outside/ is put in its place. The
    // deletion removes that link without entering it, so outside/ and the moved folder keep their
    // files, and the call still reports nothing left.
    void aFolderSwappedForALinkMidWayIsNotGoneThrough()
    {
        TempTree t;
        t.file("outside/keep.txt");
        t.file("root/a.txt");
        t.file("root/sub/x.txt");
        bool swapped = false;
        auto swap = [&](const FileItem& item) {
            if (swapped || item.nameBytes() != "a.txt")
                return;
            swapped = true;
            std::rename(t.path("root/sub").constData(), t.path("moved").constData());
            t.symlink("root/sub", t.path("outside"));
        };
        QVERIFY(!Fncts::RemoveFileOrFolder(FileItem(t.path("root")), false, swap));
        QVERIFY(swapped);
        QVERIFY(!t.exists("root"));
        QVERIFY(t.exists("outside/keep.txt"));
        QVERIFY(t.exists("moved/x.txt"));
    }

    // root/{bad/{a, b, c, deeper/{y}}, good/{z}}: removing b is refused once a is gone.
    void refusedRemoval_data()
    {
        QTest::addColumn<bool>("stoppable");
        QTest::newRow("not stoppable: siblings still go") << false;
        QTest::newRow("stoppable: the failure stops the job") << true;
    }
    // The refused removal makes the call return true in both cases. The rest of that folder level
    // is not tried. With stoppable on, the failure also sets ArretUrg and stops before good/;
    // without it, good/ is removed.
    void refusedRemoval()
    {
        QFETCH(bool, stoppable);
        TempTree t;
        for (const char* f : {"root/bad/a", "root/bad/b", "root/bad/c", "root/bad/deeper/y", "root/good/z"})
            t.file(f);
        auto sabotage = [&](const FileItem& item) {
            if (item.nameBytes() == "a")
                makeUnremovable(t, "root/bad/b");
        };
        QVERIFY(Fncts::RemoveFileOrFolder(FileItem(t.path("root")), stoppable, sabotage));
        QVERIFY(!t.exists("root/bad/a"));
        QVERIFY(t.exists("root/bad/b"));
        // The rest of the failing level is not tried.
        QVERIFY(t.exists("root/bad/c"));
        QVERIFY(t.exists("root/bad/deeper/y"));
        QCOMPARE(t.exists("root/good"), stoppable);
        QCOMPARE(Fncts::ArretUrg.load(), stoppable);
    }

    // root/{a, m/{keep}, z/{y}} where m is outside/ mounted in the tree, or root/m given itself.
    void aMountedFolderIsNeverEntered_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<bool>("stoppable");
        QTest::newRow("mounted inside the tree") << QByteArray("root") << false;
        QTest::newRow("mounted inside the tree, stoppable") << QByteArray("root") << true;
        QTest::newRow("the mount point itself") << QByteArray("root/m") << false;
    }
    // The mounted folder is never entered, so its content survives, and the call returns true.
    // With stoppable on, ArretUrg is set and the removal stops, so root/z remains. Without it,
    // siblings after m are still removed. root/a goes either way.
    void aMountedFolderIsNeverEntered()
    {
        QFETCH(QByteArray, item);
        QFETCH(bool, stoppable);
        TempTree t;
        t.file("outside/keep", "keep");
        t.file("root/a");
        t.folder("root/m");
        t.file("root/z/y");
        const TestSupport::BindMount mount(t.path("outside"), t.path("root/m"));
        if (!mount.mounted())
            QSKIP("a bind mount needs root and the right to mount");
        QVERIFY(Fncts::RemoveFileOrFolder(FileItem(t.path(item)), stoppable));
        QCOMPARE(t.read("root/m/keep"), QByteArray("keep"));
        QCOMPARE(Fncts::ArretUrg.load(), stoppable);
        if (item == "root") {
            QVERIFY(!t.exists("root/a"));
            QCOMPARE(t.exists("root/z"), stoppable);
        }
    }

    void aFolderOnAnotherDeviceIsAFailure()
    {
        TempTree t;
        for (const char* f : {"root/a", "root/other/x", "root/z/y"})
            t.file(f);
        // Makes "other" look like it is on another device by changing its st_dev after a
        // successful status read.
        Fncts::removalCalls().entryStatus = [](int fd, const QByteArray& name, struct stat* st,
                                               Platform::ItemId* id) {
            const int err = Platform::entryStatusAt(fd, name, st, id);
            if (err == 0 && name == "other")
                st->st_dev += 1;
            return err;
        };
        // That folder is treated like a mount point: it is left, and the call returns true. Being
        // non-stoppable, it still removes a and z.
        QVERIFY(Fncts::RemoveFileOrFolder(FileItem(t.path("root")), false));
        QVERIFY(t.exists("root/other/x"));
        QVERIFY(!t.exists("root/a"));
        QVERIFY(!t.exists("root/z"));
    }

    // Locked: the owner has no write permission. root/{a, locked, sub/{x}} and root/{sealed/{inside}}.
    void lockedItemsStay_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QByteArray>("locked");
        QTest::addColumn<QList<QByteArray>>("gone");
        QTest::newRow("a locked file")
            << QByteArray("root/locked") << QByteArray("root/locked") << QList<QByteArray>{};
        QTest::newRow("a folder stops at its locked file")
            << QByteArray("root") << QByteArray("root/locked") << QList<QByteArray>{"root/a"};
        QTest::newRow("a locked folder is not entered")
            << QByteArray("root/sealed") << QByteArray("root/sealed") << QList<QByteArray>{};
    }
    // Locked items (a 0444 file, a 0555 folder) are left with their inode and mode unchanged, and
    // the stoppable call sets ArretUrg. When root is given, a goes before locked by name order,
    // and the stop then keeps everything after it.
    void lockedItemsStay()
    {
        QFETCH(QByteArray, item);
        QFETCH(QByteArray, locked);
        QFETCH(QList<QByteArray>, gone);
        TempTree t;
        t.file("root/a");
        t.file("root/locked", "kept", 0444);
        t.file("root/sub/x");
        t.file("root/sealed/inside");
        ::chmod(t.path("root/sealed").constData(), 0555);
        struct stat before;
        QCOMPARE(::lstat(t.path(locked).constData(), &before), 0);
        QVERIFY(Fncts::RemoveFileOrFolder(FileItem(t.path(item)), true));
        QVERIFY(Fncts::ArretUrg.load());
        struct stat after;
        QCOMPARE(::lstat(t.path(locked).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        QVERIFY(t.exists("root/sealed/inside"));
        QCOMPARE(t.read("root/locked"), QByteArray("kept"));
        for (const QByteArray& g : gone)
            QVERIFY2(!t.exists(g), g.constData());
        ::chmod(t.path("root/sealed").constData(), 0755);
    }

    void anEntryReplacedSinceItWasReadIsLeft_data()
    {
        QTest::addColumn<bool>("sameInode");
        QTest::newRow("another inode") << false;
        QTest::newRow("the freed inode number handed out again") << true;
    }
    // RemoveEntryAt gets the identity read before the entry was replaced. The replacement is left
    // in place with its content, whether it has a new inode or the same inode number reused. This
    // does not set ArretUrg even with stoppable on.
    void anEntryReplacedSinceItWasReadIsLeft()
    {
        QFETCH(bool, sameInode);
        TempTree t;
        t.file("folder/item");
        Fncts::ItemIdentity asked;
        QCOMPARE(Platform::itemIdAt(t.path("folder/item"), false, &asked), 0);
        if (sameInode) {
            // ext4 gives the freed number to the next item made, mostly at once.
            Platform::ItemId made;
            // Recreates the file up to 20 times until it receives the inode number of the first
            // one.
            for (int attempt = 0; attempt < 20 && made.inode != asked.inode; ++attempt) {
                ::unlink(t.path("folder/item").constData());
                t.file("folder/item", "other");
                QCOMPARE(Platform::itemIdAt(t.path("folder/item"), false, &made), 0);
            }
            if (made.inode != asked.inode)
                QSKIP("the file system did not hand the inode number out again");
        } else {
            // Made while the first still exists, so that it cannot reuse its inode.
            t.file("folder/new", "other");
            // rename puts the new file under the old name in one step, while the first file still
            // holds its inode.
            QCOMPARE(std::rename(t.path("folder/new").constData(), t.path("folder/item").constData()), 0);
        }
        Platform::FolderHandle folder;
        QCOMPARE(folder.open(t.path("folder")), 0);
        QVERIFY(Fncts::RemoveEntryAt(folder.fd(), FileItem(t.path("folder/item")), true, {}, &asked));
        QCOMPARE(t.read("folder/item"), QByteArray("other"));
        QVERIFY(!Fncts::ArretUrg.load());
    }

    // top/junk/{j1..j5} is to go; work/victim/{v1..v5} lies outside. Another process exchanges the two
    // folders after the deletion has read junk's status, before it opens it.
    void aFolderSwappedInBeforeItsOpeningIsLeft_data()
    {
        QTest::addColumn<QByteArray>("given");
        QTest::addColumn<bool>("asked"); // through an open parent, with the identity the caller read
        QTest::addColumn<bool>("stoppable");
        QTest::newRow("the folder given") << QByteArray("top/junk") << false << false;
        QTest::newRow("the folder given, stoppable") << QByteArray("top/junk") << false << true;
        QTest::newRow("a folder inside the one given") << QByteArray("top") << false << false;
        QTest::newRow("an entry of an open folder, as read earlier")
            << QByteArray("top/junk") << true << true;
    }
    void aFolderSwappedInBeforeItsOpeningIsLeft()
    {
        QFETCH(QByteArray, given);
        QFETCH(bool, asked);
        QFETCH(bool, stoppable);
        TempTree t;
        QList<QByteArray> victims;
        for (int i = 1; i <= 5; ++i) {
            t.file("top/junk/j" + QByteArray::number(i) + ".txt");
            victims.append("v" + QByteArray::number(i) + ".txt");
            t.file("work/victim/" + victims.last(), "keep");
        }
        Fncts::ItemIdentity identity;
        QCOMPARE(Platform::itemIdAt(t.path("top/junk"), false, &identity), 0);
        int swaps = 0;
        Fncts::removalCalls().openFolder = [&](Platform::FolderHandle& folder, int fd,
                                               const QByteArray& name) {
            // On the first open of "junk", the two folders are exchanged atomically. If the
            // exchange fails, swaps is set far from 1, so the check below fails instead of passing
            // without the race.
            if (name == "junk" && swaps++ == 0 &&
                ::renameat2(AT_FDCWD, t.path("top/junk").constData(), AT_FDCWD,
                            t.path("work/victim").constData(), RENAME_EXCHANGE) != 0)
                swaps = -100;
            return folder.openChildAt(fd, name);
        };
        bool left = false;
        if (asked) {
            Platform::FolderHandle top;
            QCOMPARE(top.open(t.path("top")), 0);
            left = Fncts::RemoveEntryAt(top.fd(), FileItem(t.path(given)), stoppable, {}, &identity);
        } else {
            left = Fncts::RemoveFileOrFolder(FileItem(t.path(given)), stoppable);
        }
        // junk is opened exactly once, with no second attempt after the exchange.
        QCOMPARE(swaps, 1);
        QVERIFY(left);
        QCOMPARE(Fncts::ArretUrg.load(), stoppable);
        // The outside folder now stands in junk's place, whole.
        QCOMPARE(t.list("top/junk"), victims);
        for (const QByteArray& v : std::as_const(victims))
            QCOMPARE(t.read("top/junk/" + v), QByteArray("keep"));
    }

    // Once junk is emptied, an empty folder from outside takes its name before junk itself is removed.
    void anEmptyFolderSwappedInBeforeTheRemovalStays()
    {
        TempTree t;
        t.file("top/junk/j1.txt");
        t.file("top/junk/j2.txt");
        t.folder("work/empty");
        struct stat outside;
        QCOMPARE(::lstat(t.path("work/empty").constData(), &outside), 0);
        // Exchanges the emptied junk with the empty outside folder just after j2.txt is removed,
        // before junk itself goes.
        auto swap = [&](const FileItem& item) {
            if (item.nameBytes() == "j2.txt")
                ::renameat2(AT_FDCWD, t.path("top/junk").constData(), AT_FDCWD,
                            t.path("work/empty").constData(), RENAME_EXCHANGE);
        };
        QVERIFY(Fncts::RemoveFileOrFolder(FileItem(t.path("top/junk")), false, swap));
        struct stat there;
        QCOMPARE(::lstat(t.path("top/junk").constData(), &there), 0);
        // The outside folder's inode is still at top/junk, so the swapped-in folder was not
        // removed. The old junk, now at work/empty, is empty.
        QCOMPARE(there.st_ino, outside.st_ino);
        QVERIFY(t.list("work/empty").isEmpty());
    }

    // root/{f1, f2, s1/{g1}, s2/{h1}}: the stop comes once f1 is gone.
    void stopRequest_data()
    {
        QTest::addColumn<bool>("stoppable");
        QTest::newRow("stoppable: levels not entered stay") << true;
        QTest::newRow("not stoppable: everything goes") << false;
    }
    // ArretUrg is set once f1 is gone. A stoppable call still removes f2, since the current level
    // finishes its files. It then enters no subfolder, keeps root and returns true. A
    // non-stoppable call ignores the flag and removes everything.
    void stopRequest()
    {
        QFETCH(bool, stoppable);
        TempTree t;
        for (const char* f : {"root/f1", "root/f2", "root/s1/g1", "root/s2/h1"})
            t.file(f);
        auto stop = [](const FileItem& item) {
            if (item.nameBytes() == "f1")
                Fncts::ArretUrg = true;
        };
        QCOMPARE(Fncts::RemoveFileOrFolder(FileItem(t.path("root")), stoppable, stop), stoppable);
        // The current level finishes its files.
        QVERIFY(!t.exists("root/f2"));
        QCOMPARE(t.exists("root/s1/g1"), stoppable);
        QCOMPARE(t.exists("root/s2/h1"), stoppable);
        QCOMPARE(t.exists("root"), stoppable);
    }

    // A stop already requested makes a stoppable call remove nothing and return true; a
    // non-stoppable call removes the file regardless.
    void stopAlreadyRequestedDeletesNothing()
    {
        TempTree t;
        t.file("file");
        Fncts::ArretUrg = true;
        QVERIFY(Fncts::RemoveFileOrFolder(FileItem(t.path("file")), true));
        QVERIFY(t.exists("file"));
        QVERIFY(!Fncts::RemoveFileOrFolder(FileItem(t.path("file")), false));
        QVERIFY(!t.exists("file"));
    }

    // The filesystem root and a null item both return true without any attempt.
    void rootFolderIsNeverTried()
    {
        QVERIFY(Fncts::RemoveFileOrFolder(FileItem(QByteArray("/")), false));
        QVERIFY(Fncts::RemoveFileOrFolder(FileItem(), false));
    }

    // Name and suffix are joined to make the link name. A taken name (even by a dangling link), an
    // empty name, a name with a slash, "..", and 252+4 = 256 bytes, which is over the 255-byte
    // limit, are all refused.
    void links_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("made");
        QTest::newRow("name and extension") << "report"
                                            << ".txt" << true;
        QTest::newRow("whole name, no suffix") << "report copy.txt"
                                               << "" << true;
        QTest::newRow("name taken") << "taken"
                                    << "" << false;
        QTest::newRow("taken by a dangling link") << "dangling"
                                                  << "" << false;
        QTest::newRow("both empty") << ""
                                    << "" << false;
        QTest::newRow("slash in the name") << "../escape"
                                           << "" << false;
        QTest::newRow("dot dot") << ".."
                                 << "" << false;
        QTest::newRow("256 bytes") << QString(252, QLatin1Char('x')) << ".txt" << false;
    }
    // MakeSymbLk returns 0 when it made the link and 1 when it did not. MakeShortcut returns the
    // new item or a null one. Each link is unlinked after its check, so dest must end up exactly
    // as before, with nothing created outside it.
    void links()
    {
        QFETCH(QString, name);
        QFETCH(QString, suffix);
        QFETCH(bool, made);
        TempTree t;
        t.file("target.txt", "content");
        t.file("dest/taken", "keep");
        t.symlink("dest/dangling", t.path("nowhere"));
        const FileItem target(t.path("target.txt"));
        const FileItem dest(t.path("dest"));
        const QList<QByteArray> before = t.list("dest");

        QCOMPARE(Fncts::MakeSymbLk(target, dest, name, suffix), made ? 0 : 1);
        if (made) {
            const FileItem link = dest.child(name + suffix);
            QCOMPARE(link.linkTarget(), target.path());
            QVERIFY(::unlink(link.path().constData()) == 0);
        }
        const FileItem alias = Fncts::MakeShortcut(target, dest, name, suffix);
        QCOMPARE(!alias.isNull(), made);
        if (made) {
            QCOMPARE(alias, dest.child(name + suffix));
            QCOMPARE(alias.resolved(), target);
            QVERIFY(::unlink(alias.path().constData()) == 0);
        }
        QCOMPARE(t.list("dest"), before);
        QCOMPARE(t.read("dest/taken"), QByteArray("keep"));
        QVERIFY(!t.exists("escape"));
    }

    // A folder can be a link target, and the link stores its absolute path. A null target, a null
    // destination, or a destination that does not exist each give 1, or a null item from
    // MakeShortcut.
    void linkToAFolderAndNullItems()
    {
        TempTree t;
        t.folder("target");
        t.folder("dest");
        QCOMPARE(Fncts::MakeSymbLk(FileItem(t.path("target")), FileItem(t.path("dest")), "t", ""), 0);
        QCOMPARE(t.list("dest"), QList<QByteArray>{"t"});
        QCOMPARE(FileItem(t.path("dest/t")).linkTarget(), t.path("target"));
        QCOMPARE(Fncts::MakeSymbLk(FileItem(), FileItem(t.path("dest")), "n", ""), 1);
        QCOMPARE(Fncts::MakeSymbLk(FileItem(t.path("target")), FileItem(), "n", ""), 1);
        QCOMPARE(Fncts::MakeSymbLk(FileItem(t.path("target")), FileItem(t.path("missing")), "n", ""), 1);
        QVERIFY(
            Fncts::MakeShortcut(FileItem(t.path("target")), FileItem(t.path("missing")), "n", "").isNull());
    }

    void reveal()
    {
        auto& desktop = TestSupport::fakes().desktop;
        const FileItem file(QByteArray("/some/folder/caf\xe9.txt"));
        Fncts::RevealEltFinder(file);
        QCOMPARE(desktop.revealed, QList<QByteArray>{file.path()});
        QVERIFY(desktop.openedUrls.isEmpty());

        Fncts::RevealEltFinder(FileItem(QByteArray("/")));
        QCOMPARE(desktop.openedUrls, QList<QUrl>{QUrl(QStringLiteral("file:///"))});

        Fncts::RevealEltFinder(FileItem());
        QCOMPARE(desktop.revealed.size(), 1);
        QCOMPARE(desktop.openedUrls.size(), 1);
    }
};

VORTHANEL_TEST_MAIN(TestFnctsDelete)
#include "tst_fnctsdelete.moc"
