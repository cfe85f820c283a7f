// The folder walk on real temporary trees: depth, sub-folders, invisible items, packages, aliases listed
// or followed, link cycles, refused folders, vanished children and the stop request.

#include "FileListTestSupport.h"
#include "FolderWalk.h"
#include "PlatformRowFileOps.h"
#include "SameItem.h"
#include "TempTree.h"
#include "WalkedNames.h"

#include <QtTest>

#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace FileList;
using namespace FileListTest;

namespace {

// root/
//   a.txt  .dot  secret.txt (listed in .hidden)  pkg.app/inner.txt
//   sub/b.txt  sub/deep/c.txt  sub/deep/deeper/d.txt
//   toSub -> sub   dead -> nowhere   up -> root
struct Tree
{
    TestSupport::TempTree t;
    QByteArray root;

    Tree()
    {
        root = t.folder("root");
        t.file("root/a.txt");
        t.file("root/.dot");
        t.file("root/secret.txt");
        t.file("root/.hidden", "secret.txt\n");
        t.file("root/pkg.app/inner.txt");
        t.file("root/sub/b.txt");
        t.file("root/sub/deep/c.txt");
        t.file("root/sub/deep/deeper/d.txt");
        t.symlink("root/toSub", t.path("root/sub"));
        t.symlink("root/dead", t.path("root/nowhere"));
        t.symlink("root/up", root);
    }
};

// "rel" for a file, "rel/" for a folder, "rel@" for an alias; the queued root is "".
QStringList describe(const WalkResult& r, const QByteArray& root)
{
    QStringList out;
    for (const HandOverEntry& e : r.entries) {
        QString rel =
            e.item.path() == root ? QString() : QString::fromUtf8(e.item.path().mid(root.size() + 1));
        if (e.isFolder)
            rel += u'/';
        if (e.isAlias)
            rel += u'@';
        out.append(rel);
    }
    std::sort(out.begin(), out.end());
    return out;
}

WalkResult walk(
    const QList<FileItem>& queue, const WalkOptions& o, int* beeps = nullptr,
    const WalkFileSystem& fs = WalkFileSystem(), StopTest stop = [] { return false; })
{
    int count = 0;
    WalkResult r = walkQueue(queue, o, stop, fs, [&count] { ++count; });
    if (beeps)
        *beeps = count;
    return r;
}

// Refuses chosen folders' listings and chosen children's lstat, as a folder of another user would for a
// process that is not root; throws inside a chosen folder.
class RefusingFs final : public WalkFileSystem
{
public:
    QList<FileItem> children(const FileItem& folder, int* error, QList<Platform::FileStatus>* statuses,
                             const std::function<bool()>& stop) const override
    {
        if (throwIn.contains(folder.path()))
            throw std::runtime_error("listing failed");
        if (refusedFolders.contains(folder.path())) {
            *error = EACCES;
            return {};
        }
        const QList<FileItem> out = WalkFileSystem::children(folder, error, statuses, stop);
        for (qsizetype i = 0; i < out.size(); ++i) {
            if (statusErrors.contains(out.at(i).path())) {
                Platform::FileStatus st;
                st.error = statusErrors.value(out.at(i).path());
                (*statuses)[i] = st;
            }
        }
        return out;
    }
    FileItem resolved(const FileItem& link) const override
    {
        if (throwResolving.contains(link.path()))
            throw std::runtime_error("link failed");
        return WalkFileSystem::resolved(link);
    }
    QSet<QByteArray> refusedFolders;
    QSet<QByteArray> throwIn;
    QSet<QByteArray> throwResolving;
    QHash<QByteArray, int> statusErrors;
};

// A file system that folds case, played on the test folder: a name is found whatever its case, and the
// walk is told so for every folder.
class CaseFoldingFs final : public WalkFileSystem
{
public:
    CaseFoldingFs()
    {
        Platform::fileSystemCalls().status = [](int fd, const char* path, int flags, unsigned mask,
                                                struct statx* sx) {
            if (::statx(fd, path, flags, mask, sx) == 0)
                return 0;
            const int e = errno;
            const QByteArray stored = e == ENOENT ? TestSupport::storedSpelling(fd, path) : QByteArray();
            if (stored.isEmpty())
                return e;
            return ::statx(fd, stored.constData(), flags, mask, sx) == 0 ? 0 : errno;
        };
    }
    ~CaseFoldingFs() override { Platform::fileSystemCalls() = {}; }
    CaseFoldingFs(const CaseFoldingFs&) = delete;
    CaseFoldingFs& operator=(const CaseFoldingFs&) = delete;

    bool namesMatchBytes(const FileItem&) const override { return false; }
};

} // namespace

class TstFolderWalk : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { resetProgramState(); }
    void options_data();
    void options();
    void cycleThroughLinksEnds();
    void refusedFolderEndsThatFolderOnly();
    void childThatCannotBeObtained();
    void vanishedChildIsSkippedSilently();
    void failureInsideAWalk();
    void queueEntries();
    void stop();
    void sideBySide_data();
    void sideBySide();
    void stopSideBySide();
    void listingsAnswerNewNames_data();
    void listingsAnswerNewNames();
};

void TstFolderWalk::options_data()
{
    QTest::addColumn<bool>("contDoss");
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("listSsDoss");
    QTest::addColumn<bool>("listInvis");
    QTest::addColumn<bool>("aliasOrg");
    QTest::addColumn<QStringList>("expected");

    const QStringList level0{"/", "a.txt", "dead@", "pkg.app", "toSub@", "up@"};
    QTest::newRow("contents off: the folder alone")
        << false << 10 << true << true << true << QStringList{"/"};
    QTest::newRow("depth 0: own children, no sub-folder, no invisible item")
        << true << 0 << false << false << true << level0;
    QTest::newRow("depth 0 with sub-folders: listed, not entered")
        << true << 0 << true << false << true << level0 + QStringList{"sub/"};
    QTest::newRow("depth 1 reaches the children of the sub-folders")
        << true << 1 << false << false << true << level0 + QStringList{"sub/b.txt"};
    QTest::newRow("depth 1 with sub-folders")
        << true << 1 << true << false << true << level0 + QStringList{"sub/", "sub/b.txt", "sub/deep/"};
    QTest::newRow("unlimited depth") << true << 9999 << false << false << true
                                     << level0 + QStringList{"sub/b.txt", "sub/deep/c.txt",
                                                             "sub/deep/deeper/d.txt"};
    QTest::newRow("invisible items: dot names and names in .hidden")
        << true << 0 << false << true << true << level0 + QStringList{".dot", ".hidden", "secret.txt"};
    // Followed links: toSub is walked as sub; dead stays an alias for the hand-over to report; up leads
    // back to the folder being walked and is not entered again.
    QTest::newRow("aliases followed") << true << 9999 << true << false << false
                                      << QStringList{"/",
                                                     "/",
                                                     "a.txt",
                                                     "dead@",
                                                     "pkg.app",
                                                     "sub/",
                                                     "sub/",
                                                     "sub/b.txt",
                                                     "sub/b.txt",
                                                     "sub/deep/",
                                                     "sub/deep/",
                                                     "sub/deep/c.txt",
                                                     "sub/deep/c.txt",
                                                     "sub/deep/deeper/",
                                                     "sub/deep/deeper/",
                                                     "sub/deep/deeper/d.txt",
                                                     "sub/deep/deeper/d.txt"};
}

void TstFolderWalk::options()
{
    QFETCH(bool, contDoss);
    QFETCH(int, depth);
    QFETCH(bool, listSsDoss);
    QFETCH(bool, listInvis);
    QFETCH(bool, aliasOrg);
    QFETCH(QStringList, expected);
    Tree tree;
    WalkOptions o;
    o.contDoss = contDoss;
    o.depth = depth;
    o.listSsDoss = listSsDoss;
    o.listInvis = listInvis;
    o.aliasOrg = aliasOrg;
    int beeps = -1;
    const WalkResult r = walk({FileItem(tree.root)}, o, &beeps);
    std::sort(expected.begin(), expected.end());
    QCOMPARE(describe(r, tree.root), expected);
    QVERIFY(!r.errGen);
    QCOMPARE(beeps, 0);
    QCOMPARE(r.lastRecorded, FileItem(tree.root));
}

void TstFolderWalk::cycleThroughLinksEnds()
{
    // p/toQ -> q and q/toP -> p: each folder reaches the other; followed, the walk must still end.
    TestSupport::TempTree t;
    const QByteArray root = t.folder("r");
    t.file("r/p/x");
    t.file("r/q/y");
    t.symlink("r/p/toQ", t.path("r/q"));
    t.symlink("r/q/toP", t.path("r/p"));
    t.symlink("r/q/self", t.path("r/q"));
    WalkOptions o;
    o.contDoss = true;
    o.depth = 9999;
    o.aliasOrg = false;
    o.listSsDoss = true;
    const WalkResult r = walk({FileItem(root)}, o);
    QVERIFY(!r.errGen);
    // Under p: q by toQ, walked; inside it self and toP lead back to folders on the path and are only
    // listed. Under q: the same the other way round.
    QCOMPARE(describe(r, root),
             (QStringList{"/", "p/", "p/", "p/", "p/x", "p/x", "q/", "q/", "q/", "q/", "q/", "q/y", "q/y"}));
}

void TstFolderWalk::refusedFolderEndsThatFolderOnly()
{
    Tree tree;
    RefusingFs fs;
    fs.refusedFolders.insert(tree.t.path("root/sub/deep"));
    WalkOptions o;
    o.contDoss = true;
    o.depth = 9999;
    int beeps = 0;
    const WalkResult r = walk({FileItem(tree.root)}, o, &beeps, fs);
    QVERIFY(r.errGen);
    QCOMPARE(beeps, 1);
    const QStringList found = describe(r, tree.root);
    QVERIFY(found.contains("sub/b.txt"));
    QVERIFY(found.contains("a.txt"));
    QVERIFY(!found.contains("sub/deep/c.txt"));

    // The queued folder itself refused: recorded, nothing below it.
    fs.refusedFolders = {tree.root};
    const WalkResult top = walk({FileItem(tree.root)}, o, &beeps, fs);
    QVERIFY(top.errGen);
    QCOMPARE(describe(top, tree.root), QStringList{"/"});
}

void TstFolderWalk::childThatCannotBeObtained()
{
    Tree tree;
    RefusingFs fs;
    fs.statusErrors.insert(tree.t.path("root/a.txt"), EACCES);
    WalkOptions o;
    o.contDoss = true;
    o.depth = 0;
    int beeps = 0;
    const WalkResult r = walk({FileItem(tree.root)}, o, &beeps, fs);
    QCOMPARE(beeps, 1);
    QVERIFY(!r.errGen);
    QVERIFY(!describe(r, tree.root).contains("a.txt"));
    QVERIFY(describe(r, tree.root).contains("pkg.app"));
}

void TstFolderWalk::vanishedChildIsSkippedSilently()
{
    Tree tree;
    RefusingFs fs;
    fs.statusErrors.insert(tree.t.path("root/a.txt"), ENOENT);
    WalkOptions o;
    o.contDoss = true;
    o.depth = 0;
    int beeps = 0;
    const WalkResult r = walk({FileItem(tree.root)}, o, &beeps, fs);
    QCOMPARE(beeps, 0);
    QVERIFY(!r.errGen);
    QVERIFY(!describe(r, tree.root).contains("a.txt"));
}

void TstFolderWalk::failureInsideAWalk()
{
    Tree tree;
    RefusingFs fs;
    fs.throwIn.insert(tree.t.path("root/sub"));
    WalkOptions o;
    o.contDoss = true;
    o.depth = 9999;
    int beeps = 0;
    const WalkResult r = walk({FileItem(tree.root), FileItem(tree.t.path("root/a.txt"))}, o, &beeps, fs);
    QVERIFY(r.errGen);
    QCOMPARE(beeps, 1);
    // The walks above go on, and so does the queue.
    QVERIFY(describe(r, tree.root).contains("pkg.app"));
    QCOMPARE(r.entries.constLast().item, FileItem(tree.t.path("root/a.txt")));
}

void TstFolderWalk::queueEntries()
{
    Tree tree;
    WalkOptions o;
    o.contDoss = false;
    int beeps = 0;
    // A null entry is an item that could not be taken; an invisible item queued directly is listed; a
    // queued alias is taken as it is (the roads resolved it before queueing when they had to).
    const QList<FileItem> queue{FileItem(tree.t.path("root/.dot")), FileItem(),
                                FileItem(tree.t.path("root/dead")), FileItem(tree.t.path("root/pkg.app"))};
    const WalkResult r = walk(queue, o, &beeps);
    QVERIFY(r.errGen);
    QCOMPARE(beeps, 1);
    QCOMPARE(describe(r, tree.root), (QStringList{".dot", "dead@", "pkg.app"}));
    QCOMPARE(r.lastRecorded, FileItem(tree.t.path("root/pkg.app")));
}

void TstFolderWalk::stop()
{
    Tree tree;
    WalkOptions o;
    o.contDoss = true;
    o.depth = 9999;
    int polls = 0;
    const WalkResult r = walk({FileItem(tree.root), FileItem(tree.t.path("root/a.txt"))}, o, nullptr,
                              WalkFileSystem(), [&polls] { return ++polls > 5; });
    QVERIFY(r.stopped);
    QVERIFY(!r.errGen);
    // The root and the two children met before the request (.dot and .hidden are passed over); the
    // second queued item is not reached.
    QCOMPARE(r.entries.size(), 3);
    QCOMPARE(r.entries.constFirst().item, FileItem(tree.root));

    const WalkResult none = walk({FileItem(tree.root)}, o, nullptr, WalkFileSystem(), [] { return true; });
    QVERIFY(none.stopped);
    QVERIFY(none.entries.isEmpty());

    // A stop is heard while a large folder's entries are read, not only once they all are.
    class CountingFs final : public WalkFileSystem
    {
    public:
        QList<FileItem> children(const FileItem& folder, int* error, QList<Platform::FileStatus>* statuses,
                                 const std::function<bool()>& stop) const override
        {
            const QList<FileItem> out = WalkFileSystem::children(folder, error, statuses, stop);
            read += statuses->size();
            return out;
        }
        mutable qsizetype read = 0;
    } counting;
    for (int i = 0; i < 200; ++i)
        tree.t.file("big/f" + QByteArray::number(i));
    polls = 0;
    const WalkResult big =
        walk({FileItem(tree.t.path("big"))}, o, nullptr, counting, [&polls] { return ++polls > 1; });
    QVERIFY(big.stopped);
    QVERIFY(!big.errGen);
    QCOMPARE(big.entries.size(), 1);
    QCOMPARE(counting.read, 64);
}

void TstFolderWalk::sideBySide_data()
{
    QTest::addColumn<bool>("aliasOrg");
    QTest::addColumn<bool>("listSsDoss");
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("failures");
    QTest::newRow("every level, sub-folders listed") << true << true << 9999 << false;
    QTest::newRow("links followed back into the tree") << false << true << 9999 << false;
    QTest::newRow("depth 3, files only") << true << false << 3 << false;
    QTest::newRow("a refused folder and a failure in walks side by side") << true << true << 9999 << true;
    QTest::newRow("links followed, a failure after the sub-folders of a folder")
        << false << true << 9999 << true;
}

void TstFolderWalk::sideBySide()
{
    QFETCH(bool, aliasOrg);
    QFETCH(bool, listSsDoss);
    QFETCH(int, depth);
    QFETCH(bool, failures);
    // Wide enough for walks inside walks: root/w/f0…f5, each with g0…g3 holding two files and a link
    // up to w.
    Tree tree;
    for (int f = 0; f < 6; ++f) {
        for (int g = 0; g < 4; ++g) {
            const QByteArray dir = "root/w/f" + QByteArray::number(f) + "/g" + QByteArray::number(g);
            tree.t.file(dir + "/x.txt");
            tree.t.file(dir + "/y.txt");
            tree.t.symlink(dir + "/toW", tree.t.path("root/w"));
        }
    }
    // Listed after w's sub-folders: a failure there must not lose their walks.
    tree.t.symlink("root/w/zz", tree.t.path("root/sub"));
    RefusingFs fs;
    if (failures) {
        fs.refusedFolders.insert(tree.t.path("root/w/f2/g1"));
        fs.throwIn.insert(tree.t.path("root/w/f4"));
        fs.throwResolving.insert(tree.t.path("root/w/zz"));
    }
    WalkOptions o;
    o.contDoss = true;
    o.depth = depth;
    o.aliasOrg = aliasOrg;
    o.listSsDoss = listSsDoss;
    const QList<FileItem> queue{FileItem(tree.root), FileItem(tree.t.path("root/a.txt"))};
    const auto run = [&](bool spread, int* beeps) {
        std::atomic<int> count = 0;
        WalkResult r = walkQueue(
            queue, o, [] { return false; }, fs, [&count] { ++count; }, spread);
        *beeps = count;
        return r;
    };
    int oneByOneBeeps = 0;
    int spreadBeeps = 0;
    const WalkResult oneByOne = run(false, &oneByOneBeeps);
    const WalkResult spread = run(true, &spreadBeeps);
    QVERIFY(oneByOne.entries.size() > 40);
    // The same entries in the same order, the same flags and beeps.
    QVERIFY(spread.entries == oneByOne.entries);
    QCOMPARE(spread.errGen, failures);
    QCOMPARE(oneByOne.errGen, failures);
    QCOMPARE(spreadBeeps, oneByOneBeeps);
    QCOMPARE(spread.lastRecorded, oneByOne.lastRecorded);
    QVERIFY(!spread.stopped);
}

void TstFolderWalk::stopSideBySide()
{
    TestSupport::TempTree t;
    const QByteArray root = t.folder("r");
    for (int f = 0; f < 8; ++f)
        for (int i = 0; i < 40; ++i)
            t.file("r/f" + QByteArray::number(f) + "/x" + QByteArray::number(i));
    WalkOptions o;
    o.contDoss = true;
    o.depth = 9999;
    std::atomic<int> polls = 0;
    const WalkResult r = walkQueue(
        {FileItem(root)}, o, [&polls] { return ++polls > 20; }, WalkFileSystem(), [] {}, true);
    QVERIFY(r.stopped);
    QVERIFY(r.entries.size() < 8 * 40);
}

void TstFolderWalk::listingsAnswerNewNames_data()
{
    QTest::addColumn<bool>("sideBySide");
    QTest::addColumn<bool>("foldsCase");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("taken");
    for (const bool spread : {false, true}) {
        const char* how = spread ? " (side by side)" : "";
        QTest::addRow("a listed file%s", how) << spread << false << QByteArray("root/a.txt") << true;
        QTest::addRow("a free name%s", how) << spread << false << QByteArray("root/x_a.txt") << false;
        QTest::addRow("a free name before the folder's last entry%s", how)
            << spread << false << QByteArray("root/b.txt") << false;
        QTest::addRow("another spelling, names matched byte for byte%s", how)
            << spread << false << QByteArray("root/A.TXT") << false;
        QTest::addRow("an invisible entry, not a row%s", how)
            << spread << false << QByteArray("root/.dot") << true;
        QTest::addRow("a sub-folder, not a row%s", how) << spread << false << QByteArray("root/sub") << true;
        QTest::addRow("a dangling link%s", how) << spread << false << QByteArray("root/dead") << true;
        QTest::addRow("deep down%s", how)
            << spread << false << QByteArray("root/sub/deep/deeper/d.txt") << true;
        QTest::addRow("free deep down%s", how)
            << spread << false << QByteArray("root/sub/deep/x_c.txt") << false;
        // The walk cannot tell it: the disk answers, and no item can be given it.
        QTest::addRow("a name too long for the file system%s", how)
            << spread << false << QByteArray("root/" + QByteArray(256, 'n')) << true;
        // Not walked: the disk answers.
        QTest::addRow("in a package%s", how)
            << spread << false << QByteArray("root/pkg.app/inner.txt") << true;
        QTest::addRow("free in a package%s", how)
            << spread << false << QByteArray("root/pkg.app/x.txt") << false;
        // Where names fold, a byte-wise listing would miss the clash: the disk answers.
        QTest::addRow("another spelling where names fold%s", how)
            << spread << true << QByteArray("root/A.TXT") << true;
        QTest::addRow("another spelling deep down where names fold%s", how)
            << spread << true << QByteArray("root/sub/deep/C.txt") << true;
        QTest::addRow("a free name where names fold%s", how)
            << spread << true << QByteArray("root/b.txt") << false;
    }
}

// The walk keeps each folder's whole listing, whatever it lists as rows, where names are matched byte for
// byte, and the previews of its rows take from it whether a new name is taken.
void TstFolderWalk::listingsAnswerNewNames()
{
    QFETCH(bool, sideBySide);
    QFETCH(bool, foldsCase);
    QFETCH(QByteArray, name);
    QFETCH(bool, taken);
    Tree tree;
    // Wide enough for walks side by side inside walks side by side.
    for (int f = 0; f < 4; ++f)
        tree.t.file("root/sub/f" + QByteArray::number(f) + "/g/x.txt");
    WalkOptions o;
    o.contDoss = true;
    o.depth = 9999;
    std::unique_ptr<WalkFileSystem> fs =
        foldsCase ? std::make_unique<CaseFoldingFs>() : std::make_unique<WalkFileSystem>();
    WalkResult r = walkQueue(
        {FileItem(tree.root)}, o, [] { return false; }, *fs, [] {}, sideBySide);
    QVERIFY(!r.errGen);
    // root, sub, deep, deeper, f0…f3 and their g
    QCOMPARE(r.folders.size(), foldsCase ? 0 : 12);
    WalkedNames names;
    names.take(std::move(r.folders));
    QCOMPARE(names.listsFolderOf(tree.t.path(name)), !foldsCase && !name.startsWith("root/pkg.app/"));
    Rename::PlatformRowFileOps disk;
    const WalkedNamesOps ops(disk, names);
    QCOMPARE(ops.exists(tree.t.path(name)), taken);
}

int runFolderWalkTests(int argc, char** argv)
{
    TstFolderWalk t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_folderwalk.moc"
