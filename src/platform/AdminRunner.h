#pragma once
// Runs one program with administrator rights: pkexec starts it directly with its argument vector, never
// through a shell, and the password dialog is the system's. The run is asynchronous: the caller's thread
// goes on, and the outcome comes back to it once, also when the program cannot start or runs out of
// time. Composing the command and judging its outcome are the callers' business.

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;

namespace Platform {

struct AdminOutcome
{
    bool started = false;
    bool crashed = false;
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;
    // Why the program could not be started or did not finish, empty when it ran to its end.
    QString failure;
    bool timedOut = false;

    bool succeeded() const { return started && !crashed && !timedOut && exitCode == 0; }
};

class AdminRunner
{
public:
    using Done = std::function<void(const AdminOutcome&)>;
    virtual ~AdminRunner() = default;
    // Starts the program and returns at once. done is called exactly once, on context's thread and
    // never from inside start(); it is dropped when context is destroyed first.
    virtual void start(const QString& program, const QStringList& arguments, QObject* context, Done done) = 0;
};

class PkexecRunner final : public AdminRunner
{
public:
    // Long enough for the password dialog and a recursive change of a large tree.
    static constexpr int kDefaultTimeoutMs = 30 * 60 * 1000;

    // The launcher is pkexec; tests pass a launcher that runs its arguments without asking for rights.
    explicit PkexecRunner(QString launcher = QStringLiteral("pkexec"), int timeoutMs = kDefaultTimeoutMs);
    void start(const QString& program, const QStringList& arguments, QObject* context, Done done) override;

private:
    QString launcher_;
    int timeoutMs_;
};

// The program as it will be run: an absolute path as it is, a bare name looked up in PATH; empty for a
// relative path with a "/" or a name not found, so that what runs is decided before rights are granted.
QString resolveProgram(const QString& program);

// The runner in force: the installed one, else a PkexecRunner.
AdminRunner& adminRunner();
// Null restores the PkexecRunner.
void setAdminRunner(AdminRunner* runner);

} // namespace Platform

Q_DECLARE_METATYPE(Platform::AdminOutcome)
