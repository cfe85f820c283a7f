#pragma once
// A prefix or suffix template: a text in which one run of ":" marks a zero-padded running number.
// It parses a template once when it changes and then numbers elements; keeping one store per field and
// reading the multiplier and the addend are the window's business.

#include <QString>

namespace Rename {

// The widest number a run of colons asks for; a longer run numbers with this many digits.
inline constexpr int MaxChiffres = 30;

class GabaritNum
{
public:
    // Parses and keeps the template. Empty when it was stored; otherwise (a ":" after the first run) the
    // text form of the template kept before, which stays.
    QString store(const QString& text);
    // The template as text: the run written with as many ":" as the number has digits (at most 30).
    QString textForm() const;
    // One "0" per digit of the number; empty for a template without a number.
    const QString& formNbre() const { return FormNbre; }
    bool hasNumber() const { return !FormNbre.isEmpty(); }
    // The text for element n: the number is n * multiplier + addend in 64-bit, padded with zeros to the
    // run's width, written in full when wider, "-" in front when negative.
    QString numbered(qint64 n, qint8 multiplier, qint32 addend) const;

    bool operator==(const GabaritNum&) const = default;

private:
    QString DebText;
    QString FormNbre;
    QString FinText;
};

// The length of the run of ":" starting at position iNbre of text, or -1 when another ":" follows the run
// or when iNbre is negative (the latter also reports a self-check message).
int CpterDeuxPt(int iNbre, const QString& text);

// The one entry point of a template store as the window's fields and the settings code call it: a
// non-empty text with -1 stores it, with -2 gives the text form, with -3 gives the zero format; an empty
// text numbers element indNbre. Any other request reports a self-check message and gives "".
QString MemPreSuffix(GabaritNum& store, const QString& ceTexte, qint64 indNbre, qint8 multiplier,
                     qint32 addend);

} // namespace Rename
