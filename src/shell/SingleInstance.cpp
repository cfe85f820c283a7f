#include "SingleInstance.h"

#include "DocumentHandOver.h"
#include "FileItem.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <cerrno>
#include <csignal>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace Shell {

namespace {

bool ownUid(qintptr descriptor)
{
    const std::optional<uid_t> uid = SingleInstance::peerUid(descriptor);
    return uid && *uid == geteuid();
}

// Reads one launch's message on a connection that passed the peer check, then answers and closes.
class Receiver final : public QObject
{
public:
    Receiver(QLocalSocket* socket, SingleInstance* owner) : QObject(socket), socket_(socket), owner_(owner)
    {
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, socket_, &QLocalSocket::abort);
        timer_.start(SingleInstance::kReceiveTimeoutMs);
        connect(socket_, &QLocalSocket::readyRead, this, &Receiver::read);
        connect(socket_, &QLocalSocket::disconnected, socket_, &QObject::deleteLater);
        read();
    }

private:
    void read()
    {
        if (done_)
            return;
        received_.append(socket_->readAll());
        QList<QByteArray> paths;
        switch (decodeHandOver(received_, paths)) {
        case HandOverState::Incomplete:
            return;
        case HandOverState::Invalid:
            done_ = true;
            socket_->abort();
            return;
        case HandOverState::Complete:
            break;
        }
        done_ = true;
        timer_.stop();
        // The documents are taken only when the answer reached a launch that still waits for it: a launch
        // that gave up has shut its end, and the answer cannot be written. An answer not written at once is
        // thrown away with the connection, so that no launch is told of documents that were not taken.
        socket_->write(kHandOverAck);
        if (!socket_->flush() || socket_->bytesToWrite() != 0) {
            socket_->abort();
            return;
        }
        socket_->disconnectFromServer();
        Q_EMIT owner_->documentsReceived(paths);
    }

    QLocalSocket* socket_;
    SingleInstance* owner_;
    QByteArray received_;
    QTimer timer_;
    bool done_ = false;
};

} // namespace

QString SingleInstance::defaultSocketPath()
{
    return socketPathFor(qgetenv("XDG_RUNTIME_DIR"), QFile::encodeName(QDir::tempPath()), geteuid());
}

QString SingleInstance::socketPathFor(const QByteArray& runtimeDir, const QByteArray& tempDir, uid_t uid)
{
    const QByteArray uidText = QByteArray::number(quint64(uid));
    QByteArray folder;
    if (runtimeDir.startsWith('/') && isPrivateFolder(runtimeDir, uid)) {
        folder = runtimeDir;
    } else if (tempDir.startsWith('/')) {
        folder = tempDir + "/vorthanel-" + uidText;
        // An existing entry of that name is used only when it passes the check below.
        if (const int err = Platform::FileItem(folder).createFolder(0700); err != 0 && err != EEXIST)
            return {};
        if (!isPrivateFolder(folder, uid))
            return {};
    } else {
        return {};
    }
    const QByteArray path = folder + "/vorthanel-" + uidText + ".socket";
    if (path.size() >= qsizetype(sizeof(sockaddr_un::sun_path)))
        return {};
    return QFile::decodeName(path);
}

bool SingleInstance::isPrivateFolder(const QByteArray& path, uid_t uid)
{
    if (path.isEmpty())
        return false;
    const Platform::FileStatus st = Platform::FileItem(path).status();
    return st.isFolder && st.uid == uid && (st.mode & 077) == 0;
}

std::optional<uid_t> SingleInstance::peerUid(qintptr descriptor)
{
    struct ucred cred
    {
    };
    socklen_t size = sizeof(cred);
    if (descriptor < 0 || ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 ||
        size != sizeof(cred))
        return std::nullopt;
    return cred.uid;
}

pid_t SingleInstance::peerPid(qintptr descriptor)
{
    struct ucred cred
    {
    };
    socklen_t size = sizeof(cred);
    if (descriptor < 0 || ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 ||
        size != sizeof(cred))
        return 0;
    return cred.pid;
}

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent), peerAllowed(ownUid), path_(std::move(socketPath))
{}

SingleInstance::~SingleInstance()
{
    if (server_)
        server_->close();
}

SingleInstance::Start SingleInstance::start(const QList<QByteArray>& paths, int timeoutMs)
{
    if (path_.isEmpty())
        return Start::Alone;
    // A listener that says nothing valid is an instance that hangs, unless its process is gone (the socket
    // then belongs to nobody and is taken over).
    const auto silentOwnerGone = [this] {
        return listenerPid_ > 0 && ::kill(listenerPid_, 0) != 0 && errno == ESRCH;
    };
    switch (handOver(paths, timeoutMs)) {
    case HandOver::Delivered:
        return Start::HandedOver;
    case HandOver::NoAnswer:
        if (!silentOwnerGone())
            return Start::NotAnswering;
        QLocalServer::removeServer(path_);
        break;
    case HandOver::NoInstance:
        break;
    }
    if (listen())
        return Start::Listening;
    // Another launch may have started listening meanwhile.
    switch (handOver(paths, timeoutMs)) {
    case HandOver::Delivered:
        return Start::HandedOver;
    case HandOver::NoAnswer:
        if (!silentOwnerGone())
            return Start::NotAnswering;
        break;
    case HandOver::NoInstance:
        break;
    }
    // Nobody answers on it: a socket left behind by an instance that ended abruptly.
    QLocalServer::removeServer(path_);
    return listen() ? Start::Listening : Start::Alone;
}

SingleInstance::HandOver SingleInstance::handOver(const QList<QByteArray>& paths, int timeoutMs)
{
    listenerPid_ = 0;
    if (path_.isEmpty())
        return HandOver::NoInstance;
    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(path_);
    if (!socket.waitForConnected(timeoutMs))
        return HandOver::NoInstance;
    // Our paths go to an instance of ours only.
    if (!peerAllowed || !peerAllowed(socket.socketDescriptor())) {
        socket.abort();
        return HandOver::NoInstance;
    }
    listenerPid_ = peerPid(socket.socketDescriptor());
    socket.write(encodeHandOver(paths));
    while (socket.bytesToWrite() > 0) {
        if (deadline.hasExpired() || !socket.waitForBytesWritten(int(deadline.remainingTime()))) {
            socket.abort();
            return HandOver::NoAnswer;
        }
    }
    // Only the instance's answer says that the documents were taken.
    QByteArray answer;
    const auto answered = [&answer] {
        return answer.contains('\n') || answer.size() > qsizetype(sizeof(kHandOverAck));
    };
    while (!answered() && !deadline.hasExpired() && socket.waitForReadyRead(int(deadline.remainingTime())))
        answer.append(socket.readAll());
    if (!answered() && socket.state() == QLocalSocket::ConnectedState) {
        // Giving up: the connection is shut first, so that the instance can no longer answer and take the
        // documents; an answer it wrote before that is still read.
        const int fd = int(socket.socketDescriptor());
        ::shutdown(fd, SHUT_RDWR);
        char bytes[sizeof(kHandOverAck)];
        ssize_t got = 0;
        while (!answered() && (got = ::recv(fd, bytes, sizeof(bytes), MSG_DONTWAIT)) > 0)
            answer.append(bytes, got);
    }
    socket.abort();
    return answer == kHandOverAck ? HandOver::Delivered : HandOver::NoAnswer;
}

bool SingleInstance::listen()
{
    if (path_.isEmpty())
        return false;
    if (!server_) {
        server_ = new QLocalServer(this);
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        connect(server_, &QLocalServer::newConnection, this, &SingleInstance::takeConnections);
    }
    return server_->isListening() || server_->listen(path_);
}

bool SingleInstance::isListening() const
{
    return server_ && server_->isListening();
}

void SingleInstance::takeConnections()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (!peerAllowed || !peerAllowed(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        new Receiver(socket, this);
    }
}

} // namespace Shell
