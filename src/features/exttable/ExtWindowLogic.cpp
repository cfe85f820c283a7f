/*
 * Computes, without widgets, what the extension table window applies: whether a remembered
 * rectangle fits the display and what to open with instead, the clamped sort column, row stripes,
 * the column-width text both ways and in points, and what a file drag or drop brings.
 * formatColumnWidths writes back, without spaces, what parseColumnWidths reads, with -1 standing
 * for "*". resolveColumnWidths turns that list into points once the list's width is known.
 */
#include "ExtWindowLogic.h"

#include "DropRule.h"

#include <QStringList>

#include <algorithm>

namespace ExtWindow {

bool positionUsable(const QRect& r, const QSize& display)
{
    return r.left() >= 0 && r.top() >= kMinTop && r.width() >= kMinWidth && r.height() >= kMinHeight &&
           display.width() >= r.left() + r.width() && display.height() >= r.top() + r.height();
}

QRect openingRect(const QRect& remembered, const QSize& display)
{
    if (positionUsable(remembered, display))
        return remembered;
    // The fallback is brought within what the check accepts, so that it is not refused again at the next
    // opening; on a display too small for that, fitting on the screen wins.
    const int width = std::max(kMinWidth, std::min(kFallbackRect.width(), display.width()));
    // For a 1024 by 600 display: width 280, height min(500, 532) = 500, left min(500, 744) = 500,
    // top min(68, 100) = 68. That gives (500, 68, 280, 500), which positionUsable accepts.
    const int height = std::max(kMinHeight, std::min(kFallbackRect.height(), display.height() - kMinTop));
    const int left = std::max(0, std::min(kFallbackRect.left(), display.width() - width));
    const int top = std::max(0, std::min(std::max(kFallbackRect.top(), kMinTop), display.height() - height));
    return QRect(left, top, width, height);
}

int clampSortColumn(int column)
{
    return std::min(std::max(0, column), kColumnCount - 1);
}

std::optional<quint32> rowStripe(int row, bool darkAppearance)
{
    if (darkAppearance)
        return row % 2 == 0 ? 0x292626u : 0x211E1Eu;
    // In the light appearance only even rows get a value, and odd rows keep the list's background.
    // In the dark appearance both parities get one.
    if (row % 2 == 0)
        return 0xF3F6FAu;
    return std::nullopt;
}

std::optional<QList<int>> parseColumnWidths(const QString& text)
{
    const QStringList parts = text.split(u',');
    // An empty text splits into one part and is refused here, as is any count other than the four
    // columns. Spaces around an entry are trimmed, so " * ,60,60,0" parses to -1, 60, 60, 0.
    if (parts.size() != kColumnCount)
        return std::nullopt;
    QList<int> widths;
    for (const QString& raw : parts) {
        const QString part = raw.trimmed();
        if (part == u"*") {
            widths.append(-1);
            continue;
        }
        bool ok = false;
        const qlonglong value = part.toLongLong(&ok);
        if (!ok || value < 0 || value > 32767)
            return std::nullopt;
        widths.append(int(value));
    }
    return widths;
}

QString formatColumnWidths(const QList<int>& widths)
{
    QStringList parts;
    for (int w : widths)
        parts.append(w < 0 ? QStringLiteral("*") : QString::number(w));
    return parts.join(u',');
}

QList<int> resolveColumnWidths(const QList<int>& widths, int available, int minStar)
{
    int fixed = 0;
    int stars = 0;
    for (int w : widths) {
        if (w < 0)
            ++stars;
        else
            fixed += w;
    }
    // With "*,60,60,0" in 400 points and minStar 50: fixed is 120 with one star, so the share is
    // max(50, 280) = 280. In 100 points the share would be negative, so 50 is used and the columns
    // exceed the list.
    const int share = stars ? std::max(minStar, (available - fixed) / stars) : 0;
    QList<int> out;
    for (int w : widths)
        out.append(w < 0 ? share : w);
    return out;
}

QString itemExtension(const Platform::FileItem& item)
{
    if (item.isNull() || (item.isFolder() && !item.isPackage()))
        return {};
    const QString name = item.name();
    const qsizetype dot = name.lastIndexOf(u'.');
    // dot <= 0 refuses ".profile" and names without a dot, and the second test refuses "name.";
    // "a.tar.gz" gives ".gz".
    if (dot <= 0 || dot == name.size() - 1)
        return {};
    return name.mid(dot);
}

bool dragEnterAccepts(bool gateEnabled, const QList<QUrl>& urls)
{
    if (!gateEnabled)
        return false;
    // Every extension is welcome: the list of a target that takes any file.
    static const QStringList anyExtension{QStringLiteral(".*")};
    for (const QUrl& url : urls) {
        const Platform::FileItem item = Platform::FileItem::fromUrl(url);
        if (item.isNull() || !item.exists())
            continue;
        if (Fncts::RetAcceptFilDrop(item.isFolder(), item.isAlias(), itemExtension(item), true, true,
                                    anyExtension))
            return true;
    }
    return false;
}

DropPlan planDrop(const QList<QUrl>& urls)
{
    DropPlan plan;
    for (const QUrl& url : urls) {
        Platform::FileItem item = Platform::FileItem::fromUrl(url);
        // An existing link is replaced by its target. A target that no longer exists is then
        // counted as skipped, like a URL that names no existing item.
        if (!item.isNull() && item.exists() && item.isAlias())
            item = item.resolved();
        if (item.isNull() || !item.exists()) {
            ++plan.skipped;
            continue;
        }
        plan.toAdd.append(item);
    }
    return plan;
}

} // namespace ExtWindow
