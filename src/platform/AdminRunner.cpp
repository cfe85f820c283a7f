#include "AdminRunner.h"

#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace Platform {

namespace {

AdminRunner* installedRunner = nullptr;

// Hands the outcome to the context's thread through its event queue, so done never runs inside start().
void deliver(QObject* context, const AdminRunner::Done& done, const AdminOutcome& outcome)
{
    QTimer::singleShot(0, context, [done, outcome] { done(outcome); });
}

} // namespace

QString resolveProgram(const QString& program)
{
    if (program.isEmpty())
        return {};
    if (QDir::isAbsolutePath(program))
        return program;
    if (program.contains(QLatin1Char('/')))
        return {};
    return QStandardPaths::findExecutable(program);
}

PkexecRunner::PkexecRunner(QString launcher, int timeoutMs)
    : launcher_(std::move(launcher)), timeoutMs_(timeoutMs)
{}

void PkexecRunner::start(const QString& program, const QStringList& arguments, QObject* context, Done done)
{
    AdminOutcome outcome;
    const QString launcher = resolveProgram(launcher_);
    if (launcher.isEmpty()) {
        outcome.failure = QStringLiteral("%1 not found").arg(launcher_);
        deliver(context, done, outcome);
        return;
    }
    const QString target = resolveProgram(program);
    if (target.isEmpty()) {
        outcome.failure = QStringLiteral("%1 not found").arg(program);
        deliver(context, done, outcome);
        return;
    }
    // The process lives on the context's thread and goes with it; whichever of its end, its failure to
    // start or the time-out comes first answers, and the others find the answer given. guard keeps done
    // from running for a context that is being destroyed.
    auto* process = new QProcess(context);
    auto* timer = new QTimer(process);
    auto answered = std::make_shared<bool>(false);
    QPointer<QObject> guard(context);
    const auto answer = [process, answered, done, guard](AdminOutcome result) {
        if (*answered)
            return;
        *answered = true;
        if (guard)
            done(result);
    };
    process->setProgram(launcher);
    process->setArguments(QStringList{target} + arguments);
    // Nothing may wait for typed input: the program has no terminal.
    process->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, answer](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         AdminOutcome result;
                         result.failure = process->errorString();
                         answer(result);
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::finished, process,
                     [process, answer](int exitCode, QProcess::ExitStatus status) {
                         AdminOutcome result;
                         result.started = true;
                         result.crashed = status == QProcess::CrashExit;
                         result.exitCode = exitCode;
                         result.standardOutput = process->readAllStandardOutput();
                         result.standardError = process->readAllStandardError();
                         answer(result);
                         process->deleteLater();
                     });
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, process, [process, answer, target] {
        AdminOutcome result;
        result.started = true;
        result.timedOut = true;
        result.failure = QStringLiteral("%1 did not finish in time").arg(target);
        result.standardOutput = process->readAllStandardOutput();
        result.standardError = process->readAllStandardError();
        answer(result);
        // The answer is given first: the end that the kill brings finds it taken and only frees the process.
        // A program already running as root cannot be killed from here; pkexec itself can.
        process->kill();
    });
    process->start();
    timer->start(timeoutMs_);
}

AdminRunner& adminRunner()
{
    static PkexecRunner pkexec;
    return installedRunner ? *installedRunner : pkexec;
}

void setAdminRunner(AdminRunner* runner)
{
    installedRunner = runner;
}

} // namespace Platform
