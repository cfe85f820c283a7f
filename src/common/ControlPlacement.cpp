/*
 * Pure rectangle arithmetic with no state of its own. fitOnFreeArea picks a screen through
 * screenOf and clamps each axis with fitAxis. anchoredRect shifts or stretches each axis with
 * follow, by the parent's change in size. decPosOffset maps a control kind to a fixed offset.
 */
#include "ControlPlacement.h"

namespace Fncts {

namespace {

// One axis: a control follows the far edge when locked there; locked on both sides it stretches.
void follow(int& start, int& length, bool nearLock, bool farLock, int delta)
{
    // Example: the parent grows by 100. Locked right only, x moves by 100; locked left and right,
    // the width grows by 100; locked left only or on neither side, nothing changes.
    if (farLock && nearLock)
        length += delta;
    else if (farLock)
        start += delta;
}

const Platform::ScreenInfo& screenOf(const QRect& client, const QList<Platform::ScreenInfo>& screens)
{
    for (const Platform::ScreenInfo& s : screens) {
        if (s.geometry.contains(client.center()))
            return s;
    }
    // No screen holds the centre, so the largest overlap wins. With no overlap at all, bestArea
    // stays 0 and the first screen in the list is kept.
    const Platform::ScreenInfo* best = &screens.first();
    qint64 bestArea = 0;
    for (const Platform::ScreenInfo& s : screens) {
        const QRect shared = s.geometry.intersected(client);
        // Computed in qint64 so that the product of two large int sides cannot overflow.
        const qint64 area = qint64(shared.width()) * shared.height();
        if (area > bestArea) {
            bestArea = area;
            best = &s;
        }
    }
    return *best;
}

// One axis: the length within the room, down to the minimum; then the start within the room.
void fitAxis(int& start, int& length, int roomStart, int roomLength, int minimum)
{
    // Example: room 0..1000, minimum 300, length 1200 at start 50 gives length 1000 and start 0.
    // In a room of 200, a length of 400 shrinks to 300, and the upper bound max(0, -100) pins
    // start to 0.
    length = qMin(length, qMax(minimum, roomLength));
    start = qBound(roomStart, start, qMax(roomStart, roomStart + roomLength - length));
}

} // namespace

QRect fitOnFreeArea(const QRect& client, const QMargins& frame, const QList<Platform::ScreenInfo>& screens,
                    const QSize& minimum)
{
    if (screens.isEmpty() || client.isEmpty())
        return client;
    const QRect available = screenOf(client, screens).available;
    if (available.isEmpty())
        return client;
    // The room the client area has once the frame is around it.
    const QRect room = available.marginsRemoved(frame);
    int x = client.x(), y = client.y(), w = client.width(), h = client.height();
    fitAxis(x, w, room.left(), room.width(), minimum.width());
    fitAxis(y, h, room.top(), room.height(), minimum.height());
    return QRect(x, y, w, h);
}

QRect anchoredRect(const QRect& current, const QSize& oldParent, const QSize& newParent, const Locks& locks)
{
    if (!oldParent.isValid() || !newParent.isValid())
        return current;
    int x = current.x(), y = current.y(), w = current.width(), h = current.height();
    follow(x, w, locks.left, locks.right, newParent.width() - oldParent.width());
    follow(y, h, locks.top, locks.bottom, newParent.height() - oldParent.height());
    // A parent that shrank by more than a stretched control's size would leave a negative size, so
    // it is clamped to 0.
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
