/*
 * Produces caption forms of texts for controls and cuts a path into lines for a label. The path is
 * split into user-perceived characters, and each line takes the longest run of characters that
 * still fits. Widths come from a measuring function the caller passes in, so no font is needed
 * here.
 */
#include "LabelText.h"

#include "DevCheck.h"
#include "FrameDevCheck.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTextBoundaryFinder>

namespace Fncts {

QString MenuLabEt(const QString& text, bool toControl, int objectKind)
{
    // Kinds outside 0 to 3 are reported and the text comes back as given, before toControl is even
    // looked at.
    if (objectKind < 0 || objectKind > 3) {
        DevCheckLines(QStringLiteral("MenuLabEt, CeTypObj = ") + QString::number(objectKind));
        return text;
    }
    QString out = text;
    if (toControl)
        return out.replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (objectKind == 2)
        return out;
    return out.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

namespace {

// Cut into user-perceived characters, so that a line never ends inside one.
QStringList characters(const QString& text)
{
    QStringList out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        out.append(text.mid(start, end - start));
        start = end;
    }
    return out;
}

QString firstOf(const QStringList& chars, qsizetype count)
{
    QString out;
    for (qsizetype k = 0; k < count && k < chars.size(); ++k)
        out += chars.at(k);
    return out;
}

} // namespace

PathLabelLayout layoutPathLabel(const QString& text, const QString& previousLines, int normalSize,
                                int labelWidth, const TextWidth& width)
{
    static const QRegularExpression lineEnds(QStringLiteral("\r\n|\r|\n"));
    // Five units are kept free. A label 105 wide gives a limit of 100, and a text measuring 250 at
    // the normal size (over 2 × 100) is shown 3 points smaller.
    const qreal limit = labelWidth - 5;
    QString source = text;
    if (source.isEmpty())
        source = QString(previousLines).remove(lineEnds);

    PathLabelLayout layout;
    layout.fontSize = width(source, normalSize) > 2 * limit ? normalSize - 3 : normalSize;

    QStringList rest = characters(source);
    qsizetype i = 1;
    do {
        // i is the length of the line being tried, and it grows while the first i + 1 characters
        // still fit. A line therefore always holds at least one character, even when that
        // character alone is wider than the limit.
        if (width(firstOf(rest, i + 1), layout.fontSize) > limit) {
            layout.lines += firstOf(rest, i) + QLatin1Char('\n');
            // qMin keeps the removal within the list when fewer than i characters remain.
            rest.remove(0, qMin(i, rest.size()));
            if (rest.isEmpty())
                DevCheckMessage(QStringLiteral("EcrireStText, CeDossPath shouldn't be '' !"));
            i = 1;
        } else if (++i >= rest.size()) {
            layout.lines += rest.join(QString());
            rest.clear();
        }
    } while (!rest.isEmpty());
    return layout;
}

} // namespace Fncts
