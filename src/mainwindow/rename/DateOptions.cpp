/*
 * Turns dates into whole seconds and back, and formats them. dateTimeText joins the locale's short
 * date to a time format derived from its long time format, cached per thread per locale name.
 * dateCellText keeps a per-thread table of texts by second that is dropped after a second.
 * shiftText writes a signed shift in days and time, and RedessTxtFdate picks the field's text by
 * date mode.
 */
#include "DateOptions.h"

#include "Seams.h"

#include <QElapsedTimer>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>

namespace Rename {

std::optional<qint64> wholeSeconds(const QDateTime& when)
{
    if (!when.isValid())
        return std::nullopt;
    // Integer division truncates, so -1500 ms gives -1, not -2.
    return when.toMSecsSinceEpoch() / 1000;
}

QDateTime dateOfSeconds(qint64 secs)
{
    return QDateTime::fromSecsSinceEpoch(secs, Qt::LocalTime);
}

QString dateTimeText(const QDateTime& when, const QLocale& locale)
{
    // The locale has no medium time style: its long one without the time zone is the time with seconds.
    thread_local QString lastName;
    thread_local QString timeFormat;
    // The format is derived on first use, and again whenever the locale's name changes.
    if (locale.name() != lastName || timeFormat.isEmpty()) {
        QString f = locale.timeFormat(QLocale::LongFormat);
        // Removes the time-zone letters together with the blanks around them, so a format such as
        // "h:mm:ss t" becomes "h:mm:ss".
        f.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*")));
        timeFormat = f.trimmed();
        lastName = locale.name();
    }
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(when.time(), timeFormat);
}

QString dateTimeText(const QDateTime& when)
{
    return dateTimeText(when, QLocale());
}

QString dateCellText(qint64 secs)
{
    struct Cache
    {
        QLocale locale;
        QElapsedTimer age;
        QHash<qint64, QString> texts;
    };
    thread_local Cache cache;
    // The default locale or the time zone may change: the texts are made again after a second.
    const QLocale locale;
    // The cache is reset when it has never started, is over 1000 ms old, has a different locale,
    // or reaches 4096 entries, which bounds its memory.
    if (!cache.age.isValid() || cache.age.elapsed() > 1000 || cache.locale != locale ||
        cache.texts.size() >= 4096) {
        cache.texts.clear();
        cache.locale = locale;
        cache.age.start();
    }
    auto it = cache.texts.constFind(secs);
    if (it == cache.texts.constEnd())
        it = cache.texts.insert(secs, dateTimeText(dateOfSeconds(secs), locale));
    return it.value();
}

QString shiftText(qint32 ajSec, const QString& jours)
{
    // The value is widened before negation so that the lowest qint32 negates without overflow. For
    // example, 90061 gives 1 day, 1 hour, 1 minute and 1 second: "+1" + jours + "1:01:01".
    const qint64 a = ajSec < 0 ? -qint64(ajSec) : qint64(ajSec);
    const qint64 days = a / 86400;
    qint64 r = a - days * 86400;
    const qint64 hours = r / 3600;
    r -= hours * 3600;
    const qint64 minutes = r / 60;
    const qint64 seconds = r - minutes * 60;
    // Days from 1000 up are split by a space, so 1234 gives "1 234". qint32 allows at most 24855
    // days, so one group is enough.
    const QString daysText = days < 1000 ? QString::number(days)
                                         : QString::number(days / 1000) + QLatin1Char(' ') +
                                               QStringLiteral("%1").arg(days % 1000, 3, 10, QLatin1Char('0'));
    return QLatin1String(ajSec < 0 ? "-" : "+") + daysText + jours + QString::number(hours) +
           QLatin1Char(':') + QStringLiteral("%1").arg(minutes, 2, 10, QLatin1Char('0')) + QLatin1Char(':') +
           QStringLiteral("%1").arg(seconds, 2, 10, QLatin1Char('0'));
}

DateTexts RedessTxtFdate(int mode, const QDateTime& dateModifFich, qint32 ajSec, const QString& jours)
{
    DateTexts out;
    // The tooltip is filled in every mode, including the unknown ones.
    out.secTooltip = shiftText(ajSec, jours);
    switch (mode) {
    case 0:
        break;
    case 1:
        out.dateField = dateTimeText(dateModifFich);
        break;
    case 2:
        out.dateField = out.secTooltip;
        break;
    default:
        Platform::devCheck().report(
            QStringLiteral("Error !\nPlease contact the authors.\nRedessTxtFdate\nWhich radio button ? : ") +
            QString::number(mode));
        break;
    }
    return out;
}

} // namespace Rename
