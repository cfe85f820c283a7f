/*
 * Pure functions with no shared state, which the window calls with sizes, rectangles and dates it
 * has already read. The screen test subtracts kScreenMargin from the display before comparing.
 * Fitting hands the available area to Fncts::fitOnFreeArea as the only free region. Day arithmetic
 * floors epoch seconds into whole days, and option texts pass through Fncts::NrmStgEnc and
 * VerifTexte.
 */
#include "WindowRules.h"

#include "ControlPlacement.h"
#include "FnctsText.h"
#include "VerifTexte.h"

namespace MainWindow {

bool screenTooSmall(const QSize& mainDisplay, const QSize& windowMinimum)
{
    // Either dimension alone decides: an 880x620 display leaves 820x560, exactly the minimum, so
    // it is not too small; 880x619 is.
    return mainDisplay.width() - kScreenMargin < windowMinimum.width() ||
           mainDisplay.height() - kScreenMargin < windowMinimum.height();
}

QRect fitOnScreen(const QRect& bounds, const QMargins& frame, const QRect& available,
                  const QSize& windowMinimum)
{
    // Without a valid area, the bounds come back untouched and are not even grown to the minimum.
    if (!available.isValid())
        return bounds;
    // The main display alone, whatever screen the saved bounds were on.
    return Fncts::fitOnFreeArea(QRect(bounds.topLeft(), bounds.size().expandedTo(windowMinimum)), frame,
                                {{available, available}}, windowMinimum);
}

qint64 dayNumber(const QDateTime& when)
{
    if (!when.isValid())
        return 0;
    // Worked values: -1 s gives -((1+86399)/86400) = -1, -86400 s gives -1, and -86401 s gives -2.
    const qint64 secs = when.toSecsSinceEpoch();
    // Floor, so that a date before 1970 still falls on its own day.
    return secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
}

bool dailyCheckDue(bool autoCheckUpdt, const QDateTime& dateDuJour, const QDateTime& dateDerLaunch)
{
    // 23:59 UTC then 00:01 UTC the next day differ by one day, so the check is due; an invalid
    // previous launch counts as day 0.
    return autoCheckUpdt && dayNumber(dateDuJour) - dayNumber(dateDerLaunch) > 0;
}

QString signedFieldText(qint64 value)
{
    // Zero and negative values keep QString::number's own form, whose "-" is already there.
    return value > 0 ? QLatin1Char('+') + QString::number(value) : QString::number(value);
}

QString shownOptionText(const QString& kept, const QString& kind, const QString& fallback)
{
    const QString nfc = Fncts::NrmStgEnc(kept);
    // The normalized text, not the kept one, is both what VerifTexte judges and what is returned.
    return VerifTexte(nfc, kind) ? nfc : fallback;
}

} // namespace MainWindow
