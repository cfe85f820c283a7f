#pragma once
// The three-line form of the self-check message that the dialogs and the window frame use.

#include "Seams.h"

#include <QString>

namespace Fncts {

inline void DevCheckLines(const QString& detail)
{
    Platform::devCheck().report(QStringLiteral("Error !\nPlease contact the authors.\n") + detail);
}

} // namespace Fncts
