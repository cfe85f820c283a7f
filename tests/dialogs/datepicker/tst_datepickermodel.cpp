// The date picker's rules on a fake wall clock: placement, the range and its beep, day pinning in the
// time-only mode, the arrows' steps, typed fields (the daylight-saving days of Paris included), the
// live clock's period and the key mapping.

#include "DatePickerModel.h"
#include "TestMain.h"

using namespace DatePicker;
using TestSupport::fakes;

// Lets `KeyAction` be used as a QTest data column in `keys_data`.
Q_DECLARE_METATYPE(DatePicker::KeyAction)

namespace {

// Parses local wall times with milliseconds; text in another form gives an invalid date.
QDateTime at(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// The same format as `at`, so compared strings include the milliseconds.
QString shown(const QDateTime& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

} // namespace

class TstDatePickerModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { fakes().reset(); }
    // Fails any test that left development-check messages; a test that expects one must clear it
    // itself.
    void cleanup()
    {
        QVERIFY2(fakes().devCheck.messages.isEmpty(), qPrintable(fakes().devCheck.messages.join('|')));
    }

    // The 304×228 window is kept inside the display: x within [0, width − 304] and y within [60,
    // height − 228].
    void placement_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<QSize>("display");
        QTest::addColumn<QPoint>("placed");
        const QSize full(1920, 1080);
        QTest::newRow("inside") << 500 << 300 << full << QPoint(500, 300);
        QTest::newRow("left of the display") << -50 << 300 << full << QPoint(0, 300);
        QTest::newRow("past the right edge") << 5000 << 300 << full << QPoint(1920 - 304, 300);
        QTest::newRow("under the menu bar") << 500 << 10 << full << QPoint(500, 60);
        QTest::newRow("past the bottom") << 500 << 5000 << full << QPoint(500, 1080 - 228);
        // On a 200×100 display the right and bottom limits win: 200 − 304 = −104 and 100 − 228 =
        // −128.
        QTest::newRow("display smaller than the window")
            << 10 << 100 << QSize(200, 100) << QPoint(-104, -128);
    }
    void placement()
    {
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(QSize, display);
        QFETCH(QPoint, placed);
        QCOMPARE(placeWindow(left, top, display, QSize(304, 228)), placed);
    }

    // The milliseconds are dropped from both the given and the current date.
    void startDropsTheFraction()
    {
        DatePickerModel m;
        const View v = m.start(at("2021-03-04 05:06:07.890"), 0);
        QCOMPARE(shown(m.DateRet()), QStringLiteral("2021-03-04 05:06:07.000"));
        QCOMPARE(m.date(), m.DateRet());
        // The year row counts from 1904, so 2021 is row 117; the month row is zero-based, so March
        // is 2.
        QCOMPARE(v.yearRow, 2021 - 1904);
        QCOMPARE(v.monthRow, 2);
        QCOMPARE(QStringList({v.fields[0], v.fields[1], v.fields[2]}), QStringList({"05", "06", "07"}));
        QCOMPARE(v.label, QStringLiteral("4 mars 2021 05:06:07"));
        // The year list runs from 1904 to 2039 inclusive: 136 rows.
        QCOMPARE(yearRows().size(), 136);
        QCOMPARE(yearRows().constFirst(), QStringLiteral("1904"));
        QCOMPARE(yearRows().constLast(), QStringLiteral("2039"));
    }

    // Modes: 0 date and time, 1 date only, 2 time only; any other value gives a marked label.
    void labelByMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("label");
        QTest::newRow("date and time") << 0 << QStringLiteral("31 janv. 2021 23:30:00");
        QTest::newRow("date only") << 1 << QStringLiteral("31 janv. 2021");
        QTest::newRow("time only") << 2 << QStringLiteral("23:30:00");
        QTest::newRow("unknown") << 9 << QStringLiteral("### 9 ###");
    }
    void labelByMode()
    {
        QFETCH(int, mode);
        QFETCH(QString, label);
        QCOMPARE(mediumLabel(at("2021-01-31 23:30:00.000"), mode), label);
    }

    // An unknown mode adds a "DisplMod = n" line to the list and falls back to 0; a known mode is
    // returned unchanged with no line.
    void unknownModeIsReportedAndBecomesZero()
    {
        QStringList lines;
        QCOMPARE(normaliseMode(7, &lines), 0);
        QCOMPARE(lines.constLast(), QStringLiteral("DisplMod = 7"));
        lines.clear();
        QCOMPARE(normaliseMode(2, &lines), 2);
        QVERIFY(lines.isEmpty());
    }

    // Arrows from a start date and mode; the step is elapsed time, and the time-only mode pins the day.
    void arrows_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("given");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("focus");
        QTest::addColumn<bool>("up");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("beeps");
        // Focus 0, 1 and 2 are the hour, minute and second fields.
        QTest::newRow("hour up") << "2021-05-10 10:00:00.000"
                                 << "" << 0 << 0 << true << false << "2021-05-10 11:00:00.000" << 0;
        // With shift the hour step is three hours: 22:10 becomes 01:10 on the next day.
        QTest::newRow("hour up with shift across midnight")
            << "2021-05-10 22:10:00.000"
            << "" << 0 << 0 << true << true << "2021-05-11 01:10:00.000" << 0;
        // With shift the minute step is five minutes: 10:02 becomes 09:57.
        QTest::newRow("minute down with shift")
            << "2021-05-10 10:02:00.000"
            << "" << 0 << 1 << false << true << "2021-05-10 09:57:00.000" << 0;
        // With shift the second step is five seconds, crossing into the new year.
        QTest::newRow("second up with shift across the year")
            << "2021-12-31 23:59:58.000"
            << "" << 0 << 2 << true << true << "2022-01-01 00:00:03.000" << 0;
        // A step below 1904-01-01 00:00:00 keeps the date and beeps once.
        QTest::newRow("below the minimum beeps and holds")
            << "1904-01-01 00:00:00.000"
            << "" << 0 << 2 << false << false << "1904-01-01 00:00:00.000" << 1;
        // 23:30 plus one hour passes the end of the range, so the date becomes the maximum,
        // 2039-12-31 23:59:59, with one beep.
        QTest::newRow("above the maximum beeps and holds")
            << "2039-12-31 23:30:00.000"
            << "" << 0 << 0 << true << false << "2039-12-31 23:59:59.000" << 1;
        // One hour after 23:30 lands on 1 February at 00:30; the time-only mode moves it back to
        // 31 January, the given day.
        QTest::newRow("time only: day carried forward is pinned back")
            << "2021-01-31 23:30:00.000"
            << "2021-01-31 12:00:00.000" << 2 << 0 << true << false << "2021-01-31 00:30:00.000" << 0;
        // One hour before 00:10 lands on 29 February at 23:10; it is moved forward to the given 1
        // March.
        QTest::newRow("time only: leap-day carry is pinned forward")
            << "2020-03-01 00:10:00.000"
            << "2020-03-01 12:00:00.000" << 2 << 0 << false << false << "2020-03-01 23:10:00.000" << 0;
        QTest::newRow("date and time: no pinning")
            << "2021-01-31 23:30:00.000"
            << "2021-01-31 12:00:00.000" << 0 << 0 << true << false << "2021-02-01 00:30:00.000" << 0;
    }
    // `given`, when present, starts the model and so sets the day that time-only pinning refers
    // to.
    void arrows()
    {
        QFETCH(QString, start);
        QFETCH(QString, given);
        QFETCH(int, mode);
        QFETCH(int, focus);
        QFETCH(bool, up);
        QFETCH(bool, shift);
        QFETCH(QString, result);
        QFETCH(int, beeps);
        DatePickerModel m;
        m.start(at(qPrintable(given.isEmpty() ? start : given)), mode);
        if (!given.isEmpty()) {
            // Reach the start through the hour field, which never leaves the day.
            const QDateTime s = at(qPrintable(start));
            m.typeField(0, QString::number(s.time().hour()));
            m.typeField(1, QString::number(s.time().minute()));
            m.typeField(2, QString::number(s.time().second()));
            // The day must still be the start's day before the arrow is tried.
            QCOMPARE(m.date().date(), s.date());
        }
        m.HrMnScFocus = focus;
        const View v = m.arrow(up, shift);
        QCOMPARE(shown(m.date()), result);
        QCOMPARE(fakes().sounds.beeps, beeps);
        // Characters 17–18 of "yyyy-MM-dd HH:mm:ss.zzz" are the seconds, which the view's third
        // field must show.
        QCOMPARE(v.fields[2], result.mid(17, 2));
    }

    // Days of the month compared with the given date's in the time-only mode.
    void dayPinning_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("reached");
        QTest::addColumn<QString>("pinned");
        // Pinning undoes only a one-day move away from the given day; a two-day move stays.
        QTest::newRow("one day later") << "2021-05-10"
                                       << "2021-05-11"
                                       << "2021-05-10";
        QTest::newRow("one day earlier") << "2021-05-10"
                                         << "2021-05-09"
                                         << "2021-05-10";
        QTest::newRow("two days later stays") << "2021-05-10"
                                              << "2021-05-12"
                                              << "2021-05-12";
        // Month ends count too: 31 May to 1 June is one day later and is pinned back.
        QTest::newRow("31st wrapped to the 1st") << "2021-05-31"
                                                 << "2021-06-01"
                                                 << "2021-05-31";
        QTest::newRow("1st wrapped to the 30th") << "2021-05-01"
                                                 << "2021-04-30"
                                                 << "2021-05-01";
    }
    void dayPinning()
    {
        QFETCH(QString, given);
        QFETCH(QString, reached);
        QFETCH(QString, pinned);
        const QDate g = QDate::fromString(given, Qt::ISODate);
        DatePickerModel m;
        m.start(QDateTime(g, QTime(12, 0)), 2);
        m.chooseDay(QDate::fromString(reached, Qt::ISODate));
        QCOMPARE(m.date().date().toString(Qt::ISODate), pinned);
        // Choosing a day leaves the time at 12:00.
        QCOMPARE(m.date().time(), QTime(12, 0));
    }

    void monthAndYear()
    {
        DatePickerModel m;
        m.start(at("2011-03-15 10:00:00.000"), 0);
        // Month 0 is January; day and time are kept, and the view asks for the year to be
        // rewritten.
        View v = m.chooseMonth(0);
        QCOMPARE(shown(m.date()), QStringLiteral("2011-01-15 10:00:00.000"));
        QVERIFY(v.writeYear);
        // 1904 is the first year of the range and is taken without a beep; this time the year is
        // not rewritten.
        v = m.chooseYear(1904);
        QCOMPARE(shown(m.date()), QStringLiteral("1904-01-15 10:00:00.000"));
        QVERIFY(!v.writeYear);
        QCOMPARE(fakes().sounds.beeps, 0);
    }

    // Typed texts: what the date becomes, whether the field is rewritten, and the beep of a refusal.
    void typedFields_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("rewrite");
        QTest::addColumn<int>("beeps");
        // An accepted hour changes only the hour; the field keeps its text, so there is no
        // rewrite.
        QTest::newRow("hour 7") << "2021-05-10 10:30:20.000" << 0 << "7"
                                << "2021-05-10 07:30:20.000"
                                << "" << 0;
        // 24 is out of range: the date stays, one beep sounds and the field is rewritten from the
        // date.
        QTest::newRow("hour 24 refused") << "2021-05-10 10:30:20.000" << 0 << "24"
                                         << "2021-05-10 10:30:20.000"
                                         << "" << 1;
        // A third digit is accepted as 57, and the field is rewritten to the two digits "57".
        QTest::newRow("third minute digit") << "2021-05-10 10:30:20.000" << 1 << "057"
                                            << "2021-05-10 10:57:20.000"
                                            << "57" << 0;
        // An empty field counts as zero and needs no rewrite.
        QTest::newRow("empty second counts as 0") << "2021-05-10 10:30:20.000" << 2 << ""
                                                  << "2021-05-10 10:30:00.000"
                                                  << "" << 0;
        QTest::newRow("minute 60 refused") << "2021-05-10 10:30:20.000" << 1 << "60"
                                           << "2021-05-10 10:30:20.000"
                                           << "" << 1;
        // Paris, 28 March 2021: the clocks go from 02:00 to 03:00.
        QTest::newRow("spring forward: hour after the gap") << "2021-03-28 01:00:00.000" << 0 << "5"
                                                            << "2021-03-28 05:00:00.000"
                                                            << "" << 0;
        QTest::newRow("spring forward: hour before the gap") << "2021-03-28 22:00:00.000" << 0 << "1"
                                                             << "2021-03-28 01:00:00.000"
                                                             << "" << 0;
        // Paris, 31 October 2021: the clocks go from 03:00 back to 02:00.
        QTest::newRow("fall back: hour after the change") << "2021-10-31 01:00:00.000" << 0 << "4"
                                                          << "2021-10-31 04:00:00.000"
                                                          << "" << 0;
        QTest::newRow("fall back: hour before the change") << "2021-10-31 23:00:00.000" << 0 << "0"
                                                           << "2021-10-31 00:00:00.000"
                                                           << "" << 0;
    }
    void typedFields()
    {
        QFETCH(QString, start);
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(QString, result);
        QFETCH(QString, rewrite);
        QFETCH(int, beeps);
        DatePickerModel m;
        m.start(at(qPrintable(start)), 0);
        const DatePickerModel::Typed t = m.typeField(index, text);
        QCOMPARE(shown(m.date()), result);
        QCOMPARE(t.accepted, beeps == 0);
        QCOMPARE(t.rewrite.value_or(QString()), rewrite);
        QCOMPARE(fakes().sounds.beeps, beeps);
        // An accepted field keeps what was typed; a refused one is rewritten from the date.
        QCOMPARE(t.view.writeField[index], !t.accepted);
        // Characters at 11 + 3 × index hold the hour, minute or second; for example, index 1 reads
        // characters 14–15.
        QCOMPARE(t.view.fields[index], result.mid(11 + 3 * index, 2));
    }

    void nowAndBackBeyondTheRange()
    {
        QDateTime clock = at("2045-06-01 12:00:00.250");
        // The model reads time through this function, so the test moves the clock by changing
        // `clock`.
        DatePickerModel m([&] { return clock; });
        m.start(at("2021-05-10 10:00:00.000"), 0);
        m.now();
        // A clock in 2045 lies past the range, so "now" becomes the maximum with one beep.
        QCOMPARE(shown(m.date()), QStringLiteral("2039-12-31 23:59:59.000"));
        QCOMPARE(fakes().sounds.beeps, 1);
        // Going back restores the date given to `start`.
        m.backToGiven();
        QCOMPARE(shown(m.date()), QStringLiteral("2021-05-10 10:00:00.000"));
        m.accept();
        QCOMPARE(m.DateRet(), m.date());
        m.cancel();
        // Cancel leaves no returned date, even after an accept.
        QVERIFY(!m.DateRet().isValid());
    }

    // Ticks of the live clock: the period settles just after each whole second.
    void clockPeriod_data()
    {
        QTest::addColumn<int>("ms");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        // `ms` is how late the tick came after the whole second; 250 ms late gives 1000 − 250 =
        // 750 to land on the next second.
        QTest::newRow("250 ms late") << 250 << 1000 << 750;
        // Up to 10 ms late counts as on time and the period returns to 1000, even after a 750 ms
        // period.
        QTest::newRow("5 ms late") << 5 << 1000 << 1000;
        QTest::newRow("5 ms late after a short period") << 5 << 750 << 1000;
        QTest::newRow("10 ms late") << 10 << 990 << 1000;
        // From 11 ms the period shortens: 1000 − 11 = 989.
        QTest::newRow("11 ms late") << 11 << 1000 << 989;
    }
    void clockPeriod()
    {
        QFETCH(int, ms);
        QFETCH(int, before);
        QFETCH(int, after);
        QCOMPARE(DatePicker::clockPeriod(ms, before), after);
    }

    void liveClock()
    {
        QDateTime clock = at("2021-05-10 23:59:59.250");
        DatePickerModel m([&] { return clock; });
        // Mode 2 is time only, the mode that pins days, to show that pinning is off while the
        // clock runs.
        m.start(at("2021-05-10 10:00:00.000"), 2);
        // Starting the clock returns no view; stopping it returns one.
        QVERIFY(!m.toggleClock().has_value());
        QVERIFY(m.clockRunning());
        // 23:59:59.250 plus 750 ms is exactly midnight of the next day, on the whole second, so
        // the period stays 1000.
        clock = clock.addMSecs(750);
        View v = m.tick();
        // No pinning while the clock runs: the next day stays.
        QCOMPARE(shown(m.date()), QStringLiteral("2021-05-11 00:00:00.000"));
        QCOMPARE(v.label, QStringLiteral("00:00:00"));
        QCOMPARE(m.clockPeriodMs(), 1000);
        // 1250 ms later is 00:00:01.250, 250 ms late, so the period becomes 750.
        clock = clock.addMSecs(1250);
        m.tick();
        QCOMPARE(m.clockPeriodMs(), 750);
        const std::optional<View> back = m.toggleClock();
        QVERIFY(back.has_value());
        QVERIFY(!m.clockRunning());
        // Stopping the clock brings back the given date.
        QCOMPARE(shown(m.date()), QStringLiteral("2021-05-10 10:00:00.000"));
    }

    void keys_data()
    {
        // Escape cancels, Return and Enter both accept, and any other key does nothing.
        QTest::addColumn<int>("key");
        QTest::addColumn<KeyAction>("action");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << KeyAction::Cancel;
        QTest::newRow("Return") << int(Qt::Key_Return) << KeyAction::Accept;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << KeyAction::Accept;
        QTest::newRow("Space") << int(Qt::Key_Space) << KeyAction::None;
        QTest::newRow("A") << int(Qt::Key_A) << KeyAction::None;
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(KeyAction, action);
        QCOMPARE(keyAction(key), action);
    }

    void arrowStepsOfAnUnknownFieldAreZero()
    {
        // Field index 3 lies outside 0–2; it gives a zero step and one development-check message,
        // which is cleared so `cleanup` passes.
        QCOMPARE(arrowStepSeconds(3, false), 0);
        QCOMPARE(fakes().devCheck.messages.size(), 1);
        fakes().devCheck.messages.clear();
    }
};

VORTHANEL_TEST_MAIN(TstDatePickerModel)
#include "tst_datepickermodel.moc"
