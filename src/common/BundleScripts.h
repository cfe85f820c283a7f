#pragma once
// The four bundle scripts as interfaces with their argument lists and result tokens: the folder-window
// settings and refresh (whatever implementation is installed: the folder-window tool installs the real
// one at start-up), the chooser that shows invisible items (the dialog seam) and the administrator runner
// (pkexec). Composing the arguments and acting on the results are the callers' business.

#include "AdminRunner.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;

namespace Fncts {

// The results that callers test for.
inline const QString kManageFenetrOk = QStringLiteral(" ");
inline const QString kSuccesCdeShell = QStringLiteral("#Succes Cde Shell#");
inline const QByteArray kSelectEltFailure = QByteArrayLiteral(":");

inline constexpr int kManageFenetrArgs = 12;
inline constexpr int kSelectEltInvisibleArgs = 3;

// What the folder-window settings of one folder came to: done, refused by the folder as any change may be
// (an errno value: a full disk, a file replaced meanwhile, no extended attributes there), or an answer the
// program itself should never get.
struct FolderSettingsAnswer
{
    int error = 0;
    bool fault = false;
    QString answer; // the script's answer, for a fault
};

// The folder-window scripts. The refresh may run on a worker thread.
class FolderWindowScripts
{
public:
    virtual ~FolderWindowScripts() = default;
    virtual QString manageFenetr(const QStringList& params) = 0;
    // The same call, a refusal told from a fault; a script that cannot tell them makes every failure a fault.
    virtual FolderSettingsAnswer applyFolderSettings(const QStringList& params);
    virtual QString majIconesFenetres(const QStringList& params) = 0;
};

// Installs the implementation (not owned; null puts back the built-in one, which fails every settings
// call and refreshes nothing, Linux file managers watching their folders themselves). Install before any
// worker may run a script.
void setFolderWindowScripts(FolderWindowScripts* scripts);

// 12 texts; " " when the folder's window was set up, anything else is a failure to report.
QString ManageFenetr(const QStringList& params);
// The same 12 texts, the answer told apart: a wrong count or a runner that breaks down is a fault.
FolderSettingsAnswer ApplyFolderSettings(const QStringList& params);

// No argument; empty when every window was refreshed, else the windows left unrefreshed.
QString MajIconesFenetres(const QStringList& params);

// Start folder's path, prompt, "True" (a file) or "False" (a folder). Empty when the user cancelled, ":"
// for a failure, else the native path of the chosen item (which may be invisible).
QByteArray SelectEltInvisible(const QStringList& params);

// A command run with administrator rights: one program and its arguments, never a shell line.
struct AdminCommand
{
    QString program;
    QStringList arguments;
};

// The text of an administrator command's outcome: the success token, or why it failed.
QString adminAnswer(const AdminCommand& command, const Platform::AdminOutcome& outcome);

// The command, "False", "True". Returns at once; done receives, on context's thread, "#Succes Cde Shell#"
// when the command succeeded and anything else describing the failure (a time-out included).
void CdeShellAexec(const AdminCommand& command, const QString& second, const QString& third, QObject* context,
                   std::function<void(const QString& answer)> done);

} // namespace Fncts
