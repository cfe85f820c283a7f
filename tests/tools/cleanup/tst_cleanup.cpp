// The clean-up tool without its window: the names list (FaireTabList and the editing rules), the walk on
// real trees, the report of the log, and the job with its questions answered on the event loop.

#include "BindMount.h"
#include "CleanupJob.h"
#include "CleanupWalk.h"
#include "ComposedTexts.h"
#include "FnctsDelete.h"
#include "FnctsState.h"
#include "FolderEntries.h"
#include "FolderHandle.h"
#include "Localisation.h"
#include "NamesList.h"
#include "SharedPool.h"
#include "TempTree.h"
#include "TestMain.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Cleanup;
using TestSupport::fakes;
using TestSupport::TempTree;

namespace {

using Rows = QList<NameRow>;

const QString I = CustomIconName;
const QString D = DsStoreName;

// A checked row; off below makes the unchecked one. The braces fill the mark first, then the name.
NameRow on(const QString& n)
{
    return {true, n};
}
NameRow off(const QString& n)
{
    return {false, n};
}

// Turns rows into the two parallel arrays of a NamesList: the mark at index i goes to NomsAnettDrp
// and the name to NomsAnettTxt. Tables can then state the expected stored arrays as rows.
NamesList arrays(const Rows& rows)
{
    NamesList l;
    for (const NameRow& r : rows) {
        l.NomsAnettDrp.append(r.checked);
        l.NomsAnettTxt.append(r.name);
    }
    return l;
}

// Creates each entry: "dir/" a folder, "name->target" a link (target relative to the tree unless
// absolute), anything else a file.
void build(TempTree& t, const QList<QByteArray>& entries)
{
    for (const QByteArray& e : entries) {
        if (e.endsWith('/'))
            t.folder(e.chopped(1));
        else if (const qsizetype arrow = e.indexOf("->"); arrow > 0) {
            const QByteArray target = e.mid(arrow + 2);
            // A relative target is resolved against the tree, so the link always holds an absolute
            // path. For example, "b/back->a" links to t.path("a").
            t.symlink(e.left(arrow), target.startsWith('/') ? target : t.path(target));
        } else
            t.file(e, "x");
    }
}

// "R" is the shown name of the root. Every logged or asked path starts with it and adds a colon
// per level, with a trailing colon for a folder, as in "R:sub:m1" or "R:locked:".
WalkInput inputFor(const TempTree& t, const QStringList& names, bool confirm = false)
{
    return WalkInput{t.root(), QStringLiteral("R"), names, confirm};
}

// The inode of what the path leads to, with links followed; 0 when stat fails.
quint64 inodeOf(const QByteArray& path)
{
    struct stat st;
    return ::stat(path.constData(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

class TestCleanup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each test starts from reset fakes and flags: no emergency stop, menus enabled and no dialog
    // marked open. DrapDiagBox left true would hold back the job's end, as endWaitsForOpenDialogs
    // shows.
    void init()
    {
        fakes().reset();
        Fncts::ArretUrg = false;
        Fncts::DrapMenu = true;
        Fncts::DrapDiagBox = false;
    }
    // Drops any removal hook a test installed, such as the EACCES one or the folder exchange, so
    // it cannot act in the next test.
    void cleanup() { Fncts::removalCalls() = {}; }

    // ---- FaireTabList

    void faireTabList_data()
    {
        // -2 hands the rows to FaireTabList. -1 is a first run with empty arrays. A non-negative
        // mode is the arrays' last index, as in the three-entry rows given 2 and the two-entry row
        // given a wrong 5.
        QTest::addColumn<int>("mode");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<Rows>("before");
        QTest::addColumn<Rows>("after");
        // The number of developer-check messages the call must raise for inconsistent arrays.
        QTest::addColumn<int>("selfChecks");

        // The mandatory names move to the head with their own marks: on(I) ends at index 0 and
        // off(D) at index 1, while A and B keep their order after them.
        QTest::newRow("rows: mandatory names put at the head")
            << -2 << Rows{on("A"), off(D), on(I), off("B")} << Rows{}
            << Rows{on(I), off(D), on("A"), off("B")} << 0;
        // A list holding only A gains both mandatory entries, unchecked, before it.
        QTest::newRow("rows: one name gets both mandatory entries")
            << -2 << Rows{off("A")} << Rows{} << Rows{off(I), off(D), off("A")} << 0;
        QTest::newRow("rows: Icon + LF taken as the icon name")
            << -2 << Rows{on("Icon\n"), off(D)} << Rows{} << Rows{on(I), off(D)} << 0;
        QTest::newRow("rows: a second icon row is dropped with its mark")
            << -2 << Rows{off(I), off(D), on("Icon\n")} << Rows{} << Rows{off(I), off(D)} << 0;
        QTest::newRow("rows: two .DS_Store rows merged, checked")
            << -2 << Rows{off(I), on(D), off("A"), off(D)} << Rows{} << Rows{off(I), on(D), off("A")} << 0;
        QTest::newRow("rows: .DS_Store above the icon ends second")
            << -2 << Rows{on(D), off(I)} << Rows{} << Rows{off(I), on(D)} << 0;
        QTest::newRow("rows: empty names dropped")
            << -2 << Rows{off(I), off(D), on(""), off("A")} << Rows{} << Rows{off(I), off(D), off("A")} << 0;
        QTest::newRow("rows: a bare Icon stays an ordinary name")
            << -2 << Rows{off(I), off(D), on("Icon")} << Rows{} << Rows{off(I), off(D), on("Icon")} << 0;
        QTest::newRow("rows: a later checked copy checks the earlier one")
            << -2 << Rows{off(I), off(D), off("A"), off("B"), on("A")} << Rows{}
            << Rows{off(I), off(D), on("A"), off("B")} << 0;
        // Of three copies of A, one call drops a single copy, so two remain.
        QTest::newRow("rows: three copies, one call keeps two")
            << -2 << Rows{off(I), off(D), off("A"), off("A"), off("A")} << Rows{}
            << Rows{off(I), off(D), off("A"), off("A")} << 0;
        // Names are compared with their case: "a" beside "A" stays, and ".ds_store" is not merged
        // into D.
        QTest::newRow("rows: names compared with their case")
            << -2 << Rows{off(I), off(D), off("a"), off("A"), off(".ds_store")} << Rows{}
            << Rows{off(I), off(D), off("a"), off("A"), off(".ds_store")} << 0;

        // With no stored arrays the result is just the two mandatory entries, both unchecked.
        QTest::newRow("arrays: first run") << -1 << Rows{} << Rows{} << Rows{off(I), off(D)} << 0;
        QTest::newRow("arrays: as the program writes them")
            << 2 << Rows{} << Rows{on(I), off(D), on("A")} << Rows{on(I), off(D), on("A")} << 0;
        // Unlike the rows case, where a bare Icon stays a name, in stored arrays it merges into
        // entry 0. Its mark goes with it, so off(I) becomes on(I) and the row disappears.
        QTest::newRow("arrays: a bare Icon merged into entry 0")
            << 2 << Rows{} << Rows{off(I), off(D), on("Icon")} << Rows{on(I), off(D)} << 0;
        QTest::newRow("arrays: an empty name stays")
            << 2 << Rows{} << Rows{off(I), off(D), off("")} << Rows{off(I), off(D), off("")} << 0;
        // D at index 3 instead of 1 raises one self-check message, and the arrays stay exactly as
        // read.
        QTest::newRow("arrays: .DS_Store out of place is reported, not moved")
            << 3 << Rows{} << Rows{off(I), off("A"), off("B"), off(D)}
            << Rows{off(I), off("A"), off("B"), off(D)} << 1;
        // A last index of 5 for two entries raises one message and leaves both arrays untouched.
        QTest::newRow("arrays: a wrong last index is reported, nothing read past the ends")
            << 5 << Rows{} << Rows{off(I), off(D)} << Rows{off(I), off(D)} << 1;
    }

    void faireTabList()
    {
        QFETCH(int, mode);
        QFETCH(Rows, rows);
        QFETCH(Rows, before);
        QFETCH(Rows, after);
        QFETCH(int, selfChecks);
        NamesList list = arrays(before);
        // FaireTabList edits the list in place and returns the rows to show. Both results are
        // checked.
        const Rows shown = FaireTabList(mode, rows, list);
        QCOMPARE(list, arrays(after));
        // The returned rows must match the leading part of the expected list; a return shorter
        // than the list, even empty, is accepted.
        QCOMPARE(shown, after.mid(0, qMin(after.size(), shown.size())));
        QCOMPARE(fakes().devCheck.messages.size(), selfChecks);
    }

    void openingAndClosing_data()
    {
        QTest::addColumn<Rows>("saved");
        QTest::addColumn<int>("extraFlags");
        QTest::addColumn<Rows>("shown");

        // "Icon?" at entry 0 of a three-entry saved list opens as the icon name I, with its mark.
        QTest::newRow("saved list") << Rows{on("Icon?"), off(D), on("A")} << 0
                                    << Rows{on(I), off(D), on("A")};
        // With one flag fewer than names, only the two mandatory rows are shown and A is left out.
        // Entry 0 keeps its saved mark.
        QTest::newRow("three names, two flags")
            << Rows{on("Icon?"), off(D), on("A")} << -1 << Rows{on(I), off(D)};
        // A saved list of a single "Icon?" entry is not read as the icon name. It shows as an
        // ordinary third row after the mandatory two.
        QTest::newRow("one entry Icon? stays a name")
            << Rows{off("Icon?")} << 0 << Rows{off(I), off(D), off("Icon?")};
        QTest::newRow("nothing saved") << Rows{} << 0 << Rows{off(I), off(D)};
    }

    void openingAndClosing()
    {
        QFETCH(Rows, saved);
        QFETCH(int, extraFlags);
        QFETCH(Rows, shown);
        NamesList list = arrays(saved);
        // Removing the last flag makes the two arrays unequal in length for the "three names, two
        // flags" row.
        if (extraFlags < 0)
            list.NomsAnettDrp.removeLast();
        QCOMPARE(openingRows(list), shown);
        // Closing right away and opening again gives the same rows; closed, entry 0 is the saved form.
        closingArrays(shown, list);
        // closingArrays writes entry 0 in its saved form, whatever the shown icon name is.
        QCOMPARE(list.NomsAnettTxt.constFirst(), SavedIconName);
        QCOMPARE(openingRows(list), shown);
        // The open, close, open round trip must raise no self-check message.
        QVERIFY(fakes().devCheck.messages.isEmpty());
    }

    void namesToDeleteTable()
    {
        const NamesList list = arrays({on(I), off(D), on("a/b"), off("c")});
        // A checked icon entry yields two names to delete, "Icon\n" and I, and a typed slash
        // becomes a colon ("a/b" gives "a:b"). Unchecked names add nothing.
        QCOMPARE(namesToDelete(list), (QStringList{QStringLiteral("Icon\n"), I, QStringLiteral("a:b")}));
        QCOMPARE(namesToDelete(arrays({off(I), on(D)})), QStringList{D});
    }

    void typedName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("beep");
        // A typed Icon with a line feed is kept as I, the form with a carriage return, and does
        // not beep.
        QTest::newRow("icon with LF") << QStringLiteral("Icon\n") << I << false;
        QTest::newRow("icon with CR") << I << I << false;
        QTest::newRow("tab inside") << QStringLiteral("a\tb") << QStringLiteral("ab") << true;
        // CR, LF, NUL and tab are all removed, leaving "ab", with one beep flag.
        QTest::newRow("every control character")
            << QStringLiteral("a\r\nb") + QChar(0) + QStringLiteral("\t") << QStringLiteral("ab") << true;
        // An empty entry stays empty and does not beep.
        QTest::newRow("empty left as typed") << QString() << QString() << false;
    }

    void typedName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(bool, beep);
        const TypedName t = cleanTypedName(typed);
        QCOMPARE(t.text, kept);
        QCOMPARE(t.beep, beep);
    }

    void removal_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("selectedRows");
        QTest::addColumn<QList<int>>("removed");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("select");
        QTest::addColumn<bool>("beepOnly");
        // Seven rows: the two mandatory entries, then five ordinary names.
        const QStringList seven{I, D, "a", "b", "c", "d", "e"};
        // Selecting only rows 0 and 1 removes nothing and just beeps; no row is selected
        // afterwards (-1).
        QTest::newRow("rows 0 and 1 never removed")
            << seven << QList<int>{0, 1} << QList<int>{} << false << -1 << true;
        // Rows to remove are listed from the bottom up (5, then 3), and row 4 is selected after
        // the removal.
        QTest::newRow("rows 3 and 5 of seven")
            << seven << QList<int>{3, 5} << QList<int>{5, 3} << false << 4 << false;
        QTest::newRow("the last row") << seven << QList<int>{6} << QList<int>{6} << false << 5 << false;
        QStringList withIcon = seven;
        withIcon[4] = QStringLiteral("Icon");
        withIcon[5] = QStringLiteral("tmp");
        // With a bare "Icon" at row 4 and tmp at row 5, tmp is removed and refused is set for the
        // Icon row.
        QTest::newRow("a bare Icon refused, tmp removed")
            << withIcon << QList<int>{4, 5} << QList<int>{5} << true << 5 << false;
        QStringList moved{D, "a", I, "b"};
        // An icon row dragged to row 2 is removable, while .DS_Store at row 2 is refused in the
        // next row of the table.
        QTest::newRow("a dragged icon row is removed")
            << moved << QList<int>{2} << QList<int>{2} << false << 2 << false;
        QStringList dsLow{I, "a", D};
        QTest::newRow("a dragged .DS_Store is refused")
            << dsLow << QList<int>{2} << QList<int>{} << true << -1 << false;
    }

    void removal()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<int>, selectedRows);
        QFETCH(QList<int>, removed);
        QFETCH(bool, refused);
        QFETCH(int, select);
        QFETCH(bool, beepOnly);
        // One flag per row, set for each selected index, as planRemoval takes a selection mask.
        QList<bool> selected(names.size(), false);
        for (int r : selectedRows)
            selected[r] = true;
        const Removal plan = planRemoval(names, selected);
        QCOMPARE(plan.rowsToRemove, removed);
        QCOMPARE(plan.refused, refused);
        QCOMPARE(plan.rowToSelect, select);
        QCOMPARE(plan.beepOnly, beepOnly);
    }

    void openingRectangle_data()
    {
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<QRect>("opened");
        // The fallback rectangle that every refused saved rectangle is replaced by.
        const QRect fallback(20, 60, 380, 290);
        QTest::newRow("never saved") << QRect(-1, -1, 0, 0) << fallback;
        // A top of 67 is refused, while 68 in the next row is kept as saved.
        QTest::newRow("top 67") << QRect(100, 67, 400, 300) << fallback;
        QTest::newRow("top 68") << QRect(100, 68, 400, 300) << QRect(100, 68, 400, 300);
        // 1520 + 400 = 1920, so the right edge lies exactly on the display's; at 1521 it would end
        // at 1921 and fall back.
        QTest::newRow("right edge on the display's")
            << QRect(1520, 100, 400, 300) << QRect(1520, 100, 400, 300);
        QTest::newRow("one past the right edge") << QRect(1521, 100, 400, 300) << fallback;
        // 780 + 300 = 1080 puts the bottom edge on the display's; 781 ends one past it.
        QTest::newRow("bottom edge on the display's")
            << QRect(100, 780, 400, 300) << QRect(100, 780, 400, 300);
        QTest::newRow("one past the bottom") << QRect(100, 781, 400, 300) << fallback;
        // Widths below 380 and heights below 290, the fallback's own size, are refused.
        QTest::newRow("width 379") << QRect(100, 100, 379, 300) << fallback;
        QTest::newRow("height 289") << QRect(100, 100, 400, 289) << fallback;
        QTest::newRow("closed at the fallback place") << fallback << fallback;
    }

    void openingRectangle()
    {
        QFETCH(QRect, saved);
        QFETCH(QRect, opened);
        // Every row is judged against a display of 1920 by 1080.
        QCOMPARE(openingRect(saved, QSize(1920, 1080)), opened);
    }

    void stripes()
    {
        QCOMPARE(rowStripe(0, true), std::optional<quint32>(0x292626));
        QCOMPARE(rowStripe(3, true), std::optional<quint32>(0x211E1E));
        QCOMPARE(rowStripe(4, false), std::optional<quint32>(0xF3F6FA));
        // Row 1 with false gets no stripe; the other calls each return a colour.
        QVERIFY(!rowStripe(1, false));
    }

    // ---- The report

    void report_data()
    {
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QString>("detail");
        // Appended where the detail is cut.
        const QString suffix = QStringLiteral(" … … …\n… … … … …");
        // errorLogLine adds 7 characters before the text (" • #E2\t", as the last row shows), so
        // 193 p's make a line of exactly 200 and 194 make 201.
        const QString line200 = errorLogLine("E2", QString(200 - 7, u'p'));
        const QString line201 = errorLogLine("E2", QString(201 - 7, u'p'));
        const QString line199 = errorLogLine("E1", QString(199 - 7, u'q'));
        QTest::newRow("nothing went wrong") << QStringList{} << QString();
        QTest::newRow("200 characters shown whole") << QStringList{line200} << line200;
        QTest::newRow("201 characters cut with the suffix") << QStringList{line201} << line200 + suffix;
        // Sorting puts the E1 line first. Its 199 characters plus the line feed reach 200, so the
        // cut falls just after the LF, which is dropped before the suffix.
        QTest::newRow("cut right after a line feed drops it")
            << QStringList{errorLogLine("E2", "z"), line199} << line199 + suffix;
        QTest::newRow("sorted") << QStringList{errorLogLine("E2", "b"), errorLogLine("E1", "a")}
                                << errorLogLine("E1", "a") + "\n" + errorLogLine("E2", "b");
        // "R:a" sorts before "R:B" because case is ignored.
        QTest::newRow("sorted ignoring case, as the alias report")
            << QStringList{errorLogLine("E2", "R:B"), errorLogLine("E2", "R:a")}
            << errorLogLine("E2", "R:a") + "\n" + errorLogLine("E2", "R:B");
        // The smiley is character 200: kept whole.
        const QString emoji = errorLogLine("E2", QString(199 - 7, u'p')) + QStringLiteral("😀x");
        // The pair itself is kept whole past character 200. Only the trailing x is cut before the
        // suffix.
        QTest::newRow("a surrogate pair is never halved") << QStringList{emoji} << emoji.chopped(1) + suffix;
        QTest::newRow("a line end in a name shown as a symbol")
            << QStringList{errorLogLine("E2", "R:a\nb")} << QStringLiteral(" • #E2\tR:a\u240Ab");
    }

    void report()
    {
        QFETCH(QStringList, log);
        QFETCH(QString, detail);
        // The report gives the cut detail for the dialog and the full text for the clipboard.
        const Localisation::ErrorLogReport r =
            Localisation::errorLogReport(Localisation::Txt_PbNettoyage(), log);
        QCOMPARE(r.explanation, detail);
        if (!log.isEmpty()) {
            // The clipboard holds the whole log, sorted the same way and uncut, after a "Voir
            // FAQ." line. An empty log is not checked here.
            log.sort(Qt::CaseInsensitive);
            QCOMPARE(r.clipboard, QStringLiteral("Voir FAQ.\n") + log.join(u'\n'));
        }
    }

    // ---- The walk on real trees

    void walk_data()
    {
        // Paths in gone and kept are relative to the tree root.
        QTest::addColumn<QList<QByteArray>>("entries");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<QByteArray>>("gone");
        QTest::addColumn<QList<QByteArray>>("kept");

        QTest::newRow(".DS_Store at two levels")
            << QList<QByteArray>{".DS_Store", "sub/.DS_Store", "sub/keep"} << QStringList{D}
            << QList<QByteArray>{".DS_Store", "sub/.DS_Store"} << QList<QByteArray>{"sub/keep"};
        // Icon names ending in CR or LF are deleted; a bare "Icon" in the same tree stays.
        QTest::newRow("Icon with CR or LF, not bare")
            << QList<QByteArray>{"Icon\r", "a/Icon\n", "a/Icon"} << namesToDelete(arrays({on(I), off(D)}))
            << QList<QByteArray>{"Icon\r", "a/Icon\n"} << QList<QByteArray>{"a/Icon"};
        // junk is deleted in one piece and counts as one deletion, so r.deleted is 1 although it
        // held files.
        QTest::newRow("a matched folder removed whole, never walked")
            << QList<QByteArray>{"junk/inner/deep", "junk/.DS_Store", "other/x"} << QStringList{"junk", D}
            << QList<QByteArray>{"junk"} << QList<QByteArray>{"other/x"};
        // A name typed with a slash is matched against the colon form on disk.
        QTest::newRow("a slash typed matches a colon")
            << QList<QByteArray>{"a:b", "ab"} << namesToDelete(arrays({off(I), off(D), on("a/b")}))
            << QList<QByteArray>{"a:b"} << QList<QByteArray>{"ab"};
        // Composed and decomposed forms of the same name match in both directions, as the next row
        // shows.
        QTest::newRow("decomposed name, composed entry")
            << QList<QByteArray>{QString::fromUtf16(u"e\u0301te\u0301").toUtf8()}
            << QStringList{QString::fromUtf16(u"\u00e9t\u00e9")}
            << QList<QByteArray>{QString::fromUtf16(u"e\u0301te\u0301").toUtf8()} << QList<QByteArray>{};
        QTest::newRow("composed name, decomposed entry")
            << QList<QByteArray>{QString::fromUtf16(u"\u00e9t\u00e9").toUtf8()}
            << QStringList{QString::fromUtf16(u"e\u0301te\u0301")}
            << QList<QByteArray>{QString::fromUtf16(u"\u00e9t\u00e9").toUtf8()} << QList<QByteArray>{};
        // Old.app is deleted as matched. Keep.app is not entered, so its .DS_Store survives.
        QTest::newRow("packages: matched deleted, unmatched not entered")
            << QList<QByteArray>{"Old.app/Contents/x", "Keep.app/.DS_Store"} << QStringList{"Old.app", D}
            << QList<QByteArray>{"Old.app"} << QList<QByteArray>{"Keep.app/.DS_Store"};
        // "." resolves to the tree root, so a/up points back up and b/back points at a. Both links
        // are kept, and the .DS_Store in a is deleted only once.
        QTest::newRow("a link loop is not followed")
            << QList<QByteArray>{"a/up->.", "a/.DS_Store", "b/back->a"} << QStringList{D}
            << QList<QByteArray>{"a/.DS_Store"} << QList<QByteArray>{"a/up", "b/back"};
        QTest::newRow("case counts") << QList<QByteArray>{".ds_store"} << QStringList{D}
                                     << QList<QByteArray>{} << QList<QByteArray>{".ds_store"};
        QTest::newRow("an empty folder") << QList<QByteArray>{"empty/"} << QStringList{D}
                                         << QList<QByteArray>{} << QList<QByteArray>{"empty"};
        // The raw byte makes the entry's name invalid UTF-8. A listed name holding U+FFFD in its
        // place matches neither the file nor the folder.
        QTest::newRow("a name that is not UTF-8 never matches")
            << QList<QByteArray>{"caf\xe9", "sub/caf\xe9/"} << QStringList{QStringLiteral("caf\uFFFD")}
            << QList<QByteArray>{} << QList<QByteArray>{"caf\xe9", "sub/caf\xe9"};
    }

    void walk()
    {
        QFETCH(QList<QByteArray>, entries);
        QFETCH(QStringList, names);
        QFETCH(QList<QByteArray>, gone);
        QFETCH(QList<QByteArray>, kept);
        TempTree t;
        build(t, entries);
        // Empty hooks: no questions are asked and no paths are shown.
        const WalkResult r = cleanTree(inputFor(t, names), WalkHooks{});
        // A walk on these well-formed trees logs nothing.
        QCOMPARE(r.log, QStringList{});
        for (const QByteArray& g : gone)
            QVERIFY2(!t.exists(g), g.constData());
        for (const QByteArray& k : kept)
            QVERIFY2(t.exists(k), k.constData());
        // The count covers only what was matched and removed, one per matched item.
        QCOMPARE(r.deleted, int(gone.size()));
        QVERIFY(!Fncts::ArretUrg);
    }

    void linkToOutsideIsUnlinkedOnly()
    {
        TempTree outside;
        outside.file("content/.DS_Store", "keep");
        outside.file("content/data", "keep");
        TempTree t;
        // A link named .DS_Store matches and is removed as a link. The folder it leads to keeps
        // both of its entries.
        t.symlink(".DS_Store", outside.path("content"));
        t.symlink("ext", outside.path("content"));
        const WalkResult r = cleanTree(inputFor(t, {D}), WalkHooks{});
        QVERIFY(r.log.isEmpty());
        QVERIFY(!t.exists(".DS_Store"));
        QVERIFY(t.isSymlink("ext"));
        // Neither the link's target nor what a link leads to is touched.
        QCOMPARE(outside.list("content"), (QList<QByteArray>{".DS_Store", "data"}));
    }

    void chosenFolderThroughALinkIsNotWalked()
    {
        TempTree outside;
        outside.file(".DS_Store", "keep");
        TempTree t;
        // The chosen root is itself a link to another tree.
        t.symlink("chosen", outside.root());
        WalkInput in = inputFor(t, {D});
        in.rootPath = t.path("chosen");
        const WalkResult r = cleanTree(in, WalkHooks{});
        // Such a root is logged as E1 at "R:" and nothing is deleted, including the .DS_Store
        // behind the link.
        QCOMPARE(r.log, QStringList{errorLogLine("E1", "R:")});
        QCOMPARE(r.deleted, 0);
        QCOMPARE(outside.read(".DS_Store"), QByteArray("keep"));
    }

    // A mounted folder is another file system: matched, its deletion fails; not matched, it is not walked.
    void mountedFolders_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("log");
        // The matched mount point's deletion fails and is logged E2 with its folder path
        // "R:__MACOSX:". The unmatched row logs E1 at the same path instead.
        QTest::newRow("matched: a failed deletion that stops the job")
            << QStringList{QStringLiteral("__MACOSX"), D} << QStringList{errorLogLine("E2", "R:__MACOSX:")};
        QTest::newRow("not matched: not walked")
            << QStringList{D} << QStringList{errorLogLine("E1", "R:__MACOSX:")};
    }
    void mountedFolders()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, log);
        TempTree t;
        build(t, {"outside/file", "outside/.DS_Store", "top/__MACOSX/", "top/.DS_Store"});
        const TestSupport::BindMount mount(t.path("outside"), t.path("top/__MACOSX"));
        // A bind mount is not always possible, so the test is skipped when none was made.
        if (!mount.mounted())
            QSKIP("a bind mount needs root and the right to mount");
        WalkInput in = inputFor(t, names);
        in.rootPath = t.path("top");
        const WalkResult r = cleanTree(in, WalkHooks{});
        QCOMPARE(r.log, log);
        QCOMPARE(t.list("outside"), (QList<QByteArray>{".DS_Store", "file"}));
        // In both rows the ordinary top/.DS_Store is still deleted, and the mounted tree keeps its
        // two entries.
        QVERIFY(!t.exists("top/.DS_Store"));
    }

    // root/{m1, m2, sub/{m1}}: m1 cannot be deleted; m2 is chosen too.
    void failedDeletionStopsTheJob_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::newRow("refused by the system") << false;
        QTest::newRow("locked") << true;
    }
    void failedDeletionStopsTheJob()
    {
        QFETCH(bool, locked);
        TempTree t;
        build(t, {"m1", "m2", "sub/m1"});
        // Locked case: m1 is made read-only. Otherwise the removal hook answers EACCES for m1 and
        // passes every other entry to the platform call.
        if (locked)
            ::chmod(t.path("m1").constData(), 0444);
        else
            Fncts::removalCalls().removeEntry = [](int fd, const QByteArray& name, bool folder) {
                return name == "m1" ? EACCES : Platform::removeEntryAt(fd, name, folder);
            };
        const WalkResult r = cleanTree(inputFor(t, {"m1", "m2"}), WalkHooks{});
        // After the failure on m1, m2 is logged E2 too and left in place, and nothing is counted
        // as deleted.
        QCOMPARE(r.log, (QStringList{errorLogLine("E2", "R:m1"), errorLogLine("E2", "R:m2")}));
        QCOMPARE(r.deleted, 0);
        // A failed deletion raises the emergency stop.
        QVERIFY(Fncts::ArretUrg);
        QCOMPARE(t.list(), (QList<QByteArray>{"m1", "m2", "sub"}));
        // The stop keeps the walk out of sub, so sub/m1 is never reached.
        QVERIFY(t.exists("sub/m1"));
        // The tool leaves the mode as it found it: 0444 when locked, 0644 otherwise.
        QCOMPARE(t.mode("m1"), locked ? 0444 : 0644);
    }

    void unreadableFolderIsLogged()
    {
        TempTree t;
        build(t, {"a/.DS_Store", "locked/.DS_Store", "z/.DS_Store"});
        // The inode is read before the walk, so the hook can tell the locked folder by the
        // descriptor it is handed.
        const quint64 locked = inodeOf(t.path("locked"));
        WalkHooks hooks;
        // For that folder only, the hook reports EACCES with no names; every other folder is read
        // through the platform call.
        hooks.readEntries = [locked](int fd, QList<QByteArray>* names) {
            struct stat st;
            if (::fstat(fd, &st) == 0 && st.st_ino == locked) {
                names->clear();
                return EACCES;
            }
            return Platform::folderEntryNames(fd, names);
        };
        const WalkResult r = cleanTree(inputFor(t, {D}), hooks);
        // Only "R:locked:" is logged, as E1. The folders before and after it are still cleaned, so
        // a read failure does not stop the walk.
        QCOMPARE(r.log, QStringList{errorLogLine("E1", "R:locked:")});
        QVERIFY(t.exists("locked/.DS_Store"));
        QVERIFY(!t.exists("a/.DS_Store"));
        QVERIFY(!t.exists("z/.DS_Store"));
    }

    void missingRootIsLogged()
    {
        TempTree t;
        WalkInput in = inputFor(t, {D});
        in.rootPath = t.path("gone");
        // A root that no longer exists is logged as E1 at "R:".
        QCOMPARE(cleanTree(in, WalkHooks{}).log, QStringList{errorLogLine("E1", "R:")});
    }

    void confirmations_data()
    {
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<QList<QByteArray>>("gone");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("delete, keep, delete") << QList<Answer>{Answer::Supp, Answer::NePasSupp, Answer::Supp}
                                              << QList<QByteArray>{"m1", "m3"} << QStringList{};
        // Supp on m1 and then Arreter on m2: even the approved m1 is not deleted, and it is logged
        // as E2.
        QTest::newRow("stop on the second: nothing deleted, the first logged")
            << QList<Answer>{Answer::Supp, Answer::Arreter} << QList<QByteArray>{}
            << QStringList{errorLogLine("E2", "R:m1")};
        // No answer (None) leaves the item, so only m2, answered Supp, goes.
        QTest::newRow("no answer leaves the item") << QList<Answer>{Answer::None, Answer::Supp, Answer::None}
                                                   << QList<QByteArray>{"m2"} << QStringList{};
    }

    void confirmations()
    {
        QFETCH(QList<Answer>, answers);
        QFETCH(QList<QByteArray>, gone);
        QFETCH(QStringList, log);
        TempTree t;
        build(t, {"m1", "m2", "m3", "sub/m1"});
        QStringList asked;
        WalkHooks hooks;
        hooks.ask = [&](const QString& path) {
            asked.append(path);
            // Once the queued answers run out, every further question is answered NePasSupp.
            return answers.isEmpty() ? Answer::NePasSupp : answers.takeFirst();
        };
        const WalkResult r = cleanTree(inputFor(t, {"m1", "m2", "m3"}, true), hooks);
        QCOMPARE(r.log, log);
        for (const QByteArray& n : {QByteArray("m1"), QByteArray("m2"), QByteArray("m3")})
            QCOMPARE(t.exists(n), !gone.contains(n));
        // m1 and m2 are always asked, whatever the first answer.
        QVERIFY(asked.size() >= 2);
        QCOMPARE(asked.first(), QStringLiteral("R:m1"));
        // After a stop the sub-folder is not visited: no question about it.
        QCOMPARE(asked.contains(QStringLiteral("R:sub:m1")), !log.isEmpty() ? false : true);
    }

    // The item named in the question is put elsewhere and something else takes its name meanwhile.
    void itemReplacedDuringTheQuestionIsLeft_data()
    {
        QTest::addColumn<QByteArray>("replacement");
        QTest::newRow("by a link to a folder") << QByteArray("link");
        QTest::newRow("by another folder") << QByteArray("folder");
    }
    void itemReplacedDuringTheQuestionIsLeft()
    {
        QFETCH(QByteArray, replacement);
        TempTree outside;
        outside.file("data", "keep");
        TempTree t;
        build(t, {"m1/", "sub/m1"});
        WalkHooks hooks;
        hooks.ask = [&](const QString& path) {
            // The hook acts only on the question about the folder m1, shown with its trailing
            // colon.
            if (path == QStringLiteral("R:m1:")) {
                // The original folder moves to "moved". Then a link to the other tree, or a new
                // folder holding data, takes the name m1.
                std::rename(t.path("m1").constData(), t.path("moved").constData());
                if (replacement == "link")
                    t.symlink("m1", outside.root());
                else
                    t.file("m1/data", "keep");
            }
            return Answer::Supp;
        };
        const WalkResult r = cleanTree(inputFor(t, {"m1"}, true), hooks);
        // The deletion is refused and logged E2 at "R:m1:". The replacement and the moved original
        // are both left, and so is the outside file.
        QCOMPARE(r.log, QStringList{errorLogLine("E2", "R:m1:")});
        QCOMPARE(t.isSymlink("m1"), replacement == "link");
        QCOMPARE(outside.read("data"), QByteArray("keep"));
        if (replacement == "folder")
            QCOMPARE(t.read("m1/data"), QByteArray("keep"));
        QVERIFY(t.exists("moved"));
        // Nothing failed: the walk goes on.
        QVERIFY(!t.exists("sub/m1"));
    }

    // top/junk is matched; work/victim lies outside. Another process exchanges the two folders after the
    // deletion has read junk's status, before it opens it.
    void aFolderSwappedBeforeItsOpeningIsReported()
    {
        TempTree t;
        build(t, {"top/junk/j1", "top/junk/j2", "top/sub/keep", "work/victim/v1", "work/victim/v2"});
        // Only on opening "junk", the hook swaps junk and victim in one step with RENAME_EXCHANGE,
        // then opens the name as usual.
        Fncts::removalCalls().openFolder = [&t](Platform::FolderHandle& folder, int fd,
                                                const QByteArray& name) {
            if (name == "junk")
                ::renameat2(AT_FDCWD, t.path("top/junk").constData(), AT_FDCWD,
                            t.path("work/victim").constData(), RENAME_EXCHANGE);
            return folder.openChildAt(fd, name);
        };
        // The answer to the one question about junk, which asks for deletion.
        fakes().dialogs.answers.enqueue(Platform::DiagAction);
        QObject window;
        CleanupJob job(&window);
        WalkInput in = inputFor(t, {"junk"}, true);
        in.rootPath = t.path("top");
        job.start(in);
        QSignalSpy ended(&job, &CleanupJob::ended);
        QVERIFY(ended.wait(10000));
        // Nothing is deleted. Each folder keeps the other's files, so the victim's v1 and v2 now
        // lie under top/junk untouched.
        QCOMPARE(job.lastDeleted(), 0);
        QCOMPARE(t.list("top/junk"), (QList<QByteArray>{"v1", "v2"}));
        QCOMPARE(t.list("work/victim"), (QList<QByteArray>{"j1", "j2"}));
        // Two messages: the question, then the report naming "R:junk:" as E2.
        QCOMPARE(fakes().dialogs.messages.size(), 2);
        QCOMPARE(fakes().dialogs.messages.at(1).explanation, errorLogLine("E2", "R:junk:"));
    }

    // top/sub is not matched and is to be walked; work/victim, outside, holds a matched name. The two are
    // exchanged after the walk has read sub's status, before it opens sub.
    void aFolderSwappedBeforeTheWalkEntersItIsNotWalked()
    {
        TempTree t;
        build(t, {"top/a/.DS_Store", "top/sub/keep", "top/z/.DS_Store", "work/victim/.DS_Store"});
        bool swapped = false;
        qint64 now = 0;
        WalkHooks hooks;
        // Each call moves the clock on by 100, so every time read by the walk is later than the
        // last.
        hooks.ticks = [&now] { return now += 100; };
        hooks.showPath = [&](const QString& path) {
            // The exchange happens once, when "R:sub:" is shown, that is after sub's status is
            // read and before it is opened.
            if (path == QStringLiteral("R:sub:") && !swapped)
                swapped = ::renameat2(AT_FDCWD, t.path("top/sub").constData(), AT_FDCWD,
                                      t.path("work/victim").constData(), RENAME_EXCHANGE) == 0;
        };
        WalkInput in = inputFor(t, {D});
        in.rootPath = t.path("top");
        const WalkResult r = cleanTree(in, hooks);
        QVERIFY(swapped);
        QCOMPARE(r.log, QStringList{errorLogLine("E1", "R:sub:")});
        QVERIFY(t.exists("top/sub/.DS_Store"));
        QVERIFY(!t.exists("top/a/.DS_Store"));
        QVERIFY(!t.exists("top/z/.DS_Store"));
        // Only the .DS_Store files in a and z are deleted. The one brought in with victim stays,
        // and sub is logged E1.
        QCOMPARE(r.deleted, 2);
    }

    // ---- The job, its worker and the dialogs

    // On one core, the question is painted while the walk waits for its answer.
    void threadedConfirmationRoundTrip()
    {
        TempTree t;
        build(t, {"m1", "m2", "sub/m3"});
        // Answers in order: delete m1, keep m2, delete sub/m3.
        for (auto a : {Platform::DiagAction, Platform::DiagCancel, Platform::DiagAction})
            fakes().dialogs.answers.enqueue(a);
        TestSupport::OneThreadSharedPool oneCore;
        TestSupport::HangWatchdog watchdog("the clean-up's questions painted", 60);
        fakes().dialogs.whileUp = TestSupport::paintAWindow;
        QObject window;
        CleanupJob job(&window);
        job.start(inputFor(t, {"m1", "m2", "m3"}, true));
        // While the job runs it reports itself busy and menus are disabled; both flip back once it
        // ends.
        QVERIFY(job.NettoiEnCours());
        QVERIFY(!Fncts::DrapMenu);
        QSignalSpy ended(&job, &CleanupJob::ended);
        QVERIFY(ended.wait(10000));
        QVERIFY(!job.NettoiEnCours());
        QVERIFY(Fncts::DrapMenu);
        QVERIFY(!t.exists("m1") && t.exists("m2") && !t.exists("sub/m3"));
        // Three messages, all questions: nothing failed, so no report follows.
        QCOMPARE(fakes().dialogs.messages.size(), 3);
        const Platform::MessageRequest& q = fakes().dialogs.messages.at(1);
        QCOMPARE(q.message, QStringLiteral("Êtes-vous sûr de vouloir supprimer cet élément ?"));
        QCOMPARE(q.explanation, QStringLiteral("R:m2"));
        QCOMPARE(q.actionCaption, QStringLiteral("Supprimer"));
        QCOMPARE(q.cancelCaption, QStringLiteral("Ne pas supprimer"));
        QCOMPARE(q.alternateCaption, QStringLiteral("Arrêter"));
        QCOMPARE(fakes().dialogs.messages.at(2).explanation, QStringLiteral("R:sub:m3"));
        // One Bop sound marks the end of the job.
        QCOMPARE(fakes().sounds.played, QList<Platform::Sound>{Platform::Sound::Bop});
        QVERIFY(fakes().devCheck.messages.isEmpty());
    }

    // Each row: a listed name and how the question shows it.
    void questionShowsHiddenCharactersVisibly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("line end") << QStringLiteral("a\nb") << QStringLiteral("R:a\u240Ab");
        // Bidirectional and invisible format characters are spelled as <U+XXXX>; a line end
        // becomes the U+240A symbol.
        QTest::newRow("right-to-left override")
            << QStringLiteral("facture\u202Etxt.exe") << QStringLiteral("R:facture<U+202E>txt.exe");
        QTest::newRow("paragraph separator and zero-width space")
            << QStringLiteral("a\u2029b\u200B") << QStringLiteral("R:a<U+2029>b<U+200B>");
    }
    void questionShowsHiddenCharactersVisibly()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        TempTree t;
        build(t, {name.toUtf8()});
        // The question is answered Cancel, so the file stays and that question is the only
        // message.
        fakes().dialogs.answers.enqueue(Platform::DiagCancel);
        QObject window;
        CleanupJob job(&window);
        job.start(inputFor(t, {name}, true));
        QSignalSpy ended(&job, &CleanupJob::ended);
        QVERIFY(ended.wait(10000));
        QCOMPARE(fakes().dialogs.messages.size(), 1);
        QCOMPARE(fakes().dialogs.messages.first().explanation, shown);
        QVERIFY(t.exists(name.toUtf8()));
    }

    void stoppedJobReportsAndCopiesTheLog()
    {
        TempTree t;
        build(t, {"m1", "m2", "sub/m3"});
        // Delete m1, Arrêter at m2, then Action on the report, whose action is the clipboard
        // button.
        for (auto a : {Platform::DiagAction, Platform::DiagAlternate, Platform::DiagAction})
            fakes().dialogs.answers.enqueue(a);
        QObject window;
        CleanupJob job(&window);
        job.start(inputFor(t, {"m1", "m2", "m3"}, true));
        QSignalSpy ended(&job, &CleanupJob::ended);
        QVERIFY(ended.wait(10000));
        // Stopping cancels even the approved m1: all three items stay.
        QVERIFY(t.exists("m1") && t.exists("m2") && t.exists("sub/m3"));
        QCOMPARE(fakes().dialogs.messages.size(), 3);
        const Platform::MessageRequest& report = fakes().dialogs.messages.at(2);
        QCOMPARE(report.message,
                 QStringLiteral("Il y a eu un ou des problèmes pendant le nettoyage du dossier.\nVoir FAQ."));
        QCOMPARE(report.explanation, errorLogLine("E2", "R:m1"));
        QCOMPARE(report.actionCaption, QStringLiteral("Presse-papiers"));
        QCOMPARE(report.cancelCaption, QStringLiteral("Ok"));
        // Answering the report with its action copies the full log, headed by "Voir FAQ.", to the
        // clipboard.
        QCOMPARE(fakes().desktop.clipboard, QStringLiteral("Voir FAQ.\n") + errorLogLine("E2", "R:m1"));
        // The emergency stop is cleared once the job has ended.
        QVERIFY(!Fncts::ArretUrg);
        QVERIFY(Fncts::DrapMenu);
    }

    void endWaitsForOpenDialogs()
    {
        TempTree t;
        QObject window;
        CleanupJob job(&window);
        // With a dialog marked open the job does not end, even with nothing to delete; it stays
        // busy for at least 600 ms.
        Fncts::DrapDiagBox = true;
        job.start(inputFor(t, {D}));
        QSignalSpy ended(&job, &CleanupJob::ended);
        QVERIFY(!ended.wait(600));
        QVERIFY(job.NettoiEnCours());
        Fncts::DrapDiagBox = false;
        // Clearing the mark lets the end come within two seconds.
        QVERIFY(ended.wait(2000));
    }

    void destroyedWhileAskingDoesNotHang()
    {
        TempTree t;
        build(t, {"m1"});
        {
            // The window and its job are destroyed at the end of this block while the worker waits
            // for an answer. The test passes only if that destruction returns.
            QObject window;
            CleanupJob job(&window);
            job.start(inputFor(t, {"m1"}, true));
            // No event is handled meanwhile: the worker waits for an answer that never comes.
            QThread::msleep(50);
        }
        // m1 is untouched, and the stop and menu flags are back to their resting values.
        QVERIFY(t.exists("m1"));
        QVERIFY(!Fncts::ArretUrg);
        QVERIFY(Fncts::DrapMenu);
    }
};

VORTHANEL_TEST_MAIN(TestCleanup)
#include "tst_cleanup.moc"
