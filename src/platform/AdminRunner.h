#pragma once
// Runs one program with administrator rights: pkexec starts it directly with its argument vector, never
// through a shell, and the password dialog is the system's. Composing the command and judging its outcome
// are the callers' business.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Platform {

struct AdminOutcome
{
    bool started = false;
    bool crashed = false;
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;
    // Why the program could not be started, empty when it was.
    QString failure;

    bool succeeded() const { return started && !crashed && exitCode == 0; }
};

class AdminRunner
{
public:
    virtual ~AdminRunner() = default;
    // Blocks until the program has finished.
    virtual AdminOutcome run(const QString& program, const QStringList& arguments) = 0;
};

class PkexecRunner final : public AdminRunner
{
public:
    // The launcher is pkexec; tests pass a launcher that runs its arguments without asking for rights.
    explicit PkexecRunner(QString launcher = QStringLiteral("pkexec"));
    AdminOutcome run(const QString& program, const QStringList& arguments) override;

private:
    QString launcher_;
};

// The runner in force: the installed one, else a PkexecRunner.
AdminRunner& adminRunner();
// Null restores the PkexecRunner.
void setAdminRunner(AdminRunner* runner);

} // namespace Platform
