/*
 * Runs a list of permission commands one at a time, either as local processes or through the
 * administrator runner, and stops at the first failure. Each run emits finished exactly once,
 * carrying either the success marker or text ending in the failure marker. Before each command,
 * its account names are looked up again and its target's identity is compared; after a mode
 * command, the target's mode is read back and checked. Control loops from start through next,
 * runLocal or runAdmin, and commandDone back to next, and finish ends the run and allows a new
 * start.
 */
#include "PermRunner.h"

#include "Accounts.h"
#include "AdminRunner.h"
#include "BundleScripts.h"
#include "FileItem.h"
#include "FolderHandle.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <cerrno>
#include <cstring>

namespace Perm {

// Trailing newlines are trimmed first. Empty output gives the failure marker alone, and
// "denied\n\n" gives "denied", a newline, then the marker.
QString failureText(const QString& output)
{
    QString text = output;
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.isEmpty() ? kEchecCdeShell : text + QLatin1Char('\n') + kEchecCdeShell;
}

namespace {

bool programFound(const QString& program)
{
    // An empty resolution means the program is not on the search path.
    const QString path = Platform::resolveProgram(program);
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

// Returns the first program that cannot be found, in command order, or an empty string when all
// are found.
QString missingProgram(const QList<PermCommand>& commands)
{
    for (const PermCommand& command : commands) {
        if (!programFound(command.program))
            return command.program;
    }
    return {};
}

// Returns 0, or an errno value: EINVAL when FileItem does not give back the same path, ELOOP when
// the entry is a link, ESTALE when the identity differs, or whatever error opening or reading
// produced. out is filled only on success.
int checkTarget(const PermTarget& target, struct stat* out)
{
    const Platform::FileItem item(target.path);
    if (item.isNull() || item.path() != target.path)
        return EINVAL;
    // The entry is read through its opened parent, so what is compared is what the walk reached.
    Platform::FolderHandle folder;
    struct stat st;
    Platform::ItemId id;
    if (item.hasParent()) {
        if (const int error = folder.open(item.parent().path()))
            return error;
        if (const int error = folder.statEntry(item.nameBytes(), &st, false, &id))
            return error;
        if (S_ISLNK(st.st_mode))
            return ELOOP;
    } else {
        if (const int error = folder.open(item.path()))
            return error;
        if (const int error = folder.statSelf(&st, &id))
            return error;
    }
    if (id != target.id)
        return ESTALE;
    if (out)
        *out = st;
    return 0;
}

PermRunner::PermRunner(QObject* parent) : QObject(parent), timer_(new QTimer(this))
{
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] {
        // The process may already have ended and been cleared before the timer fired.
        if (!process_)
            return;
        const QString output = QString::fromLocal8Bit(process_->readAll());
        QProcess* process = process_;
        // process_ is cleared before the kill, so the process's own finished and errorOccurred
        // handlers see a different pointer and return without reporting a second end.
        process_ = nullptr;
        process->disconnect(this);
        // The killed process is deleted only once it has really finished.
        connect(process, &QProcess::finished, process, &QObject::deleteLater);
        process->kill();
        localEnded(false, output + QStringLiteral("\n%1 did not finish in time").arg(process->program()));
    });
}

PermRunner::~PermRunner()
{
    // The process is disconnected first, so its end never calls into a runner that is being
    // destroyed. The wait is bounded at one second.
    if (process_) {
        process_->disconnect(this);
        process_->kill();
        process_->waitForFinished(1000);
    }
}

bool PermRunner::start(const QList<PermCommand>& commands, bool admin)
{
    // A second start while a run is going is refused, and no second finished will follow.
    if (running_)
        return false;
    running_ = true;
    missing_.clear();
    // Per-run results are reset so that a new run never reports a missing program or mode from an
    // earlier one.
    modeNotKept_.reset();
    queue_ = commands;
    admin_ = admin;
    // Through the event queue, so that finished() never comes inside start().
    QTimer::singleShot(0, this, [this] {
        // A missing program fails the run before any command has changed anything.
        const QString missing = Perm::missingProgram(queue_);
        if (!missing.isEmpty()) {
            missing_ = missing;
            finish(failureText(QStringLiteral("%1 not found").arg(missing)));
            return;
        }
        next();
    });
    return true;
}

void PermRunner::next()
{
    if (queue_.isEmpty()) {
        // An empty command list also ends in success.
        finish(kSuccesCdeShell);
        return;
    }
    // The command is taken off the queue, so finish, which clears the queue, drops only the
    // commands that have not yet run.
    const PermCommand command = queue_.takeFirst();
    // The names were read from the popups when the window opened: they must still be accounts now.
    if (!command.checkUser.isEmpty() && !Platform::userExists(command.checkUser)) {
        finish(
            failureText(QStringLiteral("%1: unknown account '%2'").arg(command.program, command.checkUser)));
        return;
    }
    if (!command.checkGroup.isEmpty() && !Platform::groupExists(command.checkGroup)) {
        finish(
            failureText(QStringLiteral("%1: unknown group '%2'").arg(command.program, command.checkGroup)));
        return;
    }
    // Whatever took the item's place since it was chosen is left alone, and so is everything after.
    current_ = command;
    // An empty target path skips the identity check.
    if (!command.target.path.isEmpty()) {
        struct stat st = {};
        const int error = checkTarget(command.target, &st);
        // The mode is recorded before any command of this step runs, and commandDone later applies
        // the ModeChange to it. On error the run ends here.
        modeBefore_ = quint16(st.st_mode & 07777);
        if (error) {
            finish(failureText(QStringLiteral("%1: %2: not the chosen item (%3)")
                                   .arg(command.program, QFile::decodeName(command.target.path),
                                        QString::fromLocal8Bit(std::strerror(error)))));
            return;
        }
    }
    if (admin_)
        runAdmin(command);
    else
        runLocal(command);
}

void PermRunner::runLocal(const PermCommand& command)
{
    // The program is resolved again because it may have gone since missingProgram checked it.
    const QString program = Platform::resolveProgram(command.program);
    if (program.isEmpty()) {
        missing_ = command.program;
        finish(failureText(QStringLiteral("%1 not found").arg(command.program)));
        return;
    }
    auto* process = new QProcess(this);
    process_ = process;
    process->setProgram(program);
    process->setArguments(command.arguments);
    // Merging the channels puts stderr into the text that failureText reports.
    process->setProcessChannelMode(QProcess::MergedChannels);
    // Standard input is the null device, so a prompting program reads end-of-file instead of
    // waiting.
    process->setStandardInputFile(QProcess::nullDevice());
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        // Other process errors still end in finished. A process the timer has already dropped is
        // ignored.
        if (error != QProcess::FailedToStart || process_ != process)
            return;
        process_ = nullptr;
        process->deleteLater();
        localEnded(false, process->errorString());
    });
    connect(process, &QProcess::finished, this, [this, process](int exitCode, QProcess::ExitStatus status) {
        if (process_ != process)
            return;
        process_ = nullptr;
        process->deleteLater();
        localEnded(status == QProcess::NormalExit && exitCode == 0,
                   QString::fromLocal8Bit(process->readAll()));
    });
    // The timer covers the whole life of the process, starting before it launches.
    timer_->start(timeoutMs_);
    process->start();
}

void PermRunner::localEnded(bool ok, const QString& output)
{
    // Stopping the timer keeps a late timeout from killing the next command's process.
    timer_->stop();
    if (ok)
        commandDone();
    else
        finish(failureText(output));
}

void PermRunner::commandDone()
{
    const PermCommand& command = current_;
    // Only mode commands that have a target are read back.
    if (command.mode && !command.target.path.isEmpty()) {
        struct stat st = {};
        const int error = checkTarget(command.target, &st);
        // Only the permission bits the clauses name: chmod keeps or clears set-user-ID, set-group-ID and
        // sticky by its own rules ("u=rwx" clears set-user-ID on a file, not set-group-ID on a folder).
        const quint16 wanted = command.mode->applied(modeBefore_) & 0777;
        if (error || quint16(st.st_mode & 0777) != wanted) {
            // modeNotKept_ records the wanted and found bits only when the mode could actually be
            // read.
            if (!error)
                modeNotKept_ = ModeNotKept{wanted, quint16(st.st_mode & 0777)};
            const QString found =
                error ? QString::fromLocal8Bit(std::strerror(error)) : QString::number(st.st_mode & 07777, 8);
            finish(failureText(QStringLiteral("%1: %2: the mode is not %3 (%4)")
                                   .arg(command.program, QFile::decodeName(command.target.path),
                                        QString::number(wanted, 8), found)));
            return;
        }
    }
    next();
}

void PermRunner::runAdmin(const PermCommand& command)
{
    Fncts::CdeShellAexec({command.program, command.arguments}, QStringLiteral("False"),
                         QStringLiteral("True"), this, [this](const QString& answer) {
                             // Only the exact success marker moves on to the next command. Any
                             // other answer ends the run and is passed on unchanged.
                             if (answer == kSuccesCdeShell)
                                 commandDone();
                             else
                                 finish(answer);
                         });
}

void PermRunner::finish(const QString& outcome)
{
    queue_.clear();
    running_ = false;
    // running_ is already false when finished is emitted, so a slot connected to it may call start
    // again.
    Q_EMIT finished(outcome);
}

} // namespace Perm
