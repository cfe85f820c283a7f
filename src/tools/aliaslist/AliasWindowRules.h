#pragma once
// Widget-free rules of the alias window: where it opens from its remembered rectangle. The window applies
// the answer.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace AliasList {

inline constexpr int kWindowWidth = 520;
inline constexpr int kWindowHeight = 235;
inline constexpr int kMinWidth = 64;
inline constexpr int kMinHeight = 64;
inline constexpr QPoint kFallbackPlace(20, 60);

// The remembered rectangle (left, top, width, height) can be used on a main display of that size.
bool rememberedRectUsable(const QRect& rect, const QSize& display);

// The remembered rectangle with the fallback place for its left and top when it cannot be used; its
// width and height are kept either way.
QRect openingRect(const QRect& remembered, const QSize& display);

} // namespace AliasList
