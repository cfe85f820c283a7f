/*
 * Data-driven QTest cases for the Fncts text helpers: Unicode normalisation, repair of damaged
 * UTF-8, display of control and format characters in names, splitting a template at its ¿%
 * placeholders, and the text forms of booleans and bool lists. Each _data slot fills a table of
 * named rows, and the slot of the same name fetches those columns and compares one call with the
 * expected value, so both must declare the same column names and types. init runs before every row
 * and resets the state behind fakes(), so beep and developer-message counts start at zero each
 * time. Two further checks cover timing and buffer sharing.
 */
#include "FnctsText.h"
#include "TestMain.h"

#include <QElapsedTimer>

using TestSupport::fakes;

class TestFnctsText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every row: without the reset, a beep or developer message left by an earlier row
    // would break the zero counts that repair and fragments expect.
    void init() { fakes().reset(); }

    void normalisation_data()
    {
        // The form column goes to NrmStgEnc unchanged; rows passing -128 expect the composed
        // result, and the row names tie 0 to form D, 2 to form C and 3 to form KC.
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("expected");
        // QCOMPARE on QString uses operator==, which treats a null and an empty QString as equal,
        // so this row checks that the result is empty, not that it is null.
        QTest::newRow("empty stays empty") << QString() << -128 << QString();
        QTest::newRow("decomposed é becomes one character")
            << QStringLiteral("e\u0301") << -128 << QStringLiteral("é");
        QTest::newRow("already composed") << QStringLiteral("Café") << -128 << QStringLiteral("Café");
        // Decomposition turns the single é into two code points, e followed by the combining acute
        // U+0301, the reverse of the second row.
        QTest::newRow("form D decomposes") << QStringLiteral("é") << 0 << QStringLiteral("e\u0301");
        // U+FB01 is the fi ligature: the compatibility form KC folds it into the letters f and i,
        // giving "fin", while form C in the next row keeps it as one character.
        QTest::newRow("form KC folds the ligature")
            << QStringLiteral("\uFB01n") << 3 << QStringLiteral("fin");
        QTest::newRow("form C keeps the ligature")
            << QStringLiteral("\uFB01n") << 2 << QStringLiteral("\uFB01n");
    }
    void normalisation()
    {
        QFETCH(QString, input);
        QFETCH(int, form);
        QFETCH(QString, expected);
        QCOMPARE(Fncts::NrmStgEnc(input, form), expected);
    }

    // Each row: damaged bytes and the text that the repair keeps.
    void repair_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QByteArray() << QString();
        // The literal is split after \xFF because a hex escape keeps reading hex digits: written
        // as one literal, \xFFcd would be read as a single escape too large for a char.
        QTest::newRow("stray byte in the middle") << QByteArray("ab\xFF"
                                                                "cd")
                                                  << QStringLiteral("abcd");
        QTest::newRow("accented text then a stray byte")
            << QByteArray("caf\xC3\xA9\xFF") << QStringLiteral("café");
        QTest::newRow("stray byte before an accent")
            << QByteArray("\x80\xC3\xA9t\xC3\xA9") << QStringLiteral("été");
        QTest::newRow("only invalid bytes") << QByteArray("\xFF\xFE\x80\xC0") << QString();
        // A sequence cut off by the end of the buffer is dropped whole, not turned into a
        // replacement character: nothing follows abc in the expected text.
        QTest::newRow("cut inside the last character") << QByteArray("abc\xE2\x82") << QStringLiteral("abc");
        QTest::newRow("cut four-byte character at the end")
            << QByteArray("x\xF0\x9F\x98") << QStringLiteral("x");
        // The two cut lead bytes are dropped, and decoding starts again at the ASCII byte that
        // broke the sequence, so the A is kept and the full character after it decodes normally.
        QTest::newRow("truncated sequence before ascii") << QByteArray("\xE2\x82"
                                                                       "A\xE2\x82\xAC")
                                                         << QStringLiteral("A€");
        // These three rows hold byte patterns that look well formed but that UTF-8 forbids, as the
        // row names state; each is dropped whole and only the a and b around it remain.
        QTest::newRow("overlong slash dropped") << QByteArray("a\xC0\xAF"
                                                              "b")
                                                << QStringLiteral("ab");
        QTest::newRow("encoded surrogate dropped") << QByteArray("a\xED\xA0\x80"
                                                                 "b")
                                                   << QStringLiteral("ab");
        QTest::newRow("above U+10FFFF dropped") << QByteArray("a\xF4\x90\x80\x80"
                                                              "b")
                                                << QStringLiteral("ab");
        QTest::newRow("emoji kept") << QByteArray("\xFF\xF0\x9F\x98\x80") << QStringLiteral("\U0001F600");
        // A lone byte that is valid in Latin-1 is not read as Latin-1: it is dropped like any
        // stray byte, so only the valid à that follows survives.
        QTest::newRow("Latin-1 é in UTF-8 text") << QByteArray("d\xE9j\xC3\xA0") << QStringLiteral("djà");
        // The length 3 is passed because the literal holds a NUL, and QByteArray(const char*)
        // would stop there; the expected QString is built with QChar(0) for the same reason.
        QTest::newRow("NUL is a valid character")
            << QByteArray("a\0b", 3) << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
    }
    void repair()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        // Both entry points must give the same text on every row, and neither may beep: the repair
        // of damaged input makes no sound.
        QCOMPARE(Fncts::NettoiBadEncod(bytes), expected);
        QCOMPARE(Fncts::decodeProgramText(bytes), expected);
        QCOMPARE(fakes().sounds.beeps, 0);
    }

    // Runs the same kinds of damage through Qt's own QByteArray::isValidUtf8: empty input and
    // ASCII with accents pass, while stray continuations, cut sequences, overlong forms and
    // surrogates fail.
    void validity_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("ascii and accents") << QByteArray("caf\xC3\xA9 \xE2\x82\xAC") << true;
        QTest::newRow("stray continuation") << QByteArray("a\x80") << false;
        QTest::newRow("cut at the end") << QByteArray("a\xC3") << false;
        QTest::newRow("overlong") << QByteArray("\xE0\x80\xAF") << false;
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false;
    }
    void validity()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        QCOMPARE(bytes.isValidUtf8(), valid);
    }

    // Each row: a name and how a report shows it.
    void visibleControls_data()
    {
        // C0 controls and DEL become Control Pictures symbols, U+2400 plus the code and U+2421 for
        // DEL, while invisible or reordering characters are spelled out as <U+XXXX>.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain name unchanged")
            << QStringLiteral("Café été.txt") << QStringLiteral("Café été.txt");
        QTest::newRow("line feed and carriage return")
            << QStringLiteral("Icon\r:a\nb") << QStringLiteral("Icon\u240D:a\u240Ab");
        // NUL is added through QChar(0) so that it is not lost; worked: TAB is 0x09 and becomes
        // U+2400 + 9 = U+2409, and 0x1F, the last C0 code, becomes U+241F.
        QTest::newRow("NUL, TAB and the last C0 character")
            << QString(QChar(0)) + QStringLiteral("\t\x1F") << QStringLiteral("\u2400\u2409\u241F");
        QTest::newRow("DEL") << QStringLiteral("a\x7F") << QStringLiteral("a\u2421");
        // The blank is not treated as a control, and a symbol already present in the text passes
        // through unchanged.
        QTest::newRow("blank and the symbols themselves unchanged")
            << QStringLiteral(" \u240A") << QStringLiteral(" \u240A");
        // Characters drawn as nothing or that reorder the text are shown by their code.
        QTest::newRow("right-to-left override: the real extension stays last")
            << QStringLiteral("facture\u202Etxt.exe") << QStringLiteral("facture<U+202E>txt.exe");
        QTest::newRow("line and paragraph separators")
            << QStringLiteral("sep\u2028a\u2029b") << QStringLiteral("sep<U+2028>a<U+2029>b");
        QTest::newRow("marks, embeddings, overrides and isolates")
            << QStringLiteral("\u200E\u200F\u061C\u202A\u202B\u202C\u202D\u2066\u2067\u2068\u2069")
            << QStringLiteral("<U+200E><U+200F><U+061C><U+202A><U+202B><U+202C><U+202D><U+2066><U+2067>"
                              "<U+2068><U+2069>");
        QTest::newRow("zero-width spaces and joiners")
            << QStringLiteral("a\u200Bb\u200Cc\u200Dd\u2060e\uFEFF")
            << QStringLiteral("a<U+200B>b<U+200C>c<U+200D>d<U+2060>e<U+FEFF>");
        // Both treatments apply to one name: the override is spelled out and the line feed becomes
        // its symbol, each in its own place.
        QTest::newRow("control and format characters together")
            << QStringLiteral("\u202Ea\nb") << QStringLiteral("<U+202E>a\u240Ab");
        // The code points next to the listed ones (U+200A, U+2010, U+2027, U+202F, U+2030, U+2070)
        // and a variation selector after a heart must stay, so the matching uses exact code points
        // and not wide ranges.
        QTest::newRow("visible neighbours of those characters unchanged")
            << QStringLiteral("\u200A\u2010\u2027\u202F\u2030\u2070\u2764\uFE0F")
            << QStringLiteral("\u200A\u2010\u2027\u202F\u2030\u2070\u2764\uFE0F");
    }
    void visibleControls()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(Fncts::visibleControls(name), shown);
    }
    // The list asks for every cell it paints: a name without such characters is not copied.
    void visibleControlsSharesAPlainName()
    {
        const QString name = QStringLiteral("Café été.txt").repeated(10);
        // The result of repeated() has a buffer of its own; equal constData pointers show that the
        // returned QString shares that buffer through implicit sharing and holds no copy.
        QCOMPARE(Fncts::visibleControls(name).constData(), name.constData());
    }

    void repairIsLinear()
    {
        // A megabyte of text with a stray byte every 1000 bytes: a window regrown at every step would take
        // minutes.
        QByteArray chunk(999, 'a');
        chunk.append('\xFF');
        const QByteArray big = chunk.repeated(1000);
        QElapsedTimer timer;
        timer.start();
        const QString repaired = Fncts::NettoiBadEncod(big);
        // Each chunk is 999 valid bytes and one stray byte, so the 1000 chunks make 1,000,000
        // bytes, and the repair must keep 999 × 1000 = 999,000 characters.
        QCOMPARE(repaired.size(), 999 * 1000);
        // When the 2-second bound is missed, QVERIFY2 prints the elapsed milliseconds.
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    }

    void fragments_data()
    {
        QTest::addColumn<QString>("tmpl");
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("reported");
        // The template has two ¿% placeholders and so three parts, numbered from 1; a part outside
        // 1 to 3 returns an empty string and sends one developer message.
        const QString names = QStringLiteral("Vous ne pouvez pas supprimer les noms “¿%” et “¿%” !");
        QTest::newRow("fragment 1") << names << 1 << QStringLiteral("Vous ne pouvez pas supprimer les noms “")
                                    << false;
        QTest::newRow("fragment 2") << names << 2 << QStringLiteral("” et “") << false;
        QTest::newRow("fragment 3") << names << 3 << QStringLiteral("” !") << false;
        QTest::newRow("fragment 4 does not exist") << names << 4 << QString() << true;
        QTest::newRow("fragment 0 does not exist") << names << 0 << QString() << true;
        // A template without a placeholder is a single part 1 that holds the whole text.
        QTest::newRow("no placeholder") << QStringLiteral("Rien") << 1 << QStringLiteral("Rien") << false;
        // Adjacent placeholders leave an empty part between them, and a placeholder at the end
        // leaves an empty last part; both parts exist, so nothing is reported, unlike parts 0 and
        // 4.
        QTest::newRow("adjacent placeholders") << QStringLiteral("a¿%¿%b") << 2 << QString() << false;
        QTest::newRow("placeholder at the end") << QStringLiteral("a¿%") << 2 << QString() << false;
    }
    void fragments()
    {
        QFETCH(QString, tmpl);
        QFETCH(int, part);
        QFETCH(QString, expected);
        QFETCH(bool, reported);
        QCOMPARE(Fncts::FracTexte(tmpl, part), expected);
        // Only the message count separates a missing part from an existing but empty one, because
        // both return an empty string.
        QCOMPARE(fakes().devCheck.messages.size(), reported ? 1 : 0);
    }

    void missingFragmentMessage()
    {
        // The message names the function and the part asked for, Partie = -2 here, then repeats
        // the whole template after a blank line.
        Fncts::FracTexte(QStringLiteral("a¿%b"), -2);
        QCOMPARE(fakes().devCheck.messages,
                 QStringList{
                     QStringLiteral("Error ! Please contact the authors.\nFracTexte. Partie = -2\n \na¿%b")});
    }

    void booleanText_data()
    {
        QTest::addColumn<bool>("b");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("expected");
        // Per these rows, style 0 spells True or False, style 1 gives a digit, style 2 gives a
        // letter (N for false), and any other style gives an empty string.
        QTest::newRow("style 0 true") << true << 0 << QStringLiteral("True");
        QTest::newRow("style 0 false") << false << 0 << QStringLiteral("False");
        QTest::newRow("style 1") << true << 1 << QStringLiteral("1");
        QTest::newRow("style 2") << false << 2 << QStringLiteral("N");
        QTest::newRow("other style") << true << 5 << QString();
    }
    void booleanText()
    {
        QFETCH(bool, b);
        QFETCH(int, style);
        QFETCH(QString, expected);
        QCOMPARE(Fncts::MyCstr(b, style), expected);
    }

    void flagsToText_data()
    {
        QTest::addColumn<QList<bool>>("flags");
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("expected");
        // last is the inclusive index of the last flag written: 1 writes both flags joined by the
        // separator, -1 writes none, and an index past the list stops at the list's end.
        QTest::newRow("last -1") << QList<bool>{true} << -1 << QString();
        QTest::newRow("two flags") << QList<bool>{true, false} << 1 << QStringLiteral("True\tFalse");
        QTest::newRow("first only") << QList<bool>{true, false} << 0 << QStringLiteral("True");
        QTest::newRow("last past the list") << QList<bool>{false} << 3 << QStringLiteral("False");
    }
    void flagsToText()
    {
        QFETCH(QList<bool>, flags);
        QFETCH(int, last);
        QFETCH(QString, expected);
        QCOMPARE(Fncts::TransfTabDrapTxt(flags, last, QStringLiteral("\t")), expected);
    }

    void textToFlags_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("sep");
        QTest::addColumn<QList<bool>>("expected");
        // count fixes the length of the result, and missing fields are false: "True\tFalse" with
        // count 3 gives {true, false, false}. Fields are trimmed and compared with true without
        // regard to case; any other text, even 1 or yes, is false.
        QTest::newRow("two fields, count 3")
            << QStringLiteral("True\tFalse") << 3 << QStringLiteral("\t") << QList<bool>{true, false, false};
        QTest::newRow("lower case with blanks")
            << QStringLiteral("  true \tFalse") << 2 << QStringLiteral("\t") << QList<bool>{true, false};
        QTest::newRow("other text is false")
            << QStringLiteral("1\tyes\tTrue") << 3 << QStringLiteral("\t") << QList<bool>{false, false, true};
        // A count of 0 or below gives an empty list, whatever the text holds.
        QTest::newRow("count 0") << QStringLiteral("True") << 0 << QStringLiteral("\t") << QList<bool>{};
        QTest::newRow("count negative")
            << QStringLiteral("True") << -4 << QStringLiteral("\t") << QList<bool>{};
        QTest::newRow("empty text") << QString() << 2 << QStringLiteral("\t") << QList<bool>{false, false};
        // With an empty separator the whole text is read as the first field, so "True" gives
        // {true, false}.
        QTest::newRow("empty separator")
            << QStringLiteral("True") << 2 << QString() << QList<bool>{true, false};
        // Round trip: TransfTabDrapTxt with last 2 writes all three flags joined by ';', and
        // reading them back with count 3 must restore the same list.
        QTest::newRow("round trip") << Fncts::TransfTabDrapTxt({false, true, true}, 2, QStringLiteral(";"))
                                    << 3 << QStringLiteral(";") << QList<bool>{false, true, true};
    }
    void textToFlags()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(QString, sep);
        QFETCH(QList<bool>, expected);
        QCOMPARE(Fncts::TransfTxtTabDrap(text, count, sep), expected);
    }
};

VORTHANEL_TEST_MAIN(TestFnctsText)
#include "tst_fnctstext.moc"
