#pragma once
// Small text routines used wherever a text crosses a boundary: Unicode normalisation, repair of damaged
// UTF-8, the fragments of a message template around its "¿%" placeholders, and the Boolean text forms of
// the settings file. Stateless and safe on any thread; reading and writing files is the callers' business.

#include <QByteArray>
#include <QList>
#include <QString>

namespace Fncts {

// Normalisation form: 0 D, 1 KD, 2 C, 3 KC; the default (and any other value) gives C.
QString NrmStgEnc(const QString& s, int form = -128);

// Drops each byte that cannot belong to a valid UTF-8 sequence and keeps every valid character, in one
// linear pass; a character cut at the end of the text is dropped whole.
QString NettoiBadEncod(const QByteArray& bytes);

// The program's text decoding: UTF-8 when valid, the repaired text otherwise.
QString decodeProgramText(const QByteArray& bytes);

// A name or path as the list, a report or a message shows it: each C0 control character becomes its
// visible symbol (U+2400 to U+241F) and DEL becomes U+2421; a character that is drawn as nothing or that
// reorders or breaks the text (bidirectional controls, zero-width characters, line and paragraph
// separators) becomes its code, "<U+202E>". So no name can split a line, hide in a text or show another
// name than its own.
QString visibleControls(const QString& text);

// Field `part` (counted from 1) of the template cut at "¿%"; a part that does not exist is reported as a
// developer error and gives an empty text.
QString FracTexte(const QString& tmpl, int part);

// Style 0 "True"/"False", 1 "1"/"0", 2 "Y"/"N"; any other style gives an empty text.
QString MyCstr(bool b, int style);

// "True"/"False" of flags[0..last] joined by sep; empty when last is negative.
QString TransfTabDrapTxt(const QList<bool>& flags, int last, const QString& sep);

// Exactly `count` flags (none when count <= 0): field i is true when it reads "True", ignoring case and
// surrounding white space.
QList<bool> TransfTxtTabDrap(const QString& text, int count, const QString& sep);

} // namespace Fncts
