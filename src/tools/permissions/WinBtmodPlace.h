#pragma once
// Where the batch permissions window opens: its saved rectangle when that still fits the main display,
// else the fallback corner. Applying it to the window is the window's business.

#include <QRect>
#include <QSize>

namespace Perm {

inline constexpr QSize kWinBtmodSize(424, 420);
inline constexpr QSize kWinBtmodMinimum(64, 64);

// The saved rectangle, or the same with left 20 and top 60 when it is refused (left below 0, top below
// 68, smaller than the minimum, or past the right or bottom edge of the display).
QRect openingRect(const QRect& saved, const QSize& display);

} // namespace Perm
