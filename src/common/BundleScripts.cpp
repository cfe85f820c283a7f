/*
 * Wraps the folder-window scripts, the invisible-item chooser and the administrator runner behind
 * fixed argument counts and answer tokens. The folder-window calls go to the installed
 * FolderWindowScripts when one is set, else to a built-in one that fails every settings call and
 * refreshes nothing. Any exception the implementation throws becomes a failure text. The
 * administrator command is started asynchronously, and its outcome becomes the success token or a
 * reason.
 */
#include "BundleScripts.h"

#include "AdminRunner.h"
#include "DevCheck.h"
#include "Seams.h"

#include <QTimer>

#include <atomic>
#include <exception>

namespace Fncts {

namespace {

// A wrong argument count is the caller's mistake: reported, and answered with a failure.
bool checkCount(const char* script, const QStringList& params, int expected)
{
    if (params.size() == expected)
        return true;
    DevCheckMessage(QStringLiteral("%1, %2 arguments instead of %3")
                        .arg(QLatin1String(script))
                        .arg(params.size())
                        .arg(expected));
    return false;
}

QString wrongCount(const QStringList& params)
{
    return QStringLiteral("Wrong argument count: %1").arg(params.size());
}

class BuiltInFolderWindowScripts final : public FolderWindowScripts
{
public:
    QString manageFenetr(const QStringList&) override
    {
        return QStringLiteral("No folder-window settings writer installed");
    }
    QString majIconesFenetres(const QStringList&) override { return {}; }
};

BuiltInFolderWindowScripts builtInScripts;
// Atomic because a script call may load the pointer on a worker thread.
std::atomic<FolderWindowScripts*> installedScripts{nullptr};

FolderWindowScripts& folderWindowScripts()
{
    FolderWindowScripts* s = installedScripts.load();
    return s ? *s : builtInScripts;
}

} // namespace

FolderSettingsAnswer FolderWindowScripts::applyFolderSettings(const QStringList& params)
{
    const QString answer = manageFenetr(params);
    // Only the exact " " token counts as done; any other text becomes a fault with error 0, and
    // the text is kept for reporting.
    if (answer == kManageFenetrOk)
        return {};
    return {0, true, answer};
}

void setFolderWindowScripts(FolderWindowScripts* scripts)
{
    installedScripts.store(scripts);
}

QString ManageFenetr(const QStringList& params)
{
    if (!checkCount("ManageFenetr", params, kManageFenetrArgs))
        return wrongCount(params);
    // A runner that breaks down answers like a script that failed, never with the success token.
    try {
        return folderWindowScripts().manageFenetr(params);
    } catch (const std::exception& e) {
        return QStringLiteral("ManageFenetr failed: %1").arg(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return QStringLiteral("ManageFenetr failed");
    }
}

FolderSettingsAnswer ApplyFolderSettings(const QStringList& params)
{
    if (!checkCount("ManageFenetr", params, kManageFenetrArgs))
        return {0, true, wrongCount(params)};
    try {
        return folderWindowScripts().applyFolderSettings(params);
    } catch (const std::exception& e) {
        return {0, true, QStringLiteral("ManageFenetr failed: %1").arg(QString::fromLocal8Bit(e.what()))};
    } catch (...) {
        return {0, true, QStringLiteral("ManageFenetr failed")};
    }
}

QString MajIconesFenetres(const QStringList& params)
{
    if (!checkCount("MajIconesFenetres", params, 0))
        return wrongCount(params);
    try {
        return folderWindowScripts().majIconesFenetres(params);
    } catch (const std::exception& e) {
        return QStringLiteral("MajIconesFenetres failed: %1").arg(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return QStringLiteral("MajIconesFenetres failed");
    }
}

QByteArray SelectEltInvisible(const QStringList& params)
{
    if (!checkCount("SelectEltInvisible", params, kSelectEltInvisibleArgs))
        return kSelectEltFailure;
    const QString& isFile = params.at(2);
    // The flag is matched without regard to case: "true" picks a file, "FALSE" a folder, and any
    // other text fails before a dialog opens.
    const bool chooseFile = isFile.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    if (!chooseFile && isFile.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0)
        return kSelectEltFailure;
    Platform::ChooserRequest request;
    request.kind = chooseFile ? Platform::ChooserRequest::OpenFile : Platform::ChooserRequest::OpenFolder;
    request.prompt = params.at(1);
    // Parameters come as start folder, prompt, then flag, so index 0 is the folder and index 1 the
    // prompt; showHidden lets invisible items be chosen.
    request.initialFolder = params.at(0);
    request.showHidden = true;
    return Platform::dialogs().choose(request);
}

QString adminAnswer(const AdminCommand& command, const Platform::AdminOutcome& outcome)
{
    if (outcome.succeeded())
        return kSuccesCdeShell;
    // The reason falls back in order: the runner's own failure text, then trimmed standard error,
    // then a crash or exit-code line such as "tool ended with code 1".
    QString why = outcome.failure;
    if (why.isEmpty())
        why = QString::fromUtf8(outcome.standardError).trimmed();
    if (why.isEmpty()) {
        why = outcome.crashed
                  ? QStringLiteral("%1 crashed").arg(command.program)
                  : QStringLiteral("%1 ended with code %2").arg(command.program).arg(outcome.exitCode);
    }
    // Whatever the program printed, a failure never reads as the success token.
    if (why == kSuccesCdeShell)
        why.prepend(QStringLiteral("Failed: "));
    return why;
}

void CdeShellAexec(const AdminCommand& command, const QString& second, const QString& third, QObject* context,
                   std::function<void(const QString& answer)> done)
{
    // Only the exact, case-sensitive pair "False" "True" is accepted; any other pair is reported
    // and answered with "Wrong arguments".
    if (second != QLatin1String("False") || third != QLatin1String("True")) {
        DevCheckMessage(QStringLiteral("CdeShellAexec, arguments '%1' '%2' instead of 'False' 'True'")
                            .arg(second, third));
        // Answered through a zero-delay timer, so done runs later on context's event loop, as
        // after a real run, and never inside this call.
        QTimer::singleShot(0, context, [done] { done(QStringLiteral("Wrong arguments")); });
        return;
    }
    // The lambda copies command, so adminAnswer can still name the program when the outcome
    // arrives after this function has returned.
    Platform::adminRunner().start(
        command.program, command.arguments, context,
        [command, done](const Platform::AdminOutcome& outcome) { done(adminAnswer(command, outcome)); });
}

} // namespace Fncts
