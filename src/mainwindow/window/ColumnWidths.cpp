/*
 * Parses the column-width text into entries, resolves those entries into widths in points, and
 * writes plain widths back as text. Resolution gives each percentage its share of `available`,
 * each number its own value and each column past the text's entries the fallback, then splits the
 * room left evenly among the stars. The floored variant resolves once; if the floor's column comes
 * out too narrow, it turns that entry into plain points at the minimum and resolves again, so the
 * stars share only what remains.
 */
#include "ColumnWidths.h"

#include <QStringList>

namespace MainWindow {

std::optional<QList<ColumnWidth>> parseColumnWidths(const QString& text)
{
    QList<ColumnWidth> out;
    // A blank text is a valid, empty list, not a failure: every column then takes the fallback.
    if (text.trimmed().isEmpty())
        return out;
    for (const QString& raw : text.split(QLatin1Char(','))) {
        const QString entry = raw.trimmed();
        if (entry == QLatin1String("*")) {
            out.append({ColumnWidth::Star, 0});
            continue;
        }
        const bool percent = entry.endsWith(QLatin1Char('%'));
        bool ok = false;
        const int value = (percent ? entry.chopped(1) : entry).toInt(&ok);
        // Any entry outside 0 to 32000, or not a whole number, rejects the whole text.
        if (!ok || value < 0 || value > 32000)
            return std::nullopt;
        out.append({percent ? ColumnWidth::Percent : ColumnWidth::Points, value});
    }
    return out;
}

QList<int> resolveColumnWidths(const QList<ColumnWidth>& widths, int columnCount, int available, int fallback)
{
    QList<int> out;
    int used = 0;
    int stars = 0;
    for (int c = 0; c < columnCount; ++c) {
        int w = fallback;
        if (c < widths.size()) {
            const ColumnWidth& cw = widths.at(c);
            if (cw.kind == ColumnWidth::Star) {
                ++stars;
                w = 0;
            } else {
                // The product is taken in 64 bits so large widths cannot overflow; 25% of 600
                // gives 150.
                w = cw.kind == ColumnWidth::Percent ? int(qint64(available) * cw.value / 100) : cw.value;
            }
        }
        used += w;
        out.append(w);
    }
    if (stars > 0) {
        // Integer division drops the remainder: with 40,*,40,* over 601 points, 521 is left and
        // each star gets 260.
        const int share = qMax(0, available - used) / stars;
        for (int c = 0; c < columnCount && c < widths.size(); ++c) {
            if (widths.at(c).kind == ColumnWidth::Star)
                out[c] = share;
        }
    }
    return out;
}

QList<int> resolveColumnWidths(const QList<ColumnWidth>& widths, int columnCount, int available, int fallback,
                               ColumnFloor floor)
{
    const QList<int> plain = resolveColumnWidths(widths, columnCount, available, fallback);
    if (floor.column < 0 || floor.column >= columnCount)
        return plain;
    const int given = plain.at(floor.column);
    // A width of 0 in the text hides the column; a star left without room does not.
    const bool star = floor.column < widths.size() && widths.at(floor.column).kind == ColumnWidth::Star;
    // The plain widths stand when the floor is already met, or when a non-star entry of 0 hides
    // the column; a star squeezed to 0 is raised.
    if ((given <= 0 && !star) || given >= floor.minimum)
        return plain;
    // Resolved again with the floor as a plain width, so that the stars do not count on the room it takes.
    QList<ColumnWidth> raised = widths;
    // The text may stop before the floor's column, so it is padded with fallback widths to give
    // that index an entry.
    while (raised.size() <= floor.column)
        raised.append({ColumnWidth::Points, fallback});
    raised[floor.column] = {ColumnWidth::Points, floor.minimum};
    return resolveColumnWidths(raised, columnCount, available, fallback);
}

QString formatColumnWidths(const QList<int>& widths)
{
    QStringList parts;
    for (int w : widths)
        parts.append(QString::number(w));
    return parts.join(QLatin1Char(','));
}

} // namespace MainWindow
