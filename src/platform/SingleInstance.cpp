#include "platform/SingleInstance.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <algorithm>
#include <unistd.h>

namespace {

constexpr int kTimeoutMs = 2000;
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

bool SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::receive);
    if (m_server->listen(socketPath()))
        return true;
    // Nobody answered handOver(), so the socket left behind is a stale one.
    QLocalServer::removeServer(socketPath());
    return m_server->listen(socketPath());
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
