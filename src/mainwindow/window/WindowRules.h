#pragma once
// Widget-free rules of the main window's life cycle: the screen it needs, its bounds on that screen, the day
// numbers of the daily update check, the canonical text of the signed option numbers and the fall-backs of
// the option texts.
// Reading the screens, the dates and the controls is the window's business.

#include <QDateTime>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

namespace MainWindow {

// The window's designed size and its minimum, in points.
inline constexpr QSize kDesignSize{820, 570};
inline constexpr QSize kMinimumSize{820, 560};
inline constexpr QSize kMaximumSize{32000, 32000};
// The room the main display must leave around the smallest window.
inline constexpr int kScreenMargin = 60;

// True when the main display cannot hold the smallest window with the margin around it.
bool screenTooSmall(const QSize& mainDisplay, const QSize& windowMinimum = kMinimumSize);

// The window's bounds (its client area), default or saved, brought within the screen's available area with
// the frame around them, title bar and borders included: made smaller as far as the minimum allows, then
// moved in. Where the area is smaller than the minimum, the frame's top left corner stays in it, so that the
// title bar and the menus can be reached. The frame is none until a window manager has framed the window.
QRect fitOnScreen(const QRect& bounds, const QMargins& frame, const QRect& available,
                  const QSize& windowMinimum = kMinimumSize);

// Whole days since 1970-01-01 00:00 UTC, rounded down; 0 for an invalid date.
qint64 dayNumber(const QDateTime& when);

// The automatic update check runs when it is on and a new UTC day has begun since the previous launch.
bool dailyCheckDue(bool autoCheckUpdt, const QDateTime& dateDuJour, const QDateTime& dateDerLaunch);

// "+12", "0", "-12": digits without padding or grouping, "+" in front of a value above 0.
QString signedFieldText(qint64 value);

// The texts the opening shows when a kept text is refused.
inline constexpr char16_t kFallbackRechTxt[] = u":.";
inline constexpr char16_t kFallbackRemplTxt[] = u"_";
inline constexpr char16_t kFallbackAjoutExt[] = u".txt";

// The kept text in NFC when kind accepts it, else the fall-back.
QString shownOptionText(const QString& kept, const QString& kind, const QString& fallback);

} // namespace MainWindow
