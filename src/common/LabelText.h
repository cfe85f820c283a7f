#pragma once
// Texts written into controls: the caption form of a text (ampersands doubled for controls that take
// mnemonics) and the cutting of a path into lines that fit a label of a given width.
// Measuring text and writing the label are left to the widget side (PathLabel).

#include <QString>

#include <functional>

namespace Fncts {

// toControl true doubles every "&" for kinds 0 to 3; false undoes the doubling for kinds 0, 1 and 3
// and leaves kind 2 alone. Any other kind is a caller error: self-check message, text unchanged.
QString MenuLabEt(const QString& text, bool toControl, int objectKind);

// Width of a text at a point size, in the label's units.
using TextWidth = std::function<qreal(const QString& text, int pointSize)>;

struct PathLabelLayout
{
    int fontSize = 0; // the size the label shows
    QString lines;    // the text as laid out, lines joined by the line end
};

// Lays text out for a label labelWidth wide whose normal font size is normalSize: one size smaller by
// 3 points when the text is wider than two lines, then cut at any character so that no line is wider
// than the label less 5. An empty text lays out previousLines again, their line ends removed first.
PathLabelLayout layoutPathLabel(const QString& text, const QString& previousLines, int normalSize,
                                int labelWidth, const TextWidth& width);

} // namespace Fncts
