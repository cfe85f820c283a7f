/*
 * Turns alias list text into lines and lines back into text, and converts between colon-separated
 * relative paths and entry names. parseAliasList makes all line ends LF before splitting, so a
 * list saved with CR or CR LF reads the same. listLine writes the form that parseAliasList reads
 * back. relPathNames turns "/" back into the ":" that relColonPath wrote as "/".
 */
#include "AliasListFile.h"

#include "FileItem.h"
#include "FnctsText.h"

namespace AliasList {

QString normaliseLineEnds(const QString& text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

QList<ListLine> parseAliasList(const QString& text)
{
    QList<ListLine> out;
    if (text.isEmpty())
        return out;
    for (const QString& line : normaliseLineEnds(text).split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        // split always gives at least one field, so at(0) is safe; text after a second TAB is
        // dropped: "a\tb\tc" gives {a, b}.
        ListLine l{fields.at(0), fields.size() > 1 ? fields.at(1) : QString()};
        // This also skips the empty piece that a final LF leaves after the split.
        if (l.alias.isEmpty() && l.target.isEmpty())
            continue;
        out.append(l);
    }
    return out;
}

QString listLine(const QString& aliasPath, const QString& targetPath)
{
    return aliasPath + QLatin1Char('\t') + targetPath + QLatin1Char('\n');
}

bool nameFitsList(const QByteArray& name)
{
    return name.isValidUtf8() && !name.contains('\t') && !name.contains('\r') && !name.contains('\n');
}

QString relColonPath(const QList<QByteArray>& names, bool isFolder)
{
    QString out;
    for (const QByteArray& name : names)
        out += QLatin1Char(':') + QString::fromUtf8(name).replace(QLatin1Char(':'), QLatin1Char('/'));
    if (isFolder)
        out += QLatin1Char(':');
    return out;
}

std::optional<QList<QByteArray>> relPathNames(const QString& path)
{
    QString p = path;
    if (p.endsWith(QLatin1Char(':')))
        p.chop(1);
    const QStringList parts = p.split(QLatin1Char(':'));
    // ":" alone chops to "" and splits to one part, so it is refused, and "Docs" is refused for
    // not starting with ":".
    if (parts.size() < 2 || !parts.at(0).isEmpty())
        return std::nullopt;
    QList<QByteArray> names;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        QString part = parts.at(i);
        part.replace(QLatin1Char('/'), QLatin1Char(':'));
        const QByteArray name = part.toUtf8();
        if (!Platform::isValidEntryName(name))
            return std::nullopt;
        names.append(name);
    }
    return names;
}

} // namespace AliasList
