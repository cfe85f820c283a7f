/*
 * Table-driven tests of the Forms conversions that turn settings text into values and back:
 * booleans, truncating integers at three widths, exact integers, window rectangles, separated
 * lists and the lines of a file. Each _data function fills QtTest rows that the matching test
 * fetches and checks against one Forms call, so a new case needs only a row. listForms and
 * joinKeepsPlaces also check that joining and splitting agree with each other.
 */
#include "tst_settings.h"

#include "SettingsForms.h"

#include <QtTest>

using namespace Settings;

void TestSettings::booleanForm_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("expected");
    // Only the exact word True, with surrounding blanks trimmed, is true; case matters, and any
    // other word or digit reads as false.
    QTest::newRow("True") << "True" << true;
    QTest::newRow("blanks around") << "  True \t" << true;
    QTest::newRow("False") << "False" << false;
    QTest::newRow("lower case") << "true" << false;
    QTest::newRow("yes") << "yes" << false;
    QTest::newRow("one") << "1" << false;
    QTest::newRow("empty") << "" << false;
}

void TestSettings::booleanForm()
{
    QFETCH(QString, value);
    QFETCH(bool, expected);
    QCOMPARE(Forms::readBool(value), expected);
}

void TestSettings::integerForm_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("int32");
    QTest::addColumn<int>("int16");
    QTest::addColumn<int>("int8");
    QTest::newRow("plain") << "42" << 42 << 42 << 42;
    QTest::newRow("negative") << "-7" << -7 << -7 << -7;
    // The number is read up to the first character that cannot continue it; fractions are cut
    // toward zero, so -3.9 gives -3, and text with no leading number gives 0.
    QTest::newRow("fraction truncated") << "2.9" << 2 << 2 << 2;
    QTest::newRow("negative fraction toward zero") << "-3.9" << -3 << -3 << -3;
    QTest::newRow("rest ignored") << "12abc" << 12 << 12 << 12;
    QTest::newRow("not a number") << "abc" << 0 << 0 << 0;
    QTest::newRow("empty") << "" << 0 << 0 << 0;
    QTest::newRow("leading blanks") << "  5" << 5 << 5 << 5;
    QTest::newRow("plus sign") << "+5" << 5 << 5 << 5;
    // The 16- and 8-bit forms keep the low bits of the 32-bit result: 70000 - 65536 = 4464, 70000
    // - 273 × 256 = 112, and 300 - 256 = 44.
    QTest::newRow("low 16 bits of 65537") << "65537" << 65537 << 1 << 1;
    QTest::newRow("low 16 bits of 70000") << "70000" << 70000 << 4464 << 112;
    QTest::newRow("low 8 bits of 300") << "300" << 300 << 300 << 44;
    // 2147483647 has all its low 16 bits set, so both narrow forms read -1.
    QTest::newRow("largest 32-bit") << "2147483647" << 2147483647 << -1 << -1;
    // Any value outside 32 bits, of either sign, gives -2147483648, whose low 16 and 8 bits are
    // all 0.
    QTest::newRow("beyond 32 bits") << "2147483648" << int(-2147483648LL) << 0 << 0;
    QTest::newRow("beyond 64 bits") << "99999999999999999999999" << int(-2147483648LL) << 0 << 0;
    QTest::newRow("beyond 64 bits negative") << "-99999999999999999999999" << int(-2147483648LL) << 0 << 0;
}

void TestSettings::integerForm()
{
    QFETCH(QString, value);
    QFETCH(int, int32);
    QFETCH(int, int16);
    QFETCH(int, int8);
    QCOMPARE(Forms::readInt32(value), int32);
    QCOMPARE(int(Forms::readInt16(value)), int16);
    QCOMPARE(int(Forms::readInt8(value)), int8);
}

// Unlike the truncating forms, only the canonical decimal writing is accepted: a minus sign but no
// plus, no leading zero, no "-0", no fraction or blanks, over the whole qint64 range and nothing
// beyond it.
void TestSettings::exactInteger_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("5") << "5" << true << qint64(5);
    QTest::newRow("-99") << "-99" << true << qint64(-99);
    QTest::newRow("0") << "0" << true << qint64(0);
    QTest::newRow("-0") << "-0" << false << qint64(0);
    QTest::newRow("leading zero") << "05" << false << qint64(0);
    QTest::newRow("plus") << "+5" << false << qint64(0);
    QTest::newRow("fraction") << "5.0" << false << qint64(0);
    QTest::newRow("trailing blank") << "5 " << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("largest 64-bit") << "9223372036854775807" << true << std::numeric_limits<qint64>::max();
    QTest::newRow("smallest 64-bit") << "-9223372036854775808" << true << std::numeric_limits<qint64>::min();
    QTest::newRow("beyond 64 bits") << "9223372036854775808" << false << qint64(0);
}

void TestSettings::exactInteger()
{
    QFETCH(QString, value);
    QFETCH(bool, accepted);
    QFETCH(qint64, expected);
    const auto n = Forms::readExactInteger(value);
    QCOMPARE(n.has_value(), accepted);
    if (accepted)
        QCOMPARE(*n, expected);
}

void TestSettings::rectangleForm_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("four fields") << "20,68,860,640" << QList<int>{20, 68, 860, 640};
    // Missing fields are 0 and a fifth field is ignored; each field is truncated and keeps only 16
    // bits, so 12.7 gives 12 and 70000 gives 4464.
    QTest::newRow("two fields") << "10,20" << QList<int>{10, 20, 0, 0};
    QTest::newRow("mixed fields, fifth ignored") << "12.7,-3.9,abc,400,9" << QList<int>{12, -3, 0, 400};
    QTest::newRow("field of 70000") << "70000,0,0,0" << QList<int>{4464, 0, 0, 0};
    QTest::newRow("empty") << "" << QList<int>{0, 0, 0, 0};
}

void TestSettings::rectangleForm()
{
    QFETCH(QString, value);
    QFETCH(QList<int>, expected);
    const WindowRect r = Forms::readRect(value);
    QCOMPARE((QList<int>{r.Left, r.Top, r.Width, r.Height}), expected);
}

void TestSettings::listForms_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QStringList>("expected");
    // An empty value is an empty list, but a lone separator is two empty entries; blanks around
    // entries are kept as they are.
    QTest::newRow("empty value is an empty list") << ""
                                                  << "\t" << QStringList{};
    QTest::newRow("one entry") << ".txt"
                               << "\t" << QStringList{".txt"};
    QTest::newRow("blanks kept") << " a \t b"
                                 << "\t" << QStringList{" a ", " b"};
    QTest::newRow("empty entries in the middle kept") << "a\t\tb"
                                                      << "\t" << QStringList{"a", "", "b"};
    QTest::newRow("only a separator") << "\t"
                                      << "\t" << QStringList{"", ""};
    QTest::newRow("colon list, first a space") << " :_"
                                               << ":" << QStringList{" ", "_"};
}

void TestSettings::listForms()
{
    QFETCH(QString, value);
    QFETCH(QString, separator);
    QFETCH(QStringList, expected);
    QCOMPARE(Forms::splitList(value, separator.at(0)), expected);
    // Joining the expected entries must give back the original text exactly.
    if (!expected.isEmpty())
        QCOMPARE(Forms::joinList(expected, separator.at(0)), value);
}

// An entry holding the separator, a line feed or a carriage return is written as an empty entry,
// so "b\tc" between "a" and "d" gives "a\t\td", which still splits into three entries.
void TestSettings::joinKeepsPlaces_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("expected");
    QTest::newRow("tab inside an entry") << QStringList{"a", "b\tc", "d"} << "\t"
                                         << "a\t\td";
    QTest::newRow("line feed inside an entry") << QStringList{"a", "b\nc"} << "\t"
                                               << "a\t";
    QTest::newRow("carriage return inside an entry") << QStringList{"Icon\r", "x"} << "\t"
                                                     << "\tx";
    QTest::newRow("colon inside a colon-list entry") << QStringList{"a", "b:c", "d"} << ":"
                                                     << "a::d";
    QTest::newRow("empty list") << QStringList{} << "\t"
                                << "";
}

void TestSettings::joinKeepsPlaces()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, separator);
    QFETCH(QString, expected);
    const QString joined = Forms::joinList(entries, separator.at(0));
    QCOMPARE(joined, expected);
    // Only the count is checked on the way back: the emptied entries are lost, but no entry shifts
    // place.
    QCOMPARE(Forms::splitList(joined, separator.at(0)).size(), entries.size());
}

// complete false marks a read cut short, and the unterminated last line is then left out; a
// complete read keeps it.
void TestSettings::linesOfAFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("LF") << QByteArray("a\nb\n") << true << QStringList{"a", "b"};
    QTest::newRow("CRLF") << QByteArray("a\r\nb\r\n") << true << QStringList{"a", "b"};
    QTest::newRow("no line end at the end") << QByteArray("a\nb") << true << QStringList{"a", "b"};
    QTest::newRow("cut short: last line left out") << QByteArray("a\nb") << false << QStringList{"a"};
    QTest::newRow("blank line kept") << QByteArray("a\n\nb\n") << true << QStringList{"a", "", "b"};
    // Only a line feed ends a line; a lone carriage return stays inside it and is removed only
    // right before a line feed.
    QTest::newRow("carriage return inside kept") << QByteArray("a\rb\n") << true << QStringList{"a\rb"};
    // Invalid bytes are dropped one by one: the stray byte after "caf" goes, the complete two-byte
    // sequence stays, and the unfinished sequence at the line end goes.
    QTest::newRow("invalid UTF-8 bytes dropped") << QByteArray("caf\xE9\n\xC3\xA9t\xC3\n") << true
                                                 << QStringList{"caf", QString::fromUtf8("\xC3\xA9t")};
    // A leading byte-order mark is not part of the first line.
    QTest::newRow("byte-order mark dropped") << QByteArray("\xEF\xBB\xBF"
                                                           "a\n")
                                             << true << QStringList{"a"};
    // No bytes give no lines, not one empty line.
    QTest::newRow("empty") << QByteArray() << true << QStringList{};
}

void TestSettings::linesOfAFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, complete);
    QFETCH(QStringList, expected);
    QCOMPARE(Forms::splitLines(bytes, complete), expected);
}
