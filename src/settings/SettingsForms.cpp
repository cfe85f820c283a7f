/*
 * Converts between settings-file text and values: lenient readers for numbers, booleans,
 * rectangles, lists and dates, each with its matching writer. readLeadingNumber is the base that
 * the integer readers share. splitLines turns the raw file bytes into the lines the codec reads.
 * Writers drop any text holding line breaks or tabs, so a saved value never spills onto another
 * line.
 */
#include "SettingsForms.h"

#include "FnctsText.h"

#include <limits>

namespace Settings::Forms {

// Skips leading spaces and tabs, reads an optional sign and the digits, and ignores what follows:
// "3.7" gives 3, and ".5" counts as found. A number too large sets beyond64 and is clamped to the
// 64-bit limit of its sign.
LeadingNumber readLeadingNumber(QStringView text)
{
    LeadingNumber n;
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < size && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Accumulate as a negative number so that the lowest 64-bit value fits too.
    qint64 acc = 0;
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    while (i < size && text[i] >= u'0' && text[i] <= u'9') {
        n.found = true;
        const int digit = text[i].unicode() - u'0';
        if (!n.beyond64) {
            // Stops before acc * 10 - digit would fall below the lowest value. The division
            // truncates toward zero, so the test is exact.
            if (acc < (lowest + digit) / 10)
                n.beyond64 = true;
            else
                acc = acc * 10 - digit;
        }
        ++i;
    }
    if (i < size && text[i] == u'.' && i + 1 < size && text[i + 1] >= u'0' && text[i + 1] <= u'9')
        n.found = true;
    if (!n.found)
        return LeadingNumber{};
    if (negative) {
        n.value = n.beyond64 ? lowest : acc;
    } else if (n.beyond64 || acc == lowest) {
        n.beyond64 = true;
        n.value = std::numeric_limits<qint64>::max();
    } else {
        n.value = -acc;
    }
    return n;
}

bool readBool(QStringView value)
{
    return value.trimmed() == u"True";
}

QString boolText(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

qint32 readInt32(QStringView value)
{
    const LeadingNumber n = readLeadingNumber(value);
    if (n.beyond64 || n.value < std::numeric_limits<qint32>::min() ||
        n.value > std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::min();
    return qint32(n.value);
}

qint16 readInt16(QStringView value)
{
    // Keeps the low 16 bits: "70000" reads as 4464. A value outside 32 bits reads as 0, through
    // the lowest-value marker.
    return qint16(quint16(quint32(readInt32(value)) & 0xFFFFu));
}

qint8 readInt8(QStringView value)
{
    return qint8(quint8(quint32(readInt32(value)) & 0xFFu));
}

std::optional<qint64> readExactInteger(QStringView value)
{
    const LeadingNumber n = readLeadingNumber(value);
    // Only the canonical form passes: " 5", "+5" and "05" are refused because QString::number
    // gives "5".
    if (!n.found || n.beyond64 || QString::number(n.value) != value)
        return std::nullopt;
    return n.value;
}

WindowRect readRect(QStringView value)
{
    const QList<QStringView> fields = value.split(u',');
    // Missing fields read as 0, so "10,20" gives 10, 20, 0, 0.
    auto field = [&fields](qsizetype i) { return i < fields.size() ? readInt16(fields[i]) : qint16(0); };
    return WindowRect{field(0), field(1), field(2), field(3)};
}

QString rectText(const WindowRect& r)
{
    return rectText(r.Left, r.Top, r.Width, r.Height);
}

QString rectText(qint64 left, qint64 top, qint64 width, qint64 height)
{
    return QString::number(left) + u',' + QString::number(top) + u',' + QString::number(width) + u',' +
           QString::number(height);
}

bool breaksValue(QStringView text)
{
    for (const QChar c : text) {
        if (c == u'\n' || c == u'\r' || c == u'\t')
            return true;
    }
    return false;
}

QString safeText(const QString& text)
{
    return breaksValue(text) ? QString() : text;
}

QStringList splitList(const QString& value, QChar separator)
{
    if (value.isEmpty())
        return {};
    return value.split(separator);
}

QStringList splitReplacements(const QString& value, qsizetype findCount)
{
    // splitList gives no entries for an empty value, which would not match a single find entry.
    // One empty replacement keeps the two lists the same length.
    if (value.isEmpty() && findCount == 1)
        return {QString()};
    return splitList(value, u':');
}

QString joinList(const QStringList& entries, QChar separator)
{
    QString out;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i > 0)
            out += separator;
        const QString& e = entries[i];
        // An entry that would break the line or the list is written empty but keeps its place, so
        // positions stay aligned with the other lists.
        if (!breaksValue(e) && !e.contains(separator))
            out += e;
    }
    return out;
}

QString dateTimeText(const QDateTime& when)
{
    if (!when.isValid())
        return {};
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

std::optional<QDateTime> readDateTime(QStringView value)
{
    // Only the form the writer makes; a day alone is not a launch time.
    if (value.size() != 19)
        return std::nullopt;
    const QDateTime d = QDateTime::fromString(value.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QStringList splitLines(QByteArrayView bytes, bool lastLineComplete)
{
    QStringList lines;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    qsizetype start = 0;
    // A trailing line feed leaves start at the end, so it adds no empty last line.
    while (start < bytes.size()) {
        const qsizetype lf = bytes.indexOf('\n', start);
        // After a failed read the unterminated tail may be cut mid-value, so it is dropped.
        if (lf < 0 && !lastLineComplete)
            break;
        const qsizetype end = lf < 0 ? bytes.size() : lf;
        QByteArrayView line = bytes.sliced(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        // No value can hold a NUL: one in the file is dropped rather than carried into the next save.
        QByteArray bytesOfLine = line.toByteArray();
        bytesOfLine.replace('\0', QByteArrayView());
        lines.append(Fncts::decodeProgramText(bytesOfLine));
        if (lf < 0)
            break;
        start = lf + 1;
    }
    return lines;
}

} // namespace Settings::Forms
