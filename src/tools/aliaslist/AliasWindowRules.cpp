#include "AliasWindowRules.h"

namespace AliasList {

bool rememberedRectUsable(const QRect& r, const QSize& display)
{
    // Sums in 64 bits: the stored values are 16-bit, their sums must not wrap.
    const qint64 right = qint64(r.left()) + r.width();
    const qint64 bottom = qint64(r.top()) + r.height();
    return r.left() >= 0 && r.top() >= 68 && r.width() >= kMinWidth && r.height() >= kMinHeight &&
           right <= display.width() && bottom <= display.height();
}

QRect openingRect(const QRect& remembered, const QSize& display)
{
    if (rememberedRectUsable(remembered, display))
        return remembered;
    return QRect(kFallbackPlace, remembered.size());
}

} // namespace AliasList
