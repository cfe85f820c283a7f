// The alias list: how its lines and relative paths read, which items those paths may reach, what a
// memorise records and logs, and what a restore changes on disk.

#include "AliasListFile.h"
#include "AliasLookup.h"
#include "AliasWalk.h"
#include "AliasWindowRules.h"
#include "AtomicWrite.h"
#include "BindMount.h"
#include "ColonPath.h"
#include "FolderEntries.h"
#include "SameItem.h"
#include "TempTree.h"
#include "TestMain.h"

#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace AliasList;
using Platform::FileItem;
using TestSupport::TempTree;

namespace {

using Lines = QList<ListLine>;
using Names = QList<QByteArray>;

// The codes of the log lines, in order ("M2", "M3 #M4" …).
QStringList codes(const QStringList& log)
{
    QStringList out;
    // The pattern is static, so it is compiled once for all calls. A log line reads as a space, a
    // bullet, a hash, the code and a TAB, so the capture stops at the first TAB. A combined code
    // such as "M3 #M4" thus stays whole. A line that does not match adds an empty string, which
    // keeps one entry per log line.
    static const QRegularExpression code(QStringLiteral("^ \u2022 #([^\t]*)\t"));
    for (const QString& line : log)
        out.append(code.match(line).captured(1));
    return out;
}

FileItem canonical(const QByteArray& path)
{
    // realpath with a null buffer allocates the result, which is released with free below. On
    // failure it returns null, which gives an empty path. Removing every link from the path lets
    // expected paths compare equal to the paths the job reports.
    char* real = ::realpath(path.constData(), nullptr);
    const FileItem out{QByteArray(real)};
    std::free(real);
    return out;
}

// Every link below folder, by its path relative to folder, with its raw target and inode.
struct LinkState
{
    // The raw target bytes, kept exactly as read from the link, not resolved.
    QByteArray target;
    // The inode tells a link that was deleted and made again from one left alone, even when both
    // hold the same target. The "changes nothing" checks rely on this.
    ino_t inode;
    bool operator==(const LinkState&) const = default;
};
// Keys are built level by level, so a link at Albums/back is stored as "Albums/back". Sub-folder
// results are merged into the same map.
QMap<QByteArray, LinkState> linksBelow(const FileItem& folder, const QByteArray& rel = {})
{
    QMap<QByteArray, LinkState> out;
    for (const FileItem& c : folder.children()) {
        // The link test comes before the folder test, so a link to a folder is recorded as a link
        // and never entered.
        const QByteArray r = rel.isEmpty() ? c.nameBytes() : rel + '/' + c.nameBytes();
        if (c.isSymlink())
            out.insert(r, {c.linkTarget(), ino_t(c.status().inode)});
        else if (c.isFolder())
            out.insert(linksBelow(c, r));
    }
    return out;
}

// A copy of a tree that keeps its links as they are, absolute targets included.
void copyTree(const FileItem& from, const FileItem& to)
{
    // A QVERIFY or QCOMPARE that fails here only returns from this helper, so the caller must
    // check QTest::currentTestFailed afterwards.
    QVERIFY(to.createFolder() == 0);
    for (const FileItem& c : from.children()) {
        const FileItem dest = to.child(c.nameBytes());
        // The link is made again with its raw target, so an absolute target still leads into the
        // source tree. That is the state a restore has to repair.
        if (c.isSymlink())
            QCOMPARE(::symlink(c.linkTarget().constData(), dest.path().constData()), 0);
        else if (c.isFolder())
            copyTree(c, dest);
        else
            QCOMPARE(Platform::writeFileAtomically(to, c.nameBytes(), Platform::readWholeFile(c)), 0);
    }
}

// The stop flag is local and never set, so the job always runs to its end. By default there is no
// list, no .lnk check, no asker and no confirmation.
JobResult run(const FileItem& folder, bool memorise, const QString& list = {}, bool check = false,
              const AskFunction& ask = {}, bool confirm = false)
{
    std::atomic<bool> stop{false};
    JobInput in;
    in.memorise = memorise;
    in.folder = folder;
    in.listText = list;
    in.checkLnkExtension = check;
    in.confirm = confirm;
    return runAliasJob(in, ask, stop);
}

// The fixture of the walk tests: Photos holds a file, two folders and a package; PhotosX sits beside it.
void makeFixture(TempTree& t)
{
    // PhotosX starts with the same letters as Photos. Rows that link into it show that being
    // inside the folder is decided by path levels, not by a shared string start.
    t.file("Photos/f.txt", "photo");
    t.folder("Photos/Albums");
    t.folder("Photos/2020");
    // pkg.app is a package: the lookup passes through it, while the memorise walk never visits
    // links inside it.
    t.file("Photos/pkg.app/Contents/x");
    t.file("PhotosX/out.txt");
}

} // namespace

// Every test function builds its fixture in its own local TempTree. When it names the processed
// folder, it passes that folder through canonical so that reported paths match.
class TestAliasList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each expected ListLine holds the text before the first TAB and the text after it. LF, CR and
    // CR LF all end a line, and an unended last line still counts.
    void listLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Lines>("lines");
        // ":d:" keeps its final colon because parsing splits lines and fields but never rewrites
        // the paths.
        const Lines two{{":a", ":b"}, {":c", ":d:"}};
        QTest::newRow("LF, last line ended") << ":a\t:b\n:c\t:d:\n" << two;
        QTest::newRow("CR") << ":a\t:b\r:c\t:d:\r" << two;
        QTest::newRow("CR LF") << ":a\t:b\r\n:c\t:d:\r\n" << two;
        QTest::newRow("last line without its end") << ":a\t:b\n:c\t:d:" << two;
        QTest::newRow("empty lines and a TAB alone are skipped") << "\n:a\t:b\n\t\n\n:c\t:d:\n" << two;
        // A line without a TAB is still a line: all of it is the alias field and the target is
        // empty. Restore reports it rather than dropping it silently.
        QTest::newRow("no TAB: empty target") << "garbage\n" << Lines{{"garbage", ""}};
        QTest::newRow("after a second TAB: ignored") << ":a\t:b\tmore\n" << Lines{{":a", ":b"}};
        QTest::newRow("nothing trimmed") << " :a \t :b\n" << Lines{{" :a ", " :b"}};
        QTest::newRow("empty") << "" << Lines{};
    }
    void listLines()
    {
        QFETCH(QString, text);
        QFETCH(Lines, lines);
        QCOMPARE(parseAliasList(text), lines);
    }

    // A valid path starts with a colon that stands for the processed folder, and each further
    // colon opens a level. For example, ":a:b:" gives the names a and b. A slash inside a level
    // stands for a colon in the file name. Empty levels, ".", "..", NUL and the folder alone are
    // all rejected.
    void relativePaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<Names>("names");
        QTest::newRow("one level") << ":a" << true << Names{"a"};
        QTest::newRow("one final colon dropped") << ":a:" << true << Names{"a"};
        QTest::newRow("two levels") << ":a:b:" << true << Names{"a", "b"};
        QTest::newRow("slash stands for a colon") << ":a/b" << true << Names{"a:b"};
        QTest::newRow("empty") << "" << false << Names{};
        QTest::newRow("the folder itself") << ":" << false << Names{};
        QTest::newRow("not from the folder") << "a:b" << false << Names{};
        QTest::newRow("two final colons") << ":a::" << false << Names{};
        QTest::newRow("two colons inside") << ":a::b" << false << Names{};
        QTest::newRow("parent level") << ":..:etc" << false << Names{};
        QTest::newRow("parent level inside") << ":a:..:..:etc" << false << Names{};
        QTest::newRow("this level") << ":.:a" << false << Names{};
        QTest::newRow("NUL") << QStringLiteral(":a") + QChar(0) + QStringLiteral("b") << false << Names{};
    }
    void relativePaths()
    {
        QFETCH(QString, path);
        QFETCH(bool, valid);
        QFETCH(Names, names);
        const std::optional<Names> got = relPathNames(path);
        QCOMPARE(got.has_value(), valid);
        // For a valid path, the names are checked first, then the path is written back from them.
        if (valid) {
            QCOMPARE(*got, names);
            // Written back, the path reads the same.
            QCOMPARE(relPathNames(relColonPath(names, path.endsWith(u':'))), got);
        }
    }

    // An empty found value means the lookup must give a null item. Only the last level may be a
    // link; a link, a file or a missing item met on the way ends the lookup. A ".." level is
    // refused even when it would lead back inside, as in ":Albums:..:f.txt".
    void lookUp_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("found"); // relative to the folder; empty for none
        QTest::newRow("a file") << ":f.txt" << QByteArray("f.txt");
        QTest::newRow("a folder, with or without its colon") << ":Albums:" << QByteArray("Albums");
        QTest::newRow("two levels") << ":Albums:in" << QByteArray("Albums/in");
        QTest::newRow("a colon in a name") << ":Albums:a/b" << QByteArray("Albums/a:b");
        QTest::newRow("a link as the last level, not followed") << ":ln" << QByteArray("ln");
        QTest::newRow("a link on the way") << ":ln:in" << QByteArray();
        QTest::newRow("a file on the way") << ":f.txt:x" << QByteArray();
        QTest::newRow("a package on the way") << ":pkg.app:Contents" << QByteArray("pkg.app/Contents");
        QTest::newRow("missing") << ":nothing" << QByteArray();
        QTest::newRow("missing on the way") << ":nothing:x" << QByteArray();
        QTest::newRow("out by its parent") << ":..:PhotosX:out.txt" << QByteArray();
        QTest::newRow("out and back") << ":Albums:..:f.txt" << QByteArray();
        QTest::newRow("the folder itself") << ":" << QByteArray();
    }
    void lookUp()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, found);
        TempTree t;
        makeFixture(t);
        // The three extra items serve the rows for two levels, a colon in a name, and a link at
        // the end or on the way.
        t.file("Photos/Albums/in");
        t.file("Photos/Albums/a:b");
        t.symlink("Photos/ln", t.path("Photos/Albums"));
        const FileItem root = canonical(t.path("Photos"));
        Platform::FolderHandle handle;
        // The lookup goes through this open folder handle, and the expected path is built on the
        // canonical root so that both sides compare byte for byte.
        QCOMPARE(handle.open(root.path()), 0);
        const FileItem got = GetSsElt(handle, root, path);
        QCOMPARE(got.path(), found.isEmpty() ? QByteArray() : root.path() + '/' + found);
    }

    // The codes, as these rows show them: M2 for a link that leads nowhere, M3 for a target
    // outside the folder or the folder itself, and M5 for a name that a list line cannot hold.
    // With the check on, a link whose name lacks .lnk adds M4. M4 is either alone, when the link
    // is still recorded, or joined as "M3 #M4" to another code on the same line.
    void memorise_data()
    {
        QTest::addColumn<QByteArray>("link");   // below the test folder
        QTest::addColumn<QByteArray>("target"); // below the test folder; "FILE" makes a plain file
        QTest::addColumn<bool>("check");
        QTest::addColumn<QString>("recorded");
        QTest::addColumn<QStringList>("logged");
        QTest::newRow("beside its file")
            << QByteArray("Photos/al") << QByteArray("Photos/f.txt") << false << ":al\t:f.txt\n"
            << QStringList();
        // A folder target is recorded with a final colon, while the link itself, even one that
        // leads to a folder, gets none.
        QTest::newRow("in a sub-folder, to a folder")
            << QByteArray("Photos/2020/Vue") << QByteArray("Photos/Albums") << false
            << ":2020:Vue\t:Albums:\n"
            << QStringList();
        QTest::newRow("a colon in its name")
            << QByteArray("Photos/a:b") << QByteArray("Photos/f.txt") << false << ":a/b\t:f.txt\n"
            << QStringList();
        QTest::newRow("target in a sibling sharing the name's start")
            << QByteArray("Photos/al") << QByteArray("PhotosX/out.txt") << false << "" << QStringList{"M3"};
        QTest::newRow("target is the folder itself")
            << QByteArray("Photos/al") << QByteArray("Photos") << false << "" << QStringList{"M3"};
        QTest::newRow("broken") << QByteArray("Photos/al") << QByteArray("Photos/gone") << false << ""
                                << QStringList{"M2"};
        QTest::newRow("broken, check on")
            << QByteArray("Photos/al") << QByteArray("Photos/gone") << true << "" << QStringList{"M2 #M4"};
        QTest::newRow("outside, check on") << QByteArray("Photos/al") << QByteArray("PhotosX/out.txt") << true
                                           << "" << QStringList{"M3 #M4"};
        QTest::newRow("recorded, check on")
            << QByteArray("Photos/al") << QByteArray("Photos/f.txt") << true << ":al\t:f.txt\n"
            << QStringList{"M4"};
        QTest::newRow("named .lnk, check on")
            << QByteArray("Photos/al.lnk") << QByteArray("Photos/f.txt") << true << ":al.lnk\t:f.txt\n"
            << QStringList();
        // With the check on, a plain file named .lnk is reported like a broken link and not
        // recorded.
        QTest::newRow("a plain file named .lnk, check on")
            << QByteArray("Photos/x.lnk") << QByteArray("FILE") << true << "" << QStringList{"M2"};
        QTest::newRow("a TAB in its name")
            << QByteArray("Photos/a\tb") << QByteArray("Photos/f.txt") << false << "" << QStringList{"M5"};
        QTest::newRow("a line end in a folder on the way")
            << QByteArray("Photos/a\nb/al") << QByteArray("Photos/f.txt") << false << "" << QStringList{"M5"};
        QTest::newRow("a name that is not UTF-8")
            << QByteArray("Photos/al\xff") << QByteArray("Photos/f.txt") << false << "" << QStringList{"M5"};
        QTest::newRow("inside a package: never visited")
            << QByteArray("Photos/pkg.app/al") << QByteArray("Photos/f.txt") << false << "" << QStringList();
    }
    void memorise()
    {
        QFETCH(QByteArray, link);
        QFETCH(QByteArray, target);
        QFETCH(bool, check);
        QFETCH(QString, recorded);
        QFETCH(QStringList, logged);
        TempTree t;
        makeFixture(t);
        // The FILE marker puts a plain file at the link's place instead of a link.
        if (target == "FILE")
            t.file(link, "not a link");
        else
            t.symlink(link, t.path(target));
        // The check flag of the row turns on the .lnk name test.
        const JobResult r = run(canonical(t.path("Photos")), true, {}, check);
        // A name that is not UTF-8 would outlive the temporary folder's own removal.
        ::unlink(t.path(link).constData());
        QCOMPARE(r.recorded, recorded);
        QCOMPARE(codes(r.log), logged);
    }

    // The road the tool is made for: record, save, copy the tree with its absolute links, restore in the
    // copy; every link then points inside the copy, and a second restore changes nothing.
    void recordCopyRestore()
    {
        TempTree t;
        makeFixture(t);
        t.file("Photos/2020/deep/img.jpg");
        t.symlink("Photos/al", t.path("Photos/f.txt"));
        t.symlink("Photos/2020/Vue", t.path("Photos/Albums"));
        t.symlink("Photos/Albums/back", t.path("Photos/2020/deep/img.jpg"));
        const FileItem original = canonical(t.path("Photos"));
        const JobResult memorised = run(original, true);
        // Three valid links inside Photos give no log and one recorded line each.
        QVERIFY(memorised.log.isEmpty());
        QCOMPARE(memorised.recorded.count(u'\n'), 3);
        // The list is saved at the test root, beside Photos rather than in it, so the copy below
        // does not carry it.
        QCOMPARE(Platform::writeFileAtomically(FileItem(t.root()), "Alias_List", memorised.recorded.toUtf8()),
                 0);

        const FileItem copy = canonical(t.root()).child(QByteArray("Copy"));
        copyTree(original, copy);
        // Stops here if copyTree failed, since its own checks could only return from the helper.
        QVERIFY(!QTest::currentTestFailed());
        const QString list = QString::fromUtf8(t.read("Alias_List"));
        // In the copy, every link still leads into the original tree through its absolute target,
        // so the restore has to remake all three.
        const JobResult restored = run(copy, false, list);
        QCOMPARE(restored.log, QStringList());
        const QMap<QByteArray, LinkState> links = linksBelow(copy);
        QCOMPARE(links.size(), 3);
        for (auto it = links.cbegin(); it != links.cend(); ++it) {
            const FileItem link(copy.path() + '/' + it.key());
            // Each link must resolve below the copy. The link's relative key is printed when one
            // does not.
            QVERIFY2(link.resolved().path().startsWith(copy.path() + '/'), it.key().constData());
        }
        QCOMPARE(FileItem(copy.path() + "/al").resolved().path(), copy.path() + "/f.txt");
        // The original tree is untouched.
        QCOMPARE(FileItem(original.path() + "/al").resolved().path(), original.path() + "/f.txt");

        // The second restore must log nothing and leave every link with the same target and the
        // same inode, so no link is remade.
        const JobResult again = run(copy, false, list);
        QCOMPARE(again.log, QStringList());
        QCOMPARE(linksBelow(copy), links);
    }

    // The codes, as these rows show them: R2 for a list line that cannot be used, R3 for a broken
    // link that is not listed, R4 for a listed name that is not a link, and R6 for a valid link
    // that is not listed. An empty after value means the link must keep its old target.
    void restore_data()
    {
        QTest::addColumn<QByteArray>(
            "linkTarget"); // of Photos/al.lnk, below the test folder; "FILE": a plain file
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("logged");
        QTest::addColumn<QByteArray>("after"); // where Photos/al.lnk then leads, below the test folder
        QTest::newRow("broken, listed: made again") << QByteArray("Photos/gone") << ":al.lnk\t:f.txt\n"
                                                    << QStringList() << QByteArray("Photos/f.txt");
        QTest::newRow("pointing elsewhere, listed: made again")
            << QByteArray("PhotosX/out.txt") << ":al.lnk\t:f.txt\n"
            << QStringList() << QByteArray("Photos/f.txt");
        QTest::newRow("broken, not listed") << QByteArray("Photos/gone") << ":other\t:f.txt\n"
                                            << QStringList{"R2", "R3"} << QByteArray();
        QTest::newRow("valid, not listed")
            << QByteArray("PhotosX/out.txt") << "" << QStringList{"R6"} << QByteArray("PhotosX/out.txt");
        QTest::newRow("a plain file with a listed name is never deleted")
            << QByteArray("FILE") << ":al.lnk\t:f.txt\n"
            << QStringList{"R4"} << QByteArray();
        // Of the six lines left after the lone TAB is skipped, four are reported R2. The al.lnk
        // line with target :Albums: is the one that takes effect, with its CR LF end accepted.
        QTest::newRow("hand-edited list with garbage lines")
            << QByteArray("Photos/gone")
            << "garbage\n\t\n:..:PhotosX:out.txt\t:f.txt\n:al.lnk\t:..:PhotosX:out.txt\n:al.lnk\t:Albums:\r\n"
               ":al.lnk\t:f.txt\n:ln:x\t:f.txt\n"
            << QStringList{"R2", "R2", "R2", "R2"} << QByteArray("Photos/Albums");
    }
    void restore()
    {
        QFETCH(QByteArray, linkTarget);
        QFETCH(QString, list);
        QFETCH(QStringList, logged);
        QFETCH(QByteArray, after);
        TempTree t;
        makeFixture(t);
        // The link ln and the file Albums/x exist so that the ":ln:x" line names a real item
        // behind a link.
        t.symlink("Photos/ln", t.path("Photos/Albums"));
        t.file("Photos/Albums/x");
        if (linkTarget == "FILE")
            t.file("Photos/al.lnk", "keep");
        else
            t.symlink("Photos/al.lnk", t.path(linkTarget));
        const FileItem root = canonical(t.path("Photos"));
        const JobResult r = run(root, false, list);
        // The link on the way of the hand-edited row is itself valid and never listed.
        QCOMPARE(codes(r.log), logged + QStringList{"R6"});
        // A line without TAB is reported as it stands, with its empty target.
        if (list.startsWith(QLatin1String("garbage")))
            QCOMPARE(r.log.first(), QStringLiteral(" \u2022 #R2\tgarbage\t"));
        // Photos must end with six items: f.txt, Albums, 2020, pkg.app, ln and al.lnk. Any extra
        // item left by the restore would make seven.
        if (linkTarget == "FILE") {
            QCOMPARE(t.read("Photos/al.lnk"), QByteArray("keep"));
            QVERIFY(!t.isSymlink("Photos/al.lnk"));
        } else if (after.isEmpty()) {
            // An unlisted broken link keeps its raw target unchanged.
            QCOMPARE(FileItem(root.path() + "/al.lnk").linkTarget(), t.path(linkTarget));
        } else {
            QCOMPARE(FileItem(root.path() + "/al.lnk").resolved(), canonical(t.path(after)));
        }
        // Nothing is left beside the link.
        QCOMPARE(t.list("Photos").size(), 6);
    }

    // A hand-edited list may name a link as the target: the alias is compared by where that link leads, so
    // one already leading there is neither asked about nor made again, at every restore.
    void listedTargetIsALink_data()
    {
        QTest::addColumn<QByteArray>("linkTarget"); // of Photos/al, below the test folder
        // This counts the questions over two restores with confirmation on. A link already leading
        // where the listed link leads is never asked about, while a broken one is remade on the
        // first restore and then matches.
        QTest::addColumn<int>("questions");         // over two restores
        QTest::newRow("leading to the listed link's folder") << QByteArray("Photos/Albums") << 0;
        QTest::newRow("leading to the listed link itself") << QByteArray("Photos/ln") << 0;
        QTest::newRow("broken: made again once") << QByteArray("Photos/gone") << 1;
    }
    void listedTargetIsALink()
    {
        QFETCH(QByteArray, linkTarget);
        QFETCH(int, questions);
        TempTree t;
        makeFixture(t);
        t.symlink("Photos/ln", t.path("Photos/Albums"));
        t.symlink("Photos/al", t.path(linkTarget));
        const FileItem root = canonical(t.path("Photos"));
        int asked = 0;
        // Every question is answered Alias and counted, so the count shows how many links the two
        // restores decided to remake.
        const AskFunction ask = [&](const QString&) {
            ++asked;
            return Answer::Alias;
        };
        const QString list = QStringLiteral(":al\t:ln\n");
        // ln is valid and not listed, so it gives R6 on each restore.
        QCOMPARE(codes(run(root, false, list, false, ask, true).log), QStringList{"R6"});
        // This snapshot, inodes included, must be unchanged by the second restore.
        const QMap<QByteArray, LinkState> after = linksBelow(root);
        QCOMPARE(codes(run(root, false, list, false, ask, true).log), QStringList{"R6"});
        QCOMPARE(asked, questions);
        QCOMPARE(linksBelow(root), after);
        // Whatever the row, al ends up leading to Albums, the folder that ln leads to.
        QCOMPARE(FileItem(root.path() + "/al").resolved(), root.child(QByteArray("Albums")));
    }

    // Names and list fields with control characters: each report line stays one line.
    void controlCharactersShownAsSymbols()
    {
        TempTree t;
        makeFixture(t);
        t.symlink("Photos/a\nb", t.path("Photos/f.txt"));
        const FileItem root = canonical(t.path("Photos"));
        // The expected alias shows the line feed in the link's name as U+240A, so the log line
        // stays one line.
        const QString alias = Fncts::AbsPath_f(root, true) + QStringLiteral("a\u240Ab");
        const QString target = Fncts::AbsPath_f(root.child(QByteArray("f.txt")), true);
        // The name with a line feed gives M5, with the alias and target as TAB-separated fields.
        QCOMPARE(run(root, true).log, QStringList{QStringLiteral(" \u2022 #M5\t") + alias + u'\t' + target});
        // This field holds NUL and U+0001 and its target holds U+007F. The log shows them as the
        // Unicode control pictures U+2400, U+2401 and U+2421.
        const QString garbage = QStringLiteral(":x") + QChar(0) + QStringLiteral("y\x01\t:z\x7F\n");
        QCOMPARE(run(root, false, garbage).log,
                 (QStringList{QStringLiteral(" \u2022 #R2\t:x\u2400y\u2401\t:z\u2421"),
                              QStringLiteral(" \u2022 #R6\t") + alias + u'\t' + target}));
    }

    // A folder that cannot be read is named once; its sub-folders found so far and the rest of the tree
    // are still walked.
    void unreadableFolder_data()
    {
        QTest::addColumn<bool>("memorise");
        QTest::addColumn<QString>("code");
        QTest::newRow("memorise") << true << "M1";
        QTest::newRow("restore") << false << "R1";
    }
    void unreadableFolder()
    {
        QFETCH(bool, memorise);
        QFETCH(QString, code);
        TempTree t;
        makeFixture(t);
        t.symlink("Photos/2020/al", t.path("Photos/gone"));
        t.symlink("Photos/Albums/al", t.path("Photos/gone"));
        const FileItem root = canonical(t.path("Photos"));
        // The inode of 2020 is read here so that the entry reader below can refuse exactly that
        // folder.
        struct stat refused;
        QCOMPARE(::stat(t.path("Photos/2020").constData(), &refused), 0);
        std::atomic<bool> stop{false};
        JobInput in;
        in.memorise = memorise;
        in.folder = root;
        in.listText = QStringLiteral(":Albums:al\t:f.txt\n");
        // The reader replaces the normal folder reading. For 2020 it clears the names and returns
        // EACCES; for every other folder it reads the entries as usual.
        in.readEntries = [&refused](int fd, QList<QByteArray>* names) {
            struct stat st;
            if (::fstat(fd, &st) == 0 && st.st_ino == refused.st_ino) {
                names->clear();
                return EACCES;
            }
            return Platform::folderEntryNames(fd, names);
        };
        // No asker is given, and confirmation is off, so none is needed.
        const JobResult r = runAliasJob(in, {}, stop);
        const QString folder = Fncts::AbsPath_f(root.child(QByteArray("2020")), true);
        if (memorise) {
            // Memorise names 2020 once as M1 and never sees its link. The walk goes on and still
            // reports the broken Albums/al as M2.
            QCOMPARE(r.log, (QStringList{QStringLiteral(" \u2022 #M1\t") + folder,
                                         QStringLiteral(" \u2022 #M2\t") +
                                             Fncts::AbsPath_f(FileItem(root.path() + "/Albums/al"), true)}));
        } else {
            // Restore names 2020 once as R1 and still remakes the listed Albums/al to f.txt.
            QCOMPARE(r.log, QStringList{QStringLiteral(" \u2022 #R1\t") + folder});
            QCOMPARE(FileItem(root.path() + "/Albums/al").resolved(), root.child(QByteArray("f.txt")));
        }
        QCOMPARE(codes(r.log).first(), code);
    }

    // A folder mounted inside the tree (a bind mount of a folder beside it) is another tree: it is not
    // entered, its link is neither recorded nor made again, it is named once, and the rest of the tree is
    // walked. A processed folder that is itself a mount point is walked whole.
    void mountedFolderIsNotEntered_data()
    {
        QTest::addColumn<bool>("memorise");
        QTest::addColumn<QByteArray>("processed"); // below the test folder
        QTest::addColumn<QString>("recorded");
        QTest::addColumn<QString>("code");
        QTest::newRow("memorise") << true << QByteArray("Photos") << ":2020:al\t:f.txt\n"
                                  << "M1";
        QTest::newRow("restore") << false << QByteArray("Photos") << ""
                                 << "R1";
        QTest::newRow("memorise the mount point itself")
            << true << QByteArray("Photos/Albums") << ":sub:in\t:sub:x\n"
            << QString();
    }
    void mountedFolderIsNotEntered()
    {
        QFETCH(bool, memorise);
        QFETCH(QByteArray, processed);
        QFETCH(QString, recorded);
        QFETCH(QString, code);
        TempTree t;
        makeFixture(t);
        t.symlink("Photos/2020/al", t.path("Photos/f.txt"));
        // The outside tree becomes visible as Photos/Albums once mounted. Its link sub/in leads,
        // through the mount, to Albums/sub/x.
        t.file("outside/sub/x");
        // Seen through the mount, the link leads inside the processed folder.
        t.symlink("outside/sub/in", t.path("Photos/Albums/sub/x"));
        const TestSupport::BindMount mount(t.path("outside"), t.path("Photos/Albums"));
        // Without the mount, the test cannot run, so it is skipped.
        if (!mount.mounted())
            QSKIP("a bind mount needs root and the right to mount");
        const FileItem root = canonical(t.path(processed));
        // One list serves both kinds of run. Its first line names the link behind the mount, and
        // its second names 2020/al.
        const JobResult r = run(root, memorise, QStringLiteral(":Albums:sub:in\t:f.txt\n:2020:al\t:f.txt\n"));
        QCOMPARE(r.recorded, recorded);
        QStringList log;
        // No code means the mount point is the processed folder itself, walked whole with nothing
        // to report.
        if (!code.isEmpty())
            log.append(QStringLiteral(" \u2022 #") + code + u'\t' +
                       Fncts::AbsPath_f(root.child(QByteArray("Albums")), true));
        QCOMPARE(r.log, log);
        // In every row, the link behind the mount keeps its raw target, so nothing there was
        // rewritten.
        QCOMPARE(FileItem(t.path("outside/sub/in")).linkTarget(), t.path("Photos/Albums/sub/x"));
    }

    // A links folder that refuses the new link: the listed link is reported with what it led to, and the
    // old link stays as it was.
    void linkNotMadeAgain_data()
    {
        QTest::addColumn<QByteArray>("linkTarget"); // of Photos/al, below the test folder
        QTest::addColumn<QString>("code");
        // R5 is logged when a broken listed link could not be made again. R8 is logged when it led
        // elsewhere, with that place added to the line.
        QTest::newRow("broken") << QByteArray("Photos/gone") << "R5";
        QTest::newRow("pointing elsewhere") << QByteArray("PhotosX/out.txt") << "R8";
    }
    void linkNotMadeAgain()
    {
        QFETCH(QByteArray, linkTarget);
        QFETCH(QString, code);
        TempTree t;
        makeFixture(t);
        t.symlink("Photos/al", t.path(linkTarget));
        const FileItem root = canonical(t.path("Photos"));
        const QMap<QByteArray, LinkState> before = linksBelow(root);
        std::atomic<bool> stop{false};
        JobInput in;
        in.memorise = false;
        in.folder = root;
        in.listText = QStringLiteral(":al\t:f.txt\n");
        // Every replacement attempt reports NotMade, as a links folder that refuses the new link
        // would.
        in.replace = [](int, const QByteArray&, const QByteArray&, const Platform::ItemId&) {
            return ReplaceOutcome::NotMade;
        };
        const JobResult r = runAliasJob(in, {}, stop);
        QString line =
            QStringLiteral(" \u2022 #") + code + u'\t' + Fncts::AbsPath_f(root.child(QByteArray("al")), true);
        if (code == QLatin1String("R8"))
            line += u'\t' + Fncts::AbsPath_f(canonical(t.path(linkTarget)), true);
        QCOMPARE(r.log, QStringList{line});
        // Both links and their inodes are as before, so the refused replacement changed nothing.
        QCOMPARE(linksBelow(root), before);
    }

    // The walk acts on the items whose status it read: a folder or link put in their place in between is
    // left as it is and reported, and nothing of it is recorded.
    void swappedItemIsLeft_data()
    {
        QTest::addColumn<bool>("memorise");
        // The swap exchanges the two names on disk, so the walk finds the outside item where it
        // read the status of the listed one.
        QTest::addColumn<QByteArray>("swapped"); // below the test folder, swapped with "victim"
        QTest::addColumn<QByteArray>("when");    // root: before the walk; folder: after its status was read;
                                                 // question: while the replacement is asked
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("reported"); // below the processed folder
        QTest::newRow("memorise, processed folder")
            << true << QByteArray("Photos") << QByteArray("root") << "M1" << QByteArray();
        QTest::newRow("memorise, sub-folder")
            << true << QByteArray("Photos/Albums") << QByteArray("folder") << "M1" << QByteArray("/Albums");
        QTest::newRow("restore, processed folder")
            << false << QByteArray("Photos") << QByteArray("root") << "R1" << QByteArray();
        QTest::newRow("restore, sub-folder")
            << false << QByteArray("Photos/Albums") << QByteArray("folder") << "R1" << QByteArray("/Albums");
        QTest::newRow("restore, listed link") << false << QByteArray("Photos/Albums/al")
                                              << QByteArray("question") << "R4" << QByteArray("/Albums/al");
    }
    void swappedItemIsLeft()
    {
        QFETCH(bool, memorise);
        QFETCH(QByteArray, swapped);
        QFETCH(QByteArray, when);
        QFETCH(QString, code);
        QFETCH(QByteArray, reported);
        TempTree t;
        makeFixture(t);
        t.symlink("Photos/Albums/al", t.path("Photos/gone"));
        // The outside item: a folder holding a broken link of the listed name, or that link itself.
        const bool linkSwapped = when == "question";
        if (linkSwapped) {
            t.symlink("victim", t.path("outside-target"));
        } else {
            t.symlink("victim/al", t.path("outside-target"));
            t.folder("victim/Albums");
        }
        const QMap<QByteArray, LinkState> victimBefore = linksBelow(FileItem(t.path("victim")));
        const ino_t victimInode = ino_t(FileItem(t.path("victim")).status().inode);
        // renameat2 with RENAME_EXCHANGE swaps both names in one step, and a second call swaps
        // them back.
        auto exchange = [&] {
            return ::renameat2(AT_FDCWD, t.path(swapped).constData(), AT_FDCWD, t.path("victim").constData(),
                               RENAME_EXCHANGE) == 0;
        };
        const FileItem root = canonical(t.path("Photos"));
        struct stat before;
        // The inode of 2020 marks the moment to swap in the "folder" rows.
        QCOMPARE(::stat(t.path("Photos/2020").constData(), &before), 0);

        std::atomic<bool> stop{false};
        bool exchanged = false;
        JobInput in;
        in.memorise = memorise;
        in.folder = root;
        // The processed folder's identity is given to the job, so a swap of Photos before the walk
        // is noticed.
        Platform::ItemId rootId;
        QCOMPARE(Platform::itemIdAt(root.path(), false, &rootId), 0);
        in.folderId = rootId;
        in.listText = QStringLiteral(":Albums:al\t:f.txt\n");
        // Confirmation is on only for the link row, so that the asker runs and can swap the link
        // while the question is open.
        in.confirm = linkSwapped;
        // "2020" is walked after the status of "Albums" was read and before "Albums" is opened.
        in.readEntries = [&](int fd, QList<QByteArray>* names) {
            struct stat st;
            // exchanged guards the swap so that it happens once, even if 2020 is read again.
            if (when == "folder" && !exchanged && ::fstat(fd, &st) == 0 && st.st_ino == before.st_ino)
                exchanged = exchange();
            return Platform::folderEntryNames(fd, names);
        };
        if (when == "root")
            exchanged = exchange();
        const JobResult r = runAliasJob(
            in,
            [&](const QString&) {
                exchanged = exchange();
                return Answer::Alias;
            },
            stop);
        // Checks that the swap really happened, so the log check below is not passing for nothing.
        QVERIFY(exchanged);
        // Exactly one line is expected: the code with the place where the swapped item was found.
        // That place is the processed folder itself when reported is empty.
        QCOMPARE(r.log, QStringList{QStringLiteral(" \u2022 #") + code + u'\t' +
                                    Fncts::AbsPath_f(FileItem(root.path() + reported), true)});
        QVERIFY(r.recorded.isEmpty());
        // The outside item, put back in its place, is as it was.
        QVERIFY(exchange());
        // The same inode means the outside item was left in place, not deleted and made again.
        QCOMPARE(ino_t(FileItem(t.path("victim")).status().inode), victimInode);
        if (linkSwapped)
            QCOMPARE(FileItem(t.path("victim")).linkTarget(), t.path("outside-target"));
        else
            QCOMPARE(linksBelow(FileItem(t.path("victim"))), victimBefore);
    }

    void confirmation_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("remade"); // of the two listed links
        QTest::addColumn<bool>("stopped");
        // The row names are the button labels. Alias remakes both broken links, NePasAlias remakes
        // none, and Arreter stops after the first question.
        QTest::newRow("Créer Alias") << int(Answer::Alias) << 2 << false;
        QTest::newRow("Ne pas créer Alias") << int(Answer::NePasAlias) << 0 << false;
        QTest::newRow("Arrêter") << int(Answer::Arreter) << 0 << true;
    }
    void confirmation()
    {
        QFETCH(int, answer);
        QFETCH(int, remade);
        QFETCH(bool, stopped);
        TempTree t;
        makeFixture(t);
        t.symlink("Photos/a1", t.path("Photos/gone"));
        t.symlink("Photos/a2", t.path("Photos/gone"));
        const FileItem root = canonical(t.path("Photos"));
        QStringList asked;
        std::atomic<bool> stop{false};
        JobInput in;
        in.memorise = false;
        in.folder = root;
        in.listText = QStringLiteral(":a1\t:f.txt\n:a2\t:f.txt\n");
        in.confirm = true;
        // Every question is recorded and answered with the row's answer.
        const JobResult r = runAliasJob(
            in,
            [&](const QString& detail) {
                asked.append(detail);
                return Answer(answer);
            },
            stop);
        QCOMPARE(r.log, QStringList());
        // Only Arreter sets the stop flag, and then the second link is never asked about.
        QCOMPARE(stop.load(), stopped);
        QCOMPARE(asked.size(), stopped ? 1 : 2);
        // The question text is the alias path, a line feed, then the target path.
        QCOMPARE(asked.first(), Fncts::AbsPath_f(FileItem(root.path() + "/a1"), true) + QLatin1Char('\n') +
                                    Fncts::AbsPath_f(FileItem(root.path() + "/f.txt"), true));
        int made = 0;
        for (const char* name : {"/a1", "/a2"})
            made += FileItem(root.path() + name).resolved().isNull() ? 0 : 1;
        QCOMPARE(made, remade);
    }

    void replaceOnlyALink_data()
    {
        // kind is what sits at "name" before the replacement: a link, a file, a folder, or
        // nothing.
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<int>("outcome");
        QTest::newRow("a link") << QByteArray("link") << int(ReplaceOutcome::Replaced);
        QTest::newRow("a file") << QByteArray("file") << int(ReplaceOutcome::NotALink);
        QTest::newRow("a folder") << QByteArray("folder") << int(ReplaceOutcome::NotALink);
        QTest::newRow("nothing") << QByteArray("none") << int(ReplaceOutcome::NotALink);
    }
    void replaceOnlyALink()
    {
        QFETCH(QByteArray, kind);
        QFETCH(int, outcome);
        TempTree t;
        // The file "target" exists so that the new link has something to lead to.
        t.file("target");
        if (kind == "link")
            t.symlink("name", t.path("elsewhere"));
        else if (kind == "file")
            t.file("name", "data");
        else if (kind == "folder")
            t.file("name/inside");
        Platform::FolderHandle folder;
        QCOMPARE(folder.open(canonical(t.root()).path()), 0);
        Platform::ItemId read;
        // For "none" this call fails and its result is ignored, so read keeps its default value.
        Platform::itemIdAt(t.path("name"), false, &read);
        // The replacement is given the folder's descriptor, the name, the new target and the
        // identity read before.
        QCOMPARE(int(replaceLink(folder.fd(), "name", t.path("target"), read)), outcome);
        // Only a link is replaced. A file or folder keeps its content, and the final count is
        // "target" plus "name", or one item when there was nothing.
        if (kind == "link")
            QCOMPARE(FileItem(t.path("name")).linkTarget(), t.path("target"));
        if (kind == "file")
            QCOMPARE(t.read("name"), QByteArray("data"));
        if (kind == "folder")
            QVERIFY(t.exists("name/inside"));
        // No temporary link is left behind.
        QCOMPARE(t.list().size(), kind == "none" ? 1 : 2);
    }

    void openingPlace_data()
    {
        // saved is the stored window rectangle. The display is 1920 by 1080, and the fallback
        // place is (20, 60).
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<QPoint>("place");
        const QPoint fallback(20, 60);
        QTest::newRow("never saved") << QRect(-1, -1, 0, 0) << fallback;
        // The top must be at least 68: 67 falls back, 68 is kept.
        QTest::newRow("top 67") << QRect(100, 67, 520, 235) << fallback;
        QTest::newRow("top 68") << QRect(100, 68, 520, 235) << QPoint(100, 68);
        // The right edge may reach the display's own edge, 1400 + 520 = 1920, but not 1921.
        // Likewise 845 + 235 = 1080 is the last bottom kept.
        QTest::newRow("right edge on the display's") << QRect(1400, 100, 520, 235) << QPoint(1400, 100);
        QTest::newRow("one past the right edge") << QRect(1401, 100, 520, 235) << fallback;
        QTest::newRow("bottom edge on the display's") << QRect(100, 845, 520, 235) << QPoint(100, 845);
        QTest::newRow("one past the bottom edge") << QRect(100, 846, 520, 235) << fallback;
        QTest::newRow("on a display to the left") << QRect(-600, 100, 520, 235) << fallback;
        // A width of 63 falls back, while a height of 64 is accepted.
        QTest::newRow("width 63") << QRect(100, 100, 63, 235) << fallback;
        QTest::newRow("height 64") << QRect(100, 100, 520, 64) << QPoint(100, 100);
        QTest::newRow("the fallback place itself") << QRect(20, 60, 520, 235) << fallback;
    }
    void openingPlace()
    {
        QFETCH(QRect, saved);
        QFETCH(QPoint, place);
        // Only the place may change; the saved size is always kept, as the second comparison
        // checks.
        const QRect r = openingRect(saved, QSize(1920, 1080));
        QCOMPARE(r.topLeft(), place);
        QCOMPARE(r.size(), saved.size());
    }
};

// The moc output is included at the end because the Q_OBJECT class is declared in this source file
// rather than in a header.
VORTHANEL_TEST_MAIN(TestAliasList)
#include "tst_aliaslist.moc"
