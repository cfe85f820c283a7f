/*
 * Looks for the helper first beside the application, then at a build-set path relative to that
 * folder. Returns the cleaned absolute path of the first executable regular file found, or empty
 * if there is none.
 */
#include "XattrProgram.h"

#include <QDir>
#include <QFileInfo>

namespace Perm {

QString findXattrProgram(const QString& programFolder)
{
    const QDir folder(programFolder);
    for (const QString& candidate :
         {folder.filePath(kXattrProgramName),
          folder.filePath(QLatin1String(VORTHANEL_HELPER_FROM_BINDIR "/") + kXattrProgramName)}) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return QDir::cleanPath(info.absoluteFilePath());
    }
    return {};
}

} // namespace Perm
