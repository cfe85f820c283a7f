/*
 * Checks the typed text of the option fields and works out the text an arrow press writes.
 * signedField serves all three number fields: it normalizes the sign and leading zeros, parses
 * into 32 bits, and refuses text that does not spell the value parsed. It then clamps per field
 * and sets a rewrite only when the shown text must change. Text fields are checked in NFC by
 * VerifTexte, and template text is handed to GabaritNum's store.
 */
#include "OptionFields.h"

#include "VerifTexte.h"

#include <QRegularExpression>

#include <limits>

namespace Rename {

namespace {

enum class Membre { Addend, Multiplier, Seconds };

QString digitsOf(qint64 v)
{
    return QString::number(v);
}

// True when text is a sign or nothing followed by ASCII digits only; value receives the number when it
// fits 64 bits.
bool strictNumber(const QString& text, qint64* value)
{
    // Anchored at both ends, so "12a", " 12" and "" are refused before parsing; toLongLong still
    // fails on values beyond 64 bits.
    static const QRegularExpression re(QStringLiteral("\\A[+-]?[0-9]+\\z"));
    if (!re.match(text).hasMatch())
        return false;
    bool ok = false;
    const qint64 v = text.toLongLong(&ok, 10);
    if (!ok)
        return false;
    *value = v;
    return true;
}

ChampNombre signedField(const QString& typed, qint32 kept, Membre m)
{
    ChampNombre out;
    QString t = typed;
    QString p;
    bool w = false;

    // An empty field takes the neutral value and is written back: "+1" for the multiplier, "0" for
    // the others.
    if (t.isEmpty()) {
        t = m == Membre::Multiplier ? QStringLiteral("1") : QStringLiteral("0");
        p = m == Membre::Multiplier ? QStringLiteral("+") : QString();
        w = true;
    } else if (t.startsWith(QLatin1String("+-")) || t.startsWith(QLatin1String("-+"))) {
        // A sign typed in front of the shown one flips the kept value's sign.
        p = kept > 0 ? QStringLiteral("-") : QStringLiteral("+");
        // With kept 5, "+-7" leaves sign "-" and text "7", so the field keeps -7.
        t = t.mid(2);
        w = true;
    } else if (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-'))) {
        p = t.left(1);
        t = t.mid(1);
        // A signed text is already canonical unless it is "+0" or "-0", which are rewritten as
        // "0".
        w = t == QLatin1String("0");
    } else {
        p = QStringLiteral("+");
        w = true;
    }

    // One zero always stays: "007" becomes "7" and "000" becomes "0".
    while (t != QLatin1String("0") && t.startsWith(QLatin1Char('0'))) {
        t = t.mid(1);
        w = true;
    }

    // A nonzero value takes its sign into t for parsing; only "+" stays in p, as digitsOf already
    // writes the minus. Zero shows no sign.
    if (t != QLatin1String("0")) {
        t = p + t;
        if (p == QLatin1String("-"))
            p.clear();
    } else {
        p.clear();
    }

    qint64 v = 0;
    bool ok = strictNumber(t, &v) && v >= std::numeric_limits<qint32>::min() &&
              v <= std::numeric_limits<qint32>::max();
    qint32 c = ok ? qint32(v) : 0;
    if (ok && m == Membre::Multiplier) {
        // Only the low byte is kept: a text whose value does not fit no longer spells it and is refused.
        c = qint8(quint8(quint32(c) & 0xFFu));
    }
    // For the multiplier, "300" keeps low byte 44, and "+44" no longer matches "+300", so the text
    // is refused.
    ok = ok && t == p + digitsOf(c);

    if (!ok) {
        out.beeps = 1;
        out.kept = kept;
        // On refusal the field shows the kept value, with a plus when positive: kept 12 shows
        // "+12".
        out.rewrite = (kept > 0 ? QStringLiteral("+") : QString()) + digitsOf(kept);
        return out;
    }

    out.accepted = true;
    out.kept = c;
    switch (m) {
    case Membre::Addend:
        if (c > 999999 || c < -999999) {
            // Clamped rather than refused: "1234567" keeps 999999, beeps once and shows "+999999".
            out.kept = c > 0 ? 999999 : -999999;
            out.beeps = 1;
            w = true;
        }
        break;
    case Membre::Multiplier:
        // A zero multiplier keeps 1, shown as "+1", with one beep.
        if (c == 0) {
            out.kept = 1;
            p = QStringLiteral("+");
            out.beeps = 1;
            w = true;
        } else if (c > 99 || c < -99) {
            out.kept = c > 0 ? 99 : -99;
            out.beeps = 1;
            w = true;
        }
        break;
    case Membre::Seconds:
        break;
    }
    // Writing back the text the field already shows would only enter the handler again.
    if (w && p + digitsOf(out.kept) != typed)
        out.rewrite = p + digitsOf(out.kept);
    return out;
}

QString stepText(const QString& fieldText, bool up, bool option)
{
    const qint64 step = option ? 10 : 1;
    // Adds 1, or 10 with Alt, to the number the text starts with; the field's own rule then checks
    // the result.
    return digitsOf(valeurTexte(fieldText) + (up ? step : -step));
}

} // namespace

ChampNombre champAjPSfix(const QString& text, qint32 kept)
{
    return signedField(text, kept, Membre::Addend);
}

ChampNombre champMtPSfix(const QString& text, qint8 kept)
{
    return signedField(text, kept, Membre::Multiplier);
}

ChampNombre champSec(const QString& text, qint32 kept)
{
    return signedField(text, kept, Membre::Seconds);
}

qint64 valeurTexte(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("\\A\\s*([+-]?[0-9]+)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return 0;
    bool ok = false;
    const qint64 v = m.captured(1).toLongLong(&ok, 10);
    return ok ? v : 0;
}

QString flecheAjPSfix(const QString& fieldText, bool up, bool option)
{
    return stepText(fieldText, up, option);
}

QString flecheSec(const QString& fieldText, bool up, bool option)
{
    return stepText(fieldText, up, option);
}

QString flecheMtPSfix(const QString& fieldText, bool up, bool option)
{
    // The value is wrapped to a signed byte, as the kept multiplier is, so text "300" steps from
    // 44.
    const qint64 v = qint8(quint8(quint64(valeurTexte(fieldText)) & 0xFFu));
    // The multiplier steps over 0 only from 1, -1, 10 and -10.
    qint64 next = 0;
    if (up)
        next = option ? (v == -10 ? -1 : v + 10) : (v == -1 ? 1 : v + 1);
    else
        next = option ? (v == 10 ? 1 : v - 10) : (v == 1 ? -1 : v - 1);
    return digitsOf(next);
}

bool nombreChangeNoms(const Reglages& r)
{
    // A number in the template of an unchecked prefix or suffix changes no name.
    return (r.prefixer && r.memPrefix.hasNumber()) || (r.suffixer && r.memSuffix.hasNumber());
}

ChampTexte champTexte(const QString& text, const QString& kind, const QString& kept)
{
    ChampTexte out;
    // NFC is applied before the check, so the composed form is what gets kept.
    const QString t = text.normalized(QString::NormalizationForm_C);
    if (VerifTexte(t, kind)) {
        out.accepted = true;
        out.kept = t;
        return out;
    }
    out.kept = kept;
    out.beeps = 1;
    // A refused text puts the last kept text back, with one beep.
    out.rewrite = kept;
    return out;
}

ChampGabarit champGabarit(const QString& text, GabaritNum& store)
{
    ChampGabarit out;
    const bool valid = VerifTexte(text, QStringLiteral("PreSuffix"));
    // A valid text goes to the store, and an empty answer means it was stored; any other answer,
    // or the store's text form when the text is invalid, is written back.
    const QString r = valid ? store.store(text) : store.textForm();
    if (valid && r.isEmpty()) {
        out.stored = true;
        return out;
    }
    out.beeps = 1;
    out.rewrite = r;
    return out;
}

} // namespace Rename
