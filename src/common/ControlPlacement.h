#pragma once
// Placement arithmetic of the windows' controls: the edge locks that keep a control tied to its parent's
// edges, and the small vertical offsets that some kinds of control get when a window opens.
// Applying them to real widgets is FrameUi's business.

#include <QRect>
#include <QSize>

namespace Fncts {

// Which edges of its parent a control follows. Locked on two opposite sides, it stretches.
struct Locks
{
    bool left = true;
    bool top = true;
    bool right = false;
    bool bottom = false;
    bool operator==(const Locks&) const = default;
};

// Where a control goes when its parent changes from oldParent to newParent.
QRect anchoredRect(const QRect& current, const QSize& oldParent, const QSize& newParent, const Locks& locks);

// The kinds of control that placement and focus repair tell apart.
enum class CtrlKind { Other, TextField, Slider, UpDownArrows, SegmentedButton };

// Change of a control's top coordinate when its window opens.
int decPosOffset(CtrlKind kind);

} // namespace Fncts
