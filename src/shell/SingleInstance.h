#pragma once
// One running instance per user: a later launch hands its documents to the running one over a local
// socket that only this user can reach (a private folder, a socket for the owner alone, and the peer's
// uid checked on both ends), then ends. The message is DocumentHandOver's; opening the documents is the
// application's.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include <sys/types.h>

class QLocalServer;

namespace Shell {

class SingleInstance final : public QObject
{
    Q_OBJECT
public:
    // The socket of this user: in $XDG_RUNTIME_DIR when it is a private folder of ours, else in a private
    // folder "vorthanel-<uid>" of the temporary folder (made 0700 when missing). Empty when neither is
    // private, or when the path is too long for a socket.
    static QString defaultSocketPath();
    static QString socketPathFor(const QByteArray& runtimeDir, const QByteArray& tempDir, uid_t uid);

    // A real folder (not a link) owned by uid that nobody else may enter, read or write.
    static bool isPrivateFolder(const QByteArray& path, uid_t uid);

    // The effective uid of the process at the other end of a connected local socket.
    static std::optional<uid_t> peerUid(qintptr descriptor);
    // The process at the other end, 0 when unknown.
    static pid_t peerPid(qintptr descriptor);

    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Start {
        HandedOver,   // a running instance took the documents: this launch ends
        Listening,    // this is the running instance now
        Alone,        // no socket could be made: run without receiving documents
        NotAnswering, // an instance holds the socket but gave no valid answer: this launch fails
    };
    Start start(const QList<QByteArray>& paths, int timeoutMs = 5000);

    enum class HandOver {
        Delivered,  // the running instance answered that it took the paths
        NoInstance, // nobody listens there (or a stranger, who is told nothing)
        NoAnswer,   // somebody of ours listens but gave no valid answer in time
    };
    // The client's half. timeoutMs bounds the connection, the writing and the wait for the answer.
    HandOver handOver(const QList<QByteArray>& paths, int timeoutMs = 5000);
    // The process that listened on the socket at the last hand-over, 0 when unknown.
    pid_t lastListenerPid() const { return listenerPid_; }
    // The server's half.
    bool listen();
    bool isListening() const;
    const QString& socketPath() const { return path_; }

    // Whether a connecting peer may hand documents over; by default its uid must be ours.
    std::function<bool(qintptr descriptor)> peerAllowed;

    // A connection may take this long to send its message before it is dropped.
    static constexpr int kReceiveTimeoutMs = 10000;

Q_SIGNALS:
    // One launch's documents, all at once, in the order given.
    void documentsReceived(const QList<QByteArray>& paths);

private:
    void takeConnections();

    QString path_;
    QLocalServer* server_ = nullptr;
    pid_t listenerPid_ = 0;
};

} // namespace Shell
