/*
 * Parses a prefix or suffix template into the text before the colon run, a string of zeros as long
 * as the digit count, and the text after the run. store normalizes to NFC, and CpterDeuxPt
 * measures the run and refuses a second run. numbered rebuilds the text with a padded number.
 * MemPreSuffix dispatches on an empty text or a request code.
 */
#include "GabaritNum.h"

#include "Seams.h"

namespace Rename {

namespace {

QString composed(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C);
}

// The pattern "-" + zeros: digits of the magnitude padded to the width, the sign outside the width.
QString numberText(qint64 v, qsizetype width)
{
    // Negating in unsigned arithmetic lets the lowest qint64 work too.
    const quint64 magnitude = v < 0 ? quint64(0) - quint64(v) : quint64(v);
    QString digits = QString::number(magnitude);
    if (digits.size() < width)
        digits.prepend(QString(width - digits.size(), QLatin1Char('0')));
    // For example, v = -7 with width 3 gives "-007".
    return v < 0 ? QLatin1Char('-') + digits : digits;
}

} // namespace

int CpterDeuxPt(int iNbre, const QString& text)
{
    if (iNbre < 0) {
        Platform::devCheck().report(
            QStringLiteral("Error !\nPlease contact the authors.\nCpterDeuxPt\niNbre = ") +
            QString::number(iNbre));
        return -1;
    }
    // The run is counted from iNbre itself. For "a::b:" with iNbre 1, the scan stops at 3 and the
    // run is 2, but the ":" at 4 makes the result -1.
    qsizetype i = qsizetype(iNbre) + 1;
    while (i < text.size() && text.at(i) == QLatin1Char(':'))
        ++i;
    const int run = int(i - iNbre);
    if (i < text.size() && text.indexOf(QLatin1Char(':'), i) >= 0)
        return -1;
    return run;
}

QString GabaritNum::store(const QString& text)
{
    const QString t = composed(text);
    // Without a colon, the whole text is DebText and FormNbre stays empty, so numbered returns the
    // text alone.
    qsizetype f = t.indexOf(QLatin1Char(':'));
    int g = 0;
    if (f < 0)
        f = t.size();
    else
        g = CpterDeuxPt(int(f), t);
    // On failure, the template kept before stays, and its text form is returned instead of "".
    if (g < 0)
        return textForm();
    DebText = t.left(f);
    // The width is capped at MaxChiffres, but FinText skips the whole run. So "x:::y" gives "x",
    // "000", "y", and extra colons beyond 30 are dropped.
    FormNbre = QString(qMin(g, MaxChiffres), QLatin1Char('0'));
    FinText = t.mid(f + g);
    return {};
}

QString GabaritNum::textForm() const
{
    return DebText + QString(FormNbre.size(), QLatin1Char(':')) + FinText;
}

QString GabaritNum::numbered(qint64 n, qint8 multiplier, qint32 addend) const
{
    if (FormNbre.isEmpty())
        return DebText;
    // Wrapping arithmetic: element numbers stay far below the range, and no input can make it undefined.
    const qint64 v = qint64(quint64(n) * quint64(qint64(multiplier)) + quint64(qint64(addend)));
    return DebText + numberText(v, FormNbre.size()) + FinText;
}

QString MemPreSuffix(GabaritNum& store, const QString& ceTexte, qint64 indNbre, qint8 multiplier,
                     qint32 addend)
{
    const QString t = composed(ceTexte);
    // An empty text means "number this element" and is not treated as a request.
    if (t.isEmpty())
        return store.numbered(indNbre, multiplier, addend);
    switch (indNbre) {
    case -1:
        return store.store(t);
    case -2:
        return store.textForm();
    case -3:
        return store.formNbre();
    default:
        Platform::devCheck().report(QStringLiteral("Error !\nPlease contact the authors.\nMemPreSuffix\n"
                                                   "What to do ?   CeTexte = ''\nIndNbre = ") +
                                    QString::number(indNbre));
        return {};
    }
}

} // namespace Rename
