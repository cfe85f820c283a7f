#include "IntakeRules.h"

#include "DropRule.h"
#include "FileTypes.h"
#include "FnctsFiles.h"

#include <QLocale>

#include <cmath>
#include <limits>
#include <optional>

namespace FileList {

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
    const double whole = std::trunc(value);
    if (whole < double(std::numeric_limits<qint32>::min()) ||
        whole > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(whole);
}

} // namespace

bool VerifNivSsDoss(const QString& text)
{
    const std::optional<qint32> value = wholeValue(text);
    if (!value)
        return false;
    const qint16 n = qint16(quint16(quint32(*value) & 0xFFFFu));
    return n >= 0 && n <= 9999;
}

int depthOfText(const QString& text)
{
    if (!VerifNivSsDoss(text))
        return 9999;
    return qint16(quint16(quint32(*wholeValue(text)) & 0xFFFFu));
}

bool dragAccepted(const QList<Platform::FileItem>& items)
{
    static const QStringList TpTabExt = FileTypes::Any().Extensions.split(QLatin1Char(';'));
    for (const Platform::FileItem& item : items) {
        if (item.isNull() || !item.exists())
            continue;
        if (Fncts::RetAcceptFilDrop(item.isFolder(), item.isAlias(), Fncts::Extension_f(item, true), true,
                                    true, TpTabExt))
            return true;
    }
    return false;
}

} // namespace FileList
