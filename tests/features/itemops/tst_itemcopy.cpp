// The copy of one item into a folder on real trees: what it keeps, what it refuses without touching
// anything, and that a copy failing midway leaves nothing behind.

#include "ItemCopy.h"
#include "SameItem.h"
#include "TempTree.h"
#include "TestMain.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <grp.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using Platform::FileItem;
using TestSupport::TempTree;

class TestItemCopy : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        Platform::itemCopyCalls() = {};
        Platform::setFileSystemTypeReader({});
    }

    void keepsContentModesTimesAndLinks()
    {
        TempTree t;
        const QDateTime when(QDate(2001, 2, 3), QTime(4, 5, 6));
        t.file("src/tree/a.txt", "alpha", 0640);
        t.setModified("src/tree/a.txt", when);
        t.folder("src/tree/locked", 0555);
        t.symlink("src/tree/rel", "a.txt");
        t.folder("outside");
        t.symlink("src/tree/away", t.path("outside"));
        t.setModified("src/tree", when);
        t.folder("dest");

        FileItem made;
        QCOMPARE(Platform::copyItem(FileItem(t.path("src/tree")), FileItem(t.path("dest")), &made), 0);
        QCOMPARE(made.path(), t.path("dest/tree"));
        QCOMPARE(t.read("dest/tree/a.txt"), QByteArray("alpha"));
        QCOMPARE(t.mode("dest/tree/a.txt"), 0640);
        QCOMPARE(t.modified("dest/tree/a.txt"), when);
        QCOMPARE(t.mode("dest/tree/locked"), 0555);
        QCOMPARE(t.modified("dest/tree"), when);
        // Links stay links with their own text; the outside folder is not copied through one.
        QVERIFY(t.isSymlink("dest/tree/rel"));
        QCOMPARE(FileItem(t.path("dest/tree/rel")).linkTarget(), QByteArray("a.txt"));
        QVERIFY(t.isSymlink("dest/tree/away"));
        QCOMPARE(t.list("outside"), QList<QByteArray>());
    }

    // A privileged program copied from someone else must not become a privileged program of the one who
    // copies it.
    void setIdBitsOnlyWithTheSourcesOwnerAndGroup_data()
    {
        QTest::addColumn<bool>("foreign");
        QTest::addColumn<int>("copyMode");
        QTest::newRow("own owner and group") << false << 06755;
        QTest::newRow("another owner or group") << true << 0755;
    }
    void setIdBitsOnlyWithTheSourcesOwnerAndGroup()
    {
        QFETCH(bool, foreign);
        QFETCH(int, copyMode);
        TempTree t;
        const QByteArray source = t.file("prog", "#!/bin/sh\n", 0755);
        t.folder("dest");
        int sourceMode = 06755;
        if (foreign && ::geteuid() == 0) {
            QCOMPARE(::chown(source.constData(), 65534, 65534), 0);
        } else if (foreign) {
            // Without privileges only a group of one's own can be given: a supplementary one.
            QList<gid_t> groups(::getgroups(0, nullptr));
            groups.resize(::getgroups(int(groups.size()), groups.data()));
            const auto other =
                std::find_if(groups.cbegin(), groups.cend(), [](gid_t g) { return g != ::getegid(); });
            if (other == groups.cend())
                QSKIP("No supplementary group to give the source");
            QCOMPARE(::chown(source.constData(), uid_t(-1), *other), 0);
            sourceMode = 02755;
        }
        QCOMPARE(::chmod(source.constData(), mode_t(sourceMode)), 0);
        QCOMPARE(t.mode("prog"), sourceMode);
        QCOMPARE(Platform::copyItem(FileItem(source), FileItem(t.path("dest"))), 0);
        QCOMPARE(t.mode("dest/prog"), copyMode);
    }

    void refusesWithoutTouchingAnything_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("destination");
        QTest::addColumn<int>("error");
        QTest::newRow("file over a file") << QByteArray("src/a.txt") << QByteArray("dest") << EEXIST;
        QTest::newRow("into its own folder") << QByteArray("src/a.txt") << QByteArray("src") << EEXIST;
        QTest::newRow("folder over a folder: no merge")
            << QByteArray("src/sub") << QByteArray("dest") << EEXIST;
        QTest::newRow("folder into itself") << QByteArray("src/sub") << QByteArray("src/sub") << EINVAL;
        QTest::newRow("folder into its subfolder")
            << QByteArray("src/sub") << QByteArray("src/sub/deeper/deepest") << EINVAL;
        QTest::newRow("into itself through a link to it")
            << QByteArray("src/sub") << QByteArray("linkToSub/deeper") << EINVAL;
    }
    void refusesWithoutTouchingAnything()
    {
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, destination);
        QFETCH(int, error);
        TempTree t;
        t.file("src/a.txt", "new");
        t.file("src/sub/x", "x");
        t.folder("src/sub/deeper/deepest");
        t.symlink("linkToSub", t.path("src/sub"));
        t.file("dest/a.txt", "kept");
        t.file("dest/sub/mine", "mine");
        const QList<QByteArray> before = t.list(destination);

        QCOMPARE(Platform::copyItem(FileItem(t.path(source)), FileItem(t.path(destination))), error);
        QCOMPARE(t.list(destination), before);
        QCOMPARE(t.read("dest/a.txt"), QByteArray("kept"));
        QCOMPARE(t.list("dest/sub"), QList<QByteArray>{"mine"});
        QCOMPARE(t.read("src/a.txt"), QByteArray("new"));
    }

    // Where inode numbers do not last, a folder born with the source differs from it only by its number,
    // read while both are loaded: a copy goes into it, and the source still never goes into itself.
    void aFolderBornWithTheSourceIsNotTheSourceWhereInodeNumbersDoNotLast()
    {
        Platform::setFileSystemTypeReader([](int, quint64* type) {
            *type = EXFAT_SUPER_MAGIC;
            return 0;
        });
        TempTree t;
        QVERIFY(t.bornTogether({"src/", "dest/"}));
        t.file("src/x", "x");
        t.folder("src/sub");
        QCOMPARE(Platform::copyItem(FileItem(t.path("src")), FileItem(t.path("dest"))), 0);
        QCOMPARE(t.read("dest/src/x"), QByteArray("x"));
        QCOMPARE(Platform::copyItem(FileItem(t.path("src")), FileItem(t.path("src/sub"))), EINVAL);
    }

    void failureMidwayRemovesWhatItMade()
    {
        TempTree t;
        t.file("src/tree/a/1.txt", "1");
        t.symlink("src/tree/a/link", "1.txt");
        t.file("src/tree/b/2.txt", "2");
        // A named pipe is no file to copy: the copy stops there, after "a" and its link were copied.
        QCOMPARE(::mkfifo(t.path("src/tree/b/pipe").constData(), 0644), 0);
        t.folder("dest");
        QCOMPARE(Platform::copyItem(FileItem(t.path("src/tree")), FileItem(t.path("dest"))), ENOTSUP);
        QCOMPARE(t.list("dest"), QList<QByteArray>());
        QCOMPARE(t.read("src/tree/a/1.txt"), QByteArray("1"));
    }

    // Another program moves a made folder away and puts an outside folder, locked (a file 0444 in a
    // folder 0555), in its place; the copy fails afterwards, on a named pipe or on the folder it cannot
    // open as the one made, or, with nothing else failing, when it comes to give the made folders their
    // modes. The outside folder keeps its content and its modes: the clean-up removes only what the copy
    // made, and unlocks nothing.
    void outsideFolderPutInAMadeFolderPlaceIsLeft_data()
    {
        QTest::addColumn<QByteArray>("whenMade"); // the folder whose making is the moment of the swap
        QTest::addColumn<QByteArray>("replaced"); // the made folder that the outside one replaces
        QTest::addColumn<bool>("pipe");           // the source holds a named pipe, which fails the copy
        QTest::addColumn<int>("error");
        QTest::newRow("a folder finished before the failure")
            << QByteArray("b") << QByteArray("dest/tree/a") << true << ENOTSUP;
        QTest::newRow("the folder just made, before it is opened")
            << QByteArray("tree") << QByteArray("dest/tree") << true << EAGAIN;
        QTest::newRow("a finished folder, the copy otherwise succeeding")
            << QByteArray("b") << QByteArray("dest/tree/a") << false << EAGAIN;
        QTest::newRow("the folder just made, the copy otherwise succeeding")
            << QByteArray("tree") << QByteArray("dest/tree") << false << EAGAIN;
    }
    void outsideFolderPutInAMadeFolderPlaceIsLeft()
    {
        QFETCH(QByteArray, whenMade);
        QFETCH(QByteArray, replaced);
        QFETCH(bool, pipe);
        QFETCH(int, error);
        TempTree t;
        t.file("src/tree/a/1.txt", "1");
        t.folder("src/tree/b");
        if (pipe)
            QCOMPARE(::mkfifo(t.path("src/tree/b/pipe").constData(), 0644), 0);
        t.file("outside/locked.txt", "keep", 0444);
        t.folder("dest");
        t.folder("moved");
        bool swapped = false;
        Platform::itemCopyCalls().folderMade = [&](int, const QByteArray& name) {
            if (name != whenMade || swapped)
                return;
            // Moved first and locked in its new place: a folder without write permission cannot be moved
            // to another parent by its owner.
            swapped = ::rename(t.path(replaced).constData(), t.path("moved/made").constData()) == 0 &&
                      ::rename(t.path("outside").constData(), t.path(replaced).constData()) == 0 &&
                      ::chmod(t.path(replaced).constData(), 0555) == 0;
        };
        const auto unlock = qScopeGuard([&] { ::chmod(t.path(replaced).constData(), 0755); });
        QCOMPARE(Platform::copyItem(FileItem(t.path("src/tree")), FileItem(t.path("dest"))), error);
        QVERIFY(swapped);
        QCOMPARE(t.list(replaced), QList<QByteArray>{"locked.txt"});
        QCOMPARE(t.read(replaced + "/locked.txt"), QByteArray("keep"));
        QCOMPARE(t.mode(replaced), 0555);
        QCOMPARE(t.mode(replaced + "/locked.txt"), 0444);
        // Around it, what the copy made and still finds is gone.
        QCOMPARE(t.list("dest"), QList<QByteArray>{"tree"});
        if (replaced != "dest/tree")
            QCOMPARE(t.list("dest/tree"), QList<QByteArray>{"a"});
    }

    // Another program puts a file of its own at the name of a file the copy made, before the copy fails
    // on a named pipe: the clean-up removes what it made, and leaves that file, and the folder holding it.
    void aFilePutAtAMadeFileNameIsLeft()
    {
        TempTree t;
        t.file("src/tree/a/1.txt", "1");
        t.folder("src/tree/b");
        QCOMPARE(::mkfifo(t.path("src/tree/b/pipe").constData(), 0644), 0);
        const QByteArray theirs = t.file("theirs.txt", "theirs");
        const ino_t theirInode = FileItem(theirs).status().inode;
        t.folder("dest");
        bool swapped = false;
        Platform::itemCopyCalls().folderMade = [&](int, const QByteArray& name) {
            if (name == "b" && !swapped)
                swapped = ::rename(theirs.constData(), t.path("dest/tree/a/1.txt").constData()) == 0;
        };
        QCOMPARE(Platform::copyItem(FileItem(t.path("src/tree")), FileItem(t.path("dest"))), ENOTSUP);
        QVERIFY(swapped);
        QCOMPARE(FileItem(t.path("dest/tree/a/1.txt")).status().inode, theirInode);
        QCOMPARE(t.read("dest/tree/a/1.txt"), QByteArray("theirs"));
        QCOMPARE(t.list("dest/tree"), QList<QByteArray>{"a"});
        QCOMPARE(t.list("dest/tree/a"), QList<QByteArray>{"1.txt"});
    }

    // Folders take their modes once everything is copied, so a copy failing after a read-only folder
    // takes it away without unlocking anything, also for a user whom permissions refuse.
    void failureAfterAReadOnlyFolderLeavesNothing()
    {
        TempTree t;
        const QList<QByteArray> items{t.file("src/tree/a/1.txt", "1"),
                                      t.path("src/tree/a"),
                                      t.folder("src/tree/b"),
                                      t.path("src/tree"),
                                      t.path("src"),
                                      t.folder("dest"),
                                      t.root()};
        QCOMPARE(::mkfifo(t.path("src/tree/b/pipe").constData(), 0644), 0);
        QCOMPARE(::chmod(t.path("src/tree/a").constData(), 0555), 0);
        const auto unlock = qScopeGuard([&] { ::chmod(t.path("src/tree/a").constData(), 0755); });
        auto copy = [&] {
            return Platform::copyItem(FileItem(t.path("src/tree")), FileItem(t.path("dest")));
        };
        int err = 0;
        if (::geteuid() != 0) {
            err = copy();
        } else {
            // Permissions never refuse root: the copy runs as nobody.
            for (const QByteArray& path : items)
                QCOMPARE(::lchown(path.constData(), 65534, 65534), 0);
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
                    ::setresuid(65534, 65534, 65534) != 0 || ::access(t.root().constData(), X_OK) != 0)
                    ::_exit(255);
                ::_exit(copy());
            }
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFEXITED(status));
            if (WEXITSTATUS(status) == 255)
                QSKIP("the test folder cannot be reached as nobody");
            err = WEXITSTATUS(status);
        }
        QCOMPARE(err, ENOTSUP);
        QCOMPARE(t.list("dest"), QList<QByteArray>());
    }

    void aParentSwappedForALinkIsNotFollowed()
    {
        TempTree t;
        t.file("top/d1/f.txt", "mine");
        t.file("outside/f.txt", "secret");
        t.folder("dest");
        QCOMPARE(::rename(t.path("top/d1").constData(), t.path("top/d1-moved").constData()), 0);
        t.symlink("top/d1", "../outside");
        const int err = Platform::copyItem(FileItem(t.path("top/d1/f.txt")), FileItem(t.path("dest")));
        QVERIFY2(err == ELOOP || err == ENOTDIR, qPrintable(QString::number(err)));
        QCOMPARE(t.list("dest"), QList<QByteArray>());
    }
};

VORTHANEL_TEST_MAIN(TestItemCopy)
#include "tst_itemcopy.moc"
