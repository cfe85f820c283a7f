// New name of one item: the options act in a fixed order on the base name and the extension.

#include "NewName.h"
#include "RenameTestSupport.h"
#include "RowMarks.h"

#include <QtTest>

using namespace Rename;
using RenameTests::Opts;

namespace {

// Builds an ExtTable from literal triples by appending extension, type and creator to three
// parallel lists. Each triple adds one entry to each list, so index i of every list describes row
// i and the three lists stay equal in length.
ExtTable rows(std::initializer_list<std::array<const char*, 3>> list)
{
    ExtTable t;
    for (const auto& r : list) {
        t.TabExt << QString::fromUtf8(r[0]);
        t.TabType << QString::fromUtf8(r[1]);
        t.TabCreat << QString::fromUtf8(r[2]);
    }
    return t;
}

} // namespace

// Each X_data slot fills a table of rows that Qt Test feeds, one row at a time, to the slot X. X
// fetches the columns by name and type, so the columns declared in X_data must match its QFETCH
// calls.
class TstNewName : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void traiterNom_data();
    void traiterNom();
    void cherchExt_data();
    void cherchExt();
    void epureNom_data();
    void epureNom();
    void epurCherchRempl_data();
    void epurCherchRempl();
    void titrCase_data();
    void titrCase();
    void splitName_data();
    void splitName();
    void displayAndFileSystemForms();
};

// Each row gives a base name, an extension, a skip flag for folders and aliases, the element
// number n and the options. It then gives the expected new base name and new extension.
void TstNewName::traiterNom_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<bool>("skip");
    QTest::addColumn<qint64>("n");
    QTest::addColumn<Reglages>("opts");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("newExt");

    // Keeps each row on one call and converts the Opts builder to Reglages, so the value matches
    // the Reglages column fetched in traiterNom.
    auto row = [](const char* title, const QString& base, const QString& ext, bool skip, qint64 n,
                  const Opts& o, const QString& nom, const QString& newExt) {
        QTest::newRow(title) << base << ext << skip << n << Reglages(o) << nom << newExt;
    };
    using A = AjoutExt;
    using C = Casse;

    // No option: nothing changes.
    row("nothing set", "report", ".txt", false, 1, Opts(), "report", ".txt");

    // Extension rule.
    row("add: the old extension stays in the name", "a", ".txt", false, 1, Opts().ajout(A::Ajouter, ".md"),
        "a.txt", ".md");
    // Supprimer drops the extension entirely. Ajouter, in the row above, instead folds the old
    // ".txt" into the name.
    row("remove", "a", ".txt", false, 1, Opts().ajout(A::Supprimer), "a", "");
    row("folders and aliases skip the rule", "dossier", "", true, 1, Opts().ajout(A::Ajouter, ".md"),
        "dossier", "");
    // AjoutAuto moves the old extension into the name as Ajouter does. When no table row matches,
    // the new extension is MarqueNonTraite rather than ".txt".
    row("auto with the built-in table finds no row", "a", ".txt", false, 1,
        Opts().ajout(A::AjoutAuto).table(defaultExtTable()), "a.txt", MarqueNonTraite);
    // traiterNom passes empty type and creator codes, so the rows with both codes empty match and
    // the first of them, ".a", wins. The ".x" row, which has real codes, is passed over.
    row("auto: first row with both codes empty", "a", ".txt", false, 1,
        Opts().ajout(A::AjoutAuto).table(rows({{".x", "TEXT", "ttxt"}, {".a", "", ""}, {".b", "", ""}})),
        "a.txt", ".a");
    // Rows whose creator is "****" match any creator, and the last of them, ".d", is expected.
    // With type jokers in the next row the first, ".e", is expected instead.
    row("auto: last row of creator joker", "a", "", false, 1,
        Opts().ajout(A::AjoutAuto).table(rows({{".c", "", "****"}, {".d", "", "****"}})), "a", ".d");
    row("auto: first row of type joker", "a", "", false, 1,
        Opts().ajout(A::AjoutAuto).table(rows({{".e", "****", ""}, {".f", "****", ""}})), "a", ".e");

    // Search and replace.
    row("colon alone replaces the whole name", "abc", ".txt", false, 1, Opts().remplacer(":", "x"), "x",
        ".txt");
    // Emptying the whole name is not allowed to leave an empty name, so "NoName" takes its place.
    // The extension is untouched.
    row("colon alone with nothing gives NoName", "abc", ".txt", false, 1, Opts().remplacer(":", ""), "NoName",
        ".txt");
    // A leading colon means every occurrence: ":ab" -> "x" turns "abcab" into "xcx". Plain "ab"
    // replaces only the first occurrence and gives "xcab".
    row("leading colon: every occurrence", "abcab", "", false, 1, Opts().remplacer(":ab", "x"), "xcx", "");
    row("plain text: the first occurrence", "abcab", "", false, 1, Opts().remplacer("ab", "x"), "xcab", "");
    // The last argument of remplacer is the case flag. With false, "AB" finds "ab"; with true it
    // misses, and "abcab" stays.
    row("case ignored without Aa", "abcab", "", false, 1, Opts().remplacer("AB", "x", false), "xcab", "");
    row("case counts with Aa", "abcab", "", false, 1, Opts().remplacer("AB", "x", true), "abcab", "");
    row("empty search changes nothing", "abc", "", false, 1, Opts().remplacer("", "x"), "abc", "");
    // The search sees only the base name, so ".ab" survives. With Ajouter, in the next row, the
    // old extension is already part of the name, so "ab.ab" becomes "x.x".
    row("the extension is out of reach", "ab", ".ab", false, 1, Opts().remplacer(":ab", "x"), "x", ".ab");
    row("with add the old extension is searched", "ab", ".ab", false, 1,
        Opts().ajout(A::Ajouter, ".md").remplacer(":ab", "x"), "x.x", ".md");
    // The decomposed "e" plus combining acute finds the composed "é" in "café", so both texts are
    // compared in the same normalised form.
    row("decomposed search text matches a composed name", QStringLiteral("caf\u00e9"), "", false, 1,
        Opts().remplacer(QStringLiteral("e\u0301"), "e"), "cafe", "");

    // Prefix and suffix count with the element number.
    row("prefix", "a", ".txt", false, 5, Opts().prefixe("::-"), "05-a", ".txt");
    // A run of colons is replaced by the element number, zero-padded to the run's length: two
    // colons and n = 5 give "05". A suffix lands between the base name and the extension.
    row("suffix lands before the extension", "a", ".txt", false, 5, Opts().suffixe("-::"), "a-05", ".txt");
    // A number wider than the run is not cut: 123 in "::" is written "123".
    row("a number wider than the run is written in full", "a", "", false, 123, Opts().prefixe("::-"), "123-a",
        "");
    // The written number is n × multiplier + addend: 1 × -1 + 100 = 99.
    row("negative multiplier", "a", "", false, 1, Opts().suffixe("-::").nombres(-1, 100), "a-99", "");
    // 3 × 2 - 10 = -4. The three-colon run gives "004" with the sign in front, so "A-:::-B"
    // becomes "A--004-B" before the name.
    row("multiplier and addend", "a", "", false, 3, Opts().prefixe("A-:::-B").nombres(2, -10), "A--004-Ba",
        "");
    // The search first turns the whole "abc" into "x", then the prefix with n = 2 is added. The
    // prefix text itself is never searched.
    row("search acts before the prefix", "abc", "", false, 2, Opts().remplacer(":", "x").prefixe(":-"), "2-x",
        "");

    // Web purification, then case.
    row("web: blank and forbidden", "a b#c", "", false, 1, Opts().web(), "a_bc", "");
    row("web: accents", QStringLiteral("\u00c9t\u00e9"), "", false, 1, Opts().web(), "Ete", "");
    row("web: Kelvin sign removed", QStringLiteral("\u212aelvin"), "", false, 1, Opts().web(), "elvin", "");
    row("web: long s removed", QStringLiteral("\u017fun"), "", false, 1, Opts().web(), "un", "");
    // Only the base name is purified; the extension keeps its blank.
    row("web: the extension is not purified", "a b", ".t t", false, 1, Opts().web(), "a_b", ".t t");
    // The prefix is built before purification. "A B#:-" with n = 1 gives "A B#1-x"; then the blank
    // becomes "_" and "#" goes.
    row("web: the prefix is purified too", "x", "", false, 1, Opts().prefixe("A B#:-").web(), "A_B1-x", "");
    // When purification leaves nothing, "NoName" is used, as for an emptied search.
    row("web: nothing left gives NoName", "###", ".txt", false, 1, Opts().web(), "NoName", ".txt");
    row("lower case", "ABC", ".TXT", false, 1, Opts().casseNom(C::Minuscule), "abc", ".TXT");
    // Upper case uses the full mapping, so "ß" becomes "SS" and the name grows by one character.
    row("upper case, sharp s", QStringLiteral("stra\u00dfe"), "", false, 1, Opts().casseNom(C::Majuscule),
        "STRASSE", "");
    // A word starts after white space or "(", and the rest of each word is lowered: "wORLD" ->
    // "World", "(test" -> "(Test".
    row("title case", "hello wORLD(test", "", false, 1, Opts().casseNom(C::Capitale), "Hello World(Test", "");
    // Case comes after purification: "a b" -> "a_b" -> "A_B".
    row("case after purification", "a b", "", false, 1, Opts().web().casseNom(C::Majuscule), "A_B", "");
    row("extension lower case", "a", ".TXT", false, 1, Opts().casseExt(C::Minuscule), "a", ".txt");
    // Title case of an extension raises the first letter after the dot.
    row("extension title case keeps the dot", "a", ".tar", false, 1, Opts().casseExt(C::Capitale), "a",
        ".Tar");
    row("empty extension stays empty", "a", "", false, 1, Opts().casseExt(C::Capitale), "a", "");
    // MarqueNonTraite comes through upper-casing of the extension unchanged.
    row("the not-found mark survives every case", "a", "", false, 1,
        Opts().ajout(A::AjoutAuto).casseExt(C::Majuscule), "a", MarqueNonTraite);
}

// Passes empty type and creator codes, so every AjoutAuto lookup in these rows searches the table
// with empty codes.
void TstNewName::traiterNom()
{
    QFETCH(QString, base);
    QFETCH(QString, ext);
    QFETCH(bool, skip);
    QFETCH(qint64, n);
    QFETCH(Reglages, opts);
    QFETCH(QString, nom);
    QFETCH(QString, newExt);
    const NouveauNom got = TraiterNom(base, ext, skip, QString(), QString(), n, opts);
    QCOMPARE(got.nom, nom);
    QCOMPARE(got.ext, newExt);
}

// Each row gives a table, a type and a creator, then the index of the row CherchExt should pick,
// or -1 when none fits.
void TstNewName::cherchExt_data()
{
    QTest::addColumn<ExtTable>("table");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("creat");
    QTest::addColumn<int>("row");

    // The exact match at index 1 beats the type-joker row before it. In the third row, a
    // creator-joker row found first is replaced by a later type-joker row.
    QTest::newRow("exact row wins over an earlier type joker")
        << rows({{".a", "****", "CCCC"}, {".b", "TTTT", "CCCC"}}) << "TTTT"
        << "CCCC" << 1;
    QTest::newRow("(T, ****) before (****, C)")
        << rows({{".a", "TTTT", "****"}, {".b", "****", "CCCC"}}) << "TTTT"
        << "CCCC" << 0;
    QTest::newRow("(****, C) before (T, ****): the creator joker replaces it")
        << rows({{".a", "****", "CCCC"}, {".b", "TTTT", "****"}}) << "TTTT"
        << "CCCC" << 1;
    // "tttt" does not match "TTTT", so no row is found.
    QTest::newRow("codes compare case-sensitively") << rows({{".a", "tttt", "cccc"}}) << "TTTT"
                                                    << "CCCC" << -1;
    QTest::newRow("empty table") << ExtTable() << ""
                                 << "" << -1;
}

void TstNewName::cherchExt()
{
    QFETCH(ExtTable, table);
    QFETCH(QString, type);
    QFETCH(QString, creat);
    QFETCH(int, row);
    QCOMPARE(CherchExt(table, type, creat), row);
}

// EpureNom keeps only characters that appear in the allowed text. The rows expect ASCII letters to
// match in either case and every other character only as it stands.
void TstNewName::epureNom_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("allowed");
    QTest::addColumn<QString>("result");

    QTest::newRow("both cases of a refused letter go") << "aXbx"
                                                       << "ab"
                                                       << "ab";
    QTest::newRow("an ASCII letter is allowed in either case") << "aAb"
                                                               << "a"
                                                               << "aA";
    // Case folding maps the Kelvin sign to k and long s to s. These rows expect both removed, so
    // the case-blind match stays within ASCII.
    QTest::newRow("Kelvin sign is not k") << QStringLiteral("k\u212a") << "k"
                                          << "k";
    QTest::newRow("long s is not s") << QStringLiteral("s\u017f") << "s"
                                     << "s";
    QTest::newRow("non-ASCII letters count as they stand")
        << QStringLiteral("\u00e9\u00c9") << QStringLiteral("\u00e9") << QStringLiteral("\u00e9");
    // Each of these characters is two UTF-16 units. The allowed one is kept whole and the other
    // goes whole, leaving no lone surrogate.
    QTest::newRow("characters beyond the BMP stay whole")
        << QStringLiteral("\U0001F600\U0001F601") << QStringLiteral("\U0001F600")
        << QStringLiteral("\U0001F600");
    QTest::newRow("empty allowed text removes everything") << "abc"
                                                           << ""
                                                           << "";
    QTest::newRow("only allowed characters: unchanged") << "abc"
                                                        << "cba"
                                                        << "abc";
}

void TstNewName::epureNom()
{
    QFETCH(QString, name);
    QFETCH(QString, allowed);
    QFETCH(QString, result);
    QCOMPARE(EpureNom(name, allowed), result);
}

// EpurCherchRempl runs on "abc" with parallel lists, in which replace[i] stands in for find[i].
void TstNewName::epurCherchRempl_data()
{
    QTest::addColumn<QStringList>("find");
    QTest::addColumn<QStringList>("replace");
    QTest::addColumn<QString>("result");

    // An empty find entry would put its replacement between every two characters.
    QTest::newRow("an empty find entry is ignored") << QStringList{"", "b"} << QStringList{"_", "B"} << "aBc";
    QTest::newRow("an empty list changes nothing") << QStringList{} << QStringList{} << "abc";
    // An empty replacement deletes its match: "b" goes and "ac" is left.
    QTest::newRow("an empty replacement deletes") << QStringList{"b"} << QStringList{""} << "ac";
}

void TstNewName::epurCherchRempl()
{
    QFETCH(QStringList, find);
    QFETCH(QStringList, replace);
    QFETCH(QString, result);
    QCOMPARE(EpurCherchRempl(QStringLiteral("abc"), find, replace), result);
}

// Each row pairs a text with its expected TitrCase result.
void TstNewName::titrCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");

    QTest::newRow("words") << "the QUICK fox"
                           << "The Quick Fox";
    // "_" and "-" do not start words, so only the first letter is raised.
    QTest::newRow("only white space separates words") << "my_file-name"
                                                      << "My_file-name";
    QTest::newRow("after every parenthesis") << "a(b (c"
                                             << "A(B (C";
    // Each "(" starts a word, so in a run of them the capital falls on the first letter after the
    // last one.
    QTest::newRow("parentheses in a row") << "((x"
                                          << "((X";
    // A "(" at the very end has nothing after it to raise, and the text is returned as is.
    QTest::newRow("parenthesis last") << "ab("
                                      << "Ab(";
    // The first letter is raised and the rest lowered beyond ASCII too: "étÉ" -> "Été".
    QTest::newRow("accented first letter")
        << QStringLiteral("\u00e9t\u00c9") << QStringLiteral("\u00c9t\u00e9");
    QTest::newRow("empty") << ""
                           << "";
}

void TstNewName::titrCase()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(TitrCase(text), result);
}

// Each row gives a stored name and whether it is a folder or alias, then the expected base and
// extension.
void TstNewName::splitName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("folderOrAlias");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("ext");

    // The name is split at its last dot, and the dot goes with the extension.
    QTest::newRow("file") << "report.txt" << false << "report"
                          << ".txt";
    QTest::newRow("several dots") << "x.tar.gz" << false << "x.tar"
                                  << ".gz";
    // A dot in first place does not start an extension. In "..txt" the last dot is at index 1, so
    // the base is "." and the extension ".txt".
    QTest::newRow("dot-file") << ".profile" << false << ".profile"
                              << "";
    QTest::newRow("only an extension after a dot") << "..txt" << false << "."
                                                   << ".txt";
    // A dot with nothing after it stays in the base, and the extension is empty.
    QTest::newRow("trailing dot") << "a." << false << "a."
                                  << "";
    QTest::newRow("no dot") << "Makefile" << false << "Makefile"
                            << "";
    // Colons in the stored name show as slashes in both parts.
    QTest::newRow("colon shows as slash") << "a:b.t:t" << false << "a/b"
                                          << ".t/t";
    // Folders and aliases get no extension, whatever dots they hold.
    QTest::newRow("folder keeps its dots") << "v1.2" << true << "v1.2"
                                           << "";
}

void TstNewName::splitName()
{
    QFETCH(QString, name);
    QFETCH(bool, folderOrAlias);
    QFETCH(QString, base);
    QFETCH(QString, ext);
    const NomDecoupe got = Rename::splitName(name, folderOrAlias);
    QCOMPARE(got.base, base);
    QCOMPARE(got.ext, ext);
}

// displayForm turns ":" into "/" and composes "e" plus combining acute into "é". fileSystemForm
// turns "/" back into ":".
void TstNewName::displayAndFileSystemForms()
{
    QCOMPARE(displayForm(QStringLiteral("a:b e\u0301")), QStringLiteral("a/b \u00e9"));
    QCOMPARE(fileSystemForm(QStringLiteral("a/b")), QStringLiteral("a:b"));
}

// Runs every private slot of the class, with init-style hooks if any, and returns 0 when all pass.
int runNewNameTests(int argc, char** argv)
{
    TstNewName t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_newname.moc"
