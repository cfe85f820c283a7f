/*
 * Derives an item's new name and extension from the rename settings. TraiterNom applies its steps
 * in a fixed order: extension rule, search and replace, prefix and suffix, web purification, name
 * case, extension case, and the empty-name fallback. The helpers are pure QString functions.
 * displayForm and fileSystemForm swap ":" and "/", and splitName takes the extension at the last
 * dot.
 */
#include "NewName.h"

#include "ExtTableRules.h"
#include "RowMarks.h"

namespace Rename {

namespace {

QString nfc(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C);
}

bool isAsciiLetter(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

char32_t otherAsciiCase(char32_t c)
{
    // Called only on ASCII letters, where the two cases are 32 apart.
    return (c >= U'a' && c <= U'z') ? c - 32 : c + 32;
}

QString fromCodePoint(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

// Upper case of the code point starting at position i (full mapping: "ß" gives "SS"); its length in
// UTF-16 units goes to width.
QString upperAt(const QString& text, qsizetype i, qsizetype* width)
{
    // A valid surrogate pair counts as one code point, so a character outside the BMP is
    // upper-cased whole.
    const qsizetype w =
        (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
    *width = w;
    return text.mid(i, w).toUpper();
}

} // namespace

int CherchExt(const ExtTable& table, const QString& type, const QString& creat)
{
    return ExtRules::CherchExt(table, type, creat);
}

QString RechRempl(const QString& name, const QString& s, const QString& replacement, bool caseSensitive)
{
    // An empty search would put the replacement between every two characters.
    if (s.isEmpty())
        return name;
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (s == QLatin1String(":"))
        return replacement;
    QString result = name;
    // With replacement "", "a-b-c" and search ":-" gives "abc", while a plain "-" gives "ab-c".
    if (s.startsWith(QLatin1Char(':')))
        return result.replace(s.mid(1), replacement, cs);
    const qsizetype at = result.indexOf(s, 0, cs);
    if (at >= 0)
        result.replace(at, s.size(), replacement);
    return result;
}

QString EpurCherchRempl(const QString& name, const QStringList& find, const QStringList& replace)
{
    QString result = name;
    // Entries beyond the shorter list are ignored.
    const qsizetype pairs = qMin(find.size(), replace.size());
    for (qsizetype i = 0; i < pairs; ++i) {
        if (!find.at(i).isEmpty())
            result.replace(find.at(i), replace.at(i), Qt::CaseSensitive);
    }
    return result;
}

QString EpureNom(const QString& name, const QString& allowed)
{
    // Unicode case folding would let the Kelvin sign pass for "k" and the long s for "s": only ASCII
    // letters count in either case.
    QString result;
    result.reserve(name.size());
    const QList<uint> points = name.toUcs4();
    for (uint p : points) {
        const char32_t c = char32_t(p);
        const QString one = fromCodePoint(c);
        // For example, with allowed "abc", "A" passes through its lower case, while "é" passes
        // only if it is listed.
        bool ok = allowed.contains(one, Qt::CaseSensitive);
        if (!ok && isAsciiLetter(c))
            ok = allowed.contains(fromCodePoint(otherAsciiCase(c)), Qt::CaseSensitive);
        if (ok)
            result += one;
    }
    return result;
}

QString TitrCase(const QString& text)
{
    // Words are separated by white space; the rest of a word goes to lower case.
    QString t;
    t.reserve(text.size());
    bool wordStart = true;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype w = 1;
        const QString up = upperAt(text, i, &w);
        const QString piece = text.mid(i, w);
        // Only a single UTF-16 unit that is white space separates words.
        const bool space = piece.size() == 1 && piece.at(0).isSpace();
        if (space)
            t += piece;
        else
            t += wordStart ? up : piece.toLower();
        wordStart = space;
        i += w;
    }
    // The character after each "(" in upper case too.
    qsizetype p = t.indexOf(QLatin1Char('(')) + 1;
    while (p > 0 && p < t.size()) {
        qsizetype w = 1;
        const QString up = upperAt(t, p, &w);
        t.replace(p, w, up);
        p = t.indexOf(QLatin1Char('('), p) + 1;
    }
    return t;
}

QString displayForm(const QString& name)
{
    QString d = name;
    d.replace(QLatin1Char(':'), QLatin1Char('/'));
    return nfc(d);
}

QString fileSystemForm(const QString& displayName)
{
    QString f = displayName;
    f.replace(QLatin1Char('/'), QLatin1Char(':'));
    return f;
}

NomDecoupe splitName(const QString& nfcName, bool folderOrAlias)
{
    if (folderOrAlias)
        return {displayForm(nfcName), QString()};
    const qsizetype dot = nfcName.lastIndexOf(QLatin1Char('.'));
    // A dot at position 0 (a dot-file) or at the end means no extension. For example,
    // "archive.tar.gz" splits into "archive.tar" and ".gz".
    if (dot <= 0 || dot == nfcName.size() - 1)
        return {displayForm(nfcName), QString()};
    QString ext = nfcName.mid(dot);
    ext.replace(QLatin1Char(':'), QLatin1Char('/'));
    return {displayForm(nfcName.left(dot)), ext};
}

NouveauNom TraiterNom(const QString& base, const QString& ext, bool skipExtRule, const QString& type,
                      const QString& creat, qint64 n, const Reglages& r)
{
    QString N = base;
    QString E = ext;

    if (!skipExtRule) {
        switch (r.ajoutExt) {
        case AjoutExt::Laisser:
            break;
        // The old extension becomes part of the name, and the stored text is appended after it.
        case AjoutExt::Ajouter:
            N += E;
            E = r.memTextAjExt;
            break;
        case AjoutExt::AjoutAuto: {
            N += E;
            const int i = CherchExt(r.extTable, type, creat);
            E = i >= 0 ? r.extTable.TabExt.at(i) : MarqueNonTraite;
            break;
        }
        case AjoutExt::Supprimer:
            E.clear();
            break;
        }
    }

    // The fields may hold a decomposed text; names are compared in NFC.
    if (r.remplTxt)
        N = RechRempl(N, nfc(r.rechTxt), nfc(r.remplTexte), r.casseSbl);

    // The prefix and the suffix share one multiplier and one addend.
    if (r.prefixer)
        N = r.memPrefix.numbered(n, r.mtPSfix, r.ajPSfix) + N;
    if (r.suffixer)
        N += r.memSuffix.numbered(n, r.mtPSfix, r.ajPSfix);

    // The replacements run before the filter, so a character can be substituted before the
    // disallowed ones are dropped.
    if (r.epureNom)
        N = EpureNom(EpurCherchRempl(N, r.carFindWeb, r.carReplWeb), r.carAutorisesWeb);

    switch (r.casseNom) {
    case Casse::Laisser:
        break;
    case Casse::Minuscule:
        N = N.toLower();
        break;
    case Casse::Majuscule:
        N = N.toUpper();
        break;
    case Casse::Capitale:
        N = TitrCase(N);
        break;
    }

    switch (r.casseExt) {
    case Casse::Laisser:
        break;
    case Casse::Minuscule:
        E = E.toLower();
        break;
    case Casse::Majuscule:
        E = E.toUpper();
        break;
    case Casse::Capitale:
        // The first character, normally the dot, is kept as it is, so ".jpg" becomes ".Jpg".
        if (!E.isEmpty())
            E = E.left(1) + TitrCase(E.mid(1));
        break;
    }

    // The fallback comes after every step, so it also covers a name that purification emptied.
    if (N.isEmpty())
        N = QStringLiteral("NoName");
    return {N, E};
}

} // namespace Rename
