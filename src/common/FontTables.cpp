/*
 * Keeps the font choices of the list boxes in the shared tables TabFontNoms, TabFontTailles and
 * TabFontHauts; each TabFontNoms entry is one class mark character followed by a family name.
 * FontTables::load reads the list file into the table and remembers the text it read. save writes
 * only when the joined table differs from that text, and rebuild fills the table from a FontSource
 * through measureFonts and adoptFonts. CreerTabFonts runs all three on one static FontTables, so
 * the remembered text lasts between calls. The font source is a file-level pointer that
 * setFontSource installs.
 */
#include "FontTables.h"

#include "AtomicWrite.h"
#include "FnctsState.h"
#include "Seams.h"

#include <QStringDecoder>

#include <cerrno>
#include <optional>

namespace Fncts {

namespace {

FontSource* installedSource = nullptr;

const QString SystemName = QStringLiteral("System");

qsizetype indexOfName(const QStringList& entries, const QString& fontName)
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // mid(1) skips the one-character class mark, so a name matches whichever class it was
        // stored under.
        if (entries.at(i).mid(1) == fontName)
            return i;
    }
    return -1;
}

// A line that cannot be a font's entry (not UTF-8, a control character, far too long) is garbage: dropped.
std::optional<QString> fontEntry(QByteArrayView line)
{
    // No UTF-16 unit takes more than three bytes: a longer line need not be decoded to be refused.
    if (line.size() < 2 || line.size() > 3 * (MaxFontNameLength + 1))
        return std::nullopt;
    // Stateless: each line decodes on its own, so a bad sequence cannot carry over into the next
    // line.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString entry = decoder.decode(line);
    // Sizes count UTF-16 units: at least a mark and one character, at most a mark and
    // MaxFontNameLength units.
    if (decoder.hasError() || entry.size() < 2 || entry.size() > MaxFontNameLength + 1)
        return std::nullopt;
    for (const QChar c : entry) {
        // Tabs and line ends are already gone, so any control character left makes the line
        // garbage.
        if (c.category() == QChar::Other_Control)
            return std::nullopt;
    }
    return entry;
}

QString classify(const FontSource& source, const QString& family)
{
    // Compares the 16-point widths of two strings of equal length; equal widths mean those
    // characters advance alike.
    auto same = [&](const char* a, const char* b) {
        return source.width(family, QLatin1String(a), 16) == source.width(family, QLatin1String(b), 16);
    };
    // The tests go from digits to punctuation to lower case to upper case, and the first unequal
    // pair decides. For example, equal digits and punctuation with unequal lower or upper case
    // give MarkDigitsPunct, and all four equal give MarkAllEqual.
    if (!same("023456789", "111111111"))
        return MarkProportional;
    if (!same("/-;", ".,:"))
        return MarkDigits;
    if (!same("abcempqw", "dfijlstu"))
        return MarkDigitsPunct;
    return same("ABCEMPQW", "DFIJLSTU") ? MarkAllEqual : MarkDigitsPunct;
}

} // namespace

void setFontSource(FontSource* source)
{
    installedSource = source;
}

FontSource* fontSource()
{
    return installedSource;
}

int FontTables::load(const Platform::FileItem& folder, const QString& fontName)
{
    // The size and height tables are refilled on every load, whatever happens to the file.
    TabFontTailles = {QStringLiteral("0"),  QStringLiteral("6"),  QStringLiteral("7"),  QStringLiteral("8"),
                      QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"),
                      QStringLiteral("13"), QStringLiteral("14"), QStringLiteral("15"), QStringLiteral("16")};
    TabFontHauts = {QStringLiteral("0"),  QStringLiteral("+1"), QStringLiteral("+2"), QStringLiteral("+3"),
                    QStringLiteral("+4"), QStringLiteral("+5"), QStringLiteral("+6")};

    const Platform::FileItem file = folder.child(QByteArray(FontListFileName));
    const Platform::FileStatus st = file.status();
    // With no file, or a link in its place, TabFontNoms is not cleared and keeps whatever it held.
    if (st.exists && !st.isSymlink) {
        // A failed read leaves what was read so far, which is nothing here.
        QByteArray bytes = Platform::readWholeFile(file);
        // CR-LF and lone CR become \n so that every file splits into the same lines; tabs are
        // removed everywhere, inside names too.
        bytes.replace("\r\n", "\n").replace('\r', '\n');
        bytes.replace('\t', QByteArray());
        // save compares this text with the table joined by \n and ending in \n. So a file whose
        // lines were all kept, with the System entry already first and a final newline, is not
        // written again.
        lastText_ = QString::fromUtf8(bytes);
        TabFontNoms.clear();
        for (const QByteArray& line : bytes.split('\n')) {
            if (const std::optional<QString> entry = fontEntry(line))
                TabFontNoms.append(*entry);
        }
    } else {
        // Nothing was read to compare with, as at a start without the file.
        lastText_.clear();
    }

    // An empty table, from an empty file or from nothing read, gets only the proportional System
    // entry.
    if (TabFontNoms.isEmpty()) {
        TabFontNoms.append(MarkProportional + SystemName);
    } else {
        qsizetype found = -1;
        // Looks for the System entry under each mark in turn. The first one found moves to the
        // front; if none is found, a proportional one is prepended. A second System entry under
        // another mark stays where it is.
        for (const QString& mark : {MarkAllEqual, MarkDigitsPunct, MarkDigits, MarkProportional}) {
            found = TabFontNoms.indexOf(mark + SystemName);
            if (found >= 0)
                break;
        }
        if (found > 0)
            TabFontNoms.move(found, 0);
        else if (found < 0)
            TabFontNoms.prepend(MarkProportional + SystemName);
    }
    // An absent name gives -1 from indexOfName and so 0, the System entry.
    return int(qMax<qsizetype>(0, indexOfName(TabFontNoms, fontName)));
}

int FontTables::save(const Platform::FileItem& folder)
{
    // The final newline matches a file whose last line ends with one.
    const QString text = TabFontNoms.join(QLatin1Char('\n')) + QLatin1Char('\n');
    if (text == lastText_)
        return 0;
    // An unchanged list answers 0 without touching the file.
    return Platform::writeFileAtomically(folder, QByteArray(FontListFileName), text.toUtf8());
}

MeasuredFonts measureFonts(const FontSource* source)
{
    MeasuredFonts measured;
    if (!source)
        return measured;
    const QString marks[4] = {MarkAllEqual, MarkDigitsPunct, MarkDigits, MarkProportional};
    for (const QString& family : source->families()) {
        // System is left out of the families and classified apart, so after adoptFonts it appears
        // once, at the head.
        if (family.isEmpty() || family == SystemName)
            continue;
        const QString mark = classify(*source, family);
        // classify always returns one of the four marks, so each family lands in exactly one
        // class.
        for (int c = 0; c < 4; ++c) {
            if (marks[c] == mark)
                measured.classes[c].append(family);
        }
    }
    measured.systemMark = classify(*source, SystemName);
    return measured;
}

int adoptFonts(const MeasuredFonts& measured, const QString& fontName)
{
    const QString marks[4] = {MarkAllEqual, MarkDigitsPunct, MarkDigits, MarkProportional};
    TabFontNoms.clear();
    TabFontNoms.append(measured.systemMark + SystemName);
    int result = 0;
    for (int c = 0; c < 4; ++c) {
        for (const QString& family : measured.classes[c]) {
            TabFontNoms.append(marks[c] + family);
            // A family listed twice leaves the index of its last entry; an absent name leaves 0,
            // the System entry.
            if (family == fontName)
                result = int(TabFontNoms.size() - 1);
        }
    }
    return result;
}

int FontTables::rebuild(const FontSource* source, const QString& fontName)
{
    return adoptFonts(measureFonts(source), fontName);
}

int CreerTabFonts(const QString& fontName, int mode)
{
    // One static instance, so the lastText_ left by a mode 0 load is what a later mode 1 save
    // compares against.
    static FontTables tables;
    switch (mode) {
    case 0:
        return tables.load(DossierPref, fontName);
    case 1:
        // The save's result is dropped; callers always get 0.
        tables.save(DossierPref);
        return 0;
    case 2:
        // Without an installed source, the table ends up holding only the System entry, under
        // MarkProportional.
        return tables.rebuild(installedSource, fontName);
    default:
        Platform::devCheck().report(
            QStringLiteral("Error ! Please contact the authors, Fncts - CreerTabFonts. CetInd = ") +
            QString::number(mode));
        return 0;
    }
}

} // namespace Fncts
