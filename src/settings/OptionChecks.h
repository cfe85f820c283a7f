#pragma once
// The few rules of other subsystems that reading the settings needs: the numbering template of the
// prefix and suffix, the folder-depth check and the checksum type names. They only answer; the windows
// and engines that own these values keep their own state.

#include "DepthRule.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace Settings {

// A prefix or suffix numbering template: the first run of ":" marks a zero-padded number whose width
// is the run's length, at most 30. Gives the template as it is stored (start text, one ":" per digit
// place, end text), or nothing when another ":" follows the first run. The text is brought to NFC first.
std::optional<QString> numberTemplateText(const QString& text);

// The depth text of the folder intake: the main window's own rule.
using Fncts::VerifNivSsDoss;

// The nine checksum type names of the program.
const QStringList& NomAlgoHash();

} // namespace Settings
