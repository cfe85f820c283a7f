#pragma once
// The rules of the option fields: the signed number fields (addend, multiplier, seconds) with their
// canonical form, clamping and sign flip, their arrows, the checked text fields and the template fields.
// Each rule answers what to keep, whether to beep and what the field must show; touching the controls,
// beeping and starting the preview are the window's business.

#include "GabaritNum.h"
#include "Reglages.h"

#include <QString>

#include <optional>

namespace Rename {

// The outcome of one text change of a number field.
struct ChampNombre
{
    bool accepted = false;          // the text gave a value, now kept (possibly clamped)
    qint32 kept = 0;                // the value kept afterwards (unchanged when refused)
    int beeps = 0;                  // 0 or 1
    std::optional<QString> rewrite; // the text the field must show instead of the one typed
    bool operator==(const ChampNombre&) const = default;
};

// Addend of the numbering (TextFieldAjPSfix): kept within -999999..999999.
ChampNombre champAjPSfix(const QString& text, qint32 kept);
// Multiplier of the numbering (TextFieldMtPSfix): kept within -99..99, never 0; empty means 1.
ChampNombre champMtPSfix(const QString& text, qint8 kept);
// Seconds of the date shift (TextFieldSec): any 32-bit value.
ChampNombre champSec(const QString& text, qint32 kept);

// The number a field's text starts with ("+12" gives 12), 0 when there is none.
qint64 valeurTexte(const QString& text);

// The text an arrow press writes into the field (the field's rule then checks it). option: Alt held.
QString flecheAjPSfix(const QString& fieldText, bool up, bool option);
QString flecheMtPSfix(const QString& fieldText, bool up, bool option);
QString flecheSec(const QString& fieldText, bool up, bool option);

// True when a change of the addend or the multiplier changes names: a checked prefix or suffix whose
// template holds a number.
bool nombreChangeNoms(const Reglages& r);

// The outcome of one text change of a checked text field (search, replacement, added extension).
struct ChampTexte
{
    bool accepted = false;
    QString kept; // the text kept afterwards, in NFC
    int beeps = 0;
    std::optional<QString> rewrite; // the last accepted text, when the typed one is refused
    bool operator==(const ChampTexte&) const = default;
};

// kind: "RechTxt", "RemplTxt" or "Ext".
ChampTexte champTexte(const QString& text, const QString& kind, const QString& kept);

// The outcome of one text change of a template field: stored (the window re-previews when its check box
// is checked) or refused with the text to put back.
struct ChampGabarit
{
    bool stored = false;
    int beeps = 0;
    std::optional<QString> rewrite;
    bool operator==(const ChampGabarit&) const = default;
};

ChampGabarit champGabarit(const QString& text, GabaritNum& store);

} // namespace Rename
