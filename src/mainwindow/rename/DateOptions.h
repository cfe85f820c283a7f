#pragma once
// Date arithmetic and date texts of the date options: whole seconds of a date, the shift of AjSec told
// in days and time, and the text of the read-only date field for each date mode. Showing the texts and
// asking the date picker are the window's business.

#include <QDateTime>
#include <QString>

#include <optional>

namespace Rename {

// Whole seconds since 1970-01-01 00:00:00 UTC, the fraction dropped toward zero; none for an invalid date.
std::optional<qint64> wholeSeconds(const QDateTime& when);

// The instant of whole seconds since 1970, in the current time zone.
QDateTime dateOfSeconds(qint64 secs);

// A date as the list and the date field show it: the locale's short date, then its time with seconds.
QString dateTimeText(const QDateTime& when, const QLocale& locale);
QString dateTimeText(const QDateTime& when);
// dateTimeText(dateOfSeconds(secs)) in the default locale, remembered for a second: the rows of a list
// share few dates, and making each one costs a time zone lookup and two formattings.
QString dateCellText(qint64 secs);

// AjSec as a sign, whole days, hours, minutes and seconds: "+1 000 days 0:00:00". jours is the localised
// text between the days and the time (French " days ").
QString shiftText(qint32 ajSec, const QString& jours);

// What the date field and the tooltip of the "s" label show for a date mode.
struct DateTexts
{
    QString dateField;  // TextFieldDateH
    QString secTooltip; // tooltip of StaticTextSec
    bool operator==(const DateTexts&) const = default;
};

// Mode 0 empty, 1 the chosen date, 2 the shift; any other mode empty with a self-check message. The
// tooltip is the shift text in every mode.
DateTexts RedessTxtFdate(int mode, const QDateTime& dateModifFich, qint32 ajSec, const QString& jours);

} // namespace Rename
