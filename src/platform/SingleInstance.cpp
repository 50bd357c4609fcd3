#include "platform/SingleInstance.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <algorithm>
#include <unistd.h>

namespace {

constexpr int kTimeoutMs = 2000;
constexpr int kAttempts = 20;
constexpr int kRetryMs = 100;
constexpr qint64 kMaxMessage = 1 << 20;

} // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent) : QObject(parent), m_name(name)
{
}

// In the user's runtime folder, which only the user can enter; without one, a
// per-user name in the temporary folder (the socket itself is still user-only).
QString SingleInstance::socketPath() const
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime + "/" + m_name + ".socket";
    return QDir::tempPath() + "/" + m_name + "-" + QString::number(getuid()) + ".socket";
}

bool SingleInstance::handOver(const QStringList& paths) const
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(kTimeoutMs))
        return false;
    QByteArray message;
    QDataStream stream(&message, QIODevice::WriteOnly);
    stream << paths;
    socket.write(message);
    const bool sent = socket.waitForBytesWritten(kTimeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kTimeoutMs);
    return sent;
}

bool SingleInstance::start(const QStringList& paths)
{
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (handOver(paths))
            return false;
        switch (listenUnlessRunning()) {
        case Claim::Listening:
            return true;
        case Claim::Failed:
            qWarning("%s: no hand-over socket at %s; running without one", qUtf8Printable(m_name),
                     qUtf8Printable(socketPath()));
            return true;
        case Claim::AnotherRuns:
            QThread::msleep(kRetryMs);   // it listens, but has not taken connections yet
            break;
        }
    }
    qWarning("%s is running but did not take the items handed to it", qUtf8Printable(m_name));
    return false;
}

// Under a lock, so that of two starts only one finds the socket free: a socket
// that answers belongs to the running instance; one that does not is left behind
// by an instance that ended, and is replaced.
SingleInstance::Claim SingleInstance::listenUnlessRunning()
{
    QLockFile lock(socketPath() + ".lock");
    if (!lock.tryLock(kTimeoutMs))
        return Claim::AnotherRuns;
    QLocalSocket probe;
    probe.connectToServer(socketPath());
    if (probe.waitForConnected(kTimeoutMs)) {
        probe.disconnectFromServer();
        return Claim::AnotherRuns;
    }
    QLocalServer::removeServer(socketPath());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::receive);
    return m_server->listen(socketPath()) ? Claim::Listening : Claim::Failed;
}

// A message is complete when its sender disconnects; anything that is not a list
// of absolute paths is dropped.
void SingleInstance::receive()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        auto* buffer = new QByteArray;
        connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer] {
            buffer->append(socket->readAll());
            if (buffer->size() > kMaxMessage)
                socket->abort();
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            QStringList paths;
            QDataStream stream(*buffer);
            stream >> paths;
            const bool wellFormed = stream.status() == QDataStream::Ok && buffer->size() <= kMaxMessage
                && std::all_of(paths.begin(), paths.end(),
                               [](const QString& p) { return QDir::isAbsolutePath(p); });
            delete buffer;
            socket->deleteLater();
            if (wellFormed)
                emit handedOver(paths);
        });
    }
}
