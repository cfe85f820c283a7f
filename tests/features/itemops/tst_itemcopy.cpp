// The copy of one item into a folder on real trees: what it keeps, what it refuses without touching
// anything, and that a copy failing midway leaves nothing behind.

#include "ItemCopy.h"
#include "TempTree.h"
#include "TestMain.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using Platform::FileItem;
using TestSupport::TempTree;

class TestItemCopy : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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

    void failureMidwayRemovesWhatItMade()
    {
        TempTree t;
        t.file("src/tree/a/1.txt", "1");
        t.file("src/tree/b/2.txt", "2");
        // A named pipe is no file to copy: the copy stops there, after "a" was copied.
        QCOMPARE(::mkfifo(t.path("src/tree/b/pipe").constData(), 0644), 0);
        t.folder("dest");
        QCOMPARE(Platform::copyItem(FileItem(t.path("src/tree")), FileItem(t.path("dest"))), ENOTSUP);
        QCOMPARE(t.list("dest"), QList<QByteArray>());
        QCOMPARE(t.read("src/tree/a/1.txt"), QByteArray("1"));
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
