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

    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Start {
        HandedOver, // a running instance took the documents: this launch ends
        Listening,  // this is the running instance now
        Alone,      // no socket could be made: run without receiving documents
    };
    Start start(const QList<QByteArray>& paths);

    // The client's half: true once a running instance of this user has been given the paths.
    bool handOver(const QList<QByteArray>& paths, int timeoutMs = 5000);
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
};

} // namespace Shell
