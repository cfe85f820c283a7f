#pragma once
// The value forms of the settings file and how its bytes become lines: reading and writing Booleans,
// numbers, rectangles and lists, and cutting a file's bytes into lines.
// Which key uses which form, and what a key does with the value, is the codec's business.

#include "SettingsModel.h"

#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace Settings::Forms {

// A number read from the start of a text: sign, digits and a fraction, truncated toward zero.
struct LeadingNumber
{
    qint64 value = 0;      // saturated when the digits do not fit 64 bits
    bool beyond64 = false; // the integer part does not fit a signed 64-bit integer
    bool found = false;    // the text begins with a number
};
LeadingNumber readLeadingNumber(QStringView text);

// Form B: true exactly when the trimmed text is "True".
bool readBool(QStringView value);
QString boolText(bool b);

// Forms I and N: the leading number as a signed 32-bit integer, -2147483648 when it does not fit;
// narrower targets keep its low bits.
qint32 readInt32(QStringView value);
qint16 readInt16(QStringView value);
qint8 readInt8(QStringView value);

// The integer whose decimal text ("-" before a negative number, no "+", no leading zero, no blank)
// is exactly the value; nothing for any other text.
std::optional<qint64> readExactInteger(QStringView value);

// Form R: four comma-separated fields read as 16-bit integers; missing fields give 0.
WindowRect readRect(QStringView value);
QString rectText(const WindowRect& r);
QString rectText(qint64 left, qint64 top, qint64 width, qint64 height);

// True when the text holds a line end or a TAB, which the file cannot carry inside a value.
bool breaksValue(QStringView text);
// A text value as written: one that would break its line is written as no value.
QString safeText(const QString& text);

// Forms L and C: an empty value is an empty list. Entries are never trimmed.
QStringList splitList(const QString& value, QChar separator);
// The replacements of the web find list, split at ":". An empty text joins from no entry and from one
// empty entry alike: it reads as the one empty entry when the find list holds one, so that the pair stays
// matched.
QStringList splitReplacements(const QString& value, qsizetype findCount);
// An entry that holds the separator, a line end or a TAB is written empty, so the entries that
// follow it keep their places.
QString joinList(const QStringList& entries, QChar separator);

// Form D: the SQL date-time text.
QString dateTimeText(const QDateTime& when);
std::optional<QDateTime> readDateTime(QStringView value);

// The lines of a file without their line ends (LF or CR LF), each repaired when it is not valid UTF-8;
// a leading byte-order mark is dropped.
// When lastLineComplete is false, a last line without its line end is left out.
QStringList splitLines(QByteArrayView bytes, bool lastLineComplete = true);

} // namespace Settings::Forms
