#include "platform/SingleInstance.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSocketNotifier>
#include <QThread>

#include <algorithm>
#include <optional>
#include <utility>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int kTimeoutMs = 2000;
constexpr int kAttempts = 20;
constexpr int kRetryMs = 100;
constexpr qint64 kMaxMessage = 1 << 20;

// The address of a socket at a path given in its bytes; false when the path is too
// long for one.
bool addressOf(const QByteArray& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), path.size());
    return true;
}

bool isSameUser(int socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

class Socket {
public:
    explicit Socket(int fd = -1) : m_fd(fd) {}
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// A connection to the socket at path, answered by a program of this user; -1 when
// nobody listens there (or someone else does).
int connectTo(const QString& path)
{
    sockaddr_un address;
    if (!addressOf(QFile::encodeName(path), address))
        return -1;
    Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.fd() < 0)
        return -1;
    const timeval timeout{kTimeoutMs / 1000, (kTimeoutMs % 1000) * 1000};
    ::setsockopt(socket.fd(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || !isSameUser(socket.fd()))
        return -1;
    return socket.release();
}

bool writeAll(int fd, const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::send(fd, bytes.constData() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// A socket listening at path that only this user can reach: it is made in a folder
// of its own, closed to others, and moved into place once it is user-only.
int listenAt(const QString& path)
{
    sockaddr_un address;
    const QByteArray target = QFile::encodeName(path);
    if (!addressOf(target, address))   // where the others connect: it must fit too
        return -1;
    QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath() + "/.shv-socket-XXXXXX");
    if (!::mkdtemp(folder.data()))
        return -1;
    const QByteArray building = folder + "/socket";
    Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    const bool listening = socket.fd() >= 0 && addressOf(building, address)
        && ::bind(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
        && ::chmod(building.constData(), S_IRUSR | S_IWUSR) == 0 && ::listen(socket.fd(), SOMAXCONN) == 0
        && ::rename(building.constData(), target.constData()) == 0;
    ::unlink(building.constData());
    ::rmdir(folder.constData());
    return listening ? socket.release() : -1;
}

// Items are whole once the sender has closed its end; anything that is not a list
// of absolute paths is no message.
std::optional<QStringList> messageIn(const QByteArray& bytes)
{
    QStringList paths;
    QDataStream stream(bytes);
    stream >> paths;
    const bool wellFormed = stream.status() == QDataStream::Ok
        && std::all_of(paths.begin(), paths.end(), [](const QString& p) { return QDir::isAbsolutePath(p); });
    return wellFormed ? std::optional(paths) : std::nullopt;
}

} // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent) : QObject(parent), m_name(name)
{
}

SingleInstance::~SingleInstance()
{
    if (m_listener < 0)
        return;
    ::close(m_listener);
    ::unlink(QFile::encodeName(socketPath()).constData());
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
    const Socket socket(connectTo(socketPath()));
    if (socket.fd() < 0)
        return false;
    QByteArray message;
    QDataStream stream(&message, QIODevice::WriteOnly);
    stream << paths;
    return writeAll(socket.fd(), message);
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
    if (Socket(connectTo(socketPath())).fd() >= 0)
        return Claim::AnotherRuns;
    ::unlink(QFile::encodeName(socketPath()).constData());
    m_listener = listenAt(socketPath());
    if (m_listener < 0)
        return Claim::Failed;
    m_listening = new QSocketNotifier(m_listener, QSocketNotifier::Read, this);
    connect(m_listening, &QSocketNotifier::activated, this, &SingleInstance::acceptConnections);
    return Claim::Listening;
}

void SingleInstance::acceptConnections()
{
    for (;;) {
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection < 0)
            return;
        if (isSameUser(connection))
            receiveFrom(connection);
        else
            ::close(connection);
    }
}

// Reads what the sender writes until it closes its end; a message over the size
// any list of items takes is dropped.
void SingleInstance::receiveFrom(int connection)
{
    auto* readable = new QSocketNotifier(connection, QSocketNotifier::Read, this);
    auto* buffer = new QByteArray;
    connect(readable, &QSocketNotifier::activated, this, [this, readable, buffer, connection] {
        char chunk[16384];
        ssize_t got;
        while ((got = ::read(connection, chunk, sizeof chunk)) > 0 && buffer->size() <= kMaxMessage)
            buffer->append(chunk, got);
        if (got < 0 && (errno == EAGAIN || errno == EINTR) && buffer->size() <= kMaxMessage)
            return;
        const std::optional<QStringList> paths = buffer->size() <= kMaxMessage ? messageIn(*buffer) : std::nullopt;
        readable->setEnabled(false);
        readable->deleteLater();
        ::close(connection);
        delete buffer;
        if (paths)
            emit handedOver(*paths);
    });
}
