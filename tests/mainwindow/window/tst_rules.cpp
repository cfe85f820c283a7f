// The window's rules: the screen it needs, the day of the daily update check, the option texts it shows
// and the column-width texts of the list.

#include "ColumnWidths.h"
#include "WindowRules.h"

#include <QtTest>

using namespace MainWindow;

class RulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // 880x620 is the smallest accepted size, and each failing row misses it by one point in one
    // direction. The offscreen 800x800 fails on width only. An empty QSize, which is -1x-1, counts
    // as too small.
    void screenTooSmall_data()
    {
        QTest::addColumn<QSize>("display");
        QTest::addColumn<bool>("tooSmall");
        QTest::newRow("exactly the minimum plus 60 each way") << QSize(880, 620) << false;
        QTest::newRow("one point too narrow") << QSize(879, 620) << true;
        QTest::newRow("one point too low") << QSize(880, 619) << true;
        QTest::newRow("the offscreen default 800x800") << QSize(800, 800) << true;
        QTest::newRow("full HD") << QSize(1920, 1080) << false;
        QTest::newRow("no display") << QSize() << true;
    }
    void screenTooSmall()
    {
        QFETCH(QSize, display);
        QFETCH(bool, tooSmall);
        QCOMPARE(MainWindow::screenTooSmall(display), tooSmall);
    }

    // The whole frame, title bar included, within the main display's free area: the window made lower as far
    // as its minimum allows, then moved in.
    void boundsFitWithTheFrame_data()
    {
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("expected");
        // The frame adds 1 on each side, 20 for the title bar and 5 below, so the whole frame is 2
        // points wider and 25 points taller than the bounds.
        const QMargins openbox(1, 20, 1, 5);
        const QRect small(0, 0, 1024, 620);
        const QRect full(0, 0, 1920, 1080);
        // 620 + 25 = 645 does not fit a 620-point area, so the height drops to 620 - 25 = 595. The
        // top moves to 20 so that the title bar starts at 0.
        QTest::newRow("default bounds on 1024x620 under a window manager")
            << QRect(20, 0, 860, 620) << openbox << small << QRect(20, 20, 860, 595);
        QTest::newRow("no window manager yet: no frame")
            << QRect(20, 0, 860, 620) << QMargins() << small << QRect(20, 0, 860, 620);
        // The free area is 25..620, or 595 points, which is less than 579 + 25 = 604. The height
        // therefore stays at the 579 minimum, and the top becomes 25 + 20 = 45 to keep the title
        // bar inside.
        QTest::newRow("under a top panel")
            << QRect(20, 0, 860, 620) << openbox << QRect(0, 25, 1024, 595) << QRect(20, 45, 860, 579);
        QTest::newRow("free area below the minimum with its frame: the title bar stays in it")
            << QRect(20, 0, 860, 620) << openbox << QRect(0, 50, 1024, 570) << QRect(20, 70, 860, 579);
        // The right frame edge would be 300 + 860 + 1 = 1161 > 1024, so x = 1024 - 1 - 860 = 163.
        // The bottom would be 100 + 579 + 5 = 684 > 620, so y = 620 - 5 - 579 = 36.
        QTest::newRow("past the right edge")
            << QRect(300, 100, 860, 579) << openbox << small << QRect(163, 36, 860, 579);
        QTest::newRow("1920x1080: kept")
            << QRect(530, 230, 860, 620) << openbox << full << QRect(530, 230, 860, 620);
        QTest::newRow("1920x1080, saved at the top edge: the title bar on the screen")
            << QRect(530, 0, 860, 620) << openbox << full << QRect(530, 20, 860, 620);
    }
    void boundsFitWithTheFrame()
    {
        QFETCH(QRect, bounds);
        QFETCH(QMargins, frame);
        QFETCH(QRect, available);
        QFETCH(QRect, expected);
        // 579 is the floor of the lowering seen in the rows: no fitted height goes below it.
        const QSize minimum(820, 579);
        const QRect fitted = fitOnScreen(bounds, frame, available, minimum);
        QCOMPARE(fitted, expected);
        // Containment is only required when the area holds the minimum height plus the frame (579
        // + 25). Below that, the title bar stays inside but the bottom edge leaves the area; in
        // the top-panel row it reaches 45 + 579 + 5 = 629 > 620.
        if (available.height() >= minimum.height() + frame.top() + frame.bottom())
            QVERIFY(available.contains(fitted.marginsAdded(frame)));
    }

    // A check is due only with automatic checks on and with today on a later UTC day than the last
    // launch. Clock time and local dates do not count.
    void dailyCheck_data()
    {
        QTest::addColumn<bool>("autoCheck");
        QTest::addColumn<QDateTime>("today");
        QTest::addColumn<QDateTime>("lastLaunch");
        QTest::addColumn<bool>("due");
        // The two times are two minutes apart but fall on either side of a UTC midnight.
        const QDateTime d2359 = QDateTime(QDate(2024, 3, 9), QTime(23, 59), Qt::UTC);
        const QDateTime d0001 = QDateTime(QDate(2024, 3, 10), QTime(0, 1), Qt::UTC);
        QTest::newRow("23:59 UTC, then 00:01 UTC the next day") << true << d0001 << d2359 << true;
        QTest::newRow("twice on one UTC day")
            << true << QDateTime(QDate(2024, 3, 10), QTime(22, 0), Qt::UTC) << d0001 << false;
        // 00:30 in Paris is still the previous UTC day.
        QTest::newRow("past local midnight, same UTC day")
            << true << QDateTime(QDate(2024, 3, 10), QTime(0, 30), QTimeZone("Europe/Paris"))
            << QDateTime(QDate(2024, 3, 9), QTime(12, 0), Qt::UTC) << false;
        QTest::newRow("automatic check off") << false << d0001 << d2359 << false;
        // A clock set back gives false, so the rule asks for a later UTC day, not just a different
        // one.
        QTest::newRow("clock set back") << true << d2359 << d0001 << false;
        QTest::newRow("a year later") << true << d0001.addYears(1) << d0001 << true;
        // The day rule must also hold for times before 1970.
        QTest::newRow("before 1970, next day")
            << true << QDateTime(QDate(1969, 12, 31), QTime(0, 0), Qt::UTC)
            << QDateTime(QDate(1969, 12, 30), QTime(23, 0), Qt::UTC) << true;
    }
    void dailyCheck()
    {
        QFETCH(bool, autoCheck);
        QFETCH(QDateTime, today);
        QFETCH(QDateTime, lastLaunch);
        QFETCH(bool, due);
        QCOMPARE(dailyCheckDue(autoCheck, today, lastLaunch), due);
    }

    // Positive values get a leading plus, zero has no sign and negative values keep their minus.
    // The lowest 32-bit value must come out in full.
    void signedText_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("multiplier 1") << qint64(1) << "+1";
        QTest::newRow("addend 0") << qint64(0) << "0";
        QTest::newRow("shift -30") << qint64(-30) << "-30";
        QTest::newRow("shift 86400") << qint64(86400) << "+86400";
        QTest::newRow("lowest 32-bit") << qint64(-2147483648LL) << "-2147483648";
    }
    void signedText()
    {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        QCOMPARE(signedFieldText(value), text);
    }

    // kind chooses the rule. A RechTxt with a tab is refused and shows the fallback, while a kept
    // search text is brought to NFC. A RemplTxt with a colon is refused, but an empty one is shown
    // as it is. An Ext that lacks its dot or is empty shows ".txt", the fallback's value, and a
    // dotted one is kept.
    void shownOptionText_data()
    {
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("shown");
        QTest::newRow("missing key: the loader's refused text") << "a\t"
                                                                << "RechTxt"
                                                                << ":."
                                                                << ":.";
        QTest::newRow("search text kept") << "abc"
                                          << "RechTxt"
                                          << ":."
                                          << "abc";
        QTest::newRow("search text brought to NFC") << QStringLiteral("e\u0301") << "RechTxt"
                                                    << ":." << QStringLiteral("\u00E9");
        QTest::newRow("replacement with a colon") << "a:b"
                                                  << "RemplTxt"
                                                  << "_"
                                                  << "_";
        QTest::newRow("empty replacement is allowed") << ""
                                                      << "RemplTxt"
                                                      << "_"
                                                      << "";
        QTest::newRow("extension without its dot") << "txt"
                                                   << "Ext"
                                                   << ".txt"
                                                   << ".txt";
        QTest::newRow("empty extension") << ""
                                         << "Ext"
                                         << ".txt"
                                         << ".txt";
        QTest::newRow("extension kept") << ".jpeg"
                                        << "Ext"
                                        << ".txt"
                                        << ".jpeg";
    }
    void shownOptionText()
    {
        QFETCH(QString, kept);
        QFETCH(QString, kind);
        QFETCH(QString, fallback);
        QFETCH(QString, shown);
        QCOMPARE(MainWindow::shownOptionText(kept, kind, fallback), shown);
    }

    // Worked first row on 760 points: the fixed widths sum to 40 + 40 + 60 + 140 + 20 = 300 and
    // 25% gives 190, so the star gets 760 - 300 - 190 = 270. On 200 points the rest is negative
    // and the star gets 0. Two stars split 110 - 10 into 50 each.
    void columnWidths_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("available");
        QTest::addColumn<QList<int>>("widths");
        QTest::newRow("the designed widths in a 760-point list")
            << "40,*,40,25%,60,140,20,0,0,0" << 760 << QList<int>{40, 270, 40, 190, 60, 140, 20, 0, 0, 0};
        QTest::newRow("the star never goes below 0")
            << "40,*,40,25%,60,140,20,0,0,0" << 200 << QList<int>{40, 0, 40, 50, 60, 140, 20, 0, 0, 0};
        QTest::newRow("two stars share") << "10,*,*" << 110 << QList<int>{10, 50, 50};
        QTest::newRow("plain widths, blanks allowed") << " 40, 120 ,40" << 500 << QList<int>{40, 120, 40};
        // Columns without an entry take the fallback width passed to resolveColumnWidths, here
        // 100.
        QTest::newRow("fewer entries than columns") << "40" << 500 << QList<int>{40, 100, 100};
    }
    void columnWidths()
    {
        QFETCH(QString, text);
        QFETCH(int, available);
        QFETCH(QList<int>, widths);
        const auto parsed = parseColumnWidths(text);
        QVERIFY(parsed.has_value());
        // The arguments are the parsed entries, the column count, the list width and the fallback
        // width for missing entries.
        QCOMPARE(resolveColumnWidths(*parsed, int(widths.size()), available, 100), widths);
    }

    // Each row: the text, the list's width, and the widths with column 0 kept at 62 points or more.
    void columnWidthsWithFloor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("available");
        QTest::addColumn<QList<int>>("widths");
        // 40 is raised to 62, and the 22 extra points come out of the star: 270 becomes 248.
        QTest::newRow("a narrower width raised, the star giving the room")
            << "40,*,40,25%,60,140,20,0,0,0" << 760 << QList<int>{62, 248, 40, 190, 60, 140, 20, 0, 0, 0};
        QTest::newRow("a narrower plain width raised") << "40,120,40" << 500 << QList<int>{62, 120, 40};
        // 5% of 400 is 20, which is raised to 62; the star then takes 400 - 62 = 338.
        QTest::newRow("a narrower percentage raised") << "5%,*" << 400 << QList<int>{62, 338};
        // The rest, 400 - 300 = 100, gives each star 50. The first is raised to 62, and the other
        // star gets what is left: 100 - 62 = 38.
        QTest::newRow("a star column raised, the other stars sharing the rest")
            << "*,300,*" << 400 << QList<int>{62, 300, 38};
        QTest::newRow("a star column left without room raised") << "*,500" << 400 << QList<int>{62, 500};
        QTest::newRow("a wider width kept") << "80,*" << 400 << QList<int>{80, 320};
        // A width of 0 is not raised, so a hidden column stays hidden despite the floor.
        QTest::newRow("a hidden column stays hidden") << "0,*" << 400 << QList<int>{0, 400};
        // An empty text parses to no entries. Both columns start at the fallback 50, and only
        // column 0 is raised.
        QTest::newRow("a missing entry's fallback raised") << "" << 400 << QList<int>{62, 50};
    }
    void columnWidthsWithFloor()
    {
        QFETCH(QString, text);
        QFETCH(int, available);
        QFETCH(QList<int>, widths);
        const auto parsed = parseColumnWidths(text);
        QVERIFY(parsed.has_value());
        // ColumnFloor{0, 62} keeps column 0 at 62 or more; the fallback width here is 50.
        QCOMPARE(resolveColumnWidths(*parsed, int(widths.size()), available, 50, ColumnFloor{0, 62}), widths);
    }

    // A word, a negative number, a bare percent sign and an empty entry between commas are
    // refused. Blanks around numbers and a wholly empty text are accepted, as the rows above show.
    void columnWidthsRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a word") << "40,wide,40";
        QTest::newRow("a negative width") << "40,-3";
        QTest::newRow("a percentage without number") << "%,40";
        QTest::newRow("an empty entry") << "40,,40";
    }
    void columnWidthsRefused()
    {
        QFETCH(QString, text);
        QVERIFY(!parseColumnWidths(text).has_value());
    }
};

// Runs the rules tests and returns QTest::qExec's count of failed tests.
int runRulesTests(int argc, char** argv)
{
    RulesTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_rules.moc"
