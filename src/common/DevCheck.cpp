/*
 * Prefixes the fixed request line to detail and hands both to the self-check sink.
 */
#include "DevCheck.h"

#include "Seams.h"

namespace Fncts {

void DevCheckMessage(const QString& detail)
{
    Platform::devCheck().report(QStringLiteral("Error ! Please contact the authors.\n") + detail);
}

} // namespace Fncts
