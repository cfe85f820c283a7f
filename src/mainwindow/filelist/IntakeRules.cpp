/*
 * Decides whether a drag carries anything the list takes, by testing each existing item against
 * the accepted extensions until one passes.
 */
#include "IntakeRules.h"

#include "DropRule.h"
#include "FileTypes.h"
#include "FnctsFiles.h"

namespace FileList {

bool dragAccepted(const QList<Platform::FileItem>& items)
{
    // Built once, on the first call.
    static const QStringList TpTabExt = FileTypes::Any().Extensions.split(QLatin1Char(';'));
    for (const Platform::FileItem& item : items) {
        if (item.isNull() || !item.exists())
            continue;
        if (Fncts::RetAcceptFilDrop(item.isFolder(), item.isAlias(), Fncts::Extension_f(item, true), true,
                                    true, TpTabExt))
            return true;
    }
    return false;
}

} // namespace FileList
