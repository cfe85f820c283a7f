// Row preview on real temporary folders: the cells and the status mark of each row.

#include "DateOptions.h"
#include "FakeRowOps.h"
#include "NewNamesAhead.h"
#include "PlatformRowFileOps.h"
#include "ProgramThreads.h"
#include "RenameTestSupport.h"
#include "RowPreview.h"
#include "SameItem.h"
#include "SharedPool.h"
#include "TempTree.h"
#include "Xattrs.h"

#include <QSemaphore>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>

using namespace Rename;
using RenameTests::Opts;
using TestSupport::TempTree;

namespace {

// Flags of the item a row stands for. They feed, in this order, the folder, alias, locked and
// invisible fields of the ElementLigne built in cells(). A default Kind is a plain visible file.
struct Kind
{
    bool folder = false;
    bool alias = false;
    bool locked = false;
    bool invisible = false;
};

} // namespace

// Registers Kind with Qt's meta-type system so that QTest::addColumn<Kind> and QFETCH can carry it
// as a data column.
Q_DECLARE_METATYPE(Kind)

class TstPreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cells_data();
    void cells();
    void namesTakenWhereInodeNumbersDoNotLast_data();
    void namesTakenWhereInodeNumbersDoNotLast();
    void decomposedAndUndecodableNamesStayAsTheyAre();
    void aliasMarks();
    void extensionVisibility();
    void invisibleItemNeverChanges();
    void dates();
    void unreadableDate();
    void sameNewNameTwiceInOneFolder();
    void namesMadeBeforeServeTheirElementOnly_data();
    void namesMadeBeforeServeTheirElementOnly();
    void namesMadeAhead();
    void eachFolderReadAheadStaysOpenUntilItsLastBatch_data();
    void eachFolderReadAheadStaysOpenUntilItsLastBatch();

private:
    // One PlatformRowFileOps serves every test function, so any state it keeps between calls
    // carries over from one test to the next. The two tests that read folders call leaveFolder
    // before they return.
    PlatformRowFileOps ops;
};

// Each row gives the names created beside the item, the item's own name on disk, its kind and
// options, then the expected new-name, extension, full-name and status cells. The last column,
// longNames, swaps in a status call that treats too-long names as absent.
void TstPreview::cells_data()
{
    QTest::addColumn<QByteArrayList>("others");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Reglages>("opts");
    QTest::addColumn<QString>("nouvNom");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("nomComplet");
    QTest::addColumn<QString>("etat");
    // The file system takes names past 255 bytes, as NTFS does up to 255 UTF-16 units.
    QTest::addColumn<bool>("longNames");

    using A = AjoutExt;
    using C = Casse;
    using V = Verrouil;
    const Kind file;
    // The aggregate order is folder, alias, locked, invisible, so this is a plain folder and the
    // next is a locked file.
    const Kind folder{true, false, false, false};
    const Kind locked{false, false, true, false};
    const QByteArrayList none;

    QTest::newRow("nothing set") << none << QByteArray("report.txt") << file << Reglages(Opts()) << "report"
                                 << ".txt"
                                 << "report.txt"
                                 << " " << false;
    // A colon in the name on disk shows as a slash in the new-name cell, while the full-name cell
    // keeps the disk spelling.
    QTest::newRow("a colon on disk shows as a slash")
        << none << QByteArray("a:b.txt") << file << Reglages(Opts()) << "a/b"
        << ".txt"
        << "a:b.txt"
        << " " << false;
    // A leading dot does not start an extension: the whole name stays in the new-name cell and the
    // extension cell is empty.
    QTest::newRow("dot-file") << none << QByteArray(".profile") << file << Reglages(Opts()) << ".profile"
                              << ""
                              << ".profile"
                              << " " << false;
    // A search text of a single colon replaces the whole name part, so "a" becomes "x/y". The
    // typed slash then turns into a colon in the full name written to disk.
    QTest::newRow("a slash typed becomes a colon on disk")
        << none << QByteArray("a.txt") << file << Reglages(Opts().remplacer(":", "x/y")) << "x/y"
        << ".txt"
        << "x:y.txt" << QStringLiteral("\u2022") << false;
    // When AjoutAuto finds no extension, ".txt" stays part of the name and the extension cell is
    // empty. The status mark differs between this row, where the full name is unchanged, and the
    // next, where a prefix changes it.
    QTest::newRow("auto extension not found, name kept")
        << none << QByteArray("a.txt") << file << Reglages(Opts().ajout(A::AjoutAuto)) << "a.txt"
        << ""
        << "a.txt" << QStringLiteral("\u25ca") << false;
    QTest::newRow("auto extension not found, name changed")
        << none << QByteArray("a.txt") << file << Reglages(Opts().ajout(A::AjoutAuto).prefixe("P-"))
        << "P-a.txt"
        << ""
        << "P-a.txt" << QStringLiteral("\u25c6") << false;
    // For a folder the extension cell holds a mark of its own instead of an extension. So "v1.2"
    // keeps its dot in the name, and Supprimer has nothing to remove.
    QTest::newRow("folder") << none << QByteArray("v1.2") << folder << Reglages(Opts().ajout(A::Supprimer))
                            << "v1.2" << QStringLiteral("\u0192") << "v1.2"
                            << " " << false;
    // A suffix "-:" with element number 1 gives "dir-1": one colon is a one-digit number.
    QTest::newRow("folder renamed") << none << QByteArray("dir") << folder << Reglages(Opts().suffixe("-:"))
                                    << "dir-1" << QStringLiteral("\u0192") << "dir-1"
                                    << QStringLiteral("\u2022") << false;
    // A change of case alone gets the change mark when no other entry holds the new spelling. The
    // next row adds a separate "A.txt", and that same change becomes a problem.
    QTest::newRow("change of case only, no other file")
        << none << QByteArray("a.txt") << file << Reglages(Opts().casseNom(C::Majuscule)) << "A"
        << ".txt"
        << "A.txt" << QStringLiteral("\u2022") << false;
    QTest::newRow("change of case only onto another file")
        << QByteArrayList{"A.txt"} << QByteArray("a.txt") << file << Reglages(Opts().casseNom(C::Majuscule))
        << "A"
        << ".txt"
        << "A.txt" << QStringLiteral("\u2206") << false;
    QTest::newRow("name taken in the folder") << QByteArrayList{"b.txt"} << QByteArray("a.txt") << file
                                              << Reglages(Opts().remplacer(":", "b")) << "b"
                                              << ".txt"
                                              << "b.txt" << QStringLiteral("\u2206") << false;
    // ".." as a new name is refused with the problem mark.
    QTest::newRow("new name \"..\"") << none << QByteArray("dir") << folder
                                     << Reglages(Opts().remplacer(":", "..")) << ".."
                                     << QStringLiteral("\u0192") << ".." << QStringLiteral("\u2206") << false;
    // The prefix "::-" with element number 1 pads to "01-". The full name is then 3 + 250 + 4 =
    // 257 bytes, past 255, so the row is refused.
    QTest::newRow("new name past 255 bytes")
        << none << QByteArray(250, 'n') + ".txt" << file << Reglages(Opts().prefixe("::-"))
        << "01-" + QString(250, 'n') << ".txt"
        << "01-" + QString(250, 'n') + ".txt" << QStringLiteral("\u2206") << false;
    // Lower case takes a byte more per letter here: the file system refuses the name, as any too long.
    const QString capitalAStroke = QString(100, QChar(0x23a));
    // The 100 capitals plus ".TXT" are created on disk, so that name fits. Lowering them adds a
    // byte per letter, 100 more bytes in all, and the lowered name is refused as too long.
    QTest::newRow("change of case only, past 255 bytes")
        << none << capitalAStroke.toUtf8() + ".TXT" << file
        << Reglages(Opts().casseNom(C::Minuscule).casseExt(C::Minuscule)) << capitalAStroke.toLower()
        << ".txt" << capitalAStroke.toLower() + ".txt" << QStringLiteral("\u2206") << false;
    // Where the file system takes such a name, nothing else holds it.
    QTest::newRow("change of case only, past 255 bytes, taken by the file system")
        << none << capitalAStroke.toUtf8() + ".TXT" << file
        << Reglages(Opts().casseNom(C::Minuscule).casseExt(C::Minuscule)) << capitalAStroke.toLower()
        << ".txt" << capitalAStroke.toLower() + ".txt" << QStringLiteral("\u2022") << true;
    // A locked item refuses a new name or date unless the options unlock it first. Asking to lock
    // it again still refuses, and a locked item with nothing to change gets the blank status.
    QTest::newRow("locked, name changes")
        << none << QByteArray("a.txt") << locked << Reglages(Opts().prefixe("P")) << "Pa"
        << ".txt"
        << "Pa.txt" << QStringLiteral("\u2206") << false;
    QTest::newRow("locked, name changes, unlock first")
        << none << QByteArray("a.txt") << locked << Reglages(Opts().prefixe("P").verrou(V::Deverrouiller))
        << "Pa"
        << ".txt"
        << "Pa.txt" << QStringLiteral("\u2022") << false;
    QTest::newRow("locked, name changes, lock")
        << none << QByteArray("a.txt") << locked << Reglages(Opts().prefixe("P").verrou(V::Verrouiller))
        << "Pa"
        << ".txt"
        << "Pa.txt" << QStringLiteral("\u2206") << false;
    QTest::newRow("locked, date set")
        << none << QByteArray("a.txt") << locked << Reglages(Opts().date(ModifDate::DateHeure)) << "a"
        << ".txt"
        << "a.txt" << QStringLiteral("\u2206") << false;
    // A date shift with unlock still shows the blank status. dates() also shows that a shift alone
    // leaves the status unchanged.
    QTest::newRow("locked, date shifted, unlock first")
        << none << QByteArray("a.txt") << locked << Reglages(Opts().decalage(60).verrou(V::Deverrouiller))
        << "a"
        << ".txt"
        << "a.txt"
        << " " << false;
    QTest::newRow("locked, date left") << none << QByteArray("a.txt") << locked << Reglages(Opts()) << "a"
                                       << ".txt"
                                       << "a.txt"
                                       << " " << false;
}

// Builds the item in a fresh TempTree and previews it through the real platform ops, then checks
// each cell. The lock column is checked against the kind, and probleme must agree with the
// expected status.
void TstPreview::cells()
{
    QFETCH(QByteArrayList, others);
    QFETCH(QByteArray, name);
    QFETCH(Kind, kind);
    QFETCH(Reglages, opts);
    QFETCH(QString, nouvNom);
    QFETCH(QString, ext);
    QFETCH(QString, nomComplet);
    QFETCH(QString, etat);
    QFETCH(bool, longNames);

    TempTree tree;
    for (const QByteArray& o : others)
        tree.file(o);
    const QByteArray path = kind.folder ? tree.folder(name) : tree.file(name);
    // Rows that ask for DateHeure get a fixed modification date filled into the options here,
    // before the preview.
    if (opts.modifDate == ModifDate::DateHeure)
        opts.dateModifFich = QDateTime(QDate(2009, 3, 13), QTime(19, 3, 2));

    // Where ext4 finds a name too long, such a file system looks it up.
    if (longNames)
        Platform::fileSystemCalls().status = [](int fd, const char* name, int flags, unsigned mask,
                                                struct statx* sx) {
            // Answers 0 on success, ENOENT where ext4 calls the name too long, and the errno
            // otherwise. The installed function returns an error number, not -1.
            return ::statx(fd, name, flags, mask, sx) == 0 ? 0 : errno == ENAMETOOLONG ? ENOENT : errno;
        };
    // The guard resets the platform's file-system calls on every exit, a failed QCOMPARE included,
    // so the longNames override does not outlast this row.
    const auto restore = qScopeGuard([] { Platform::fileSystemCalls() = {}; });

    RowCells cells;
    const ElementLigne e{path, 1, kind.folder, kind.alias, kind.locked, kind.invisible};
    const ApercuLigne a = TraiterLigne(e, cells, opts, ops);
    QCOMPARE(cells.ColNouvNom, nouvNom);
    QCOMPARE(cells.ColExt, ext);
    QCOMPARE(cells.ColNomComplet, nomComplet);
    QCOMPARE(cells.ColEtat, etat);
    // a.probleme must be true exactly when the expected status is EtatProbleme.
    QCOMPARE(a.probleme, etat == EtatProbleme);
    QCOMPARE(cells.ColVerr, kind.locked ? QStringLiteral("\u2611") : QStringLiteral("\u2610"));
    // The preview changes nothing on disk.
    QVERIFY(tree.exists(name));
}

// Where inode numbers do not last, another item born with the row's own differs from it only by its
// number: a new name that it holds, spelled byte for byte, is taken, a change of case only included.
void TstPreview::namesTakenWhereInodeNumbersDoNotLast_data()
{
    QTest::addColumn<QByteArray>("other");
    QTest::addColumn<Reglages>("opts");
    QTest::newRow("change of case only onto another file")
        << QByteArray("A.txt") << Reglages(Opts().casseNom(Casse::Majuscule));
    QTest::newRow("name taken in the folder") << QByteArray("b.txt") << Reglages(Opts().remplacer(":", "b"));
}

void TstPreview::namesTakenWhereInodeNumbersDoNotLast()
{
    QFETCH(QByteArray, other);
    QFETCH(Reglages, opts);
    // Every folder is reported as exFAT, the file-system type this test treats as one whose inode
    // numbers do not last. The guard on the next line restores the default reader.
    Platform::setFileSystemTypeReader([](int, quint64* type) {
        *type = EXFAT_SUPER_MAGIC;
        return 0;
    });
    const auto restore = qScopeGuard([] { Platform::setFileSystemTypeReader({}); });
    TempTree tree;
    // Creates the other entry and "a.txt" together, the case the comment above describes. The
    // creation can fail, hence QVERIFY.
    QVERIFY(tree.bornTogether({other, "a.txt"}));
    RowCells cells;
    const ApercuLigne a = TraiterLigne({tree.path("a.txt"), 1}, cells, opts, ops);
    QCOMPARE(cells.ColEtat, EtatProbleme);
    QVERIFY(a.probleme);
    // Leaves the folder the shared ops entered for this row before another test uses them.
    ops.leaveFolder();
}

void TstPreview::decomposedAndUndecodableNamesStayAsTheyAre()
{
    TempTree tree;
    // In NFD, é is stored as e followed by a combining acute. The second name holds the byte 0xFF,
    // which is not valid UTF-8.
    const QByteArray nfd =
        QStringLiteral("e\u0301t\u00e9.txt").normalized(QString::NormalizationForm_D).toUtf8();
    // With default options neither name changes: the bytes on disk are not normalized or
    // re-encoded.
    for (const QByteArray& name : {nfd, QByteArray("a\xff.txt")}) {
        RowCells cells;
        TraiterLigne({tree.file(name), 1}, cells, Opts(), ops);
        QCOMPARE(cells.ColEtat, EtatInchange);
    }
    RowCells cells;
    TraiterLigne({tree.path(nfd), 1}, cells, Opts(), ops);
    // The new-name cell shows the composed form even though the status stayed unchanged, so only
    // the display is normalized.
    QCOMPARE(cells.ColNouvNom, QStringLiteral("\u00e9t\u00e9"));
}

void TstPreview::aliasMarks()
{
    TempTree tree;
    tree.file("target.txt");
    RowCells cells;
    // The fourth ElementLigne field marks the row as an alias. With Supprimer, the extension cell
    // holds MarqueAlias and the name keeps ".txt", so the link's extension is left alone.
    TraiterLigne({tree.symlink("link.txt", tree.path("target.txt")), 1, false, true}, cells,
                 Opts().ajout(AjoutExt::Supprimer), ops);
    QCOMPARE(cells.ColExt, MarqueAlias);
    QCOMPARE(cells.ColNouvNom, QStringLiteral("link.txt"));
    // A link whose target is missing gets MarqueAliasVide and stays unchanged.
    TraiterLigne({tree.symlink("dangling", tree.path("missing")), 1, false, true}, cells, Opts(), ops);
    QCOMPARE(cells.ColExt, MarqueAliasVide);
    QCOMPARE(cells.ColEtat, EtatInchange);
}

void TstPreview::extensionVisibility()
{
    TempTree tree;
    // Hiding an extension is stored in a user extended attribute, so the test cannot run where the
    // file system lacks them.
    if (!tree.supportsUserXattr())
        QSKIP("no user extended attributes here");
    const QByteArray shown = tree.file("shown.txt");
    const QByteArray hidden = tree.file("hidden.txt");
    // Marks hidden.txt's extension as hidden before the preview; 0 means success.
    QCOMPARE(Platform::setExtensionHidden(Platform::FileItem(hidden), true), 0);
    const QByteArray folder = tree.folder("dir");

    RowCells cells;
    // Masquer changes only the file whose extension shows, and Afficher changes only the hidden
    // one. A folder has no extension to show, so it stays unchanged.
    TraiterLigne({shown, 1}, cells, Opts().masque(MasqueExt::Masquer), ops);
    QCOMPARE(cells.ColEtat, EtatChange);
    TraiterLigne({hidden, 1}, cells, Opts().masque(MasqueExt::Masquer), ops);
    QCOMPARE(cells.ColEtat, EtatInchange);
    TraiterLigne({hidden, 1}, cells, Opts().masque(MasqueExt::Afficher), ops);
    QCOMPARE(cells.ColEtat, EtatChange);
    TraiterLigne({folder, 1, true}, cells, Opts().masque(MasqueExt::Afficher), ops);
    QCOMPARE(cells.ColEtat, EtatInchange);
}

void TstPreview::invisibleItemNeverChanges()
{
    TempTree tree;
    const QByteArray path = tree.file(".secret.txt");
    RowCells cells;
    // A sentinel value: the preview must leave the status cell of an invisible row untouched.
    cells.ColEtat = QStringLiteral("kept");
    // The fields are element 3, not a folder, not an alias, locked and invisible. The options ask
    // for a prefix, a one-hour shift and upper case, and none of them may apply.
    const ApercuLigne a = TraiterLigne({path, 3, false, false, true, true}, cells,
                                       Opts().prefixe("::-").decalage(3600).casseNom(Casse::Majuscule), ops);
    QVERIFY(!a.probleme);
    // The lock column holds the locked mark followed by a second mark for the invisible row.
    QCOMPARE(cells.ColVerr, QStringLiteral("\u2611\u2337"));
    QCOMPARE(cells.ColNomComplet, QStringLiteral(".secret.txt"));
    QCOMPARE(cells.ColEtat, QStringLiteral("kept"));
    // The seconds cell shows the file's own date, so the 3600 s shift was not applied.
    QCOMPARE(cells.ColDateSec, QString::number(tree.modified(".secret.txt").toSecsSinceEpoch()));
}

void TstPreview::dates()
{
    TempTree tree;
    const QByteArray path = tree.file("a.txt");
    const QDateTime own(QDate(2020, 6, 1), QTime(12, 0, 0));
    tree.setModified("a.txt", own);

    RowCells cells;
    TraiterLigne({path, 1}, cells, Opts(), ops);
    QCOMPARE(cells.ColDateSec, QString::number(own.toSecsSinceEpoch()));
    // The date text reads day/month/year and hours:minutes:seconds; the -3600 s shift below moves
    // it to 11:00.
    QCOMPARE(cells.ColModif, QStringLiteral("01/06/2020 12:00:00"));

    TraiterLigne({path, 1}, cells, Opts().decalage(-3600), ops);
    QCOMPARE(cells.ColDateSec, QString::number(own.toSecsSinceEpoch() - 3600));
    QCOMPARE(cells.ColModif, QStringLiteral("01/06/2020 11:00:00"));
    QCOMPARE(cells.ColEtat, EtatInchange);

    // Shifts at the 32-bit edges are computed in 64 bits.
    TraiterLigne({path, 1}, cells, Opts().decalage(std::numeric_limits<qint32>::min()), ops);
    // The shift is qint32's minimum, -2147483648. Added to a 2020 date's epoch seconds in 64 bits,
    // it gives a negative count, which must appear as such rather than wrap around.
    QCOMPARE(cells.ColDateSec, QString::number(own.toSecsSinceEpoch() + std::numeric_limits<qint32>::min()));

    // The 700 ms of the fixed date do not appear: both the seconds cell and the text show whole
    // seconds.
    const QDateTime fixed(QDate(2009, 3, 13), QTime(19, 3, 2, 700));
    TraiterLigne({path, 1}, cells, Opts().dateFixe(fixed), ops);
    QCOMPARE(cells.ColDateSec, QString::number(fixed.toSecsSinceEpoch()));
    QCOMPARE(cells.ColModif, QStringLiteral("13/03/2009 19:03:02"));
}

void TstPreview::unreadableDate()
{
    // FakeRowOps answers for a single listed path, "/d/a.txt", whose date cannot be read.
    RenameTests::FakeRowOps fake;
    fake.add("/d/a.txt");
    fake.unreadableDates = true;
    RowCells cells;
    const ApercuLigne a = TraiterLigne({"/d/a.txt", 1}, cells, Opts().prefixe("P"), fake);
    QVERIFY(a.probleme);
    QCOMPARE(cells.ColEtat, EtatProbleme);
    // An unreadable date shows as epoch 0. The row is a problem even though only a prefix was
    // asked for.
    QCOMPARE(cells.ColDateSec, QStringLiteral("0"));
    QCOMPARE(cells.ColModif, dateTimeText(QDateTime::fromSecsSinceEpoch(0)));
    QCOMPARE(cells.ColModif, QStringLiteral("01/01/1970 01:00:00"));
}

void TstPreview::sameNewNameTwiceInOneFolder()
{
    TempTree tree;
    const Reglages r = Opts().remplacer(":", "x");
    const QByteArray a = tree.file("one/a.txt");
    const QByteArray b = tree.file("one/b.txt");
    const QByteArray c = tree.file("two/c.txt");
    // NomsReserves keeps the new names claimed so far in each folder. When it is passed in, a
    // later row asking for a name already claimed in the same folder is flagged.
    NomsReserves reserves;
    RowCells ca, cb, cc;
    QVERIFY(!TraiterLigne({a, 1}, ca, r, ops, &reserves).probleme);
    const ApercuLigne second = TraiterLigne({b, 2}, cb, r, ops, &reserves);
    QVERIFY(second.probleme);
    // doublon tells that this problem comes from a name an earlier row reserved.
    QVERIFY(second.doublon);
    QCOMPARE(cb.ColEtat, EtatProbleme);
    // Another folder is another name space.
    QVERIFY(!TraiterLigne({c, 3}, cc, r, ops, &reserves).probleme);
    // The first claimant keeps its change mark; only the later row in the same folder is flagged.
    QCOMPARE(ca.ColEtat, EtatChange);
    QCOMPARE(cc.ColEtat, EtatChange);

    // Each folder keeps its names however the rows of many folders come and go.
    NomsReserves many;
    // 200 folders over two rounds. Round 0 reserves "x" in each; in round 1 "x" is still held,
    // while "y0" and "y1" are new each time.
    for (int round = 0; round < 2; ++round) {
        for (int f = 0; f < 200; ++f) {
            const QByteArray folder = "/f" + QByteArray::number(f);
            QCOMPARE(many.reserve(folder, QStringLiteral("x")), round == 0);
            QCOMPARE(many.reserve(folder, QStringLiteral("y%1").arg(round)), true);
        }
    }
    // clear drops the names of every folder, so "x" is free again in "/f0".
    many.clear();
    QVERIFY(many.reserve("/f0", QStringLiteral("x")));
}

void TstPreview::namesMadeBeforeServeTheirElementOnly_data()
{
    // Names are made for the item madeFor as element number, with the folder and invisible flags
    // given. Only the first row matches the previewed a.txt as element 7, a plain visible file.
    QTest::addColumn<QByteArray>("madeFor");
    QTest::addColumn<qint64>("number");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("invisible");
    QTest::newRow("this element") << QByteArray("a.txt") << qint64(7) << false << false;
    QTest::newRow("another number") << QByteArray("a.txt") << qint64(8) << false << false;
    QTest::newRow("another item") << QByteArray("b.txt") << qint64(7) << false << false;
    QTest::newRow("as a folder") << QByteArray("a.txt") << qint64(7) << true << false;
    QTest::newRow("as invisible") << QByteArray("a.txt") << qint64(7) << false << true;
}

void TstPreview::namesMadeBeforeServeTheirElementOnly()
{
    QFETCH(QByteArray, madeFor);
    QFETCH(qint64, number);
    QFETCH(bool, folder);
    QFETCH(bool, invisible);
    TempTree tree;
    const QByteArray a = tree.file("a.txt");
    tree.file("b.txt");
    const Reglages r = Opts().prefixe("::-").ajout(AjoutExt::Supprimer);
    // nomsLigne computes a row's names ahead from a path, an element number, the two flags and the
    // options.
    const NomsLigne made = nomsLigne(tree.path(madeFor), number, folder, invisible, r);
    RowCells cells;
    // The last argument offers the names made ahead. Whatever they were made for, the cells must
    // equal a fresh computation for a.txt as element 7: "07-a", with the extension removed.
    TraiterLigne({a, 7}, cells, r, ops, nullptr, &made);
    QCOMPARE(cells.ColNomComplet, QStringLiteral("07-a"));
    QCOMPARE(cells.ColNouvNom, QStringLiteral("07-a"));
    QCOMPARE(cells.ColExt, QString());
    QCOMPARE(cells.ColEtat, EtatChange);
}

void TstPreview::namesMadeAhead()
{
    const Reglages r = Opts().prefixe("::-");
    const auto path = [](int i) { return "/d/f" + QByteArray::number(i) + ".txt"; };
    QList<NewNamesAhead::Item> items;
    // Element numbers run from 1, one more than the list index.
    for (int i = 0; i < 100; ++i)
        items.append({path(i), i + 1, false, false});
    NewNamesAhead ahead;
    ahead.start(items, r);
    // In order, each as it is made here; a run of items passed over is skipped, one much further on is not
    // given.
    for (int i = 0; i < 100; ++i) {
        if (i >= 10 && i < 20)
            continue;
        // At index 20, after 10 to 19 were passed over, item 95 lies far ahead and is not given.
        // Item 20 itself is still given right after.
        if (i == 20)
            QVERIFY(!ahead.take(path(95)));
        const NomsLigne* n = ahead.take(path(i));
        QVERIFY2(n, path(i).constData());
        QCOMPARE(n->path, path(i));
        QCOMPARE(n->number, i + 1);
        // Each name made ahead must equal nomsLigne's for the same inputs. The target is "/d/"
        // joined to the complete name.
        QCOMPARE(n->complete, nomsLigne(path(i), i + 1, false, false, r).complete);
        QCOMPARE(n->target, "/d/" + n->complete.toUtf8());
    }
    // After a restart with one item and then clear, nothing is left to take.
    ahead.start(items.mid(0, 1), r);
    ahead.clear();
    QVERIFY(!ahead.take(path(0)));
}

// The statuses a preview reads ahead are read in batches on the pool's threads, each folder opened once
// for the batches that read in it and closed by the last of them, whichever ends first. The first batch is
// held at its last read while the next one is done: that read is still made in its folder, and the preview
// reads none of the items again.
void TstPreview::eachFolderReadAheadStaysOpenUntilItsLastBatch_data()
{
    QTest::addColumn<QList<int>>("rowsPerFolder");
    // kBatch is the number of statuses one read-ahead batch reads.
    constexpr int batch = int(StatusReadAhead::kBatch);
    // With folder sizes {4, kBatch, kBatch - 4}, the first batch reads d0's 4 files and d1's first
    // kBatch - 4. The second reads d1's last 4 and all of d2, so d1 is read by both batches.
    QTest::newRow("a folder read by two batches") << QList<int>{4, batch, batch - 4};
    // With {kBatch, kBatch}, each folder ends exactly where a batch ends, so each is read by one
    // batch.
    QTest::newRow("a folder ending where a batch ends") << QList<int>{batch, batch};
}

void TstPreview::eachFolderReadAheadStaysOpenUntilItsLastBatch()
{
    QFETCH(QList<int>, rowsPerFolder);
    TempTree tree;
    QList<QByteArray> paths;
    for (int f = 0; f < rowsPerFolder.size(); ++f) {
        for (int i = 0; i < rowsPerFolder.at(f); ++i)
            paths.append(tree.file("d" + QByteArray::number(f) + "/f" + QByteArray::number(paths.size())));
    }
    const QByteArray held = "f" + QByteArray::number(StatusReadAhead::kBatch - 1);
    const QThread* const caller = QThread::currentThread();
    QSemaphore reached;
    QSemaphore go;
    // Only the first read of the held name blocks; exchange(false) lets later reads of it through.
    std::atomic<bool> holding{true};
    // The batches read ahead hold no thread that a paint of the window waits for.
    std::atomic<bool> readOnSharedPool{false};
    QByteArrayList readAgain; // the entries read on the caller's thread
    Platform::fileSystemCalls().status = [&](int folderFd, const char* path, int flags, unsigned mask,
                                             struct statx* sx) {
        // On the caller's thread every named read is recorded. An empty path reads the open folder
        // itself and is not counted.
        if (QThread::currentThread() == caller) {
            if (*path)
                readAgain.append(path);
        } else {
            if (TestSupport::onSharedPool())
                readOnSharedPool = true;
            // The helper thread reading the held name signals reached, then waits on go until the
            // test releases it.
            if (path == held && holding.exchange(false)) {
                reached.release();
                go.acquire();
            }
        }
        // Answers 0 on success and the errno otherwise.
        return ::statx(folderFd, path, flags, mask, sx) == 0 ? 0 : errno;
    };
    // On any exit go is released before waitForDone; otherwise a helper still waiting on go would
    // keep the wait from ending. The calls are reset last.
    const auto restore = qScopeGuard([&] {
        go.release();
        ops.leaveFolder();
        Platform::helperThreads().waitForDone();
        Platform::fileSystemCalls() = {};
    });
    // The threads of earlier reads gone, one is free to take the first batch.
    Platform::helperThreads().waitForDone();
    ops.readAhead(paths, true, true);
    // Waits up to 60 s for the first batch to reach its last read and block there.
    QVERIFY(reached.tryAcquire(1, 60000));
    // The next batch is done meanwhile, here if no other thread took it: the last folder's names wait for it.
    QVERIFY(ops.exists(paths.constLast()));
    // Reads this thread made while doing the second batch are dropped. From here on, any named
    // read on this thread means the preview read a path again.
    readAgain.clear();
    go.release();
    // After the release, every exists must be answered from the statuses read ahead. readAgain
    // stays empty, and no batch ran on the shared pool.
    for (const QByteArray& p : paths)
        QVERIFY2(ops.exists(p), p.constData());
    QCOMPARE(readAgain.join(' '), QByteArray());
    QVERIFY(!readOnSharedPool);
}

// Called from the rename tests' main. Returns QTest::qExec's result, nonzero when any test
// function failed.
int runPreviewTests(int argc, char** argv)
{
    TstPreview t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_preview.moc"
