#include "Docking.h"

namespace FinderWindows {

DockPlacement Docking::RePosFenetr(bool followMain, bool besideMain, const QRect& main, const QRect& panel,
                                   const QSize& display)
{
    qint16 left = 0;
    qint16 top = 0;
    bool move = false;
    bool remember = false;
    if (followMain) {
        left = qint16(main.x() + memory_.DecalageL);
        // Right of the main window's remembered middle: keep the distance to its right edge (exact half).
        if (2 * qint64(panel.x()) > 2 * qint64(main.x()) + memory_.MemWMw)
            left = qint16(left + main.width() - memory_.MemWMw);
        top = qint16(main.y() + memory_.DecalageT);
        if (2 * qint64(panel.y()) > 2 * qint64(main.y()) + memory_.MemWMh)
            top = qint16(top + main.height() - memory_.MemWMh);
        move = true;
    } else if (besideMain) {
        left = qint16(main.x() + main.width() + 10);
        top = qint16(main.y() + main.height() - panel.height() - 48);
        move = true;
        remember = true;
    } else {
        left = qint16(panel.x());
        top = qint16(panel.y());
        remember = true;
    }

    if (left < 0) {
        left = 0;
        move = remember = true;
    } else if (display.width() < panel.width() + left) {
        left = qint16(display.width() - panel.width());
        move = remember = true;
    }
    // Clear of the menu bar at the top of the main display.
    if (top <= 67) {
        top = 60;
        move = remember = true;
    } else if (display.height() < panel.height() + top) {
        top = qint16(display.height() - panel.height());
        move = remember = true;
    }

    if (remember) {
        memory_.DecalageL = qint16(left - main.x());
        memory_.DecalageT = qint16(top - main.y());
        memory_.MemWMw = qint16(main.width());
        memory_.MemWMh = qint16(main.height());
    }
    const QPoint target(left, top);
    // Setting the place it already has would only raise another move.
    return {target, move && target != panel.topLeft()};
}

} // namespace FinderWindows
