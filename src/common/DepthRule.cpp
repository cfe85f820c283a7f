/*
 * Parses the depth field's text in the C locale and truncates it toward zero. It keeps the low 16
 * bits as a signed value, and only 0..9999 passes.
 */
#include "DepthRule.h"

#include <QLocale>

#include <cmath>
#include <limits>
#include <optional>

namespace Fncts {

namespace {

std::optional<qint32> wholeValue(const QString& text)
{
    QString digits = text;
    digits.remove(QLatin1Char(' '));
    if (digits.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(digits, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // "12.7" gives 12. Values beyond qint32 are refused before the cast.
    const double whole = std::trunc(value);
    if (whole < double(std::numeric_limits<qint32>::min()) ||
        whole > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(whole);
}

std::optional<qint16> depthOf(const QString& text)
{
    const std::optional<qint32> value = wholeValue(text);
    if (!value)
        return std::nullopt;
    // Example: 70000 keeps 4464 and passes; -1 becomes 0xFFFF, read as -1, and fails.
    const qint16 n = qint16(quint16(quint32(*value) & 0xFFFFu));
    if (n < 0 || n > 9999)
        return std::nullopt;
    return n;
}

} // namespace

bool VerifNivSsDoss(const QString& text)
{
    return depthOf(text).has_value();
}

int depthOfText(const QString& text)
{
    return depthOf(text).value_or(9999);
}

} // namespace Fncts
