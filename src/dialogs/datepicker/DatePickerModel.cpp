/*
 * Keeps the picker's working date (date_) and the date handed back (dateRet_). Each action that
 * returns a View changes date_ and then calls refresh, which pins the day in time-only mode,
 * clamps to the range with a beep and builds the View. The refresh code names the control that
 * started the change, and that control is left unwritten.
 */
#include "DatePickerModel.h"

#include "DevCheck.h"
#include "FnctsSound.h"
#include "Localisation.h"

#include <QLocale>
#include <QTimeZone>

#include <algorithm>

namespace DatePicker {

namespace {

// Bounds of the year pop-up and of the allowed range; yearRow is the year minus kFirstYear, so
// 1904 is row 0 and 2039 is row 135.
constexpr int kFirstYear = 1904;
constexpr int kLastYear = 2039;

QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

int unitOf(const QTime& t, int index)
{
    return index == 0 ? t.hour() : index == 1 ? t.minute() : t.second();
}

// Leading digits of a field, none counting as 0; long runs stop growing past any accepted value.
qint64 leadingNumber(const QString& text)
{
    qint64 v = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        // Example: "075x" reads 0, 7 and 5, stops at "x" and gives 75; the cap also keeps the
        // multiplication from overflowing.
        v = std::min<qint64>(v * 10 + (c.unicode() - '0'), 1000000);
    }
    return v;
}

} // namespace

QDateTime minimumDate()
{
    return QDateTime(QDate(kFirstYear, 1, 1), QTime(0, 0, 0), Qt::LocalTime);
}

QDateTime maximumDate()
{
    return QDateTime(QDate(kLastYear, 12, 31), QTime(23, 59, 59), Qt::LocalTime);
}

QDateTime wholeSeconds(const QDateTime& date)
{
    const QTime t = date.time();
    // Rebuilt from hour, minute and second, which drops the milliseconds and puts the value in
    // local time.
    return QDateTime(date.date(), QTime(t.hour(), t.minute(), t.second()), Qt::LocalTime);
}

QPoint placeWindow(int left, int top, const QSize& display, const QSize& window)
{
    // Example: a 304-pixel window at left 1800 on a 1920-wide display gets x 1616 (1920 - 304),
    // and at left -20 it gets 0; y never goes above 60.
    const int x = std::min(std::max(0, left), display.width() - window.width());
    const int y = std::min(std::max(60, top), display.height() - window.height());
    return {x, y};
}

int normaliseMode(int mode, QStringList* messageLines)
{
    if (mode >= 0 && mode <= 2)
        return mode;
    if (messageLines)
        *messageLines = {QStringLiteral("Error ! Please contact the authors."),
                         QStringLiteral("GetDate, Which DisplayMode ?"),
                         QStringLiteral("DisplMod = ") + QString::number(mode)};
    return 0;
}

KeyAction keyAction(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Escape:
        return KeyAction::Cancel;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyAction::Accept;
    default:
        return KeyAction::None;
    }
}

qint64 arrowStepSeconds(int focus, bool larger)
{
    switch (focus) {
    case 0:
        // Shift (larger) gives three hours, five minutes or five seconds instead of one unit.
        return larger ? 3 * 3600 : 3600;
    case 1:
        return larger ? 5 * 60 : 60;
    case 2:
        return larger ? 5 : 1;
    default:
        Fncts::DevCheckMessage(QStringLiteral("UpDwnHrMnSc, which HrMnSsFocus = ") + QString::number(focus) +
                               QStringLiteral(" ?"));
        return 0;
    }
}

int clockPeriod(int msAfterSecond, int currentPeriod)
{
    // Realigns the ticks to whole seconds: a tick 250 ms after a second sets the next period to
    // 750, and a tick within 10 ms keeps or restores 1000.
    if (msAfterSecond > 10)
        return 1000 - msAfterSecond;
    return currentPeriod == 1000 ? currentPeriod : 1000;
}

QString mediumLabel(const QDateTime& date, int mode)
{
    // One pattern for every system, so the label reads the same whatever the platform's styles say.
    static const QLocale french(QLocale::French, QLocale::France);
    switch (mode) {
    case DateEtHeure:
        return french.toString(date, QStringLiteral("d MMM yyyy HH:mm:ss"));
    case DateSeule:
        return french.toString(date, QStringLiteral("d MMM yyyy"));
    case HeureSeule:
        return french.toString(date, QStringLiteral("HH:mm:ss"));
    default:
        return QStringLiteral("### ") + QString::number(mode) + QStringLiteral(" ###");
    }
}

QStringList yearRows()
{
    QStringList rows;
    for (int y = kFirstYear; y <= kLastYear; ++y)
        rows.append(QString::number(y));
    return rows;
}

DatePickerModel::DatePickerModel(Clock clock) : clock_(std::move(clock))
{
    if (!clock_)
        clock_ = [] { return QDateTime::currentDateTime(); };
}

View DatePickerModel::start(const QDateTime& date, int mode)
{
    mode_ = mode;
    dateRet_ = wholeSeconds(date);
    date_ = dateRet_;
    HrMnScFocus = 0;
    return refresh(0);
}

View DatePickerModel::chooseMonth(int row)
{
    // row is 0-based, so the month moves by the difference; Qt clamps a missing day, so 31 March
    // with row 1 gives the last day of February.
    date_ = date_.addMonths(row + 1 - date_.date().month());
    return refresh(1);
}

View DatePickerModel::chooseYear(int year)
{
    // A 29 February moved to a non-leap year becomes 28 February; code 2 leaves the year pop-up as
    // the user set it.
    date_ = date_.addYears(year - date_.date().year());
    return refresh(2);
}

View DatePickerModel::chooseDay(const QDate& day)
{
    date_ = QDateTime(day, date_.time(), Qt::LocalTime);
    return refresh(1);
}

View DatePickerModel::now()
{
    date_ = clock_();
    return refresh(0);
}

View DatePickerModel::backToGiven()
{
    date_ = dateRet_;
    return refresh(0);
}

View DatePickerModel::arrow(bool up, bool larger)
{
    const qint64 step = arrowStepSeconds(HrMnScFocus, larger);
    // Elapsed time: it carries across midnight, months and years.
    date_ = date_.addSecs(up ? step : -step);
    return refresh(0);
}

DatePickerModel::Typed DatePickerModel::typeField(int index, const QString& text)
{
    Typed r;
    if (index < 0 || index > 2) {
        Fncts::DevCheckMessage(QStringLiteral("TextFieldHrMnSc, which index = ") + QString::number(index) +
                               QStringLiteral(" ?"));
        Fncts::BeepNbT(1);
        r.view = refresh(0);
        return r;
    }
    const qint64 v = leadingNumber(text);
    // A refused value beeps and refreshes with code 0, which writes the date's two digits back
    // into the typed field.
    if (v > (index == 0 ? 23 : 59)) {
        Fncts::BeepNbT(1);
        r.view = refresh(0);
        return r;
    }
    r.accepted = true;
    // Only text longer than two characters is rewritten; "7" stays as typed.
    if (text.size() > 2)
        r.rewrite = twoDigits(int(v));
    const QTime t = date_.time();
    const int h = index == 0 ? int(v) : t.hour();
    const int m = index == 1 ? int(v) : t.minute();
    const int s = index == 2 ? int(v) : t.second();
    const QDateTime wall(date_.date(), QTime(h, m, s, t.msec()), Qt::LocalTime);
    // A wall time that does not exist locally falls back to adding the difference as elapsed
    // seconds: minute 45 typed over 10 adds 35 × 60 seconds.
    if (wall.isValid())
        date_ = wall;
    else
        date_ = date_.addSecs(qint64(v - unitOf(t, index)) * (index == 0 ? 3600 : index == 1 ? 60 : 1));
    // Codes 5 to 7 leave the field being typed in untouched, so its caret and text stay.
    r.view = refresh(index + 5);
    return r;
}

std::optional<View> DatePickerModel::toggleClock()
{
    if (!clockRunning_) {
        clockRunning_ = true;
        return std::nullopt;
    }
    clockRunning_ = false;
    return backToGiven();
}

View DatePickerModel::tick()
{
    date_ = clock_();
    View v = refresh(0);
    // The period comes from a fresh clock reading taken after the view, aiming the next tick at
    // the next whole second.
    period_ = clockPeriod(clock_().time().msec(), period_);
    return v;
}

View DatePickerModel::refresh(int code)
{
    if (code < 0 || code > 7)
        Fncts::DevCheckMessage(QStringLiteral("ActualisTout, CetActual = ") + QString::number(code));

    // A time change across midnight carries the day; the time-only mode undoes that carry.
    if (mode_ == HeureSeule && !clockRunning_ && dateRet_.isValid()) {
        const int p = date_.date().day();
        const int r = dateRet_.date().day();
        // Example: given 31 January 23:30, one hour up gives 1 February 00:30; day 1 is below 31 -
        // 15, so the date goes back to 31 January 00:30. The ±15 tests catch month ends, the ±1
        // tests every other day.
        if (p == r + 1 || p < r - 15)
            date_ = date_.addDays(-1);
        else if (p == r - 1 || p > r + 15)
            date_ = date_.addDays(1);
    }

    if (date_ < minimumDate()) {
        Fncts::BeepNbT(1);
        date_ = minimumDate();
        // The clamped date differs from what was typed or chosen, so every control is written.
        code = 0;
    } else if (date_ > maximumDate()) {
        Fncts::BeepNbT(1);
        date_ = maximumDate();
        code = 0;
    }

    View v;
    const QDate d = date_.date();
    const QTime t = date_.time();
    v.yearRow = d.year() - kFirstYear;
    v.writeYear = code != 2;
    v.monthRow = d.month() - 1;
    for (int i = 0; i < 3; ++i) {
        v.fields[i] = twoDigits(unitOf(t, i));
        v.writeField[i] = code != i + 5;
    }
    v.label = mediumLabel(date_, mode_);
    return v;
}

} // namespace DatePicker
