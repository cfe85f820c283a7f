// The rules of the preferences window without its controls: what Ok makes of the three web texts, the
// reading of the font pop-ups' rows and the window's place over the main window.

#include "PrefsRules.h"
#include "TestMain.h"

using namespace Prefs;

namespace {

// The allowed set used by most rows: the ASCII letters and digits plus a set of punctuation.
const QString kDefaultAllowed =
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.~!'();@&=+$,[]*");

} // namespace

// Calls the pure functions of Prefs directly, with no window, so each rule can be checked row by
// row.
class TstPrefsRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void webLists_data();
    void webLists();
    // Runs on the same rows as webLists, so every row is also checked on a second pass.
    void correctedListsPassTheSecondTime_data() { webLists_data(); }
    void correctedListsPassTheSecondTime();
    void warningNamesBothFields();
    void rowNumber_data();
    void rowNumber();
    void openingLeft_data();
    void openingLeft();
};

// Each row gives the find and replacement texts as typed, the allowed characters, the lists
// expected, and whether the result counts as corrected. A corrected result is what makes the
// window warn.
void TstPrefsRules::webLists_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("repl");
    QTest::addColumn<QString>("allowed");
    QTest::addColumn<QStringList>("findList");
    QTest::addColumn<QStringList>("replList");
    QTest::addColumn<bool>("corrected");

    const QString a = kDefaultAllowed;
    // "a::b:::c" becomes three entries. Merging the colons changes the text, so the result is
    // flagged.
    QTest::newRow("runs of colons become one")
        << "a::b:::c"
        << "x:y:z" << a << QStringList{"a", "b", "c"} << QStringList{"x", "y", "z"} << true;
    QTest::newRow("colons at both ends go")
        << ":a:b:"
        << "x:y" << a << QStringList{"a", "b"} << QStringList{"x", "y"} << true;
    // CR, LF and tab are dropped without a flag. In "a:b\n:c" the removal leaves single colons, so
    // nothing else changes.
    QTest::newRow("line break and tab removed silently")
        << "a:b\n:c"
        << "x:\ty:z" << a << QStringList{"a", "b", "c"} << QStringList{"x", "y", "z"} << false;
    // Dropping "\r\n" leaves "a:b::c". Its double colon is then merged and flagged, which shows
    // that line breaks are removed before the colon check.
    QTest::newRow("line break removed before the colon test")
        << "a:b:\r\n:c"
        << "x:y:z" << a << QStringList{"a", "b", "c"} << QStringList{"x", "y", "z"} << true;
    // The letter e followed by a combining acute accent becomes the precomposed é without a flag.
    // The é passes in the find list even though it is not among the allowed characters.
    QTest::newRow("decomposed letter composed silently")
        << QStringLiteral("e\u0301") << "e" << a << QStringList{QStringLiteral("\u00e9")} << QStringList{"e"}
        << false;
    // Only the replacements are filtered by the allowed set: "éa" loses é and is flagged.
    QTest::newRow("replacement loses a character not allowed")
        << "x" << QStringLiteral("\u00e9a") << a << QStringList{"x"} << QStringList{"a"} << true;
    // With "e" as the only allowed character, "E" still passes unflagged.
    QTest::newRow("an ASCII letter is allowed in either case")
        << "x"
        << "E"
        << "e" << QStringList{"x"} << QStringList{"E"} << false;
    // An empty entry inside the replacement list is kept where it stands, so each replacement
    // still lines up with its find entry.
    QTest::newRow("empty replacement entry in the middle")
        << "a:b:c"
        << "x::y" << a << QStringList{"a", "b", "c"} << QStringList{"x", "", "y"} << false;
    // Extra replacements are cut and missing ones padded with empty entries to the find count, and
    // both cases are flagged.
    QTest::newRow("5 replacements for 3: cut")
        << "a:b:c"
        << "1:2:3:4:5" << a << QStringList{"a", "b", "c"} << QStringList{"1", "2", "3"} << true;
    QTest::newRow("3 replacements for 5: padded")
        << "a:b:c:d:e"
        << "1:2:3" << a << QStringList{"a", "b", "c", "d", "e"} << QStringList{"1", "2", "3", "", ""} << true;
    // With an empty allowed set every character of "x:y" goes. The two empty entries still line up
    // with the two find entries.
    QTest::newRow("no allowed character: only colons stay")
        << "a:b"
        << "x:y"
        << "" << QStringList{"a", "b"} << QStringList{"", ""} << true;
    QTest::newRow("both empty pass") << ""
                                     << "" << a << QStringList{} << QStringList{} << false;
    // With no find entries, any replacement is dropped and flagged.
    QTest::newRow("empty find list empties the replacements")
        << ""
        << "x" << a << QStringList{} << QStringList{} << true;
    // A lone colon gives no find entries. The result is flagged because the text changes.
    QTest::newRow("a lone colon is an empty find list") << ":"
                                                        << "" << a << QStringList{} << QStringList{} << true;
    // An empty replacement text for one find entry is one empty entry, so the counts match and
    // nothing is flagged. With two find entries, padding adds a second empty entry and flags it.
    QTest::newRow("one entry replaced by nothing") << "a"
                                                   << "" << a << QStringList{"a"} << QStringList{""} << false;
    QTest::newRow("two entries, replacements empty")
        << "a:b"
        << "" << a << QStringList{"a", "b"} << QStringList{"", ""} << true;
}

void TstPrefsRules::webLists()
{
    QFETCH(QString, find);
    QFETCH(QString, repl);
    QFETCH(QString, allowed);
    QFETCH(QStringList, findList);
    QFETCH(QStringList, replList);
    QFETCH(bool, corrected);
    const WebLists r = checkWebLists(find, repl, allowed);
    QCOMPARE(r.find, findList);
    QCOMPARE(r.repl, replList);
    QCOMPARE(r.corrected, corrected);
    // Whatever the input, the find list never holds an empty entry.
    QVERIFY(!r.find.contains(QString()));
}

void TstPrefsRules::correctedListsPassTheSecondTime()
{
    // What the fields show after a warning is taken at once when Ok is pressed again.
    QFETCH(QString, find);
    QFETCH(QString, repl);
    QFETCH(QString, allowed);
    const WebLists first = checkWebLists(find, repl, allowed);
    // findText and replText turn the lists back into field text. A second check of that text finds
    // nothing to correct and gives the same lists, which is why a second Ok in the window is
    // taken.
    const WebLists second = checkWebLists(first.findText(), first.replText(), allowed);
    QVERIFY(!second.corrected);
    QCOMPARE(second.find, first.find);
    QCOMPARE(second.repl, first.repl);
}

void TstPrefsRules::warningNamesBothFields()
{
    // The warning separates its two sentences with a CR. tst_winprefs expects the dialog to show
    // it with an LF.
    QCOMPARE(webListsWarning(),
             QStringLiteral("Les cellules “Cherche :” et “Caractères autorisés web :” ont été modifiées, "
                            "veuillez les vérifier !\rElles doivent contenir le même nombre d'éléments."));
}

void TstPrefsRules::rowNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    // "--" marks the standard row and reads as 0, a leading "+" is skipped, and text with no
    // number gives 0.
    QTest::newRow("the standard row") << "--" << 0;
    QTest::newRow("a size") << "12" << 12;
    QTest::newRow("an increment") << "+3" << 3;
    QTest::newRow("no number") << "System" << 0;
    // Numbers past the 16-bit signed range saturate at 32767.
    QTest::newRow("beyond 16 bits") << "99999" << 32767;
}

void TstPrefsRules::rowNumber()
{
    QFETCH(QString, text);
    QFETCH(int, number);
    // The result is cast to int so it compares against the int column.
    QCOMPARE(int(Prefs::rowNumber(text)), number);
}

void TstPrefsRules::openingLeft_data()
{
    QTest::addColumn<int>("mainLeft");
    QTest::addColumn<int>("mainWidth");
    QTest::addColumn<int>("displayWidth");
    QTest::addColumn<int>("left");
    // With a window width of 540, the left edge centres over the main window, at mainLeft +
    // (mainWidth - 540) / 2, and is then bounded. Here 1200 + 160 = 1360 passes 1440 - 540 = 900,
    // so the result is 900.
    QTest::newRow("right edge of the display wins") << 1200 << 860 << 1440 << 900;
    // -300 + 160 = -140 is raised to 0.
    QTest::newRow("never left of 0") << -300 << 860 << 1920 << 0;
    // (861 - 540) / 2 = 160.5 is truncated to 160.
    QTest::newRow("the half point is dropped") << 0 << 861 << 1920 << 160;
    // 0 + 160 = 160 meets the right-edge limit 500 - 540 = -40, which wins over the floor of 0, so
    // the result can be negative.
    QTest::newRow("display narrower than the window") << 0 << 860 << 500 << -40;
}

void TstPrefsRules::openingLeft()
{
    QFETCH(int, mainLeft);
    QFETCH(int, mainWidth);
    QFETCH(int, displayWidth);
    QFETCH(int, left);
    QCOMPARE(Prefs::openingLeft(mainLeft, mainWidth, 540, displayWidth), left);
}

VORTHANEL_TEST_MAIN(TstPrefsRules)
#include "tst_prefsrules.moc"
