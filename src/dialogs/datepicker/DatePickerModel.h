#pragma once
// The date picker's date of record and every rule that moves it: the allowed range and its beep, the
// day pinning of the time-only mode, the month, year, typed-field and arrow changes, the live clock's
// period, and the views (pop-up rows, field texts, label) that the window shows. No widget here: the
// window reads the views and hands the user's actions in; the wall clock comes through a seam.

#include <QDateTime>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace DatePicker {

// 1904-01-01 00:00:00 and 2039-12-31 23:59:59, local time, no fraction.
QDateTime minimumDate();
QDateTime maximumDate();

// The same wall-clock fields in the local time zone, without the fraction of a second.
QDateTime wholeSeconds(const QDateTime& date);

// The window's place on the main display: the lower bounds first, so a too small display keeps the
// window's far edge on it.
QPoint placeWindow(int left, int top, const QSize& display, const QSize& window);

// 0 date and time, 1 date only, 2 time only.
enum ModeAffCalend : int { DateEtHeure = 0, DateSeule = 1, HeureSeule = 2 };
// The mode to use; a value out of range gives 0 and the lines of the message that reports it.
int normaliseMode(int mode, QStringList* messageLines);

enum class KeyAction { None, Cancel, Accept };
// Esc cancels; Return and Enter accept; nothing else reaches the buttons.
KeyAction keyAction(int qtKey);

// Seconds stepped by the arrows for the field that last had the focus; 0 (with a self-check message)
// for an unknown field.
qint64 arrowStepSeconds(int focus, bool larger);

// The live clock's next period when a tick lands ms milliseconds after a whole second.
int clockPeriod(int msAfterSecond, int currentPeriod);

// The medium date and time text of a mode, in a pinned French pattern.
QString mediumLabel(const QDateTime& date, int mode);

// "1904" to "2039".
QStringList yearRows();

// What the window shows of the date of record; the fields and the year pop-up are written only where
// the matching flag is set (the control the user is typing or choosing in keeps what was entered).
struct View
{
    int yearRow = 0;
    bool writeYear = true;
    int monthRow = 0;
    QString fields[3];
    bool writeField[3] = {true, true, true};
    QString label;
};

class DatePickerModel
{
public:
    using Clock = std::function<QDateTime()>;
    explicit DatePickerModel(Clock clock = {});

    // Starts on a copy of date (whole seconds) in a mode already normalised.
    View start(const QDateTime& date, int mode);

    const QDateTime& date() const { return date_; }
    // Invalid once cancelled.
    const QDateTime& DateRet() const { return dateRet_; }
    int mode() const { return mode_; }
    int HrMnScFocus = 0;

    View chooseMonth(int row);
    View chooseYear(int year);
    // A day clicked in the calendar: that day at the same time of day.
    View chooseDay(const QDate& day);
    View now();
    View backToGiven();
    View arrow(bool up, bool larger);

    struct Typed
    {
        bool accepted = false;
        // The field's new text when it must be rewritten ("057" becomes "57").
        std::optional<QString> rewrite;
        View view;
    };
    // A hour, minute or second typed: that field of the wall-clock time is set directly, so a day with
    // a daylight-saving change still gives the typed time.
    Typed typeField(int index, const QString& text);

    void accept() { dateRet_ = date_; }
    void cancel() { dateRet_ = QDateTime(); }

    // The live clock, switched by "X" with Option and Shift.
    bool clockRunning() const { return clockRunning_; }
    int clockPeriodMs() const { return period_; }
    // Starts the clock (no view), or stops it and goes back to the given date (a view).
    std::optional<View> toggleClock();
    void stopClock() { clockRunning_ = false; }
    View tick();

    // Pinning, range and views; code as the window's refresh codes (0 full, 1 month or day, 2 year,
    // 5 to 7 a typed field).
    View refresh(int code);

private:
    Clock clock_;
    QDateTime date_;
    QDateTime dateRet_;
    int mode_ = 0;
    bool clockRunning_ = false;
    int period_ = 1000;
};

} // namespace DatePicker
