/*
 * Holds the preferences rules that need no controls: cleaning and splitting the web find and
 * replace texts, the checksum type messages, reading the font pop-up rows as numbers, and the
 * horizontal placement. Each function works only on its arguments and on the font tables, and
 * WinPrefs calls them between reading and writing its controls.
 */
#include "PrefsRules.h"

#include "FnctsState.h"
#include "FnctsText.h"
#include "Localisation.h"
#include "NewName.h"
#include "SettingsForms.h"
#include "SoundVolume.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Prefs {

namespace {

QString cleaned(const QString& field)
{
    // NFC normalisation first, then control characters are removed, so any control character that
    // normalisation produces is removed as well.
    return SuppCarCtrl(Fncts::NrmStgEnc(field));
}

QString entryOrEmpty(const QStringList& list, int index)
{
    return index >= 0 && index < list.size() ? list.at(index) : QString();
}

} // namespace

QString SuppCarCtrl(const QString& text)
{
    QString out = text;
    for (const QChar c : {QChar(0), QChar(u'\t'), QChar(u'\n'), QChar(u'\r')})
        out.remove(c);
    return out;
}

WebLists checkWebLists(const QString& findField, const QString& replField, const QString& allowedField)
{
    WebLists r;
    r.allowed = cleaned(allowedField);

    QString find = cleaned(findField);
    // A single replace pass over ":::" leaves "::", so the loop runs until none is left: ":::"
    // becomes "::", then ":".
    while (find.contains(QStringLiteral("::"))) {
        find.replace(QStringLiteral("::"), QStringLiteral(":"));
        r.corrected = true;
    }
    // Leading and trailing separators would otherwise give empty entries at the ends of the list.
    while (find.startsWith(u':')) {
        find.remove(0, 1);
        r.corrected = true;
    }
    while (find.endsWith(u':')) {
        find.chop(1);
        r.corrected = true;
    }
    // The settings file's rule: an empty text is an empty list, never one empty entry.
    r.find = Settings::Forms::splitList(find, u':');

    const QString repl = cleaned(replField);
    // The colon is added to the allowed characters so that the separators between replacements
    // survive the purification.
    const QString purified = Rename::EpureNom(repl, r.allowed + u':');
    if (purified != repl)
        r.corrected = true;
    // Given the find count, so that the replacements are split with the find list's length in
    // view.
    r.repl = Settings::Forms::splitReplacements(purified, r.find.size());

    if (r.repl.size() != r.find.size()) {
        r.corrected = true;
        // Given the new and old last indexes; for 3 find entries and 1 replacement it is called
        // with 2 and 0.
        Settings::ModifNbEltsTab(r.repl, r.find.size() - 1, r.repl.size() - 1);
    }
    return r;
}

QString webListsWarning()
{
    const QString t = Localisation::Txt_PbFindReplWeb();
    // Pieces 1 to 3 of the localised text, with the two field captions placed between them.
    return Fncts::FracTexte(t, 1) + Localisation::StTextCarFind() + Fncts::FracTexte(t, 2) +
           Localisation::StTextCarRepl() + Fncts::FracTexte(t, 3);
}

bool isSpecialHashChoice(const Platform::Modifiers& keys)
{
    return keys.option && keys.command;
}

QString specialHashInfo(const QString& currentSpecial)
{
    const QString t = Localisation::Txt_InfoSpecHash();
    return Fncts::FracTexte(t, 1) + currentSpecial + Fncts::FracTexte(t, 2);
}

QString specialHashConfirmation(const QString& currentSpecial, const QString& chosen)
{
    const QString t = Localisation::Txt_ModifSpecHash();
    return specialHashInfo(currentSpecial) + u'\n' + u' ' + u'\n' + Fncts::FracTexte(t, 1) + chosen +
           Fncts::FracTexte(t, 2);
}

qint16 rowNumber(const QString& text)
{
    const qint64 n = Settings::Forms::readLeadingNumber(text).value;
    // Clamping keeps out-of-range numbers from wrapping: "99999" gives 32767 and "-99999" gives
    // -32768.
    return qint16(
        std::clamp<qint64>(n, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}

ListFont storedListFont(const std::array<int, 3>& indexes)
{
    ListFont f;
    f.name = entryOrEmpty(Fncts::TabFontNoms, indexes[0]).mid(1);
    f.size = rowNumber(entryOrEmpty(Fncts::TabFontTailles, indexes[1]));
    f.increment = rowNumber(entryOrEmpty(Fncts::TabFontHauts, indexes[2]));
    return f;
}

int openingLeft(int mainLeft, int mainWidth, int windowWidth, int displayWidth)
{
    // Example: main window at 100, 800 wide, window 540 gives 100 + 130 = 230.
    double x = double(mainLeft) + (double(mainWidth) - double(windowWidth)) / 2.0;
    x = std::max(0.0, x);
    // Applied after the 0 bound, so a window wider than the display ends with a negative left.
    // With display 1000 and x 730, the result is 460.
    x = std::min(x, double(displayWidth) - double(windowWidth));
    // Truncation is toward zero, so 230.5 gives 230.
    return int(std::trunc(x));
}

} // namespace Prefs
