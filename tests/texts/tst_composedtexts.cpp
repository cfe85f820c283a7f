/*
 * Data-driven Qt Test cases that pin the exact French texts the Localisation functions compose.
 * Each *_data function adds one row per case with QTest::newRow, and its paired function fetches
 * the columns with QFETCH and compares the function's result with the expected string. The rows
 * mostly probe edge cases: placeholder counts that differ from the value counts, thousands
 * grouping, the most negative qint64, characters outside the Basic Multilingual Plane and
 * truncation limits. Rows that build their expectation from the Txt_ and Infos_ functions check
 * the order of composition rather than the wording. The last case installs a compiled English
 * translation and checks that the composed texts follow it.
 */
#include "tst_texts.h"

#include "ComposedTexts.h"
#include "Localisation.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTranslator>
#include <QtTest>

#include <limits>

using namespace Localisation;

// Registers the enums with the meta-type system so that QTest::addColumn and QFETCH can carry them
// as column types.
Q_DECLARE_METATYPE(Localisation::ChecksumOutcome)
Q_DECLARE_METATYPE(Localisation::ItemKind)
Q_DECLARE_METATYPE(Localisation::RadioGroup)

namespace {

// A no-break space; fixedBuild puts two of them into its stamp, the same count
// buildDescriptionDescribesThisBuild expects of the real build.
const QString kNbsp = QString(QChar(0x00A0));

// Fixed build values, so the help and version texts can be compared whole, whatever machine or Qt
// the test runs on.
BuildInfo fixedBuild()
{
    return {QStringLiteral("Linux x86-64"), QStringLiteral("Qt 6.4.2"),
            QStringLiteral("2025-10-28") + kNbsp + QStringLiteral("18:10") + kNbsp + QStringLiteral("CET")};
}

} // namespace

void TestTexts::fragment_data()
{
    QTest::addColumn<QString>("templ");
    QTest::addColumn<int>("part");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("expected");
    // ¿% marks a placeholder; with two marks the template splits into three parts, numbered from
    // 1.
    const QString names = QStringLiteral("Vous ne pouvez pas supprimer les noms “¿%” et “¿%” !");
    QTest::newRow("first") << names << 1 << true << QStringLiteral("Vous ne pouvez pas supprimer les noms “");
    QTest::newRow("middle") << names << 2 << true << QStringLiteral("” et “");
    QTest::newRow("last") << names << 3 << true << QStringLiteral("” !");
    // Parts outside 1 to the number of pieces yield no value rather than an empty string, which
    // the exists column tells apart.
    QTest::newRow("past the last") << names << 4 << false << QString();
    QTest::newRow("part 0") << names << 0 << false << QString();
    QTest::newRow("negative part") << names << -1 << false << QString();
    // A template without marks is a single part, the whole text.
    QTest::newRow("no placeholder") << QStringLiteral("Ok") << 1 << true << QStringLiteral("Ok");
    QTest::newRow("no placeholder, part 2") << QStringLiteral("Ok") << 2 << false << QString();
    QTest::newRow("size label, 2") << InfoF_Taille() << 2 << true << QStringLiteral(" Ko (");
    QTest::newRow("size label, 3") << InfoF_Taille() << 3 << true << QStringLiteral(" octets)");
    // Two marks side by side leave an empty middle part that still counts as present.
    QTest::newRow("adjacent placeholders") << QStringLiteral("a¿%¿%b") << 2 << true << QString();
    // Only the pair ¿% splits: an inverted question mark followed by anything else is plain text,
    // so part 2 of ¿Qué?¿%! is just !.
    QTest::newRow("lone inverted question mark")
        << QStringLiteral("¿Qué?¿%!") << 2 << true << QStringLiteral("!");
}

void TestTexts::fragment()
{
    QFETCH(QString, templ);
    QFETCH(int, part);
    QFETCH(bool, exists);
    QFETCH(QString, expected);
    const std::optional<QString> got = Localisation::fragment(templ, part);
    // has_value is compared first, so a missing part is never dereferenced.
    QCOMPARE(got.has_value(), exists);
    if (exists)
        QCOMPARE(*got, expected);
}

void TestTexts::fill_data()
{
    QTest::addColumn<QString>("templ");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("expected");
    // Values replace the marks in order: 12 and 12 345 fill the two marks of the size label.
    QTest::newRow("size") << InfoF_Taille() << QStringList{QStringLiteral("12"), QStringLiteral("12 345")}
                          << QStringLiteral("Taille : 12 Ko (12 345 octets)");
    QTest::newRow("one value") << Txt_InfoSpecHash() << QStringList{QStringLiteral("SHA3-512")}
                               << QStringLiteral(
                                      "Le type de cryptage hash de la fonction spéciale est actuellement "
                                      "“SHA3-512”.");
    // A value that itself holds ¿% is kept as is: the text already filled is not scanned for marks
    // again.
    QTest::newRow("a value holding the mark is not cut again")
        << QStringLiteral("“¿%” et “¿%”") << QStringList{QStringLiteral("¿%"), QStringLiteral("b")}
        << QStringLiteral("“¿%” et “b”");
    // Values beyond the last mark are appended after the remaining text, giving Nom “a”. followed
    // by b.
    QTest::newRow("template short of placeholders: values still follow")
        << QStringLiteral("Nom “¿%”.") << QStringList{QStringLiteral("a"), QStringLiteral("b")}
        << QStringLiteral("Nom “a”.b");
    // With fewer values than marks the output stops at the first unfilled mark, so the second mark
    // and the c after it are lost.
    QTest::newRow("template with more placeholders: text past them dropped")
        << QStringLiteral("a¿%b¿%c") << QStringList{QStringLiteral("1")} << QStringLiteral("a1b");
}

void TestTexts::fill()
{
    QFETCH(QString, templ);
    QFETCH(QStringList, values);
    QFETCH(QString, expected);
    QCOMPARE(Localisation::fill(templ, values), expected);
}

void TestTexts::dateShiftText_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("expected");
    // 90061 s is 86400 + 3600 + 60 + 1: one day, one hour, one minute, one second; hours are
    // unpadded while minutes and seconds take two digits.
    QTest::newRow("a day, an hour, a minute, a second") << qint64(90061) << QStringLiteral("+1 days 1:01:01");
    // The sign is written even when the day count is 0, so -59 s reads as -0 days.
    QTest::newRow("minus 59 s") << qint64(-59) << QStringLiteral("-0 days 0:00:59");
    // 86400000 s is exactly 1000 days, so the day count takes a space as thousands separator.
    QTest::newRow("1000 days groups the thousands")
        << qint64(86400000) << QStringLiteral("+1 000 days 0:00:00");
    QTest::newRow("999 days does not") << qint64(999 * 86400 + 86399) << QStringLiteral("+999 days 23:59:59");
    // Zero takes the + sign.
    QTest::newRow("zero is positive") << qint64(0) << QStringLiteral("+0 days 0:00:00");
    QTest::newRow("hours without padding") << qint64(5 * 3600 + 7) << QStringLiteral("+0 days 5:00:07");
    // The magnitude 9 223 372 036 854 775 808 s has no positive qint64; it is 106 751 991 167 300
    // days and 55 808 s, and 55 808 s is 15:30:08.
    QTest::newRow("most negative") << std::numeric_limits<qint64>::min()
                                   << QStringLiteral("-106 751 991 167 300 days 15:30:08");
}

void TestTexts::dateShiftText()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, expected);
    QCOMPARE(Localisation::dateShiftText(seconds), expected);
}

void TestTexts::groupedNumber_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0") << qint64(0) << QStringLiteral("0");
    QTest::newRow("999") << qint64(999) << QStringLiteral("999");
    QTest::newRow("1000") << qint64(1000) << QStringLiteral("1 000");
    QTest::newRow("12345") << qint64(12345) << QStringLiteral("12 345");
    QTest::newRow("1234567") << qint64(1234567) << QStringLiteral("1 234 567");
    QTest::newRow("-5") << qint64(-5) << QStringLiteral("-5");
    QTest::newRow("-1000") << qint64(-1000) << QStringLiteral("-1 000");
    // Groups of three digits are counted from the right and separated by a plain space; the minus
    // sign stays outside the groups, and this row checks a value whose magnitude has no positive
    // qint64.
    QTest::newRow("min") << std::numeric_limits<qint64>::min()
                         << QStringLiteral("-9 223 372 036 854 775 808");
}

void TestTexts::groupedNumber()
{
    QFETCH(qint64, value);
    QFETCH(QString, expected);
    QCOMPARE(Localisation::groupedNumber(value), expected);
}

void TestTexts::dropReport_data()
{
    QTest::addColumn<bool>("duplicates");
    QTest::addColumn<bool>("emptyAliases");
    QTest::addColumn<bool>("otherFailures");
    QTest::addColumn<QString>("expected");
    // Parts are separated by a newline, a space and a newline, the same blank line the other
    // message texts use.
    const QString br = QStringLiteral("\n \n");
    // With all three flags false the report is empty, without even the tip.
    QTest::newRow("nothing wrong: no report") << false << false << false << QString();
    QTest::newRow("duplicates and failures")
        << true << false << true
        << QStringLiteral(
               "Certains fichiers n'ont pas été traités car leur nom existait déjà.\n \n"
               "Certains fichiers n'ont pas été traités car soit ils étaient verrouillés, soit il y a eu un "
               "problème d'autorisation, soit il n'y avait pas d'extension correspondante, soit ils n’ont "
               "pas pu être renommés.\n \n"
               "(Maintenir Super enfoncée pour avoir une alerte à chaque élément).");
    QTest::newRow("empty aliases only")
        << false << true << false << Txt_CertainsFichAliasVide() + br + Txt_TipsErrChqElt();
    // Parts appear in the fixed order duplicates, empty aliases, other failures, and the tip
    // closes the report.
    QTest::newRow("all three in order") << true << true << true
                                        << Txt_CertainsFichEnDouble() + br + Txt_CertainsFichAliasVide() +
                                               br + Txt_CertainsFichPasTraites() + br + Txt_TipsErrChqElt();
}

void TestTexts::dropReport()
{
    QFETCH(bool, duplicates);
    QFETCH(bool, emptyAliases);
    QFETCH(bool, otherFailures);
    QFETCH(QString, expected);
    QCOMPARE(Localisation::dropReport(duplicates, emptyAliases, otherFailures), expected);
}

void TestTexts::alignFields_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    // Each field is right-aligned to the width and the fields are joined by the separator passed
    // in alignFields: Ext padded to 6 gives three spaces and Ext.
    QTest::newRow("headings") << columnHeadings(ListBoxExtTitre()) << 6
                              << QStringLiteral("   Ext /  Type / Créat /     3");
    QTest::newRow("row") << QStringList{QStringLiteral(".jpg"), QStringLiteral("JPG"), QStringLiteral("8BIM")}
                         << 6 << QStringLiteral("  .jpg /   JPG /  8BIM");
    QTest::newRow("none") << QStringList() << 6 << QString();
    // A field longer than the width keeps its last characters: .abcdefg has 8, and the last 6
    // remain.
    QTest::newRow("too long keeps its end")
        << QStringList{QStringLiteral(".abcdefg")} << 6 << QStringLiteral("bcdefg");
    // Width counts code points: a😀b is three, so three spaces pad it to 6 although the smiley
    // takes two UTF-16 units.
    QTest::newRow("a character outside the BMP counts once")
        << QStringList{QStringLiteral("a😀b")} << 6 << QStringLiteral("   a😀b");
    // Cutting to 2 keeps the last two code points, the whole smiley and b.
    QTest::newRow("and is never split") << QStringList{QStringLiteral("a😀b")} << 2 << QStringLiteral("😀b");
}

void TestTexts::alignFields()
{
    QFETCH(QStringList, fields);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QCOMPARE(Localisation::alignFields(fields, width, QStringLiteral(" /")), expected);
}

void TestTexts::extensionEditorMessages()
{
    const QString header = QStringLiteral("\n            Ext /  Type / Créat /     3\n");
    const QStringList jpg = {QStringLiteral(".jpg"), QStringLiteral("JPG"), QStringLiteral("8BIM")};
    const QStringList jpeg = {QStringLiteral(".jpeg"), QStringLiteral("JPEG"), QStringLiteral("****")};
    QCOMPARE(invalidCombinationMessage(jpg),
             Txt_CombiPasConf() + header + QStringLiteral("        .jpg /   JPG /  8BIM"));
    const MessageAndDetail dup = duplicateCombinationMessage(jpg, jpeg);
    // The duplicate case splits the two rows: the first, prefixed 1-, ends the message, and the
    // second, prefixed 2-, stands alone in the explanation.
    QCOMPARE(dup.message, QStringLiteral("Cette combinaison fait double emploi.\r ") + header +
                              QStringLiteral("1-     .jpg /   JPG /  8BIM"));
    QCOMPARE(dup.explanation, QStringLiteral(" 2-      .jpeg /  JPEG /  ****"));
}

void TestTexts::checksumMessage_data()
{
    QTest::addColumn<ChecksumOutcome>("outcome");
    QTest::addColumn<QString>("algorithm");
    QTest::addColumn<QString>("copyAlgorithm");
    QTest::addColumn<QString>("expected");
    // Every expected message opens with the name line and a blank line.
    const QString head = QStringLiteral("Nom : photo.jpg\n \n");
    QTest::newRow("folder or package")
        << ChecksumOutcome::NotAFile << QString() << QString()
        << head + QStringLiteral(
                      "Le Checksum ne peut se calculer que sur un fichier (pas sur un dossier, ni sur un "
                      "package).");
    QTest::newRow("match") << ChecksumOutcome::Match << QStringLiteral("MD5") << QString()
                           << head + QStringLiteral(
                                         "Le Checksum MD5 de ce fichier correspond à celui qui était dans "
                                         "presse-papiers.");
    QTest::newRow("no match offers the copy")
        << ChecksumOutcome::NoMatch << QStringLiteral("SHA3-256") << QString()
        << head + QStringLiteral(
                      "Le Checksum SHA3-256 de ce fichier ne correspond pas à celui qui était dans "
                      "presse-papiers.\n \nSouhaitez-vous copier le Checksum SHA3-256 de ce fichier dans le "
                      "presse-papiers (Alt pour copier également le nom) ?");
    QTest::newRow("nothing on the clipboard offers the copy")
        << ChecksumOutcome::NoChecksumOnClipboard << QStringLiteral("SHA-256") << QString()
        << head + QStringLiteral(
                      "Le presse-papiers ne contenait pas un Checksum.\n \nSouhaitez-vous copier le Checksum "
                      "SHA-256 de ce fichier dans le presse-papiers (Alt pour copier également le nom) ?");
    // The compared and the offered algorithm can differ: the comparison names SHA-256, the offer
    // names copyAlgorithm, MD5; with copyAlgorithm empty, as in the rows above, the offer repeats
    // algorithm.
    QTest::newRow("no match names the first candidate, the offer the normal type")
        << ChecksumOutcome::NoMatch << QStringLiteral("SHA-256") << QStringLiteral("MD5")
        << head + QStringLiteral(
                      "Le Checksum SHA-256 de ce fichier ne correspond pas à celui qui était dans "
                      "presse-papiers.\n \nSouhaitez-vous copier le Checksum MD5 de ce fichier dans le "
                      "presse-papiers (Alt pour copier également le nom) ?");
    // NotComputed is expected in English, naming the algorithm in its second line.
    QTest::newRow("not computed") << ChecksumOutcome::NotComputed << QStringLiteral("CRC32") << QString()
                                  << head + QStringLiteral("Error ! Please contact the authors.\n"
                                                           "Unable to calculate CRC32 Checksum !");
}

void TestTexts::checksumMessage()
{
    QFETCH(ChecksumOutcome, outcome);
    QFETCH(QString, algorithm);
    QFETCH(QString, copyAlgorithm);
    QFETCH(QString, expected);
    QCOMPARE(Localisation::checksumMessage(QStringLiteral("photo.jpg"), outcome, algorithm, copyAlgorithm),
             expected);
}

void TestTexts::checksumFileReport_data()
{
    QTest::addColumn<qint64>("agreed");
    QTest::addColumn<qint64>("selected");
    QTest::addColumn<QStringList>("marks");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("expected");
    // The second line reads agreed / selected ⇨ # their difference: 0 of 3 gives # 3, and with no
    // results a single no-operation line follows.
    QTest::newRow("no row gave a result")
        << qint64(0) << qint64(3) << QStringList() << QStringList()
        << QStringLiteral("Terminé, rapport :\n0 / 3 ⇨ # 3\n ◊ Aucune opération effectuée.");
    QTest::newRow("one line per result")
        << qint64(2) << qint64(2) << QStringList{QStringLiteral(" ◊= "), QStringLiteral(" •≠ ")}
        << QStringList{QStringLiteral("a.txt"), QStringLiteral("b-cs.txt")}
        << QStringLiteral("Terminé, rapport :\n2 / 2 ⇨ # 0\n ◊= a.txt\n •≠ b-cs.txt");
    // Counts are grouped: 1500 minus 1000 gives # 500, and 1000 shows as 1 000.
    QTest::newRow("grouped counts") << qint64(1000) << qint64(1500) << QStringList{QStringLiteral(" ◊= ")}
                                    << QStringList{QStringLiteral("x-cs.txt")}
                                    << QStringLiteral(
                                           "Terminé, rapport :\n1 000 / 1 500 ⇨ # 500\n ◊= x-cs.txt");
}

void TestTexts::checksumFileReport()
{
    QFETCH(qint64, agreed);
    QFETCH(qint64, selected);
    QFETCH(QStringList, marks);
    QFETCH(QStringList, texts);
    QFETCH(QString, expected);
    QList<ChecksumFileResult> results;
    // marks and texts are parallel lists, paired index by index into the results.
    for (qsizetype i = 0; i < marks.size(); ++i)
        results.append({marks[i], texts[i]});
    QCOMPARE(Localisation::checksumFileReport(agreed, selected, results), expected);
}

void TestTexts::permissionsText()
{
    // Each triple is read, write, execute, shown ☑ when true and ☐ when false; owner, group and
    // others are joined by a spaced dash.
    QCOMPARE(Localisation::permissionsText(QStringLiteral("alice"), {true, true, false},
                                           QStringLiteral("staff"), {true, false, false},
                                           {false, false, true}),
             QStringLiteral("alice ☑☑☐ - staff ☑☐☐ - Tous ☐☐☑"));
}

void TestTexts::pkgInfoCodes_data()
{
    QTest::addColumn<bool>("hasFile");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("creator");
    // Four NUL characters stand for an unset code.
    const QString nuls(4, QChar(u'\0'));
    QTest::newRow("no file") << false << QString() << QStringLiteral("????") << QStringLiteral("????");
    QTest::newRow("empty file") << true << QString() << QStringLiteral("    ") << QStringLiteral("    ");
    // The first four characters are the type, the next four the creator.
    QTest::newRow("type and creator")
        << true << QStringLiteral("APPLabcd") << QStringLiteral("APPL") << QStringLiteral("abcd");
    QTest::newRow("NUL type") << true << nuls + QStringLiteral("abcd") << QStringLiteral("????")
                              << QStringLiteral("abcd");
    QTest::newRow("NUL creator") << true << QStringLiteral("APPL") + nuls << QStringLiteral("APPL")
                                 << QStringLiteral("????");
    QTest::newRow("type only") << true << QStringLiteral("APPL") << QStringLiteral("APPL") << QString();
}

void TestTexts::pkgInfoCodes()
{
    QFETCH(bool, hasFile);
    QFETCH(QString, firstLine);
    QFETCH(QString, type);
    QFETCH(QString, creator);
    // hasFile false passes std::nullopt, a missing PkgInfo file, rather than an empty line.
    const TypeCreator codes =
        Localisation::pkgInfoCodes(hasFile ? std::optional<QString>(firstLine) : std::nullopt);
    QCOMPARE(codes.type, type);
    QCOMPARE(codes.creator, creator);
}

void TestTexts::infoSheetSizeAndKind_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<ItemKind>("kind");
    QTest::addColumn<bool>("hasPkgInfo");
    QTest::addColumn<bool>("aliasTargetFound");
    QTest::addColumn<QString>("sizeLine");
    QTest::addColumn<QString>("kindLine");
    QTest::addColumn<QString>("typeLine");
    QTest::newRow("file of 12 345 bytes")
        << qint64(12345) << ItemKind::File << false << false
        << QStringLiteral("Taille : 12 Ko (12 345 octets)") << QStringLiteral("Genre : Fichier")
        << QStringLiteral("Type : ????");
    // Kilobytes round to the nearest 1024 bytes: 511 is under half and shows 0 Ko, 512 is exactly
    // half and rounds up to 1 Ko.
    QTest::newRow("511 bytes round down")
        << qint64(511) << ItemKind::File << false << false << QStringLiteral("Taille : 0 Ko (511 octets)")
        << QStringLiteral("Genre : Fichier") << QStringLiteral("Type : ????");
    QTest::newRow("512 bytes round up")
        << qint64(512) << ItemKind::Folder << false << false << QStringLiteral("Taille : 1 Ko (512 octets)")
        << QStringLiteral("Genre : Dossier") << QStringLiteral("Type : ????");
    QTest::newRow("package without PkgInfo")
        << qint64(0) << ItemKind::Package << false << false << QStringLiteral("Taille : 0 Ko (0 octets)")
        << QStringLiteral("Genre : Paquet") << QStringLiteral("Type : ????");
    QTest::newRow("package with PkgInfo")
        << qint64(0) << ItemKind::Package << true << false << QStringLiteral("Taille : 0 Ko (0 octets)")
        << QStringLiteral("Genre : Paquet (PkgInfo)") << QStringLiteral("Type : APPL");
    QTest::newRow("PkgInfo of a non-package is not read")
        << qint64(0) << ItemKind::Folder << true << false << QStringLiteral("Taille : 0 Ko (0 octets)")
        << QStringLiteral("Genre : Dossier") << QStringLiteral("Type : ????");
    QTest::newRow("alias without target")
        << qint64(0) << ItemKind::Alias << false << false << QStringLiteral("Taille : 0 Ko (0 octets)")
        << QStringLiteral("Genre : Alias (sans cible)") << QStringLiteral("Type : ????");
    QTest::newRow("alias with target")
        << qint64(0) << ItemKind::Alias << false << true << QStringLiteral("Taille : 0 Ko (0 octets)")
        << QStringLiteral("Genre : Alias (Alt affiche la cible dans le gestionnaire de fichiers)")
        << QStringLiteral("Type : ????");
}

void TestTexts::infoSheetSizeAndKind()
{
    QFETCH(qint64, size);
    QFETCH(ItemKind, kind);
    QFETCH(bool, hasPkgInfo);
    QFETCH(bool, aliasTargetFound);
    QFETCH(QString, sizeLine);
    QFETCH(QString, kindLine);
    QFETCH(QString, typeLine);
    // Only size, kind, PkgInfo line and alias flag are set; every other field keeps
    // InfoSheetItem's default.
    InfoSheetItem item;
    item.size = size;
    item.kind = kind;
    if (hasPkgInfo)
        item.pkgInfoFirstLine = QStringLiteral("APPLabcd");
    item.aliasTargetFound = aliasTargetFound;
    const QStringList lines = infoSheetLines(item);
    // The sheet has ten lines, and indices 3 to 5 hold size, kind and type.
    QCOMPARE(lines.size(), 10);
    QCOMPARE(lines[3], sizeLine);
    QCOMPARE(lines[4], kindLine);
    QCOMPARE(lines[5], typeLine);
}

void TestTexts::infoSheetWholeSheet()
{
    InfoSheetItem item;
    item.displayedName = QStringLiteral("Rapport/2025.txt");
    item.created = QDateTime(QDate(2025, 10, 28), QTime(18, 10, 5));
    item.modified = QDateTime(); // unreadable
    item.size = 2048;
    item.locked = true;
    item.permissions = QStringLiteral("alice ☑☑☐ - staff ☑☐☐ - Tous ☑☐☐");
    // Lines join with single newlines, each value after its label, a space, a colon and a space;
    // 2048 bytes is exactly 2 Ko, and the invalid modification time is expected to show as the
    // epoch start.
    const QString expected = QStringLiteral("Nom : Rapport/2025.txt\n"
                                            "Créé : mardi 28 octobre 2025 18:10:05\n"
                                            "Modifié : jeudi 1 janvier 1970 00:00:00\n"
                                            "Taille : 2 Ko (2 048 octets)\n"
                                            "Genre : Fichier\n"
                                            "Type : ????\n"
                                            "Créateur : ????\n"
                                            "Verrouillé : ☑\n"
                                            "Invisible : ☐\n"
                                            "Permissions RWX : alice ☑☑☐ - staff ☑☐☐ - Tous ☑☐☐");
    // An explicit French locale fixes the weekday and month names whatever locale the test runs
    // under.
    QCOMPARE(infoSheet(item, QLocale(QLocale::French, QLocale::France)), expected);
}

void TestTexts::errorLogReport_data()
{
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<QString>("clipboard");
    // The explanation sorts the log ignoring case, so A comes before b; the clipboard text is the
    // FAQ line followed by the same sorted lines.
    QTest::newRow("short log, sorted ignoring case")
        << QStringList{QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("c")}
        << QStringLiteral("A\nb\nc") << QStringLiteral("Voir FAQ.\nA\nb\nc");

    // 20 lines of 9 characters and 19 line ends: 199 characters, then one more line.
    QStringList log;
    // arg pads the index to two digits with zeros and leftJustified fills with dots to 9, giving
    // entry 00. up to entry 19.
    for (int i = 0; i < 20; ++i)
        log << QStringLiteral("entry %1").arg(i, 2, 10, QLatin1Char('0')).leftJustified(9, QLatin1Char('.'));
    const QString exact = log.join(QLatin1Char('\n'));
    // At 199 characters the log is under the limit and shown whole, with no ellipses.
    QTest::newRow("199 characters are not cut") << log << exact << QStringLiteral("Voir FAQ.\n") + exact;

    // One more line of 9 after a newline takes the joined text to 209 characters, past the limit.
    QStringList longer = log;
    longer << QStringLiteral("entry 20.");
    const QString whole = longer.join(QLatin1Char('\n'));
    // Character 200 is the line end after the twentieth line: it is not shown before the ellipses.
    QTest::newRow("longer than 200 is cut, the line end at the cut dropped")
        << longer << whole.left(199) + QStringLiteral(" … … …\n… … … … …")
        << QStringLiteral("Voir FAQ.\n") + whole;

    QStringList astral = log;
    astral.last() += QStringLiteral("😀x"); // the smiley is character 200
    const QString astralWhole = astral.join(QLatin1Char('\n'));
    // The joined text is 201 characters: the 200 kept end with the whole smiley, counted once, so
    // only the final x is dropped before the ellipses.
    QTest::newRow("cut never splits a character")
        << astral << astralWhole.chopped(1) + QStringLiteral(" … … …\n… … … … …")
        << QStringLiteral("Voir FAQ.\n") + astralWhole;
}

void TestTexts::errorLogReport()
{
    QFETCH(QStringList, log);
    QFETCH(QString, explanation);
    QFETCH(QString, clipboard);
    // Whatever the log, the message is the heading text followed by the FAQ line.
    const ErrorLogReport report = Localisation::errorLogReport(Txt_PbNettoyage(), log);
    QCOMPARE(report.message,
             QStringLiteral("Il y a eu un ou des problèmes pendant le nettoyage du dossier.\nVoir FAQ."));
    QCOMPARE(report.explanation, explanation);
    QCOMPARE(report.clipboard, clipboard);
}

void TestTexts::specialHashMessage_data()
{
    QTest::addColumn<QString>("special");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("asks");
    const QString info =
        QStringLiteral("Le type de cryptage hash de la fonction spéciale est actuellement “SHA-256”.");
    // When the chosen type equals the special one, ignoring case, only the information line is
    // given and no confirmation is asked.
    QTest::newRow("same type: information only")
        << QStringLiteral("SHA-256") << QStringLiteral("SHA-256") << info << false;
    QTest::newRow("case ignored") << QStringLiteral("SHA-256") << QStringLiteral("sha-256") << info << false;
    // A different type adds, after a blank line, a question naming the chosen type, and sets
    // asksConfirmation.
    QTest::newRow("other type: asks")
        << QStringLiteral("SHA-256") << QStringLiteral("MD5")
        << info + QStringLiteral("\n \nÊtes-vous sûr de vouloir régler à “MD5” ?") << true;
}

void TestTexts::specialHashMessage()
{
    QFETCH(QString, special);
    QFETCH(QString, chosen);
    QFETCH(QString, expected);
    QFETCH(bool, asks);
    const SpecialHashMessage m = Localisation::specialHashMessage(special, chosen);
    QCOMPARE(m.message, expected);
    QCOMPARE(m.asksConfirmation, asks);
}

void TestTexts::toolWindowMessages()
{
    // The expected text is the fragment_data template with its two marks filled by Icon and
    // .DS_Store.
    QCOMPARE(cannotRemoveNamesMessage(),
             QStringLiteral("Vous ne pouvez pas supprimer les noms “Icon” et “.DS_Store” !"));
    // The two sentences are separated by a carriage return, not a newline.
    QCOMPARE(findReplaceListsMessage(),
             QStringLiteral(
                 "Les cellules “Cherche :” et “Caractères autorisés web :” ont été modifiées, veuillez les "
                 "vérifier !\rElles doivent contenir le même nombre d'éléments."));
}

void TestTexts::buildDescriptionDescribesThisBuild()
{
    // Checks only what holds on any build: no Mac platform, a Linux prefix on Linux, an x86-64
    // suffix when built for x86_64, the Qt version this test was compiled with and two no-break
    // spaces in the stamp.
    const BuildInfo build = currentBuild();
    QVERIFY(!build.platform.contains(QLatin1String("Mac")));
#ifdef Q_OS_LINUX
    QVERIFY(build.platform.startsWith(QLatin1String("Linux ")));
#endif
    if (QSysInfo::buildCpuArchitecture() == QLatin1String("x86_64"))
        QVERIFY(build.platform.endsWith(QLatin1String(" x86-64")));
    QCOMPARE(build.toolkit, QStringLiteral("Qt " QT_VERSION_STR));
    QCOMPARE(build.stamp.count(QChar(0x00A0)), qsizetype(2));
    // buildDescription puts the given connector between platform and toolkit.
    QCOMPARE(buildDescription(QStringLiteral(" with "), build),
             build.platform + QStringLiteral(" with ") + build.toolkit);
}

void TestTexts::helpAndVersionTexts()
{
    const BuildInfo build = fixedBuild();
    // The stamp is appended as given, no-break spaces included, then a full stop.
    QCOMPARE(helpMessage(build),
             QStringLiteral("L'aide n'est pas disponible pour Vorthanel.\n"
                            "Veuillez lire “À propos de Vorthanel”.\n \n"
                            "Cette version a été compilée pour Linux x86-64 avec Qt 6.4.2 le ") +
                 build.stamp + QStringLiteral("."));
    QCOMPARE(versionHelpTag(QStringLiteral("1.8.5"), build),
             QStringLiteral("Vorthanel v.1.8.5 built for Linux x86-64 with Qt 6.4.2 on ") + build.stamp +
                 QStringLiteral("\n(Alt clic pour copier dans le presse-papiers)"));
}

void TestTexts::aboutTexts()
{
    // The about text has 30 lines; blankLines lists the 1-based numbers of the lines that hold a
    // single space.
    const QStringList lines = Infos_Texte().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 30);
    const QList<int> blankLines = {2, 4, 6, 9, 11, 13, 15, 16, 18, 21, 24, 27, 28};
    for (int i = 1; i <= 30; ++i)
        QCOMPARE(lines[i - 1] == QLatin1String(" "), blankLines.contains(i));
    QVERIFY(lines[22].endsWith(QLatin1String("faire savoir. ")));
    QVERIFY(lines[18].endsWith(QLatin1Char(',')));
    QVERIFY(!lines[18].contains(QLatin1Char(' ')));

    const QString about = aboutText();
    // The about text is the Infos_Texte block, two blank lines written as newline-space pairs,
    // then the licence notice, which must be one non-empty line.
    QVERIFY(about.startsWith(Infos_Texte() + QStringLiteral("\n \n \n")));
    QVERIFY(about.endsWith(licenceNotice()));
    QVERIFY(!licenceNotice().isEmpty() && !licenceNotice().contains(QLatin1Char('\n')));

    QCOMPARE(rightsLine(), QStringLiteral("© 2025 Halvetry. Tous droits réservés."));

    const DonationText donation = donationText();
    QCOMPARE(donation.text, QStringLiteral("Faire un don…\n\n") + Infos_Text_Don());
    // 13 is the length of the button label the text starts with, ellipsis counted as one
    // character; the two newlines after it are not counted.
    QCOMPARE(donation.titleLength, qsizetype(13));
    QCOMPARE(donation.text.left(donation.titleLength), Btn_FaireDon());
}

void TestTexts::radioItems_data()
{
    QTest::addColumn<RadioGroup>("group");
    QTest::addColumn<QStringList>("items");
    // Every group but RadGrpAlias begins with Laisser, and several groups share the case and
    // hide/show lists.
    const QString laisser = QStringLiteral("Laisser");
    const QStringList casse = {laisser, QStringLiteral("Minuscule"), QStringLiteral("Majuscule"),
                               QStringLiteral("Capitale")};
    const QStringList masque = {laisser, QStringLiteral("Masquer"), QStringLiteral("Afficher")};
    QTest::newRow("RadGrpCasseNom") << RadioGroup::RadGrpCasseNom << casse;
    QTest::newRow("RadGrpModifDate") << RadioGroup::RadGrpModifDate
                                     << QStringList{laisser, QStringLiteral("Date et heure"),
                                                    QStringLiteral("±")};
    QTest::newRow("RadGrpAjoutExt") << RadioGroup::RadGrpAjoutExt
                                    << QStringList{laisser, QStringLiteral("Ajouter :"),
                                                   QStringLiteral("Ajout auto"), QStringLiteral("Supprimer")};
    QTest::newRow("RadGrpCasseExt") << RadioGroup::RadGrpCasseExt << casse;
    QTest::newRow("RadGrpMasqueExt") << RadioGroup::RadGrpMasqueExt << masque;
    QTest::newRow("RadGrpVerrouil") << RadioGroup::RadGrpVerrouil
                                    << QStringList{laisser, QStringLiteral("Déverrouiller"),
                                                   QStringLiteral("Verrouiller")};
    QTest::newRow("RadGrpBarOutilsF") << RadioGroup::RadGrpBarOutilsF << masque;
    QTest::newRow("RadGrpPosTxt") << RadioGroup::RadGrpPosTxt
                                  << QStringList{laisser, QStringLiteral("En bas"),
                                                 QStringLiteral("À droite")};
    QTest::newRow("RadGrpAffInfoF") << RadioGroup::RadGrpAffInfoF << masque;
    QTest::newRow("RadGrpApIcon") << RadioGroup::RadGrpApIcon << masque;
    // The size and rank groups hold a single space as their second item.
    QTest::newRow("RadGrpTaillTxt") << RadioGroup::RadGrpTaillTxt
                                    << QStringList{laisser, QStringLiteral(" ")};
    QTest::newRow("RadGrpRang") << RadioGroup::RadGrpRang << QStringList{laisser, QStringLiteral(" ")};
    QTest::newRow("RadGrpAlias") << RadioGroup::RadGrpAlias
                                 << QStringList{QStringLiteral("Mémoriser les alias"),
                                                QStringLiteral("Restaurer les alias")};
}

void TestTexts::radioItems()
{
    QFETCH(RadioGroup, group);
    QFETCH(QStringList, items);
    QCOMPARE(Localisation::radioItems(group), items);
}

void TestTexts::iconSizeItems()
{
    // The size follows Laisser as a plain decimal.
    QCOMPARE(Localisation::iconSizeItems(64), QStringList({QStringLiteral("Laisser"), QStringLiteral("64")}));
    QCOMPARE(Localisation::iconSizeItems(16), QStringList({QStringLiteral("Laisser"), QStringLiteral("16")}));
    // Until the slider moves: the French default without its mark, and a blank.
    QCOMPARE(iconSizeProvisionalItems(), QStringList({QStringLiteral("Laisser"), QStringLiteral(" ")}));
}

void TestTexts::composedTextsFollowTheTranslation()
{
    QTranslator translator;
    // Loaded from a resource and installed for this test only; the scope guard removes it even
    // when a failing QCOMPARE returns early.
    QVERIFY(translator.load(QStringLiteral(":/i18n/tst_texts_en.qm")));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    auto uninstall = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });

    QCOMPARE(Localisation::radioItems(RadioGroup::RadGrpVerrouil).first(), QStringLiteral("Leave"));
    QCOMPARE(Localisation::iconSizeItems(48).first(), QStringLiteral("Leave"));
    InfoSheetItem item;
    item.size = 12345;
    // The English table changes labels and units, while the grouped number keeps its space
    // separator.
    QCOMPARE(infoSheetLines(item)[3], QStringLiteral("Size: 12 KB (12 345 bytes)"));
    // A table that lost a placeholder still shows both values, in order.
    QCOMPARE(cannotRemoveNamesMessage(), QStringLiteral("You cannot remove “Icon”!.DS_Store"));
}
