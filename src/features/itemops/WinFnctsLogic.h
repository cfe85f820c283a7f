#pragma once
// Widget-free rules of the attachment-link window: where it opens, and which dropped items a removal run
// is given. The window applies them.

#include "FileItem.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace ItemOps {

inline constexpr QSize kWinFnctsSize(520, 169);
inline constexpr int kWinFnctsMinWidth = 64;
inline constexpr int kWinFnctsMinHeight = 64;
// The highest a remembered window may stand: its title bar stays clear of the desktop's top panel.
inline constexpr int kWinFnctsMinTop = 68;
inline constexpr QPoint kWinFnctsFallback(20, 60);

// The remembered place (left, top, width, height) can be used on a main display of that size.
bool winFnctsPlaceUsable(const QRect& saved, const QSize& display);

// Where the window opens: the remembered place when usable, else the fallback brought within what the
// check accepts, so that it is not refused again, and onto the display (windowSize: the window's own).
QPoint winFnctsOpeningPlace(const QRect& saved, const QSize& display, const QSize& windowSize);

// The items a drop hands to the removal: each existing one, and right after an alias its target (null
// when it cannot be found).
QList<Platform::FileItem> droppedForRemoval(const QList<Platform::FileItem>& dropped);

} // namespace ItemOps
