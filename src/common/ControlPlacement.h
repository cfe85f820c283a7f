#pragma once
// Placement arithmetic of the windows and their controls: a window's place within the free area of its
// screen, the edge locks that keep a control tied to its parent's edges, and the small vertical offsets
// that some kinds of control get when a window opens. Applying them to real widgets is FrameUi's business.

#include "Seams.h"

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

namespace Fncts {

// Where a window goes so that it lies, its frame (title bar and borders) included, within the free area of
// its screen: the screen holding the middle of its client area, else the one it overlaps most, else the
// main display. The window is made smaller as far as its minimum allows, then moved in; where even its
// minimum is too large, its top left corner stays in the free area, so that the title bar can be reached.
// client is the area inside the frame, as geometry() gives it.
QRect fitOnFreeArea(const QRect& client, const QMargins& frame, const QList<Platform::ScreenInfo>& screens,
                    const QSize& minimum);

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
