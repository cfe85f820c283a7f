#pragma once
// Where the remover of user extended attributes lives: beside the application in the build tree, in the
// installed tree's libexec folder otherwise. Running it is PermRunner's business.

#include <QString>

namespace Perm {

inline const QString kXattrProgramName = QStringLiteral("vorthanel-clear-xattrs");

// The helper's path for an application in programFolder: beside it, else where the install puts it
// relative to the application; empty when neither place holds an executable file of that name.
QString findXattrProgram(const QString& programFolder);

} // namespace Perm
