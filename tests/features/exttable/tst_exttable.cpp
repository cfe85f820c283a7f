/*
 * Checks the extension table, whose rows pair a file-name extension with a four-character type and
 * creator code, together with the rules that validate, look up and deduplicate those rows and the
 * pure logic behind the table's window. Each slot builds its input from the built-in default table
 * or from a compact row notation, calls one free function and compares the result. Every
 * data-driven slot pairs with a _data method that fills named columns, which the slot fetches per
 * row. init clears the shared fakes before each slot, so slots that expect developer-check
 * messages see only their own. parseRows and repeated build the inputs.
 */
#include "ExtTable.h"
#include "ExtTableRules.h"
#include "ExtWindowLogic.h"
#include "TempTree.h"
#include "TestMain.h"
#include "VerifTexte.h"

using ExtRules::ExtRow;
using ExtRules::OkQuestion;

namespace {

// Appends piece n times, so n of zero or less gives an empty string; the slots use it to build
// texts at and one past a length limit, such as 50 and 51 copies.
QString repeated(const QString& piece, int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += piece;
    return s;
}

// A character outside the BMP: two UTF-16 units, one character.
const QString kClef = QString::fromUtf8("\xF0\x9D\x84\x9E");

// Empty text gives no rows at all, since splitting an empty string would yield one row of three
// empty cells. A missing cell comes back empty through value(), so ".a||" and ".a" give the same
// row. "PDF_" becomes "PDF ".
QList<ExtRow> parseRows(const QString& text)
{
    // "ext|type|creat;ext|type|creat", "_" standing for one space so that trailing spaces stay visible.
    QList<ExtRow> rows;
    if (text.isEmpty())
        return rows;
    for (const QString& r : text.split(u';')) {
        QStringList cells = r.split(u'|');
        for (QString& c : cells)
            c.replace(u'_', u' ');
        // Rows keep the order they are written in, so an index in the expected data counts from
        // the first row of the text.
        rows.append({cells.value(0), cells.value(1), cells.value(2)});
    }
    return rows;
}

} // namespace

class TestExtTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every slot and every data row, so the devCheck message list starts empty in each
    // case.
    void init() { TestSupport::fakes().reset(); }

    // Pins the built-in table: 84 entries in every column, fixed rows at both ends and in the
    // middle, lower-case extensions, no joker type and no creator ending in a space.
    void defaultTableShape()
    {
        const ExtTable t = defaultExtTable();
        QCOMPARE(t.TabExt.size(), 84);
        QCOMPARE(t.TabType.size(), 84);
        QCOMPARE(t.TabCreat.size(), 84);
        QCOMPARE((ExtRow{t.TabExt[0], t.TabType[0], t.TabCreat[0]}), (ExtRow{".wp4", ".WP4", "WPC2"}));
        QCOMPARE((ExtRow{t.TabExt[83], t.TabType[83], t.TabCreat[83]}), (ExtRow{".taz", "ZIVU", "SITx"}));
        // Row 26 has a space-ended type and an empty creator, which cherchExt later relies on for
        // its "default cgi" case.
        QCOMPARE((ExtRow{t.TabExt[26], t.TabType[26], t.TabCreat[26]}), (ExtRow{".cgi", "PDF ", ""}));
        QCOMPARE((ExtRow{t.TabExt[55], t.TabType[55], t.TabCreat[55]}), (ExtRow{".bst", "TEXT", "*TEX"}));

        // Collecting the indices and comparing whole lists makes any added, removed or moved row
        // fail, not only a changed count.
        QList<int> spaceEnded, jokerCreators;
        for (int i = 0; i < 84; ++i) {
            QCOMPARE(t.TabExt[i], t.TabExt[i].toLower());
            QVERIFY(t.TabType[i] != ExtRules::kJoker);
            QVERIFY(!t.TabCreat[i].endsWith(u' '));
            if (t.TabType[i].endsWith(u' '))
                spaceEnded.append(i);
            if (t.TabCreat[i] == ExtRules::kJoker)
                jokerCreators.append(i);
        }
        QCOMPARE(spaceEnded, (QList<int>{12, 13, 26, 27, 29, 35, 39, 60, 61, 71, 73, 76, 81, 82}));
        QCOMPARE(jokerCreators, (QList<int>{6, 15, 18, 19, 21, 27, 28, 42, 51, 56, 65, 82}));
        // Row 82 appears in both lists: its type ends in a space and its creator is the joker.
        QCOMPARE(t.TabType[82], QStringLiteral("ZIP "));
    }

    // Every default row must be valid and must collide with no row above it; passing n as the
    // count limits VerifCombi to rows 0 to n-1.
    void defaultRowsAreValidAndDistinct()
    {
        ExtRules::VectorRowList list(ExtRules::rowsOf(defaultExtTable()));
        for (int n = 0; n < list.rowCount(); ++n) {
            QVERIFY2(ExtRules::rowIsValid(list.row(n)), qPrintable(QString::number(n)));
            QVERIFY2(ExtRules::VerifCombi(list, list.row(n), n) == -1, qPrintable(QString::number(n)));
        }
        // Ok on the untouched defaults asks nothing and keeps them.
        int asked = 0;
        // Returning 2 would request an edit; it never runs here, and a call would also show up in
        // asked.
        const auto result = ExtRules::checkRowsOnOk(list, {}, [&](const OkQuestion&) {
            ++asked;
            return 2;
        });
        QVERIFY(result.accepted);
        QCOMPARE(asked, 0);
        // Converting the rows back with tableOf must give the default table again, so rowsOf and
        // tableOf undo each other on it.
        QCOMPARE(ExtRules::tableOf(list.rows), defaultExtTable());
        QVERIFY(TestSupport::fakes().devCheck.messages.isEmpty());
    }

    // RetDefTabExt maps kind 0, 1 and 2 to the extension, type and creator columns of the default
    // table.
    void defaultColumns()
    {
        const ExtTable t = defaultExtTable();
        QCOMPARE(RetDefTabExt(0), t.TabExt);
        QCOMPARE(RetDefTabExt(1), t.TabType);
        QCOMPARE(RetDefTabExt(2), t.TabCreat);
        // Changing and then clearing the returned list must leave the next call unaffected, so a
        // caller may edit what it gets.
        QStringList mine = RetDefTabExt(1);
        mine[0] = QStringLiteral("XXXX");
        mine.clear();
        QCOMPARE(RetDefTabExt(1).value(0), QStringLiteral(".WP4"));
        QVERIFY(TestSupport::fakes().devCheck.messages.isEmpty());
    }

    // Kinds outside 0 to 2 give an empty list plus exactly one developer message.
    void defaultColumnOfUnknownKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("3") << 3;
        QTest::newRow("-1") << -1;
    }
    void defaultColumnOfUnknownKind()
    {
        QFETCH(int, kind);
        QVERIFY(RetDefTabExt(kind).isEmpty());
        QCOMPARE(TestSupport::fakes().devCheck.messages,
                 QStringList{
                     "Error ! Please contact the authors.\nRetDefTabExt, which Tab: Ext, Type or Creat ?"});
    }

    // Each row feeds VerifTexte one kind and one text; the kind name is matched without regard to
    // case, as "eXT" shows. Character limits count characters, not UTF-16 units.
    void verifTexte_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        const QString tab(u'\t'), lf(u'\n'), cr(u'\r'), nul(QChar(0));
        const QString huge = repeated(QStringLiteral("a"), 40000);

        // An Ext text needs one leading dot followed by at least one character. It may contain no
        // other dot, colon, space or control character, and at most 50 characters may follow the
        // dot.
        QTest::newRow("Ext plain") << "Ext"
                                   << ".txt" << true;
        QTest::newRow("Ext capitals") << "Ext"
                                      << ".TXT" << true;
        QTest::newRow("Ext kind in any case") << "eXT"
                                              << ".txt" << true;
        QTest::newRow("Ext without dot") << "Ext"
                                         << "txt" << false;
        QTest::newRow("Ext empty") << "Ext"
                                   << "" << false;
        QTest::newRow("Ext dot alone") << "Ext"
                                       << "." << false;
        QTest::newRow("Ext second dot") << "Ext"
                                        << ".tar.gz" << false;
        QTest::newRow("Ext two leading dots") << "Ext"
                                              << "..gz" << false;
        QTest::newRow("Ext colon") << "Ext"
                                   << ".a:b" << false;
        QTest::newRow("Ext space") << "Ext"
                                   << ".a b" << false;
        QTest::newRow("Ext trailing space") << "Ext"
                                            << ".pdf " << false;
        QTest::newRow("Ext 50") << "Ext"
                                << "." + repeated("e", 50) << true;
        QTest::newRow("Ext 51") << "Ext"
                                << "." + repeated("e", 51) << false;
        // Fifty wide characters after the dot are 100 UTF-16 units and still pass, so the limit
        // counts characters.
        QTest::newRow("Ext 50 wide characters") << "Ext"
                                                << "." + repeated(kClef, 50) << true;
        QTest::newRow("Ext 51 wide characters") << "Ext"
                                                << "." + repeated(kClef, 51) << false;
        QTest::newRow("Ext accented") << "Ext"
                                      << ".été" << true;
        QTest::newRow("Ext tab") << "Ext"
                                 << ".t" + tab + "x" << false;
        QTest::newRow("Ext lf") << "Ext"
                                << ".tx" + lf << false;
        QTest::newRow("Ext cr") << "Ext"
                                << ".tx" + cr << false;
        QTest::newRow("Ext nul") << "Ext"
                                 << ".tx" + nul << false;

        // A type or creator code is either empty or exactly four characters; punctuation, the
        // joker and a trailing space are all allowed.
        QTest::newRow("TypeCreat empty") << "TypeCreat"
                                         << "" << true;
        QTest::newRow("TypeCreat TEXT") << "TypeCreat"
                                        << "TEXT" << true;
        QTest::newRow("TypeCreat joker") << "TypeCreat"
                                         << "****" << true;
        QTest::newRow("TypeCreat space-ended") << "TypeCreat"
                                               << "PDF " << true;
        QTest::newRow("TypeCreat punctuation") << "TypeCreat"
                                               << ".WP4" << true;
        QTest::newRow("TypeCreat 3") << "TypeCreat"
                                     << "JPG" << false;
        QTest::newRow("TypeCreat 5") << "TypeCreat"
                                     << "JPEGS" << false;
        // Four wide characters are eight units and pass, while two are four units and fail, which
        // again shows that characters are counted.
        QTest::newRow("TypeCreat 4 wide characters") << "TypeCreat" << repeated(kClef, 4) << true;
        QTest::newRow("TypeCreat 2 wide characters") << "TypeCreat" << repeated(kClef, 2) << false;
        QTest::newRow("TypeCreat tab") << "TypeCreat"
                                       << "AB" + tab + "C" << false;
        QTest::newRow("TypeCreat lf") << "TypeCreat"
                                      << "ABC" + lf << false;
        QTest::newRow("TypeCreat cr") << "TypeCreat" << cr + "ABC" << false;
        QTest::newRow("TypeCreat nul") << "TypeCreat"
                                       << "AB" + nul + "C" << false;

        // A search text may start with one colon, which does not count toward its 50 characters:
        // ":" plus 50 letters passes, 51 plain letters fail. A colon anywhere else is refused.
        QTest::newRow("RechTxt empty") << "RechTxt"
                                       << "" << true;
        QTest::newRow("RechTxt colon alone") << "RechTxt"
                                             << ":" << true;
        QTest::newRow("RechTxt colon word") << "RechTxt"
                                            << ":mot" << true;
        QTest::newRow("RechTxt two colons") << "RechTxt"
                                            << "::mot" << false;
        QTest::newRow("RechTxt inner colon") << "RechTxt"
                                             << "a:b" << false;
        QTest::newRow("RechTxt colon and 50") << "RechTxt"
                                              << ":" + repeated("r", 50) << true;
        QTest::newRow("RechTxt 50") << "RechTxt" << repeated("r", 50) << true;
        QTest::newRow("RechTxt 51") << "RechTxt" << repeated("r", 51) << false;
        QTest::newRow("RechTxt cr") << "RechTxt"
                                    << "a" + cr << false;

        // A replacement text may hold no colon at all, and the 50-character limit applies.
        QTest::newRow("RemplTxt empty") << "RemplTxt"
                                        << "" << true;
        QTest::newRow("RemplTxt underscore") << "RemplTxt"
                                             << "_" << true;
        QTest::newRow("RemplTxt colon") << "RemplTxt"
                                        << ":" << false;
        QTest::newRow("RemplTxt 50") << "RemplTxt" << repeated("r", 50) << true;
        QTest::newRow("RemplTxt 51") << "RemplTxt" << repeated("r", 51) << false;
        QTest::newRow("RemplTxt cr") << "RemplTxt"
                                     << "a" + cr + "b" << false;

        // A prefix or suffix must not be empty, but runs of colons at either end are accepted.
        QTest::newRow("PreSuffix empty") << "PreSuffix"
                                         << "" << false;
        QTest::newRow("PreSuffix leading run") << "PreSuffix"
                                               << "::-" << true;
        QTest::newRow("PreSuffix trailing run") << "PreSuffix"
                                                << "-::" << true;
        QTest::newRow("PreSuffix 50") << "PreSuffix" << repeated("p", 50) << true;
        QTest::newRow("PreSuffix 51") << "PreSuffix" << repeated("p", 51) << false;
        QTest::newRow("PreSuffix lf") << "PreSuffix"
                                      << "a" + lf << false;

        // Each of the five kinds rejects a 40000-character text; Ext gets a leading dot so that
        // only the length can fail. Each kind gets a tag of its own name followed by 40000.
        for (const char* kind : {"Ext", "TypeCreat", "RechTxt", "RemplTxt", "PreSuffix"})
            QTest::newRow(qPrintable(QStringLiteral("%1 40000").arg(QLatin1String(kind))))
                << QString::fromLatin1(kind) << (kind == QByteArray("Ext") ? "." + huge : huge) << false;
    }
    void verifTexte()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        // VerifTexte must leave the text unchanged and record no developer message, so a known
        // kind reports only through its return value.
        const QString before = text;
        QCOMPARE(VerifTexte(text, kind), accepted);
        QCOMPARE(text, before);
        QVERIFY(TestSupport::fakes().devCheck.messages.isEmpty());
    }

    void verifTexteUnknownKind()
    {
        // "_" is a valid replacement text, yet the unknown kind "Suffix" still gives false, plus
        // one message that names the kind.
        QCOMPARE(VerifTexte(QStringLiteral("_"), QStringLiteral("Suffix")), false);
        QCOMPARE(
            TestSupport::fakes().devCheck.messages,
            QStringList{"Error !\nPlease contact the authors.\nVerifTexte\nWhich text to verify ? : Suffix"});
    }

    // CherchExt returns the index of the row that matches a type and creator, or -1. The rows fix
    // the order of preference: the first row matching both codes exactly, then a row with the
    // right type and the joker creator, then a row with the joker type and the right creator. When
    // two rows have the joker creator, the case below expects index 1, the later one.
    void cherchExt_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("creat");
        QTest::addColumn<int>("expected");
        QTest::newRow("empty table") << ""
                                     << "TEXT"
                                     << "ttxt" << -1;
        QTest::newRow("exact wins over earlier joker") << ".txt|TEXT|****;.ascii|TEXT|ttxt"
                                                       << "TEXT"
                                                       << "ttxt" << 1;
        QTest::newRow("first exact row") << ".a|TEXT|ttxt;.b|TEXT|ttxt"
                                         << "TEXT"
                                         << "ttxt" << 0;
        QTest::newRow("last creator joker") << ".a|TEXT|****;.b|TEXT|****"
                                            << "TEXT"
                                            << "MSIE" << 1;
        QTest::newRow("creator joker before type joker") << ".a|JPEG|****;.b|****|8BIM"
                                                         << "JPEG"
                                                         << "8BIM" << 0;
        QTest::newRow("creator joker after type joker") << ".b|****|8BIM;.a|JPEG|****"
                                                        << "JPEG"
                                                        << "8BIM" << 1;
        QTest::newRow("first type joker") << ".b|****|8BIM;.c|****|8BIM"
                                          << "PICT"
                                          << "8BIM" << 0;
        // Codes compare with case kept and trailing spaces kept; "*TEX" is a literal code and a
        // joker in the query matches only a literal "****".
        QTest::newRow("codes are case-sensitive") << ".t|text|ttxt"
                                                  << "TEXT"
                                                  << "ttxt" << -1;
        QTest::newRow("*TEX is no joker") << ".bst|TEXT|*TEX"
                                          << "TEXT"
                                          << "MSIE" << -1;
        QTest::newRow("*TEX matches itself") << ".bst|TEXT|*TEX"
                                             << "TEXT"
                                             << "*TEX" << 0;
        QTest::newRow("joker in the query is plain") << ".t|TEXT|ttxt"
                                                     << "TEXT"
                                                     << "****" << -1;
        QTest::newRow("trailing space counts") << ".pdf|PDF_|****"
                                               << "PDF"
                                               << "CARO" << -1;
        // An empty type and creator match only the row whose codes are both empty, here index 1.
        QTest::newRow("empty codes match empty row") << ".x|JPEG|8BIM;.y||"
                                                     << ""
                                                     << "" << 1;
        // Against the default table, "PDF " with "CARO" skips row 26, whose creator is empty, and
        // stops at row 27, whose creator is the joker. With an empty creator, row 26 is an exact
        // match and wins.
        QTest::newRow("default pdf") << ""
                                     << "PDF "
                                     << "CARO" << 27;
        QTest::newRow("default cgi") << ""
                                     << "PDF "
                                     << "" << 26;
        QTest::newRow("default mpeg exact") << ""
                                            << "MPEG"
                                            << "TVOD" << 20;
        QTest::newRow("default mpeg joker") << ""
                                            << "MPEG"
                                            << "XXXX" << 21;
    }
    void cherchExt()
    {
        QFETCH(QString, rows);
        QFETCH(QString, type);
        QFETCH(QString, creat);
        QFETCH(int, expected);
        // An empty rows string stands for the default table only in the cases whose tag starts
        // with "default"; the "empty table" case really searches no rows.
        const ExtTable table = rows.isEmpty() && QByteArray(QTest::currentDataTag()).startsWith("default")
                                   ? defaultExtTable()
                                   : ExtRules::tableOf(parseRows(rows));
        QCOMPARE(ExtRules::CherchExt(table, type, creat), expected);
    }

    // rowsOf makes as many rows as the shortest column holds: 3, 2 and 3 entries give 2 rows.
    void rowsOfShortestColumn()
    {
        ExtTable t{{".a", ".b", ".c"}, {"AAAA", "BBBB"}, {"", "", ""}};
        QCOMPARE(ExtRules::rowsOf(t).size(), 2);
        QVERIFY(ExtRules::rowsOf(ExtTable{}).isEmpty());
    }

    // VerifCombi(list, row, count) compares row with the first count rows of list and returns the
    // index of the first one it duplicates, or -1. Two rows pair when their extensions match
    // without regard to case and each code is equal or a joker on either side. With different
    // extensions they pair only when both codes are identical, as ".jpg" and ".jpeg" with JPEG and
    // "****" do.
    void verifCombi_data()
    {
        QTest::addColumn<QString>("above");
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("expected");
        QTest::newRow("nothing above") << ""
                                       << ".jpg|JPEG|8BIM" << -1;
        QTest::newRow("extension case ignored") << ".jpg|JPEG|8BIM"
                                                << ".JPG|JPEG|8BIM" << 0;
        QTest::newRow("codes case kept") << ".jpg|JPEG|8BIM"
                                         << ".jpg|jpeg|8BIM" << -1;
        QTest::newRow("type joker above") << ".jpg|****|8BIM"
                                          << ".jpg|JPEG|8BIM" << 0;
        QTest::newRow("creator joker below") << ".jpg|JPEG|8BIM"
                                             << ".jpg|JPEG|****" << 0;
        QTest::newRow("joker needs same extension") << ".jpeg|****|8BIM"
                                                    << ".jpg|JPEG|8BIM" << -1;
        QTest::newRow("same codes other extension") << ".jpg|JPEG|****"
                                                    << ".jpeg|JPEG|****" << 0;
        QTest::newRow("same extension other codes") << ".doc|W6BN|MSWD"
                                                    << ".doc|W8BN|MSWD" << -1;
        QTest::newRow("empty codes always pair") << ".a||"
                                                 << ".b||" << 0;
        QTest::newRow("*TEX is no joker") << ".bst|TEXT|*TEX"
                                          << ".bst|TEXT|MSIE" << -1;
        // Rows 1 and 2 both duplicate the tested row, and the lower index, 1, is returned.
        QTest::newRow("first row above wins") << ".x|AAAA|BBBB;.jpg|JPEG|8BIM;.JPG|JPEG|8BIM"
                                              << ".jpg|JPEG|8BIM" << 1;
        QTest::newRow("space-ended type differs") << ".pdf|PDF_|CARO"
                                                  << ".pdf|PDF|CARO" << -1;
    }
    void verifCombi()
    {
        QFETCH(QString, above);
        QFETCH(QString, row);
        QFETCH(int, expected);
        const ExtRules::VectorRowList list(parseRows(above));
        // The count is the full row count, so every parsed row counts as above the tested row.
        QCOMPARE(ExtRules::VerifCombi(list, parseRows(row).first(), list.rowCount()), expected);
    }

    // With a count of zero, VerifCombi must return -1 without reading a single row, even though
    // rowCount reports 3; the count argument, not rowCount, limits the search.
    void verifCombiCountZeroReadsNothing()
    {
        struct Untouchable final : ExtRules::RowList
        {
            int rowCount() const override { return 3; }
            ExtRow row(int) const override
            {
                // Any call to row fails the test immediately, which proves that nothing was read.
                QTest::qFail("row read", __FILE__, __LINE__);
                return {};
            }
            void removeRow(int) override {}
        } list;
        QCOMPARE(ExtRules::VerifCombi(list, {".a", "", ""}, 0), -1);
    }

    // Proposition(first, second) returns true when first is the row to keep. The rows fix this
    // order: a row with both codes as jokers wins, then a row whose type is the joker. Next wins
    // an extension four characters long, dot included, such as ".jpg" against ".jpeg". Last wins a
    // row whose type spells its extension.
    void proposition_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("keepFirst");
        QTest::newRow("first all jokers") << ".jpg|****|****"
                                          << ".jpg|****|****" << true;
        QTest::newRow("second all jokers") << ".jpg|JPEG|****"
                                           << ".JPG|****|****" << false;
        QTest::newRow("first has a joker") << ".jpg|****|8BIM"
                                           << ".jpg|JPEG|****" << true;
        QTest::newRow("neither has a joker") << ".jpg|JPEG|8BIM"
                                             << ".jpg|****|8BIM" << false;
        QTest::newRow("only first four long") << ".jpg|JPEG|****"
                                              << ".jpeg|JPEG|****" << true;
        QTest::newRow("only second four long") << ".jpeg|JPEG|****"
                                               << ".jpg|JPEG|****" << false;
        QTest::newRow("first spells the type") << ".text|TEXT|MSIE"
                                               << ".html|TEXT|MSIE" << true;
        QTest::newRow("first does not spell it") << ".html|TEXT|MSIE"
                                                 << ".text|TEXT|MSIE" << false;
        // ".aif" is four characters long, so it beats ".al" even though ".al" spells "AL  ".
        QTest::newRow("four long beats spelled") << ".al|AL__|SCPL"
                                                 << ".aif|AL__|SCPL" << false;
        // ".al" spells the type only when the type is padded to four with spaces: "AL  " matches
        // it, "AL" does not.
        QTest::newRow("padded two-letter") << ".al|AL__|SCPL"
                                           << ".alaw|AL__|SCPL" << true;
        QTest::newRow("padding needs the spaces") << ".al|AL|SCPL"
                                                  << ".alaw|AL|SCPL" << false;
        // ".ab" also spells a type written with its dot, ".AB", and so beats ".abcde".
        QTest::newRow("whole extension as type") << ".ab|.AB|XXXX"
                                                 << ".abcde|.AB|XXXX" << true;
        QTest::newRow("both four long, spelled") << ".pdf|PDF_|CARO"
                                                 << ".fdf|PDF_|CARO" << true;
        QTest::newRow("both four long, not spelled") << ".fdf|PDF_|CARO"
                                                     << ".pdf|PDF_|CARO" << false;
        // A dot plus three wide characters is four characters, though seven UTF-16 units, so the
        // first row counts as four long.
        QTest::newRow("wide characters count once") << "." + kClef + kClef + kClef + "|XXXX|YYYY"
                                                    << ".abcd|XXXX|YYYY" << true;
    }
    void proposition()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, keepFirst);
        QCOMPARE(ExtRules::Proposition(parseRows(first).first(), parseRows(second).first()), keepFirst);
    }

    // MonFormat3 right-aligns each item in width characters and puts the separator between items,
    // not after the last. An item wider than width keeps its last width characters: ".abcdefg" in
    // 6 gives "bcdefg". An empty list gives an empty string.
    void monFormat3_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("expected");
        QTest::newRow("titles") << QStringList{"Ext", "Type", "Créat", "3"} << 6 << " /"
                                << "   Ext /  Type / Créat /     3";
        QTest::newRow("empty list") << QStringList{} << 6 << " /"
                                    << "";
        QTest::newRow("one long item") << QStringList{".abcdefg"} << 6 << " /"
                                       << "bcdefg";
        QTest::newRow("row") << QStringList{".jpg", "JPG", "8BIM"} << 6 << " /"
                             << "  .jpg /   JPG /  8BIM";
        QTest::newRow("empty cells") << QStringList{"", "", ""} << 2 << "|"
                                     << "  |  |  ";
        QTest::newRow("wide characters count once") << QStringList{kClef + kClef} << 3 << ""
                                                    << " " + kClef + kClef;
        // Eight wide characters cut to six keep whole characters, never half of a surrogate pair.
        QTest::newRow("long wide item cut whole")
            << QStringList{repeated(kClef, 8)} << 6 << "" << repeated(kClef, 6);
    }
    void monFormat3()
    {
        QFETCH(QStringList, items);
        QFETCH(int, width);
        QFETCH(QString, separator);
        QFETCH(QString, expected);
        QCOMPARE(ExtRules::MonFormat3(items, width, separator), expected);
    }

    // headingLine splits the titles at tabs and lays them out in columns of width 6 with " /"
    // between them, like the "titles" row of monFormat3. It adds leading spaces and puts a newline
    // on each side.
    void headingLine()
    {
        QCOMPARE(ExtRules::headingLine(QStringLiteral("Ext\tType\tCréat\t3")),
                 QStringLiteral("\n            Ext /  Type / Créat /     3\n"));
    }

    // Each answer is given in turn; the check's questions are written as "I<row>" for an invalid row and
    // "D<row1>-<row2>" for a duplicate pair, with the rows numbered as the list stood when asked.
    void okCheck_data()
    {
        // The answers observed here: 1 deletes the invalid row, or deletes the second row of a
        // pair. 3 deletes the first row of a pair. 2 and 0 stop the check and hand back a row to
        // edit, with accepted false and the list unchanged.
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("editRow");
        QTest::addColumn<QString>("remaining");

        // With no rows, the check accepts at once and editRow stays -1.
        QTest::newRow("empty list") << "" << QList<int>{} << QStringList{} << true << -1 << "";
        QTest::newRow("short type deleted") << ".png|PNGf|ogle;.jpg|JPG|8BIM" << QList<int>{1}
                                            << QStringList{"I1"} << true << -1 << ".png|PNGf|ogle";
        QTest::newRow("short type edited")
            << ".png|PNGf|ogle;.jpg|JPG|8BIM;.gif|GIFf|****" << QList<int>{2} << QStringList{"I1"} << false
            << 1 << ".png|PNGf|ogle;.jpg|JPG|8BIM;.gif|GIFf|****";
        QTest::newRow("dialog closed counts as edit")
            << ".jpg|JPG|8BIM" << QList<int>{0} << QStringList{"I0"} << false << 0 << ".jpg|JPG|8BIM";
        // Deleting the row without its dot leaves ".JPG" as it was, because the check does not
        // lower-case what it keeps.
        QTest::newRow("missing dot, capitals kept") << "jpg|JPEG|8BIM;.JPG|JPEG|8BIM" << QList<int>{1}
                                                    << QStringList{"I0"} << true << -1 << ".JPG|JPEG|8BIM";
        // Invalid rows are asked from the bottom up, row 2 before row 1, so each deletion leaves
        // the lower indices valid. Only then does the duplicate pass run: ".a" and ".d" now have
        // identical codes, and answer 1 deletes ".d".
        QTest::newRow("two invalid, lower first, then duplicates run")
            << ".a|AAAA|;.b b|BBBB|;.c|CC|;.d|AAAA|" << QList<int>{1, 1, 1} << QStringList{"I2", "I1", "D0-1"}
            << true << -1 << ".a|AAAA|";
        // Rows ".a" and ".b" would pair, but the edit on invalid row 2 ends the check before any
        // duplicate question.
        QTest::newRow("edit on invalid skips duplicates")
            << ".a||;.b||;.c|C|" << QList<int>{2} << QStringList{"I2"} << false << 2 << ".a||;.b||;.c|C|";
        QTest::newRow("joker row kept by Supprimer 2")
            << ".jpg|****|8BIM;.jpg|JPEG|8BIM" << QList<int>{1} << QStringList{"D0-1"} << true << -1
            << ".jpg|****|8BIM";
        QTest::newRow("four-letter kept by Supprimer 2")
            << ".jpg|JPEG|****;.jpeg|JPEG|****" << QList<int>{1} << QStringList{"D0-1"} << true << -1
            << ".jpg|JPEG|****";
        QTest::newRow("four-letter removed by Supprimer 1")
            << ".jpg|JPEG|****;.jpeg|JPEG|****" << QList<int>{3} << QStringList{"D0-1"} << true << -1
            << ".jpeg|JPEG|****";
        // The question lists first, at row 1, the row Proposition prefers (".text" spells TEXT),
        // so "Supprimer 2" removes ".html".
        QTest::newRow("spelled type kept") << ".html|TEXT|MSIE;.text|TEXT|MSIE" << QList<int>{1}
                                           << QStringList{"D1-0"} << true << -1 << ".text|TEXT|MSIE";
        // Editing targets the pair's second row, here index 0, which the message shows under
        // number 2.
        QTest::newRow("edit goes to row 2")
            << ".html|TEXT|MSIE;.text|TEXT|MSIE" << QList<int>{2} << QStringList{"D1-0"} << false << 0
            << ".html|TEXT|MSIE;.text|TEXT|MSIE";
        QTest::newRow("added rows with empty codes pair up")
            << ".a||;.b||" << QList<int>{1} << QStringList{"D0-1"} << true << -1 << ".a||";
        // The first question pairs the last row with the first row above it that it duplicates,
        // index 0. After that deletion the rows renumber, and the same row, now at 1, meets the
        // remaining row at 0.
        QTest::newRow("row duplicating two rows meets each in turn")
            << ".jpg|JPEG|****;.jpg|JPEG|8BIM;.jpg|****|****" << QList<int>{1, 1}
            << QStringList{"D2-0", "D1-0"} << true << -1 << ".jpg|****|****";
    }
    // The callback writes each question in the notation above and replays the answers in order,
    // giving 0 once they run out. An unexpected extra question therefore requests an edit and
    // fails the accepted check.
    void okCheck()
    {
        QFETCH(QString, rows);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, questions);
        QFETCH(bool, accepted);
        QFETCH(int, editRow);
        QFETCH(QString, remaining);

        ExtRules::VectorRowList list(parseRows(rows));
        QStringList asked;
        const auto result = ExtRules::checkRowsOnOk(list, {}, [&](const OkQuestion& q) {
            asked.append(q.kind == OkQuestion::InvalidRow
                             ? QStringLiteral("I%1").arg(q.row)
                             : QStringLiteral("D%1-%2").arg(q.row).arg(q.otherRow));
            // takeFirst changes the fetched copy only, so each data row starts with its full
            // answer list.
            return answers.isEmpty() ? 0 : answers.takeFirst();
        });
        QCOMPARE(asked, questions);
        QCOMPARE(result.accepted, accepted);
        QCOMPARE(result.editRow, editRow);
        QCOMPARE(list.rows, parseRows(remaining));
    }

    // Checks the wording of the questions built from caller-supplied texts. For an invalid row the
    // message is the prompt, the heading and the indented row, with no explanation or alternate
    // caption. For a pair the message ends with "1-" and the kept row, the explanation holds " 2-"
    // and the other row, and the delete caption becomes "Supprimer 2" with "Supprimer 1" as the
    // alternate.
    void okCheckTexts()
    {
        const ExtRules::OkTexts texts{QStringLiteral("Pas conforme.\r "), QStringLiteral("Double emploi.\r "),
                                      QStringLiteral("Ext\tType\tCréat\t3"), QStringLiteral("Supprimer"),
                                      QStringLiteral("Éditer")};
        const QString heading = QStringLiteral("\n            Ext /  Type / Créat /     3\n");
        QList<OkQuestion> asked;
        // Always answers 1, so each check asks exactly one question before it finishes, as the
        // size checks confirm.
        const auto ask = [&](const OkQuestion& q) {
            asked.append(q);
            return 1;
        };

        ExtRules::VectorRowList invalid(parseRows(".jpg|JPG|8BIM"));
        ExtRules::checkRowsOnOk(invalid, texts, ask);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].message, "Pas conforme.\r " + heading + "        .jpg /   JPG /  8BIM");
        QCOMPARE(asked[0].explanation, QString());
        QCOMPARE(asked[0].actionCaption, QStringLiteral("Supprimer"));
        QCOMPARE(asked[0].cancelCaption, QStringLiteral("Éditer"));
        QCOMPARE(asked[0].alternateCaption, QString());

        asked.clear();
        ExtRules::VectorRowList pair(parseRows(".jpg|****|8BIM;.jpg|JPEG|8BIM"));
        ExtRules::checkRowsOnOk(pair, texts, ask);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].message, "Double emploi.\r " + heading + "1-     .jpg /  **** /  8BIM");
        QCOMPARE(asked[0].explanation, QStringLiteral(" 2-       .jpg /  JPEG /  8BIM"));
        QCOMPARE(asked[0].actionCaption, QStringLiteral("Supprimer 2"));
        QCOMPARE(asked[0].cancelCaption, QStringLiteral("Éditer"));
        QCOMPARE(asked[0].alternateCaption, QStringLiteral("Supprimer 1"));
    }

    // openingRect keeps a remembered rectangle only if its top is at least 68, its width at least
    // 260 and its height at least 300, and it lies fully inside the display. 1620 plus 300 fits
    // 1920 exactly, while 1621 does not. A top of 681 with height 400 reaches 1081, past 1080. Any
    // other case gets the fallback.
    void openingRect_data()
    {
        QTest::addColumn<QRect>("remembered");
        QTest::addColumn<QSize>("display");
        QTest::addColumn<QRect>("expected");
        const QSize fullHd(1920, 1080);
        // The designed fallback stands at top 60, which the check itself refuses: it comes down to 68.
        const QRect fallback(500, 68, 280, 500);
        QTest::newRow("none saved") << QRect(-1, -1, 0, 0) << fullHd << fallback;
        QTest::newRow("top 67") << QRect(100, 67, 300, 400) << fullHd << fallback;
        QTest::newRow("top 68") << QRect(100, 68, 300, 400) << fullHd << QRect(100, 68, 300, 400);
        QTest::newRow("left 0") << QRect(0, 100, 300, 400) << fullHd << QRect(0, 100, 300, 400);
        QTest::newRow("width 259") << QRect(100, 100, 259, 400) << fullHd << fallback;
        QTest::newRow("width 260") << QRect(100, 100, 260, 400) << fullHd << QRect(100, 100, 260, 400);
        QTest::newRow("height 299") << QRect(100, 100, 300, 299) << fullHd << fallback;
        QTest::newRow("right edge exact")
            << QRect(1620, 100, 300, 400) << fullHd << QRect(1620, 100, 300, 400);
        QTest::newRow("past right edge") << QRect(1621, 100, 300, 400) << fullHd << fallback;
        QTest::newRow("past bottom edge") << QRect(100, 681, 300, 400) << fullHd << fallback;
        QTest::newRow("fallback accepted next time") << fallback << fullHd << fallback;
        // The fallback would hang off these displays: it is pulled onto them.
        QTest::newRow("narrow display")
            << QRect(-1, -1, 0, 0) << QSize(700, 1080) << QRect(420, 68, 280, 500);
        QTest::newRow("short display") << QRect(-1, -1, 0, 0) << QSize(1024, 480) << QRect(500, 68, 280, 412);
        QTest::newRow("tiny display") << QRect(-1, -1, 0, 0) << QSize(200, 200) << QRect(0, 0, 260, 300);
    }
    void openingRect()
    {
        QFETCH(QRect, remembered);
        QFETCH(QSize, display);
        QFETCH(QRect, expected);
        QCOMPARE(ExtWindow::openingRect(remembered, display), expected);
    }

    // Sort columns are clamped into 0 to 3.
    void sortColumnClamp()
    {
        QCOMPARE(ExtWindow::clampSortColumn(7), 3);
        QCOMPARE(ExtWindow::clampSortColumn(-2), 0);
        QCOMPARE(ExtWindow::clampSortColumn(1), 1);
    }

    // The text holds exactly four comma-separated entries, each a non-negative integer or "*",
    // with spaces around them allowed. A wrong count, an empty text, a negative value, a
    // percentage or a value too large for the parser is rejected.
    void columnWidths_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QList<int>>("resolvedIn220");
        QTest::newRow("designed") << "*,60,60,0" << true << QList<int>{100, 60, 60, 0};
        QTest::newRow("remembered") << "120,40,40,0" << true << QList<int>{120, 40, 40, 0};
        // In a width of 220 the star gets what the others leave, 220-60-60-0 = 100. When 150 and
        // 150 already exceed 220, it falls back to the minimum of 10 instead of going negative.
        QTest::newRow("star squeezed") << "*,150,150,0" << true << QList<int>{10, 150, 150, 0};
        QTest::newRow("spaces") << " * , 60,60 ,0" << true << QList<int>{100, 60, 60, 0};
        QTest::newRow("three entries") << "*,60,60" << false << QList<int>{};
        QTest::newRow("empty") << "" << false << QList<int>{};
        QTest::newRow("negative") << "*,-5,60,0" << false << QList<int>{};
        QTest::newRow("percent") << "50%,60,60,0" << false << QList<int>{};
        QTest::newRow("huge") << "99999999999,60,60,0" << false << QList<int>{};
    }
    void columnWidths()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QList<int>, resolvedIn220);
        const auto parsed = ExtWindow::parseColumnWidths(text);
        QCOMPARE(parsed.has_value(), valid);
        if (!valid)
            return;
        // The width 220 and minimum 10 are chosen so that each case yields round numbers.
        QCOMPARE(ExtWindow::resolveColumnWidths(*parsed, 220, 10), resolvedIn220);
        // What the list reports it takes back unchanged.
        QCOMPARE(ExtWindow::parseColumnWidths(ExtWindow::formatColumnWidths(*parsed)), parsed);
    }

    // rowStripe(row, dark) gives a background colour by row parity. In light mode even rows get
    // one colour and odd rows get none. In dark mode both parities get a colour, and the two
    // differ.
    void rowStripes()
    {
        QCOMPARE(ExtWindow::rowStripe(0, false), std::optional<quint32>(0xF3F6FA));
        QCOMPARE(ExtWindow::rowStripe(1, false), std::nullopt);
        QCOMPARE(ExtWindow::rowStripe(4, false), std::optional<quint32>(0xF3F6FA));
        QCOMPARE(ExtWindow::rowStripe(0, true), std::optional<quint32>(0x292626));
        QCOMPARE(ExtWindow::rowStripe(3, true), std::optional<quint32>(0x211E1E));
    }

    // itemExtension uses real files and folders. It takes the part from the last dot and keeps its
    // case. It gives none when the name has no dot, when its only dot comes first, or when the dot
    // comes last. The folder "Dossier.d" gives none, while "Tool.app" keeps ".app".
    void itemExtension_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("extension");
        QTest::newRow("file, case as on disk") << QByteArray("Notes.TXT") << false << ".TXT";
        QTest::newRow("last dot") << QByteArray("a.tar.gz") << false << ".gz";
        QTest::newRow("no dot") << QByteArray("Makefile") << false << "";
        QTest::newRow("dot name") << QByteArray(".profile") << false << "";
        QTest::newRow("trailing dot") << QByteArray("nom.") << false << "";
        QTest::newRow("folder") << QByteArray("Dossier.d") << true << "";
        QTest::newRow("package") << QByteArray("Tool.app") << true << ".app";
    }
    void itemExtension()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, folder);
        QFETCH(QString, extension);
        TestSupport::TempTree tree;
        // The item is created on disk, so the function sees its real kind, folder or file.
        const QByteArray path = folder ? tree.folder(name) : tree.file(name);
        QCOMPARE(ExtWindow::itemExtension(Platform::FileItem(path)), extension);
    }

    // dragEnterAccepts refuses everything when its first argument is false and refuses an empty
    // list. Otherwise it accepts when at least one URL names a local entry on disk, and a dangling
    // link counts as one; a missing path and a web URL alone are refused.
    void dragAndDropOfItems()
    {
        TestSupport::TempTree tree;
        const QByteArray file = tree.file("a.txt");
        const QByteArray folder = tree.folder("Dossier");
        const QByteArray link = tree.symlink("lien", file);
        const QByteArray dangling = tree.symlink("perdu", tree.path("absent"));
        const QUrl missing = Platform::FileItem(tree.path("absent")).url();
        const QUrl web(QStringLiteral("https://example.invalid/x"));
        const auto url = [](const QByteArray& p) { return Platform::FileItem(p).url(); };

        QVERIFY(ExtWindow::dragEnterAccepts(true, {url(folder)}));
        QVERIFY(ExtWindow::dragEnterAccepts(true, {missing, web, url(dangling)}));
        QVERIFY(!ExtWindow::dragEnterAccepts(true, {missing, web}));
        QVERIFY(!ExtWindow::dragEnterAccepts(true, {}));
        QVERIFY(!ExtWindow::dragEnterAccepts(false, {url(file)}));

        // planDrop resolves the link to its target, so the file appears twice in toAdd, and keeps
        // the input order. The dangling link and the web URL are skipped, which makes 2, although
        // the dangling link was enough for dragEnterAccepts.
        const ExtWindow::DropPlan plan =
            ExtWindow::planDrop({url(file), url(dangling), web, url(link), url(folder)});
        QCOMPARE(plan.skipped, 2);
        QCOMPARE(plan.toAdd, (QList<Platform::FileItem>{Platform::FileItem(file), Platform::FileItem(file),
                                                        Platform::FileItem(folder)}));
    }
};

VORTHANEL_TEST_MAIN(TestExtTable)
#include "tst_exttable.moc"
