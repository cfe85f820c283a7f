/*
 * Returns the saved rectangle if it fits the display, starts at left 0 or more and top 68 or more,
 * and meets the minimum size; otherwise moves it to (20, 60) at the same size.
 */
#include "WinBtmodPlace.h"

namespace Perm {

QRect openingRect(const QRect& saved, const QSize& display)
{
    const bool refused = saved.left() < 0 || saved.top() < 68 || saved.width() < kWinBtmodMinimum.width() ||
                         saved.height() < kWinBtmodMinimum.height() ||
                         saved.left() + saved.width() > display.width() ||
                         saved.top() + saved.height() > display.height();
    if (!refused)
        return saved;
    return QRect(20, 60, saved.width(), saved.height());
}

} // namespace Perm
