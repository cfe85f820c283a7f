/*
 * Checks a prefix or suffix numbering template and holds the fixed list of checksum type names.
 */
#include "OptionChecks.h"

#include "SettingsForms.h"

#include <QRegularExpression>

namespace Settings {

std::optional<QString> numberTemplateText(const QString& text)
{
    constexpr qsizetype maxDigits = 30;
    const QString t = text.normalized(QString::NormalizationForm_C);
    const qsizetype first = t.indexOf(u':');
    if (first < 0)
        return t;
    // Example: "a:::b" gives first 1 and end 4, a run of three places, and is kept as is; "a::b:"
    // gives nothing; a run of 40 colons is cut to 30.
    qsizetype end = first;
    while (end < t.size() && t[end] == u':')
        ++end;
    if (t.indexOf(u':', end) >= 0)
        return std::nullopt;
    const qsizetype digits = qMin(end - first, maxDigits);
    return t.left(first) + QString(digits, u':') + t.mid(end);
}

const QStringList& NomAlgoHash()
{
    static const QStringList names{
        QStringLiteral("CRC32"),    QStringLiteral("MD5"),      QStringLiteral("SHA1"),
        QStringLiteral("SHA-256"),  QStringLiteral("SHA-512"),  QStringLiteral("SHA2-256"),
        QStringLiteral("SHA2-512"), QStringLiteral("SHA3-256"), QStringLiteral("SHA3-512")};
    return names;
}

} // namespace Settings
