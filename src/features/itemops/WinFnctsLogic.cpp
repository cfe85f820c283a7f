/*
 * Rules the attachment-link window applies: the place where it opens, and the items a drop sends
 * to the removal.
 */
#include "WinFnctsLogic.h"

#include "FnctsFiles.h"

#include <algorithm>

namespace ItemOps {

// For example, (100, 80, 520, 191) on a 1440×900 display is usable, while a top of 50 is refused
// because it is under 68.
bool winFnctsPlaceUsable(const QRect& r, const QSize& display)
{
    // Sums in full int: a wide remembered value never wraps into an accepted one.
    return r.left() >= 0 && r.top() >= kWinFnctsMinTop && r.width() >= kWinFnctsMinWidth &&
           r.height() >= kWinFnctsMinHeight && display.width() >= r.left() + r.width() &&
           display.height() >= r.top() + r.height();
}

QPoint winFnctsOpeningPlace(const QRect& saved, const QSize& display, const QSize& windowSize)
{
    if (winFnctsPlaceUsable(saved, display))
        return saved.topLeft();
    // The fallback's top is raised to 68 before clamping, so it passes the top check. A 520×191
    // window on 1440×900 opens at (20, 68).
    const int left = std::max(0, std::min(kWinFnctsFallback.x(), display.width() - windowSize.width()));
    const int top = std::max(0, std::min(std::max(kWinFnctsFallback.y(), kWinFnctsMinTop),
                                         display.height() - windowSize.height()));
    return QPoint(left, top);
}

QList<Platform::FileItem> droppedForRemoval(const QList<Platform::FileItem>& dropped)
{
    QList<Platform::FileItem> out;
    for (const Platform::FileItem& item : dropped) {
        if (!Fncts::PasNil_Existe_Alias(item, false))
            continue;
        out.append(item);
        if (item.isAlias())
            out.append(Fncts::GetItemMoT_f(item, true));
    }
    return out;
}

} // namespace ItemOps
