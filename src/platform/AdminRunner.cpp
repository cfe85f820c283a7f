#include "AdminRunner.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace Platform {

namespace {

AdminRunner* installedRunner = nullptr;

// pkexec runs the absolute path it is given; a bare name is looked up here, so that what runs is
// decided before any rights are granted.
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

} // namespace

PkexecRunner::PkexecRunner(QString launcher) : launcher_(std::move(launcher)) {}

AdminOutcome PkexecRunner::run(const QString& program, const QStringList& arguments)
{
    AdminOutcome outcome;
    const QString launcher = resolveProgram(launcher_);
    if (launcher.isEmpty()) {
        outcome.failure = QStringLiteral("%1 not found").arg(launcher_);
        return outcome;
    }
    const QString target = resolveProgram(program);
    if (target.isEmpty()) {
        outcome.failure = QStringLiteral("%1 not found").arg(program);
        return outcome;
    }
    QProcess process;
    process.setProgram(launcher);
    process.setArguments(QStringList{target} + arguments);
    // Nothing may wait for typed input: the program has no terminal.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1)) {
        outcome.failure = process.errorString();
        return outcome;
    }
    outcome.started = true;
    process.waitForFinished(-1);
    outcome.crashed = process.exitStatus() == QProcess::CrashExit;
    outcome.exitCode = process.exitCode();
    outcome.standardOutput = process.readAllStandardOutput();
    outcome.standardError = process.readAllStandardError();
    return outcome;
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
