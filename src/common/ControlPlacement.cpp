#include "ControlPlacement.h"

namespace Fncts {

namespace {

// One axis: a control follows the far edge when locked there; locked on both sides it stretches.
void follow(int& start, int& length, bool nearLock, bool farLock, int delta)
{
    if (farLock && nearLock)
        length += delta;
    else if (farLock)
        start += delta;
}

} // namespace

QRect anchoredRect(const QRect& current, const QSize& oldParent, const QSize& newParent, const Locks& locks)
{
    if (!oldParent.isValid() || !newParent.isValid())
        return current;
    int x = current.x(), y = current.y(), w = current.width(), h = current.height();
    follow(x, w, locks.left, locks.right, newParent.width() - oldParent.width());
    follow(y, h, locks.top, locks.bottom, newParent.height() - oldParent.height());
    return QRect(x, y, qMax(0, w), qMax(0, h));
}

int decPosOffset(CtrlKind kind)
{
    switch (kind) {
    case CtrlKind::TextField:
    case CtrlKind::UpDownArrows:
        return -1;
    case CtrlKind::Slider:
        return 2;
    case CtrlKind::Other:
    case CtrlKind::SegmentedButton:
        break;
    }
    return 0;
}

} // namespace Fncts
