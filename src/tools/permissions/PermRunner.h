#pragma once
// Runs the composed commands one after another, stopping at the first that fails, without a shell:
// directly through QProcess, or each with administrator rights through the administrator runner. The
// caller's thread never waits: the outcome text comes once through finished(). Owner and group names are
// checked against the account database, and the command's path against the item it must change, just
// before each command runs.

#include "PermCommand.h"

#include <QObject>
#include <QPointer>

#include <optional>

#include <sys/stat.h>

class QProcess;
class QTimer;

namespace Perm {

class PermRunner final : public QObject
{
    Q_OBJECT
public:
    // The same bound as the administrator runner's: a recursive change of a large tree may take long.
    static constexpr int kDefaultTimeoutMs = 30 * 60 * 1000;

    explicit PermRunner(QObject* parent = nullptr);
    ~PermRunner() override;

    void setTimeoutMs(int ms) { timeoutMs_ = ms; }
    bool isRunning() const { return running_; }

    // False (and nothing runs) while a run is out. A program that cannot be found fails the run before
    // its first command.
    bool start(const QList<PermCommand>& commands, bool admin);
    // The program whose absence failed the last run; empty when none did.
    const QString& missingProgram() const { return missing_; }
    // The permission bits a mode command of the last run asked for and those read back, when the file
    // system answered 0 and kept others; nothing when no run failed so.
    struct ModeNotKept
    {
        quint16 wanted = 0;
        quint16 found = 0;
    };
    const std::optional<ModeNotKept>& modeNotKept() const { return modeNotKept_; }

Q_SIGNALS:
    // "#Succes Cde Shell#" when every command succeeded; otherwise what the failing one printed, a line
    // end and "#Echec Cde Shell#", or the administrator runner's answer.
    void finished(const QString& outcome);

private:
    void next();
    void runLocal(const PermCommand& command);
    void runAdmin(const PermCommand& command);
    void localEnded(bool ok, const QString& output);
    // The command ran without failing: a mode command's change is read back, then the next one runs.
    void commandDone();
    void finish(const QString& outcome);

    QList<PermCommand> queue_;
    // The command running, and the target's mode read just before it.
    PermCommand current_;
    quint16 modeBefore_ = 0;
    QString missing_;
    std::optional<ModeNotKept> modeNotKept_;
    bool admin_ = false;
    bool running_ = false;
    int timeoutMs_ = kDefaultTimeoutMs;
    QPointer<QProcess> process_;
    QTimer* timer_ = nullptr;
};

// The first program of the commands that cannot be run (missing, or not an executable file); empty when
// every one can.
QString missingProgram(const QList<PermCommand>& commands);

// 0 when the target's path still leads to that very item: every folder on the way a real folder, never a
// link, and the entry itself the item of that identity, not a link. Otherwise an errno value:
// ELOOP or ENOTDIR for a link on the way, ESTALE for another item, or what the walk met. st, when given,
// receives the item's status.
int checkTarget(const PermTarget& target, struct stat* st = nullptr);

// The failure text of a command: its output, a line end and the failure mark; the mark alone when it
// printed nothing.
QString failureText(const QString& output);

} // namespace Perm
