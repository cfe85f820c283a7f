#include "FnctsText.h"

#include "DevCheck.h"

#include <QStringList>

#include <algorithm>

namespace Fncts {

namespace {

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Length of the valid UTF-8 sequence that starts at bytes[pos], 0 when none does.
qsizetype validSequenceAt(const QByteArray& bytes, qsizetype pos)
{
    const qsizetype size = bytes.size();
    const auto at = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = at(pos);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    unsigned char secondMin = 0x80;
    unsigned char secondMax = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            secondMin = 0xA0; // overlong otherwise
        else if (lead == 0xED)
            secondMax = 0x9F; // surrogates otherwise
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            secondMin = 0x90;
        else if (lead == 0xF4)
            secondMax = 0x8F; // above U+10FFFF otherwise
    } else {
        return 0;
    }
    if (pos + length > size)
        return 0;
    const unsigned char second = at(pos + 1);
    if (second < secondMin || second > secondMax)
        return 0;
    for (qsizetype i = 2; i < length; ++i) {
        if (!isContinuation(at(pos + i)))
            return 0;
    }
    return length;
}

bool isControlCode(char16_t u)
{
    return u < 0x20 || u == 0x7F;
}

// Characters drawn as nothing, or that reorder or break the text around them: a name holding one would
// not read as what it is (U+202E between "facture" and "txt.exe" shows "factureexe.txt"). The
// bidirectional controls, the joiners and zero-width spaces, and the line and paragraph separators.
bool hidesOrMoves(char16_t u)
{
    switch (u) {
    case 0x061C: // Arabic letter mark
    case 0x200B: // zero-width space
    case 0x200C: // zero-width non-joiner
    case 0x200D: // zero-width joiner
    case 0x200E: // left-to-right mark
    case 0x200F: // right-to-left mark
    case 0x2028: // line separator
    case 0x2029: // paragraph separator
    case 0x2060: // word joiner
    case 0xFEFF: // zero-width no-break space
        return true;
    default:
        // Embeddings and overrides, then isolates.
        return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
    }
}

} // namespace

QString NrmStgEnc(const QString& s, int form)
{
    if (s.isEmpty())
        return s;
    QString::NormalizationForm nf = QString::NormalizationForm_C;
    switch (form) {
    case 0:
        nf = QString::NormalizationForm_D;
        break;
    case 1:
        nf = QString::NormalizationForm_KD;
        break;
    case 3:
        nf = QString::NormalizationForm_KC;
        break;
    default:
        break;
    }
    return s.normalized(nf);
}

QString NettoiBadEncod(const QByteArray& bytes)
{
    QByteArray kept;
    kept.reserve(bytes.size());
    for (qsizetype pos = 0; pos < bytes.size();) {
        const qsizetype n = validSequenceAt(bytes, pos);
        if (n == 0) {
            ++pos; // this byte starts no valid sequence: drop it and look again at the next one
            continue;
        }
        kept.append(bytes.constData() + pos, n);
        pos += n;
    }
    return QString::fromUtf8(kept);
}

QString decodeProgramText(const QByteArray& bytes)
{
    return bytes.isValidUtf8() ? QString::fromUtf8(bytes) : NettoiBadEncod(bytes);
}

QString visibleControls(const QString& text)
{
    const auto needsShowing = [](QChar c) { return isControlCode(c.unicode()) || hidesOrMoves(c.unicode()); };
    // Nearly every name holds none: it is handed back shared, without a copy (the list asks per cell).
    const qsizetype first = std::find_if(text.cbegin(), text.cend(), needsShowing) - text.cbegin();
    if (first == text.size())
        return text;
    QString out = text.left(first);
    out.reserve(text.size() + 16);
    for (qsizetype i = first; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u < 0x20)
            out.append(QChar(char16_t(0x2400 + u)));
        else if (u == 0x7F)
            out.append(QChar(char16_t(0x2421)));
        else if (hidesOrMoves(u))
            out.append(QStringLiteral("<U+") +
                       QString::number(u, 16).toUpper().rightJustified(4, QLatin1Char('0')) +
                       QLatin1Char('>'));
        else
            out.append(text.at(i));
    }
    return out;
}

QString FracTexte(const QString& tmpl, int part)
{
    const QStringList fields = tmpl.split(QStringLiteral("¿%"));
    if (part <= 0 || part > fields.size()) {
        DevCheckMessage(QStringLiteral("FracTexte. Partie = %1\n \n").arg(part) + tmpl);
        return {};
    }
    return fields.at(part - 1);
}

QString MyCstr(bool b, int style)
{
    switch (style) {
    case 0:
        return b ? QStringLiteral("True") : QStringLiteral("False");
    case 1:
        return b ? QStringLiteral("1") : QStringLiteral("0");
    case 2:
        return b ? QStringLiteral("Y") : QStringLiteral("N");
    default:
        return {};
    }
}

QString TransfTabDrapTxt(const QList<bool>& flags, int last, const QString& sep)
{
    // A last index past the list would read outside it: only the flags that exist are written.
    const qsizetype end = qMin<qsizetype>(last, flags.size() - 1);
    QStringList texts;
    for (qsizetype i = 0; i <= end; ++i)
        texts.append(MyCstr(flags.at(i), 0));
    return texts.join(sep);
}

QList<bool> TransfTxtTabDrap(const QString& text, int count, const QString& sep)
{
    QList<bool> flags;
    if (count <= 0)
        return flags;
    // An empty separator would cut between every character.
    const QStringList fields = sep.isEmpty() ? QStringList{text} : text.split(sep);
    flags.reserve(count);
    for (int i = 0; i < count; ++i) {
        flags.append(i < fields.size() &&
                     fields.at(i).trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
    }
    return flags;
}

} // namespace Fncts
