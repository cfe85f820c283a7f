#pragma once
// What the preferences window decides without its controls: the cleaning and checking of the web lists on
// Ok, the checksum type choice by the modifier keys and its messages, the reading of the font pop-ups'
// row texts and the window's placement over the main window. The window reads and writes the controls.

#include "Seams.h"

#include <QString>
#include <QStringList>

#include <array>

namespace Prefs {

// The text without its NUL, TAB, LF and CR characters.
QString SuppCarCtrl(const QString& text);

// The three web texts as Ok takes them: each field brought to NFC and rid of control characters, the find
// list without empty entries, the replacements reduced to allowed characters and as long as the find list.
struct WebLists
{
    QStringList find;
    QStringList repl;
    QString allowed;
    // Something beyond NFC and control characters had to change: the user is shown the lists again.
    bool corrected = false;
    // The texts the find and replace fields show after a correction.
    QString findText() const { return find.join(u':'); }
    QString replText() const { return repl.join(u':'); }
};
WebLists checkWebLists(const QString& findField, const QString& replField, const QString& allowedField);

// The warning after a correction, naming the find and replace fields by their captions.
QString webListsWarning();

// A choice in the checksum pop-up sets the special type when Option and Command are both held.
bool isSpecialHashChoice(const Platform::Modifiers& keys);
// The line that tells the special type, and the confirmation of a new one.
QString specialHashInfo(const QString& currentSpecial);
QString specialHashConfirmation(const QString& currentSpecial, const QString& chosen);

// A font pop-up's row text as a number: a leading sign and digits, anything else 0 ("--", "+3", "12"),
// brought within 16 bits.
qint16 rowNumber(const QString& text);

// The font, size and row-height increment that the stored indexes designate in the font tables.
struct ListFont
{
    QString name;
    qint16 size = 0;
    qint16 increment = 0;
    bool operator==(const ListFont&) const = default;
};
ListFont storedListFont(const std::array<int, 3>& indexes);

// The window's left: centred on the main window, then kept right of 0 and, last, inside display 0's width.
int openingLeft(int mainLeft, int mainWidth, int windowWidth, int displayWidth);

} // namespace Prefs
