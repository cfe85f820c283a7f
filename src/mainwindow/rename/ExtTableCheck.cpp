/*
 * Checks an extension table before use: the columns must be of equal length, and every cell must
 * pass VerifTexte. Extensions are lowered in place, and the check stops at the first failure.
 */
#include "ExtTableCheck.h"

#include "VerifTexte.h"

namespace Rename {

bool VerifListeExt(ExtTable& table)
{
    if (table.TabExt.size() != table.TabType.size() || table.TabExt.size() != table.TabCreat.size())
        return false;
    const QString ext = QStringLiteral("Ext");
    const QString code = QStringLiteral("TypeCreat");
    for (qsizetype i = 0; i < table.TabExt.size(); ++i) {
        table.TabExt[i] = table.TabExt.at(i).toLower();
        if (!VerifTexte(table.TabExt.at(i), ext) || !VerifTexte(table.TabType.at(i), code) ||
            !VerifTexte(table.TabCreat.at(i), code))
            return false;
    }
    return true;
}

} // namespace Rename
