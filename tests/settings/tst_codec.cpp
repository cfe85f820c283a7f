/*
 * Data-driven tests of the settings reader and writer. readLines and readSettings turn lines of
 * the form key, " :@: ", value into a SettingsModel under a ReadContext and a FileState, and
 * SettingsTest::field renders one model field as text for table rows. writeSettings produces the
 * file's bytes, and Forms::splitLines cuts those bytes back into lines for the reader. Reader rows
 * check a field's value, the defaults, or side effects recorded in TestSupport::fakes(): beeps,
 * the volume, and developer-check messages. Writer tests pin the exact 82-line output, check that
 * each key owns its own field and line, and round-trip the model through writing and reading.
 */
#include "tst_settings.h"

#include "ExtTable.h"
#include "Fakes.h"
#include "SettingsForms.h"

#include <QtTest>

#include <functional>

using SettingsChange = std::function<void(Settings::SettingsModel&)>;
// This registers the std::function type with Qt's meta-type system, which QTest::addColumn needs
// in order to store a change in a row.
Q_DECLARE_METATYPE(SettingsChange)

using namespace Settings;
using SettingsTest::field;
using SettingsTest::readLines;

namespace {

// This builds one line in the file's form, the key and value around the " :@: " separator, used by
// rows whose value is long or built.
QString line(const QString& key, const QString& value)
{
    return key + QStringLiteral(" :@: ") + value;
}

} // namespace

// Each row reads its lines and compares one field rendered as text. Lists render as bracketed
// entries, and an empty list renders as an empty string. Rows that read a key twice show whether a
// refused value keeps the earlier value or resets the field.
void TestSettings::keyRules_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    auto row = [](const char* name, const QStringList& lines, const char* f, const QString& expected) {
        QTest::newRow(name) << lines << QString::fromLatin1(f) << expected;
    };
    // Application and window keys.
    row("launch date read", {"Date Launch :@: 2023-12-31 23:59:58"}, "DateDerLaunch", "2023-12-31 23:59:58");
    // An unreadable launch date, or a day with no time, leaves the date taken from the read
    // context.
    row("launch date not a date keeps today", {"Date Launch :@: yesterday"}, "DateDerLaunch",
        "2024-03-10 12:34:56");
    row("launch date: a day alone is refused", {"Date Launch :@: 2023-12-31"}, "DateDerLaunch",
        "2024-03-10 12:34:56");
    // Only the key ending in 03 sets DejaDonne. The key ending in 02 is an unknown key and changes
    // nothing.
    row("donation key of another suffix ignored", {"Deja Envoye Don 02 :@: True"}, "DejaDonne", "False");
    row("donation key", {"Deja Envoye Don 03 :@: True"}, "DejaDonne", "True");
    // The volume keeps its integer part, so 55.9 gives 55. 0 and 100 are accepted as the range
    // ends, and 101 or −5 fall back to 80.
    row("volume truncated", {"Volume Sonore :@: 55.9"}, "VolumeSonore", "55");
    row("volume 0 stays", {"Volume Sonore :@: 0"}, "VolumeSonore", "0");
    row("volume 100 stays", {"Volume Sonore :@: 100"}, "VolumeSonore", "100");
    row("volume 101 gives 80", {"Volume Sonore :@: 101"}, "VolumeSonore", "80");
    row("volume -5 gives 80", {"Volume Sonore :@: -5"}, "VolumeSonore", "80");
    // A rectangle takes up to four comma-separated fields, each cut to its integer part. A missing
    // or unreadable field gives 0 and a fifth field is dropped, so 12.7,-3.9,abc,400,9 gives
    // 12,-3,0,400.
    row("short rectangle", {"Fenetre WinClDoss :@: 10,20"}, "WClDossPos", "10,20,0,0");
    row("odd rectangle", {"Fenetre WinExt :@: 12.7,-3.9,abc,400,9"}, "WExtPos", "12,-3,0,400");
    // Each rectangle field is narrowed to 16 bits: 70000 − 65536 = 4464. The WinBtmod key fills
    // the WDirUdaviPos field.
    row("rectangle field narrowed", {"Fenetre WinBtmod :@: 70000,1,2,3"}, "WDirUdaviPos", "4464,1,2,3");
    // A switch reads true only for True once its blanks are trimmed; yes and 1 both read false.
    row("switch with blanks", {"Aff F WinAlDoss :@:  True "}, "SegButtWinAlDoss", "True");
    row("switch yes", {"Aff F WinAlDoss :@: yes"}, "SegButtWinAlDoss", "False");
    row("switch 1", {"Aff F WinFncts :@: 1"}, "SegButtWinFncts", "False");
    // A width list of three fields leaves the default widths. A list of ten fields replaces them,
    // stars and percentages included.
    row("column widths of three fields ignored", {"Largeur Col ListFich :@: 1,2,3"}, "LargeColListFich",
        "40,*,40,25%,60,140,20,0,0,0");
    row("column widths of ten fields taken", {"Largeur Col ListFich :@: 1,*,3,4%,5,6,7,8,9,10"},
        "LargeColListFich", "1,*,3,4%,5,6,7,8,9,10");
    // The sort key holds the column and the direction split at a TAB. Without a TAB the column is
    // still read and the direction becomes False, and blanks around True are trimmed.
    row("sort column without TAB", {"Tri Liste TabExt Col et Dir :@: 3"}, "ColTriListTabExt", "3");
    row("sort direction without TAB", {"Tri Liste TabExt Col et Dir :@: 3"}, "SortTriListTabExt", "False");
    row("sort direction", {"Tri Liste TabExt Col et Dir :@: 1\t True"}, "SortTriListTabExt", "True");
    // Paths are stored as written, with leading and trailing blanks and colons kept.
    row("empty path", {"Dernier Elt Ouvert :@: "}, "DerEltSelect", "");
    row("path kept untrimmed", {"Dernier Elt Ouvert :@:  HD:a b :"}, "DerEltSelect", " HD:a b :");
    row("hash folder unchanged", {"Dossier Fichiers Hash :@:  x "}, "DossHashPath", " x ");
    // A checksum name must match a known name in its exact case; SHA-999 and sha1 both fall back
    // to SHA-256.
    row("known checksum name", {"Type Nrm Crypt Hash :@: MD5"}, "TnrmCryptHash", "MD5");
    row("unknown checksum name", {"Type Nrm Crypt Hash :@: SHA-999"}, "TnrmCryptHash", "SHA-256");
    row("checksum name in other case", {"Type Spc Crypt Hash :@: sha1"}, "TspcCryptHash", "SHA-256");
    row("special checksum name", {"Type Spc Crypt Hash :@: SHA3-512"}, "TspcCryptHash", "SHA3-512");

    // Rename options.
    row("multiplier 5", {line("Nb a Multiplier a Prefix Suffix", "5")}, "MtPSfix", "5");
    row("multiplier -99", {line("Nb a Multiplier a Prefix Suffix", "-99")}, "MtPSfix", "-99");
    // 5 and −99 are accepted. Each value in this loop is read after a valid 7 and resets the field
    // to 1 instead of keeping 7: zero, ±100, 300, a leading zero, a plus sign, a decimal point, a
    // trailing blank, letters or nothing.
    for (const char* bad : {"0", "100", "-100", "05", "+5", "5.0", "300", "abc", "5 ", ""}) {
        QTest::addRow("multiplier '%s' gives 1", bad)
            << QStringList{line("Nb a Multiplier a Prefix Suffix", "7"),
                           line("Nb a Multiplier a Prefix Suffix", QString::fromLatin1(bad))}
            << "MtPSfix"
            << "1";
    }
    row("addend 999999", {line("Nb a ajouter a Prefix Suffix", "999999")}, "AjPSfix", "999999");
    row("addend -999999", {line("Nb a ajouter a Prefix Suffix", "-999999")}, "AjPSfix", "-999999");
    // ±999999 are accepted. 1000000, −0, 007 and an empty value each reset an earlier 5 to 0.
    for (const char* bad : {"1000000", "-0", "007", ""}) {
        QTest::addRow("addend '%s' gives 0", bad)
            << QStringList{line("Nb a ajouter a Prefix Suffix", "5"),
                           line("Nb a ajouter a Prefix Suffix", QString::fromLatin1(bad))}
            << "AjPSfix"
            << "0";
    }
    row("seconds smallest 32-bit", {line("Nb sec a ajouter", "-2147483648")}, "AjSec", "-2147483648");
    row("seconds largest 32-bit", {line("Nb sec a ajouter", "2147483647")}, "AjSec", "2147483647");
    // The seconds take a full 64-bit value: 2147483648 is past 32 bits and kept, and
    // 9223372036854775807 is the largest. One more than that, or a leading plus sign, resets an
    // earlier 5 to 0.
    row("seconds beyond 32 bits kept", {line("Nb sec a ajouter", "2147483648")}, "AjSec", "2147483648");
    row("seconds largest 64-bit", {line("Nb sec a ajouter", "9223372036854775807")}, "AjSec",
        "9223372036854775807");
    row("seconds beyond 64 bits",
        {line("Nb sec a ajouter", "5"), line("Nb sec a ajouter", "9223372036854775808")}, "AjSec", "0");
    row("seconds with plus", {line("Nb sec a ajouter", "5"), line("Nb sec a ajouter", "+3600")}, "AjSec",
        "0");
    // The case choice accepts 3 and cuts 2.7 to 2. 4 and −1 leave the earlier 2, while abc and
    // 65536 set 0.
    row("case 3", {"Casse Nom :@: 3"}, "RadGrpCasseNom", "3");
    row("case 4 changes nothing", {"Casse Nom :@: 2", "Casse Nom :@: 4"}, "RadGrpCasseNom", "2");
    row("case -1 changes nothing", {"Casse Nom :@: 2", "Casse Nom :@: -1"}, "RadGrpCasseNom", "2");
    row("case 2.7", {"Casse Nom :@: 2.7"}, "RadGrpCasseNom", "2");
    row("case abc selects 0", {"Casse Nom :@: 2", "Casse Nom :@: abc"}, "RadGrpCasseNom", "0");
    row("case 65536 selects 0", {"Casse Nom :@: 2", "Casse Nom :@: 65536"}, "RadGrpCasseNom", "0");
    // Extension visibility accepts 2 and gives 0 for 3. Reset Liste does not take 2, leaving 0,
    // while Reset Reglages takes it.
    row("extension visibility 2", {"Masque Ext :@: 2"}, "RadGrpMasqueExt", "2");
    row("extension visibility 3 refused", {"Masque Ext :@: 3"}, "RadGrpMasqueExt", "0");
    row("empty-list choice 2 refused", {"Reset Liste :@: 0", "Reset Liste :@: 2"}, "MemButDelList", "0");
    row("reset choice 2", {"Reset Reglages :@: 0", "Reset Reglages :@: 2"}, "MemButResReg", "2");
    // These two boxes read False even from a True line.
    row("type and creator box always unchecked", {"Eff Type et Createur :@: True"}, "CheckBoxEffTypeCreat",
        "False");
    row("refresh box always unchecked", {"Maj Fenetres :@: True"}, "CheckBoxMajIcFinder", "False");
    // Boolean options trim blanks and are true only for True; Yes and an empty value read false.
    row("boolean option with blanks", {"Prefixer :@:  True  "}, "CheckBoxPrefix", "True");
    row("boolean option Yes", {"Sensible Casse :@: Yes"}, "CheckBoxCasseSbl", "False");
    row("boolean option empty", {"Sensible Casse :@: "}, "CheckBoxCasseSbl", "False");
    // A template that breaks a rule falls back to ::- for Prefix and -:: for Suffix. Broken rules
    // are a second colon run, more than 50 characters, an empty value or a TAB. One colon run, or
    // none, is kept.
    row("template with a second colon run", {"EdField Prefix :@: a:b:c"}, "MemPrefix", "::-");
    row("template of 51 characters", {line("EdField Prefix", QString(51, u'x'))}, "MemPrefix", "::-");
    row("empty template", {"EdField Prefix :@: "}, "MemPrefix", "::-");
    row("template with a TAB", {"EdField Suffix :@: a\t:"}, "MemSuffix", "-::");
    row("template with a number", {"EdField Prefix :@: Photo-:::"}, "MemPrefix", "Photo-:::");
    row("template without a number", {"EdField Suffix :@: _fin"}, "MemSuffix", "_fin");
    // A colon run longer than 30 is cut to 30: 35 colons and x give 30 colons and x. Templates are
    // brought to NFC, so e with a combining acute becomes the single é.
    row("template run cut to 30", {line("EdField Prefix", QString(35, u':') + u'x')}, "MemPrefix",
        QString(30, u':') + u'x');
    row("template brought to NFC", {line("EdField Suffix", QStringLiteral("e\u0301:"))}, "MemSuffix",
        QStringLiteral("\u00e9:"));
    // An accepted depth is kept as text, leading blank included; 9999 is kept, while 10000, −1 and
    // abc fall back to 10.
    row("depth 10000 refused", {"Niveau Ss Doss :@: 10000"}, "TextFieldNivSsDoss", "10");
    // 65537 is kept because its low 16 bits are 1. 40000 is refused because its low 16 bits, read
    // as signed, are 40000 − 65536 = −25536.
    row("depth 65537 kept: the window reads its low 16 bits", {"Niveau Ss Doss :@: 65537"},
        "TextFieldNivSsDoss", "65537");
    row("depth 40000 refused: its low 16 bits are negative", {"Niveau Ss Doss :@: 40000"},
        "TextFieldNivSsDoss", "10");
    row("depth -1 refused", {"Niveau Ss Doss :@: -1"}, "TextFieldNivSsDoss", "10");
    row("depth abc refused", {"Niveau Ss Doss :@: abc"}, "TextFieldNivSsDoss", "10");
    row("depth with a blank kept as written", {"Niveau Ss Doss :@:  12"}, "TextFieldNivSsDoss", " 12");
    row("depth 9999", {"Niveau Ss Doss :@: 9999"}, "TextFieldNivSsDoss", "9999");
    // The reader keeps a TAB in the search text; the writer empties such a value, as
    // valueBreakingItsLineIsWrittenEmpty checks.
    row("search text with a TAB stored as read", {"EdField RechTexte :@: x\ty"}, "MemTextArech", "x\ty");
    row("extension text", {"EdField Ajout Ext :@: .jpg"}, "MemTextAjExt", ".jpg");

    // Folder-window panel, extension table and tool windows.
    row("toolbar 3 changes nothing", {"Barre Outils Fenetre :@: 1", "Barre Outils Fenetre :@: 3"},
        "RadGrpBarOutilsF", "1");
    row("toolbar -1 changes nothing", {"Barre Outils Fenetre :@: 1", "Barre Outils Fenetre :@: -1"},
        "RadGrpBarOutilsF", "1");
    row("toolbar 2.9", {"Barre Outils Fenetre :@: 2.9"}, "RadGrpBarOutilsF", "2");
    // Text size accepts rows up to 6 and arrangement up to 7. One row more falls back, to 2 and 0
    // respectively.
    row("text size row 6", {"Ind Taille Txt :@: 6"}, "PopupTaillTxt", "6");
    row("text size row 7 refused", {"Ind Taille Txt :@: 7"}, "PopupTaillTxt", "2");
    row("arrangement row 7", {"Ind Rang Txt :@: 7"}, "PopupRang", "7");
    row("arrangement row 8 refused", {"Ind Rang Txt :@: 8"}, "PopupRang", "0");
    // The icon slider accepts 16 to 512 inclusive and falls back to 32 for 15, 513 or 0.
    row("slider 16", {"Val Taille Icon :@: 16"}, "SliderTaillicon", "16");
    row("slider 512", {"Val Taille Icon :@: 512"}, "SliderTaillicon", "512");
    row("slider 15 refused", {"Val Taille Icon :@: 15"}, "SliderTaillicon", "32");
    row("slider 513 refused", {"Val Taille Icon :@: 513"}, "SliderTaillicon", "32");
    row("slider 0 refused", {"Val Taille Icon :@: 0"}, "SliderTaillicon", "32");
    // The extension, type and creator lists are split at TABs and stored as written, with no
    // length matching between them. A trailing TAB gives an empty last entry, and an empty value
    // gives an empty list.
    row("extension list taken as written", {"Tab Ext :@: .a\t.b\t.c", "Tab Type :@: A\tB"}, "TabExt",
        "[.a][.b][.c]");
    row("type list shorter taken as written", {"Tab Ext :@: .a\t.b\t.c", "Tab Type :@: A\tB"}, "TabType",
        "[A][B]");
    row("empty type list is empty", {"Tab Type :@: "}, "TabType", "");
    row("code with its trailing blank", {"Tab Creat :@: PDF \t"}, "TabCreat", "[PDF ][]");
    // A check mark is true only for True; False with blanks around it, and any other word, give
    // False.
    row("check marks", {"Liste NomsAnettDrp :@: True\t False \tmaybe"}, "NomsAnettDrp",
        "[True][False][False]");
    row("empty check marks", {"Liste NomsAnettDrp :@: "}, "NomsAnettDrp", "");
    row("names", {"Liste NomsAnettTxt :@: Icon?\t.DS_Store\t a "}, "NomsAnettTxt", "[Icon?][.DS_Store][ a ]");
    row("empty names", {"Liste NomsAnettTxt :@: "}, "NomsAnettTxt", "");
    row("empty clean-up folder", {"Dossier a nettoyer :@: "}, "DossAnett", "");
    row("clean-up folder", {"Dossier a nettoyer :@: HD:Dossier:"}, "DossAnett", "HD:Dossier:");
    row("confirm deletion off", {"WinCl Dde ConfSupp :@: False"}, "WinClConfSuppElts", "False");
    row("command line to clipboard", {"WinBt PressPap :@: True"}, "WinBtPressPap", "True");
    // An unknown key is skipped without affecting later lines. A key followed by an extra blank is
    // a different, unknown key.
    row("unknown key changes nothing", {"Vieille Cle :@: True", "Prefixer :@: True"}, "CheckBoxPrefix",
        "True");
    row("key followed by blank does not match", {"Prefixer  :@: True"}, "CheckBoxPrefix", "False");
}

void TestSettings::keyRules()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    QCOMPARE(SettingsTest::field(readLines(lines), field), expected);
}

// With no lines every field keeps its default: the launch date is the context's DateDuJour, and
// the reader neither beeps nor reports.
void TestSettings::missingKeysLeaveDefaults()
{
    const SettingsModel m = readLines({});
    const SettingsModel defaults;
    QCOMPARE(m.app.DateDerLaunch, SettingsTest::context().DateDuJour);
    QCOMPARE(m.app.WinBtPressPap, false);
    QCOMPARE(m.app.WinClConfSuppElts, true);
    QCOMPARE(m.app.WinAlVrifExtLnk, true);
    QCOMPARE(m.app.WinAlConfAlias, true);
    QCOMPARE(m.app.WinFsConfSuppLpj, true);
    QCOMPARE(m.app.FermCalClic, true);
    QCOMPARE(m.app.SortTriListTabExt, true);
    QCOMPARE(m.app.TnrmCryptHash, QStringLiteral("SHA-256"));
    QCOMPARE(m.app.WExtPos, (WindowRect{-1, -1, 0, 0}));
    QCOMPARE(m.app.CarFindWeb.size(), 50);
    QCOMPARE(m.app.CarFindWeb.first(), QStringLiteral(" "));
    QCOMPARE(m.app.CarReplWeb.first(), QStringLiteral("_"));
    QCOMPARE(m.app.CarReplWeb.size(), 50);
    QCOMPARE(m.app.IndLstBxFont, ListBoxFont{});
    QCOMPARE(m.app.VolumeSonore, qint16(80));
    // The main-window part equals that of a default-constructed model, so the checks on its fields
    // pin the default values themselves.
    QCOMPARE(m.winMain, defaults.winMain);
    QCOMPARE(m.winMain.MemTextArech, QStringLiteral("a\t"));
    QCOMPARE(m.winMain.MemButDelList, qint16(1));
    QCOMPARE(m.winMain.MemButResReg, qint16(2));
    QCOMPARE(m.winIcDoss.SliderTaillicon, qint16(32));
    QCOMPARE(m.winIcDoss.PopupTaillTxt, qint16(2));
    QCOMPARE(TestSupport::fakes().sounds.beeps, 0);
    QVERIFY(TestSupport::fakes().devCheck.messages.isEmpty());
}

// A missing file gets the default extension table and turns the help tag on. Both this and the
// empty-file test keep the fallback main-window rectangle 20,68,860,640.
void TestSettings::missingFileTakesDefaultExtensionTable()
{
    const SettingsModel m = readLines({}, FileState::Missing);
    const ExtTable t = defaultExtTable();
    QVERIFY(!m.app.TabExt.isEmpty());
    QCOMPARE(m.app.TabExt, t.TabExt);
    QCOMPARE(m.app.TabType, t.TabType);
    QCOMPARE(m.app.TabCreat, t.TabCreat);
    QVERIFY(m.app.AffHelpTag);
    QCOMPARE(m.winMain.Fenetre, QRect(20, 68, 860, 640));
}

void TestSettings::emptyFileKeepsExtensionTableEmpty()
{
    // A file that was read but holds no lines keeps the three table lists empty instead of taking
    // the default table.
    const SettingsModel m = readLines({}, FileState::Read);
    QVERIFY(m.app.TabExt.isEmpty());
    QVERIFY(m.app.TabType.isEmpty());
    QVERIFY(m.app.TabCreat.isEmpty());
    QCOMPARE(m.winMain.Fenetre, QRect(20, 68, 860, 640));
}

// A read that failed still applies the lines that came in, but the table stays empty and the
// volume keeps 80.
void TestSettings::failedReadAppliesTheLinesRead()
{
    const SettingsModel m = readLines({"Prefixer :@: True", "Casse Nom :@: 2"}, FileState::ReadFailed);
    QVERIFY(m.winMain.CheckBoxPrefix);
    QCOMPARE(m.winMain.RadGrpCasseNom, qint16(2));
    QVERIFY(m.app.TabExt.isEmpty());
    QCOMPARE(m.app.VolumeSonore, qint16(80));
}

// The help tag is true when no line names it, and otherwise only for True between blanks. Unlike
// other keys, the first of two lines counts. A line without the blank before :@: is not this key.
void TestSettings::helpTagLine_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("expected");
    QTest::newRow("no line") << QStringList{} << true;
    QTest::newRow("True between blanks") << QStringList{"Afficher HelpTag :@:  True "} << true;
    QTest::newRow("False") << QStringList{"Afficher HelpTag :@: False"} << false;
    QTest::newRow("other word") << QStringList{"Afficher HelpTag :@: oui"} << false;
    QTest::newRow("empty") << QStringList{"Afficher HelpTag :@: "} << false;
    QTest::newRow("first of two counts")
        << QStringList{"Afficher HelpTag :@: False", "Afficher HelpTag :@: True"} << false;
    QTest::newRow("no blank before the separator") << QStringList{"Afficher HelpTag:@: False"} << true;
    QTest::newRow("found after other lines")
        << QStringList{"Prefixer :@: True", "Afficher HelpTag :@: False"} << false;
}

void TestSettings::helpTagLine()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, expected);
    QCOMPARE(readLines(lines).app.AffHelpTag, expected);
    // Read, never written.
    QVERIFY(!writeSettings(readLines(lines)).contains("Afficher HelpTag"));
}

// Lines split at the first separator only, so a later " :@: " stays in the value. A line with no
// separator, or with an empty key, is skipped. A line ending in :@: with no blank after it is not
// read, so MemTextArech keeps its default "a" and TAB.
void TestSettings::lineSplitsAtFirstSeparator()
{
    const SettingsModel m = readLines({"Dossier Fichiers Hash :@: a :@: b", "no separator at all", ":@: x",
                                       " :@: y", "EdField RechTexte :@:"});
    QCOMPARE(m.app.DossHashPath, QStringLiteral("a :@: b"));
    QCOMPARE(m.winMain.MemTextArech, QStringLiteral("a\t"));
}

// A later line for the same key replaces the earlier one, for rectangles and lists alike.
void TestSettings::laterDuplicateWins()
{
    const SettingsModel m = readLines(
        {"Fenetre WinExt :@: 1,2,3,4", "Fenetre WinExt :@: 5,6,7,8", "Tab Ext :@: .a", "Tab Ext :@: .b\t.c"});
    QCOMPARE(m.app.WExtPos, (WindowRect{5, 6, 7, 8}));
    QCOMPARE(m.app.TabExt, (QStringList{".b", ".c"}));
}

// Repeating the check-mark line while a list is already held reports to the developer check once,
// however many repeats follow, and the last line's list wins. An empty first line holds no list,
// so the second read makes no report.
void TestSettings::repeatedCheckMarkListReportsOnce()
{
    const SettingsModel m = readLines({"Liste NomsAnettDrp :@: True", "Liste NomsAnettDrp :@: False\tTrue",
                                       "Liste NomsAnettDrp :@: True\tTrue\tFalse"});
    QCOMPARE(m.app.NomsAnettDrp, (QList<bool>{true, true, false}));
    QCOMPARE(TestSupport::fakes().devCheck.messages,
             QStringList{"Error ! Please contact the authors, PrefsCharger\nNomsAnettDrp should be empty !"});

    // The recorded reports are cleared so the second read is checked on its own.
    TestSupport::fakes().reset();
    const SettingsModel quiet = readLines({"Liste NomsAnettDrp :@: ", "Liste NomsAnettDrp :@: True"});
    QCOMPARE(quiet.app.NomsAnettDrp, QList<bool>{true});
    QVERIFY(TestSupport::fakes().devCheck.messages.isEmpty());
}

// A name longer than any file name (255 UTF-16 units) can never match and is dropped with its check mark;
// the list keeps its first 1000 names. Names and marks are paired once both lines are read, whichever comes
// first and however often a damaged file repeats them.
void TestSettings::cleanupNamesBounded_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("kept");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QList<bool>>("marks");
    // The keys of the two lines in the file's order: "Drp" the marks, "Txt" the names.
    QTest::addColumn<QStringList>("order");
    // Each case is added three times, once per line order, so names and marks must pair the same
    // way whichever line comes first, and when both lines come twice.
    const auto row = [](const char* name, const QStringList& names, int kept, const QString& last,
                        const QList<bool>& marks) {
        const std::pair<const char*, QStringList> orders[] = {{"marks first", {"Drp", "Txt"}},
                                                              {"names first", {"Txt", "Drp"}},
                                                              {"both twice", {"Txt", "Drp", "Txt", "Drp"}}};
        for (const auto& [when, order] : orders)
            QTest::addRow("%s, %s", name, when) << names << kept << last << marks << order;
    };
    const QString e = QStringLiteral("\u00e9");
    // Marks alternate True and False by index. Dropping the name at index 1 drops its False too,
    // leaving True, True.
    row("255 units kept", {"a", QString(255, u'x'), "c"}, 3, "c", {true, false, true});
    row("256 units dropped with its mark", {"a", QString(256, u'x'), "c"}, 2, "c", {true, true});
    // The marks alternate, so a mark taken from the wrong place after the first drop shows.
    row("two dropped: the marks after them stay with their names",
        {"a", QString(256, u'x'), "b", QString(256, u'y'), "c"}, 3, "c", {true, true, true});
    // A card's names count units: 255 letters of two bytes each can be one.
    row("counted in UTF-16 units: 255 two-byte letters kept", {"a", e.repeated(255), "c"}, 3, "c",
        {true, false, true});
    row("counted in UTF-16 units: 256 two-byte letters dropped", {"a", e.repeated(256), "c"}, 2, "c",
        {true, true});
    // 128 characters, but 256 units: no file name anywhere holds them.
    row("counted in UTF-16 units: 128 characters outside the BMP dropped",
        {"a", QStringLiteral("\U0001F600").repeated(128), "c"}, 2, "c", {true, true});
    // 128 e-plus-acute pairs are 256 units as written but 128 once composed, so they are kept.
    row("counted composed: 128 decomposed letters kept", {"a", QStringLiteral("e\u0301").repeated(128), "c"},
        3, "c", {true, false, true});
    row("a name of 1 MB dropped", {"a", QString(1 << 20, u'x'), "c"}, 2, "c", {true, true});
    QStringList many;
    for (int i = 0; i < 50000; ++i)
        many.append(QString::number(i));
    row("50000 names: the first 1000 kept", many, 1000, "999", {true, false, true});
    // With index 1 too long, indices 0 and 2 to 1000 are kept, so the last kept name is 1000. The
    // first three marks are those of indices 0, 2 and 3: True, True, False.
    many[1] = QString(256, u'x');
    row("50000 names, one too long among them: 1000 kept", many, 1000, "1000", {true, true, false});
}

void TestSettings::cleanupNamesBounded()
{
    QFETCH(QStringList, names);
    QFETCH(int, kept);
    QFETCH(QString, last);
    QFETCH(QList<bool>, marks);
    QFETCH(QStringList, order);
    // One flag per name, True at even indices and False at odd ones, so a mark shifted onto the
    // wrong name changes the expected pattern.
    QStringList flags;
    for (qsizetype i = 0; i < names.size(); ++i)
        flags.append(i % 2 == 0 ? QStringLiteral("True") : QStringLiteral("False"));
    QStringList lines;
    for (const QString& key : order)
        lines.append(key == QLatin1String("Drp") ? line("Liste NomsAnettDrp", flags.join(u'\t'))
                                                 : line("Liste NomsAnettTxt", names.join(u'\t')));
    const SettingsModel m = readLines(lines);
    QCOMPARE(m.app.NomsAnettTxt.size(), kept);
    QCOMPARE(m.app.NomsAnettDrp.size(), kept);
    QCOMPARE(m.app.NomsAnettTxt.first(), names.first());
    QCOMPARE(m.app.NomsAnettTxt.last(), last);
    // Only the leading marks are compared; their alternation shows whether marks stayed with their
    // names after a drop.
    QCOMPARE(m.app.NomsAnettDrp.mid(0, marks.size()), marks);
}

void TestSettings::iconSizeChoiceAfterTheLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("slider");
    // Choice 1 keeps the slider's 64 wherever its line stands. 0 leaves the slider at 32. A later
    // 5 is refused and leaves 1, while a later 0 replaces it.
    QTest::newRow("1 before the size")
        << QStringList{"Taille Icone :@: 1", "Val Taille Icon :@: 64"} << 1 << 64;
    QTest::newRow("1 after the size")
        << QStringList{"Val Taille Icon :@: 64", "Taille Icone :@: 1"} << 1 << 64;
    QTest::newRow("0") << QStringList{"Taille Icone :@: 0"} << 0 << 32;
    QTest::newRow("later 5 leaves 1") << QStringList{"Taille Icone :@: 1", "Taille Icone :@: 5"} << 1 << 32;
    QTest::newRow("later 0 cancels 1") << QStringList{"Taille Icone :@: 1", "Taille Icone :@: 0"} << 0 << 32;
}

void TestSettings::iconSizeChoiceAfterTheLines()
{
    QFETCH(QStringList, lines);
    QFETCH(int, choice);
    QFETCH(int, slider);
    const SettingsModel m = readLines(lines);
    QCOMPARE(int(m.winIcDoss.RadGrpTaillicon), choice);
    QCOMPARE(int(m.winIcDoss.SliderTaillicon), slider);
}

void TestSettings::mainWindowRectangle_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QRect>("expected");
    // The rows give the limits. A top of 67 or a left of −1 falls back, while a top of 68 is kept.
    // A width of 819 or a height of 559 falls back. The right edge may reach 1020 + 900 = 1920 and
    // the bottom 420 + 660 = 1080, and one pixel more in either falls back.
    const QRect fallback(20, 68, 860, 640);
    QTest::newRow("valid") << "100,100,900,600" << QRect(100, 100, 900, 600);
    QTest::newRow("top 67") << "100,67,900,600" << fallback;
    QTest::newRow("top 68") << "100,68,900,600" << QRect(100, 68, 900, 600);
    QTest::newRow("left -1") << "-1,100,900,600" << fallback;
    QTest::newRow("width below minimum") << "100,100,819,600" << fallback;
    QTest::newRow("height below minimum") << "100,100,900,559" << fallback;
    QTest::newRow("right edge on the display's width") << "1020,100,900,600" << QRect(1020, 100, 900, 600);
    QTest::newRow("right edge one beyond") << "1021,100,900,600" << fallback;
    QTest::newRow("bottom edge on the display's height") << "0,420,820,660" << QRect(0, 420, 820, 660);
    QTest::newRow("bottom edge one beyond") << "0,421,820,660" << fallback;
    QTest::newRow("garbage") << "abc" << fallback;
}

void TestSettings::mainWindowRectangle()
{
    QFETCH(QString, value);
    QFETCH(QRect, expected);
    QCOMPARE(readLines({line("Fenetre WinMain", value)}).winMain.Fenetre, expected);
}

void TestSettings::panelPlacement_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("secondScreen");
    QTest::addColumn<qint64>("left");
    QTest::addColumn<qint64>("top");
    QTest::addColumn<bool>("fromFile");
    // Beside the fallback main window: 20 + 860 + 10, 68 + 640 - 404 - 48.
    QTest::newRow("no key: beside the main window")
        << QStringList{} << false << qint64(890) << qint64(256) << false;
    QTest::newRow("saved place") << QStringList{"Fenetre WinIcDoss :@: 100,200,488,404"} << false
                                 << qint64(100) << qint64(200) << true;
    QTest::newRow("saved place without size")
        << QStringList{"Fenetre WinIcDoss :@: 100,200"} << false << qint64(100) << qint64(200) << true;
    QTest::newRow("partly on the screen")
        << QStringList{"Fenetre WinIcDoss :@: -400,200"} << false << qint64(-400) << qint64(200) << true;
    // 2500 lies past the only screen, so the panel goes back beside the main window and
    // PositionLue is false. With the second screen spanning x 1920 to 3200, the same 2500 is kept.
    // A left of −400 is kept and −600 is not.
    QTest::newRow("right of the only screen")
        << QStringList{"Fenetre WinIcDoss :@: 2500,100"} << false << qint64(890) << qint64(256) << false;
    QTest::newRow("on the second screen")
        << QStringList{"Fenetre WinIcDoss :@: 2500,100"} << true << qint64(2500) << qint64(100) << true;
    QTest::newRow("left of the screen")
        << QStringList{"Fenetre WinIcDoss :@: -600,200"} << false << qint64(890) << qint64(256) << false;
    // A left too large to read also falls back beside the main window.
    QTest::newRow("far beyond 32 bits") << QStringList{"Fenetre WinIcDoss :@: 99999999999999999999,0"}
                                        << false << qint64(890) << qint64(256) << false;
    // Beside this saved main window: 100 + 900 + 10 = 1010, and 100 + 600 − 404 − 48 = 248.
    QTest::newRow("beside a saved main window") << QStringList{"Fenetre WinMain :@: 100,100,900,600"} << false
                                                << qint64(1010) << qint64(248) << false;
}

void TestSettings::panelPlacement()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, secondScreen);
    QFETCH(qint64, left);
    QFETCH(qint64, top);
    QFETCH(bool, fromFile);
    // This copy of the shared context lets the second screen affect this row only.
    ReadContext c = SettingsTest::context();
    if (secondScreen)
        c.screens.append(QRect(1920, 0, 1280, 1024));
    const SettingsModel m = readSettings(lines, c, FileState::Read);
    QCOMPARE(m.winIcDoss.Left, left);
    QCOMPARE(m.winIcDoss.Top, top);
    QCOMPARE(m.winIcDoss.PositionLue, fromFile);
    // Width and height are 488 and 404 in every row, including the rows whose saved value carries
    // no size.
    QCOMPARE(m.winIcDoss.Width, 488);
    QCOMPARE(m.winIcDoss.Height, 404);
}

void TestSettings::webListsMatchedInLength_data()
{
    QTest::addColumn<int>("findCount");
    QTest::addColumn<int>("replCount");
    QTest::addColumn<int>("beeps");
    // The replacement list is padded with empty entries, or cut, to the find list's length, with
    // one beep. Lists of equal length beep none, and so does a single find entry against an empty
    // replacement line.
    QTest::newRow("50 and 48: two empty entries added") << 50 << 48 << 1;
    QTest::newRow("50 and 52: the last two dropped") << 50 << 52 << 1;
    QTest::newRow("same length") << 3 << 3 << 0;
    QTest::newRow("empty replacement list") << 2 << 0 << 1;
    QTest::newRow("both empty") << 0 << 0 << 0;
    QTest::newRow("one entry replaced by nothing") << 1 << 0 << 0;
}

void TestSettings::webListsMatchedInLength()
{
    QFETCH(int, findCount);
    QFETCH(int, replCount);
    QFETCH(int, beeps);
    QStringList find, repl;
    for (int i = 0; i < findCount; ++i)
        find.append(QStringLiteral("f%1").arg(i));
    for (int i = 0; i < replCount; ++i)
        repl.append(QStringLiteral("r%1").arg(i));
    // Both web lists are joined with colons, the separator these two keys use.
    const SettingsModel m =
        readLines({line("Caract Find Web", find.join(u':')), line("Caract Repl Web", repl.join(u':'))});
    QCOMPARE(m.app.CarFindWeb, find);
    QCOMPARE(m.app.CarReplWeb.size(), find.size());
    // Each replacement is the one read, or an empty string where the list was padded.
    for (int i = 0; i < find.size(); ++i)
        QCOMPARE(m.app.CarReplWeb[i], i < replCount ? repl[i] : QString());
    QCOMPARE(TestSupport::fakes().sounds.beeps, beeps);
}

void TestSettings::webListsNormalised()
{
    // All three web lists are brought to NFC: e with a combining acute becomes the single é in the
    // allowed characters and in the find list.
    const SettingsModel m = readLines({line("Caract Autorises Web", QStringLiteral("ae\u0301")),
                                       line("Caract Find Web", QStringLiteral("e\u0301: ")),
                                       line("Caract Repl Web", QStringLiteral("e:_"))});
    QCOMPARE(m.app.CarAutorisesWeb, QStringLiteral("a\u00e9"));
    QCOMPARE(m.app.CarFindWeb, (QStringList{QStringLiteral("\u00e9"), QStringLiteral(" ")}));
    QCOMPARE(m.app.CarReplWeb, (QStringList{"e", "_"}));
}

void TestSettings::fontTextSplitAfterTheLines()
{
    // The font line splits at TABs into three parts; when only the name is given, the other two
    // parts are empty strings.
    QCOMPARE(readLines({"ListBoxes Police Taille Haut :@: Monaco\t12\t+2"}).app.IndLstBxFont,
             (ListBoxFont{"Monaco", "12", "+2"}));
    QCOMPARE(readLines({"ListBoxes Police Taille Haut :@: Monaco"}).app.IndLstBxFont,
             (ListBoxFont{"Monaco", "", ""}));
}

void TestSettings::badValuesNeverStopTheLoad()
{
    // Every key carries a value its rule refuses or cannot read; every step after the lines still runs.
    QStringList lines;
    // Every key gets the same value: a control character, a second separator, a colon, a TAB, a
    // carriage return and 300 nines.
    for (const QString& key : settingsKeys())
        lines.append(line(key, QStringLiteral("\x01 :@: \xA7:\t\r") + QString(300, u'9')));
    const SettingsModel m = readLines(lines);
    // A value that is no number reads 0, a volume within range.
    QCOMPARE(m.app.VolumeSonore, qint16(0));
    QCOMPARE(TestSupport::fakes().sounds.volume, -1);
    QCOMPARE(m.winMain.Fenetre, QRect(20, 68, 860, 640));
    // Even from unreadable values, the two web lists end up the same length.
    QCOMPARE(m.app.CarFindWeb.size(), m.app.CarReplWeb.size());
    QCOMPARE(m.app.TnrmCryptHash, QStringLiteral("SHA-256"));
    QCOMPARE(m.winMain.MtPSfix, qint8(1));
    QCOMPARE(m.winMain.AjSec, qint64(0));
    QCOMPARE(m.winMain.TextFieldNivSsDoss, QStringLiteral("10"));
    QCOMPARE(m.winIcDoss.SliderTaillicon, qint16(32));
    // The font name is the value up to its first TAB, the second separator included, so the line
    // was split at its first " :@: " only.
    QCOMPARE(m.app.IndLstBxFont.Nom, QStringLiteral("\x01 :@: \xA7:"));
}

// The writer puts one line per key in a fixed order, each ending in a line feed. Writing 82 lines
// and having 82 keys in settingsKeys() must agree, so a key added to one and not the other fails
// here.
void TestSettings::writesEightyTwoLinesByteExact()
{
    const QByteArray expected = "Date Launch :@: 2024-03-10 12:34:56\n"
                                "Deja Envoye Don 03 :@: True\n"
                                "Auto Check Update :@: True\n"
                                "Volume Sonore :@: 55\n"
                                "AppNap HighCpu :@: True\n"
                                "Fenetre WinMain :@: 30,80,900,700\n"
                                "Fenetre WinExt :@: 10,90,400,300\n"
                                "Aff F WinIcDoss :@: True\n"
                                "Fenetre WinIcDoss :@: 950,300,488,404\n"
                                "Aff F WinClDoss :@: True\n"
                                "Fenetre WinClDoss :@: 11,91,401,301\n"
                                "Aff F WinAlDoss :@: True\n"
                                "Fenetre WinAlDoss :@: 12,92,402,302\n"
                                "Aff F WinBtmod :@: True\n"
                                "Fenetre WinBtmod :@: 13,93,403,303\n"
                                "Aff F WinFncts :@: True\n"
                                "Fenetre WinFncts :@: 14,94,404,304\n"
                                "Largeur Col ListFich :@: 50,*,40,30%,60,140,20,0,0,0\n"
                                "Largeur Col ListTabExt :@: 60,60,60\n"
                                "Tri Liste TabExt Col et Dir :@: 2\tFalse\n"
                                "Ferme Calend Clic :@: False\n"
                                "ListBoxes Police Taille Haut :@: Monaco\t11\t+2\n"
                                "Dernier Elt Ouvert :@: Macintosh HD:Users:moi:Photos:\n"
                                "Dossier Fichiers Hash :@: Macintosh HD:Users:moi:Sommes:\n"
                                "Caract Autorises Web :@: abc-_.\n"
                                "Caract Find Web :@:  :\xC3\xA9:\xC3\x9F\n"
                                "Caract Repl Web :@: _:e:ss\n"
                                "Type Nrm Crypt Hash :@: MD5\n"
                                "Type Spc Crypt Hash :@: SHA3-512\n"
                                "Alias Original :@: False\n"
                                "Contenu Dossiers :@: True\n"
                                "Niveau Ss Doss :@: 3\n"
                                "Lister Ss Doss :@: True\n"
                                "Lister Invisibles :@: True\n"
                                "Effacer Texte :@: True\n"
                                "EdField RechTexte :@: foo\n"
                                "EdField RemplTexte :@: bar\n"
                                "Nb a Multiplier a Prefix Suffix :@: -3\n"
                                "Nb a ajouter a Prefix Suffix :@: 12\n"
                                "Prefixer :@: True\n"
                                "EdField Prefix :@: Photo-:::\n"
                                "Suffixer :@: True\n"
                                "EdField Suffix :@: -v:\n"
                                "Epurer Web :@: True\n"
                                "Sensible Casse :@: False\n"
                                "Casse Nom :@: 3\n"
                                "Casse Ext :@: 1\n"
                                "Masque Ext :@: 2\n"
                                "Ajout Ext :@: 1\n"
                                "EdField Ajout Ext :@: .jpg\n"
                                "Eff Type et Createur :@: False\n"
                                "Modifier Date modif Fichier :@: 2\n"
                                "Nb sec a ajouter :@: -3600\n"
                                "Verrouillage :@: 1\n"
                                "Maj Fenetres :@: False\n"
                                "Reset Liste :@: 0\n"
                                "Reset Reglages :@: 1\n"
                                "Barre Outils Fenetre :@: 1\n"
                                "Position Texte :@: 2\n"
                                "Aff Info Fenetr F :@: 1\n"
                                "Aff Apercu icon F :@: 2\n"
                                "Taille Texte :@: 1\n"
                                "Ind Taille Txt :@: 4\n"
                                "Rangement Texte :@: 1\n"
                                "Ind Rang Txt :@: 7\n"
                                "Taille Icone :@: 1\n"
                                "Val Taille Icon :@: 128\n"
                                "Taille Ic ignor si que Doss :@: True\n"
                                "Tab Ext :@: .jpg\t.txt\n"
                                "Tab Type :@: JPEG\tTEXT\n"
                                "Tab Creat :@: ****\t\n"
                                "Dossier a nettoyer :@: Macintosh HD:Users:moi:Bureau:\n"
                                "Liste NomsAnettDrp :@: True\tFalse\n"
                                "Liste NomsAnettTxt :@: Icon?\t.DS_Store\n"
                                "WinCl Dde ConfSupp :@: False\n"
                                "Dossier Trait Alias :@: Macintosh HD:Alias:\n"
                                "Fichier Trait Alias :@: Macintosh HD:Alias:Alias_List\n"
                                "WinAl Vrif Ext Lnk Alias :@: False\n"
                                "WinAl Dde ConfAlias :@: False\n"
                                "WinBt PressPap :@: True\n"
                                "WinFs ConfSuppLienPj :@: False\n"
                                "Dernier Elt SuppPj :@: Macintosh HD:Mail:pj.pdf\n";
    const QByteArray written = writeSettings(SettingsTest::sampleModel());
    QCOMPARE(written, expected);
    QCOMPARE(written.count('\n'), 82);
    QCOMPARE(settingsKeys().size(), 82);
}

void TestSettings::eachKeyCarriesItsOwnField_data()
{
    // Booleans and small numbers cannot all differ in one sample: each row changes one field alone, so a
    // writer or reader that swaps two keys' fields changes the wrong line.
    QTest::addColumn<QString>("key");
    QTest::addColumn<SettingsChange>("change");
// CHANGE names the row after the key and wraps the assignment in a lambda whose model parameter is
// m. Booleans are flipped against the sample, and numbers are set to a value the test checks
// differs from it.
#define CHANGE(key, assignment)                                                                              \
    QTest::newRow(key) << QStringLiteral(key) << SettingsChange([](SettingsModel& m) { m.assignment; })
    CHANGE("Deja Envoye Don 03", app.DejaDonne = !m.app.DejaDonne);
    CHANGE("Auto Check Update", app.AutoCheckUpdt = !m.app.AutoCheckUpdt);
    CHANGE("Volume Sonore", app.VolumeSonore = 17);
    CHANGE("AppNap HighCpu", app.AppNapHighCpu = !m.app.AppNapHighCpu);
    CHANGE("Aff F WinIcDoss", winMain.SegButtWinIcDoss = !m.winMain.SegButtWinIcDoss);
    CHANGE("Aff F WinClDoss", winMain.SegButtWinClDoss = !m.winMain.SegButtWinClDoss);
    CHANGE("Aff F WinAlDoss", winMain.SegButtWinAlDoss = !m.winMain.SegButtWinAlDoss);
    CHANGE("Aff F WinBtmod", winMain.SegButtWinBtmod = !m.winMain.SegButtWinBtmod);
    CHANGE("Aff F WinFncts", winMain.SegButtWinFncts = !m.winMain.SegButtWinFncts);
    CHANGE("Ferme Calend Clic", app.FermCalClic = !m.app.FermCalClic);
    CHANGE("Alias Original", winMain.CheckBoxAliasOrg = !m.winMain.CheckBoxAliasOrg);
    CHANGE("Contenu Dossiers", winMain.CheckBoxContDoss = !m.winMain.CheckBoxContDoss);
    CHANGE("Lister Ss Doss", winMain.CheckBoxListSsDoss = !m.winMain.CheckBoxListSsDoss);
    CHANGE("Lister Invisibles", winMain.CheckBoxListInvis = !m.winMain.CheckBoxListInvis);
    CHANGE("Effacer Texte", winMain.CheckBoxRemplTxt = !m.winMain.CheckBoxRemplTxt);
    CHANGE("Nb a Multiplier a Prefix Suffix", winMain.MtPSfix = 7);
    CHANGE("Nb a ajouter a Prefix Suffix", winMain.AjPSfix = 31);
    CHANGE("Prefixer", winMain.CheckBoxPrefix = !m.winMain.CheckBoxPrefix);
    CHANGE("Suffixer", winMain.CheckBoxSuffix = !m.winMain.CheckBoxSuffix);
    CHANGE("Epurer Web", winMain.CheckBoxEpureNom = !m.winMain.CheckBoxEpureNom);
    CHANGE("Sensible Casse", winMain.CheckBoxCasseSbl = !m.winMain.CheckBoxCasseSbl);
    CHANGE("Casse Nom", winMain.RadGrpCasseNom = 2);
    CHANGE("Casse Ext", winMain.RadGrpCasseExt = 3);
    CHANGE("Masque Ext", winMain.RadGrpMasqueExt = 0);
    CHANGE("Ajout Ext", winMain.RadGrpAjoutExt = 2);
    CHANGE("Modifier Date modif Fichier", winMain.RadGrpModifDate = 1);
    CHANGE("Nb sec a ajouter", winMain.AjSec = 86400);
    CHANGE("Verrouillage", winMain.RadGrpVerrouil = 2);
    CHANGE("Reset Liste", winMain.MemButDelList = 1);
    CHANGE("Reset Reglages", winMain.MemButResReg = 2);
    CHANGE("Barre Outils Fenetre", winIcDoss.RadGrpBarOutilsF = 2);
    CHANGE("Position Texte", winIcDoss.RadGrpPosTxt = 0);
    CHANGE("Aff Info Fenetr F", winIcDoss.RadGrpAffInfoF = 0);
    CHANGE("Aff Apercu icon F", winIcDoss.RadGrpApIcon = 0);
    CHANGE("Taille Texte", winIcDoss.RadGrpTaillTxt = 0);
    CHANGE("Ind Taille Txt", winIcDoss.PopupTaillTxt = 2);
    CHANGE("Rangement Texte", winIcDoss.RadGrpRang = 0);
    CHANGE("Ind Rang Txt", winIcDoss.PopupRang = 3);
    CHANGE("Taille Ic ignor si que Doss", winIcDoss.CheckBoxTicIgQDoss = !m.winIcDoss.CheckBoxTicIgQDoss);
    CHANGE("WinCl Dde ConfSupp", app.WinClConfSuppElts = !m.app.WinClConfSuppElts);
    CHANGE("WinAl Vrif Ext Lnk Alias", app.WinAlVrifExtLnk = !m.app.WinAlVrifExtLnk);
    CHANGE("WinAl Dde ConfAlias", app.WinAlConfAlias = !m.app.WinAlConfAlias);
    CHANGE("WinBt PressPap", app.WinBtPressPap = !m.app.WinBtPressPap);
    CHANGE("WinFs ConfSuppLienPj", app.WinFsConfSuppLpj = !m.app.WinFsConfSuppLpj);
#undef CHANGE
}

// The sample and the changed model are both written and compared line by line, and the key of each
// differing line is collected. Exactly the row's key may differ. The changed file is then read
// back and must give the changed model.
void TestSettings::eachKeyCarriesItsOwnField()
{
    QFETCH(QString, key);
    QFETCH(SettingsChange, change);
    const SettingsModel sample = SettingsTest::sampleModel();
    SettingsModel changed = sample;
    change(changed);
    QVERIFY(!(changed == sample));

    // Splitting at line feeds also yields a trailing empty string; both lists have it, so their
    // sizes still match.
    const QStringList before = QString::fromUtf8(writeSettings(sample)).split(u'\n');
    const QStringList after = QString::fromUtf8(writeSettings(changed)).split(u'\n');
    QCOMPARE(after.size(), before.size());
    QStringList differing;
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (before[i] != after[i])
            differing.append(after[i].section(QStringLiteral(" :@: "), 0, 0));
    }
    QCOMPARE(differing, QStringList{key});

    ReadContext c = SettingsTest::context();
    // The reader gets the sample's DateDuJour, and the launch date read back is copied from the
    // changed model before the whole models are compared.
    c.DateDuJour = sample.app.DateDuJour;
    SettingsModel back = readSettings(after, c, FileState::Read);
    back.app.DateDerLaunch = changed.app.DateDerLaunch;
    QCOMPARE(back, changed);
}

void TestSettings::roundTripGivesTheSameFile()
{
    const SettingsModel sample = SettingsTest::sampleModel();
    // Writing the re-read model must give the very same bytes, and no mismatch may beep along the
    // way.
    const QByteArray first = writeSettings(sample);
    ReadContext c = SettingsTest::context();
    c.DateDuJour = sample.app.DateDuJour;
    SettingsModel back = readSettings(Forms::splitLines(first), c, FileState::Read);
    QCOMPARE(writeSettings(back), first);
    // Every value comes back; the launch date read is the date written.
    QCOMPARE(back.app.DateDerLaunch, sample.app.DateDuJour);
    back.app.DateDerLaunch = sample.app.DateDerLaunch;
    QCOMPARE(back, sample);
    QCOMPARE(TestSupport::fakes().sounds.beeps, 0);
}

// A one-row table whose codes are empty strings must come back as one empty code each, not as
// empty lists, even though an empty Tab Type line on its own reads as an empty list.
void TestSettings::oneRowExtensionTableWithEmptyCodesRoundTrips()
{
    SettingsModel m = SettingsTest::sampleModel();
    m.app.TabExt = QStringList{QStringLiteral(".x")};
    m.app.TabType = QStringList{QString()};
    m.app.TabCreat = QStringList{QString()};
    const SettingsModel back = readLines(Forms::splitLines(writeSettings(m)));
    QCOMPARE(back.app.TabExt, m.app.TabExt);
    QCOMPARE(back.app.TabType, m.app.TabType);
    QCOMPARE(back.app.TabCreat, m.app.TabCreat);
}

void TestSettings::valueBreakingItsLineIsWrittenEmpty_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("expectedLine");
    // A value holding a line feed, carriage return or TAB is written as empty for its key. In
    // lines with several parts, only the affected part is emptied: the font name keeps 11 and +2,
    // and the name list keeps Icon? with an empty second entry.
    QTest::newRow("path with a line feed")
        << "DerEltSelect"
        << "HD:x\nFenetre WinMain :@: 0,0,1,1" << QByteArray("Dernier Elt Ouvert :@: \n");
    QTest::newRow("path with a carriage return") << "DossAnett"
                                                 << "HD:Icon\r:" << QByteArray("Dossier a nettoyer :@: \n");
    QTest::newRow("path with a TAB") << "DerEltSuppPj"
                                     << "HD:a\tb" << QByteArray("Dernier Elt SuppPj :@: \n");
    QTest::newRow("text with a TAB") << "MemTextArech"
                                     << "a\t" << QByteArray("EdField RechTexte :@: \n");
    QTest::newRow("hash folder with a line feed") << "DossHashPath"
                                                  << "a\nb" << QByteArray("Dossier Fichiers Hash :@: \n");
    QTest::newRow("font name with a TAB")
        << "FontName"
        << "Mo\tnaco" << QByteArray("ListBoxes Police Taille Haut :@: \t11\t+2\n");
    QTest::newRow("name list entry with a line feed")
        << "NomsAnettTxt"
        << "a\nb" << QByteArray("Liste NomsAnettTxt :@: Icon?\t\n");
}

void TestSettings::valueBreakingItsLineIsWrittenEmpty()
{
    QFETCH(QString, member);
    QFETCH(QString, value);
    QFETCH(QByteArray, expectedLine);
    SettingsModel m = SettingsTest::sampleModel();
    // NomsAnettTxt[1] is the sample's second name, which the last row replaces.
    if (member == u"DerEltSelect")
        m.app.DerEltSelect = value;
    else if (member == u"DossAnett")
        m.app.DossAnett = value;
    else if (member == u"DerEltSuppPj")
        m.app.DerEltSuppPj = value;
    else if (member == u"MemTextArech")
        m.winMain.MemTextArech = value;
    else if (member == u"DossHashPath")
        m.app.DossHashPath = value;
    else if (member == u"FontName")
        m.app.IndLstBxFont.Nom = value;
    else if (member == u"NomsAnettTxt")
        m.app.NomsAnettTxt[1] = value;
    const QByteArray written = writeSettings(m);
    // Each case still writes 82 lines with no carriage return. The re-read main-window rectangle
    // stays the sample's 30,80,900,700, even though one row's path holds a Fenetre WinMain line of
    // 0,0,1,1.
    QCOMPARE(written.count('\n'), 82);
    QVERIFY2(written.contains("\n" + expectedLine), written.constData());
    // Nothing in the value reaches another key.
    const SettingsModel back = readLines(Forms::splitLines(written));
    QCOMPARE(back.winMain.Fenetre, QRect(30, 80, 900, 700));
    QCOMPARE(written.count('\r'), 0);
}

// Each cleared list is written as its key with an empty value and reads back empty. The cleared
// find and replacement lists are equal in length, so nothing beeps.
void TestSettings::emptyListsRoundTrip()
{
    SettingsModel m = SettingsTest::sampleModel();
    m.app.TabExt.clear();
    m.app.TabType.clear();
    m.app.TabCreat.clear();
    m.app.NomsAnettDrp.clear();
    m.app.NomsAnettTxt.clear();
    m.app.CarFindWeb.clear();
    m.app.CarReplWeb.clear();
    const QByteArray written = writeSettings(m);
    QVERIFY(written.contains("\nTab Ext :@: \n"));
    const SettingsModel back = readLines(Forms::splitLines(written));
    QVERIFY(back.app.TabExt.isEmpty());
    QVERIFY(back.app.TabCreat.isEmpty());
    QVERIFY(back.app.NomsAnettDrp.isEmpty());
    QVERIFY(back.app.NomsAnettTxt.isEmpty());
    QVERIFY(back.app.CarFindWeb.isEmpty());
    QVERIFY(back.app.CarReplWeb.isEmpty());
    QCOMPARE(TestSupport::fakes().sounds.beeps, 0);
}
