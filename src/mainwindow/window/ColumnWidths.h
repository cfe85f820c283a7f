#pragma once
// The column-width text of a list box: one entry per column, separated by ",", each a number of points,
// a percentage of the list's width ("25%") or "*" (a share of the room the others leave). Parsing it and
// turning it into widths; the list applies them.

#include <QList>
#include <QString>

#include <optional>

namespace MainWindow {

struct ColumnWidth
{
    enum Kind { Points, Percent, Star };
    Kind kind = Points;
    int value = 0; // points or percent; unused for a star
    bool operator==(const ColumnWidth&) const = default;
};

// Nothing when an entry is not of one of the three forms; blanks around an entry are allowed.
std::optional<QList<ColumnWidth>> parseColumnWidths(const QString& text);

// Widths in points for a list whose columns share `available` points. Stars share what the others
// leave, evenly, never below 0; a text with fewer entries than columns leaves the others to `fallback`.
QList<int> resolveColumnWidths(const QList<ColumnWidth>& widths, int columnCount, int available,
                               int fallback);

// A column that must show a given content whole, such as the row numbers.
struct ColumnFloor
{
    int column = 0;
    int minimum = 0; // points
};

// The same, with the floor's column never narrower than its minimum, whatever the text gives it (a
// width of 0 still hides it); stars share what is left after it.
QList<int> resolveColumnWidths(const QList<ColumnWidth>& widths, int columnCount, int available, int fallback,
                               ColumnFloor floor);

// The text of plain widths: "40,120,40".
QString formatColumnWidths(const QList<int>& widths);

} // namespace MainWindow
