#pragma once
// The font, size and row-height choices of the list boxes (Fncts::TabFontNoms, TabFontTailles,
// TabFontHauts): loaded from the font list file, saved back only when the list changed, and rebuilt by
// measuring the installed fonts. Enumerating and measuring fonts is left to a FontSource.

#include "FileItem.h"

#include <QString>
#include <QStringList>

namespace Fncts {

// The installed fonts and their text widths; "System" stands for the platform's system font.
class FontSource
{
public:
    virtual ~FontSource() = default;
    virtual QStringList families() const = 0;
    virtual qreal width(const QString& family, const QString& text, int pointSize) const = 0;
};

// The widget side installs the real source; without one a rebuild finds no installed font.
void setFontSource(FontSource* source);
FontSource* fontSource();

// Class marks, from the most to the least monospaced.
inline const QString MarkAllEqual = QStringLiteral("\u2338");
inline const QString MarkDigitsPunct = QStringLiteral("\u2360");
inline const QString MarkDigits = QStringLiteral("\u233B");
inline const QString MarkProportional = QStringLiteral("\u236F");

inline const char FontListFileName[] = "FontsList Prefs.txt";
// The longest family name a line of the file may give, in UTF-16 units; a longer line is garbage.
inline constexpr qsizetype MaxFontNameLength = 255;

// The installed fonts sorted into their classes by measuring; the System font's own mark apart.
struct MeasuredFonts
{
    QString systemMark = MarkProportional;
    QStringList classes[4]; // in the order of the marks above, each in the source's font order
};

// Measures every installed font. Reads nothing else, so it may run on a worker thread when the source's
// measuring allows it; a null source finds no font.
MeasuredFonts measureFonts(const FontSource* source);
// Makes TabFontNoms the measured list, System first; the index of fontName's new entry, else 0.
int adoptFonts(const MeasuredFonts& measured, const QString& fontName);

// One routine's memory between calls: the list text as last read, so that saving skips an unchanged list.
class FontTables
{
public:
    // Fills the size and height tables, reads the list from folder's font list file (a link in the
    // file's place counts as no file; lines that are not UTF-8, hold a control character or are too long
    // are dropped) and puts the System entry first. The index of fontName, else 0.
    int load(const Platform::FileItem& folder, const QString& fontName);
    // Writes the file whole, replacing a link rather than writing through it, when the list changed.
    // Failures are silent. Answers the errno of a failed write, for the tests.
    int save(const Platform::FileItem& folder);
    // Measures every installed font into four classes; the index of fontName's new entry, else 0.
    int rebuild(const FontSource* source, const QString& fontName);

private:
    QString lastText_; // TpListText
};

// mode 0 load, 1 save, 2 rebuild, in the data folder Fncts::DossierPref; any other mode is a caller error.
int CreerTabFonts(const QString& fontName, int mode);

} // namespace Fncts
