#include "platform/SingleInstance.h"

#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "framework/MessageBox.h"
#include "platform/HandOverMessage.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QSocketNotifier>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace {

// A start that finds the lock held waits this long for its holder to take the items.
constexpr int answerMs = 3000;
constexpr int retryMs = 100;
constexpr int sendTimeoutMs = 1000;
constexpr qint64 maxMessage = 1 << 20;
// The only mode a private folder may have: the user alone enters and writes it.
constexpr uint privateFolderMode = 0700;

QString reasonOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString shown(const QByteArray& path)
{
    return FileName::shown(FileName::decode(path));
}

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

// ---- The private folder ----

// The folder at path, opened without following a link, when this user owns it and
// it is closed to everyone else; -1 and the reason otherwise.
int openPrivate(const QByteArray& path, QString* why)
{
    Socket folder(::open(path.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (folder.fd() < 0 || ::fstat(folder.fd(), &info) != 0)
        *why = reasonOf(errno);
    else if (S_ISLNK(info.st_mode))
        *why = QStringLiteral("it is a link");
    else if (!S_ISDIR(info.st_mode))
        *why = QStringLiteral("it is not a folder");
    else if (info.st_uid != ::getuid())
        *why = QStringLiteral("it belongs to another user");
    else if ((info.st_mode & 0777) != privateFolderMode)
        *why = QStringLiteral("other users can enter it, or it is not writable");
    else
        return folder.release();
    return -1;
}

QByteArray absoluteVariable(const char* name)
{
    const QByteArray value = qgetenv(name);
    return value.startsWith('/') ? value : QByteArray();
}

struct Candidate {
    QByteArray path;
    bool made; // made when missing
};

// Where the private folder may be, in order. The first is the session's, the others
// are named for this user (and host, for a home shared between machines).
QList<Candidate> candidates()
{
    QList<Candidate> places;
    if (const QByteArray runtime = absoluteVariable("XDG_RUNTIME_DIR"); !runtime.isEmpty())
        places.append({runtime, false});
    const QByteArray temp = absoluteVariable("TMPDIR");
    places.append({(temp.isEmpty() ? QByteArray("/tmp") : temp) + "/Shelvana-" + QByteArray::number(::getuid()), true});
    if (const QByteArray home = absoluteVariable("HOME"); !home.isEmpty())
        places.append({home + "/.cache/Shelvana-" + QSysInfo::machineHostName().toUtf8(), true});
    return places;
}

// The first usable candidate, opened; -1 and the last one's path and reason when
// none is.
int openPrivateFolder(QByteArray* path, QString* why)
{
    for (const Candidate& place : candidates()) {
        if (place.made)
            FileCalls::makeFolders(FileName::decode(place.path), privateFolderMode);
        *path = place.path;
        const int folder = openPrivate(place.path, why);
        if (folder >= 0)
            return folder;
        qWarning("Not using \"%s\" as the running instance's private folder: %s", qUtf8Printable(shown(place.path)),
                 qUtf8Printable(*why));
    }
    return -1;
}

// ---- The socket ----

// A connection to the socket at path, answered by a program of this user; -1 when
// nobody listens there.
int connectTo(const QByteArray& path)
{
    sockaddr_un address;
    if (!addressOf(path, address))
        return -1;
    Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.fd() < 0)
        return -1;
    const timeval timeout{sendTimeoutMs / 1000, (sendTimeoutMs % 1000) * 1000};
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

QString currentFolder()
{
    char* folder = ::getcwd(nullptr, 0);
    const QString path = folder ? FileName::decode(folder) : QString();
    std::free(folder);
    return path;
}

} // namespace

SingleInstance::SingleInstance(const QString& name, const QString& lockedFolder, QObject* parent)
    : QObject(parent), m_name(name), m_lockedFolder(FileName::encode(lockedFolder))
{
    QString why;
    m_folder = openPrivateFolder(&m_folderPath, &why);
    if (m_folder < 0)
        refuseFor(m_folderPath, why);
}

SingleInstance::~SingleInstance()
{
    for (auto& [connection, incoming] : m_incoming) {
        delete incoming.readable;
        ::close(connection);
    }
    if (m_listener >= 0) {
        delete m_listening;
        ::close(m_listener);
        ::unlinkat(m_folder, fileName(".socket").constData(), 0);
    }
    for (const int fd : {m_lock, m_folder})
        if (fd >= 0)
            ::close(fd); // closing the lock's file releases it
}

QByteArray SingleInstance::fileName(const char* suffix) const
{
    return FileName::encode(m_name) + suffix;
}

// The socket's path, or where it is too long for an address, the same file reached
// through the folder's descriptor.
QByteArray SingleInstance::socketAddress() const
{
    const QByteArray path = m_folderPath + '/' + fileName(".socket");
    if (path.size() < qsizetype(sizeof(sockaddr_un::sun_path)))
        return path;
    return "/proc/self/fd/" + QByteArray::number(m_folder) + '/' + fileName(".socket");
}

QByteArray SingleInstance::lockPath() const
{
    return m_lockedFolder.isEmpty() ? m_folderPath + '/' + fileName(".lock") : m_lockedFolder;
}

// A folder is locked through a descriptor that reads it: flock needs no file in it,
// so the lock is had on a full disk too.
void SingleInstance::openLock()
{
    const auto openFolder = [this] { return ::open(m_lockedFolder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); };
    if (!m_lockedFolder.isEmpty()) {
        m_lock = openFolder();
        if (m_lock < 0 && errno == ENOENT
            && FileCalls::makeFolders(FileName::decode(m_lockedFolder), privateFolderMode))
            m_lock = openFolder();
    } else if (m_folder >= 0) {
        m_lock = ::openat(m_folder, fileName(".lock").constData(),
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    } else {
        return; // the private folder's refusal stands
    }
    if (m_lock < 0)
        refuseFor(lockPath(), reasonOf(errno));
}

void SingleInstance::refuseFor(const QByteArray& path, const QString& reason)
{
    m_refusal = QStringLiteral("%1 cannot start, because it cannot use \"%2\": %3. Remove or repair it, then open %1 "
                               "again.")
                    .arg(m_name, shown(path), reason);
}

bool SingleInstance::handOver(const QStringList& paths) const
{
    if (m_folder < 0)
        return false;
    const Socket socket(connectTo(socketAddress()));
    return socket.fd() >= 0 && writeAll(socket.fd(), HandOverMessage::write(paths));
}

// The lock is tried first: its holder is the running instance, which may still be
// on its way to listening, and is given a few seconds to take the items.
SingleInstance::Start SingleInstance::start(const QStringList& paths)
{
    openLock();
    const QDeadlineTimer deadline(answerMs);
    while (m_lock >= 0) {
        if (::flock(m_lock, LOCK_EX | LOCK_NB) == 0) {
            listen();
            return Start::Running;
        }
        const int lockError = errno;
        if (handOver(paths))
            return Start::HandedOver;
        if (lockError != EWOULDBLOCK) {
            refuseFor(lockPath(), reasonOf(lockError));
            break;
        }
        if (m_folder < 0)
            break; // no socket to reach: the refusal names the folder it needs
        if (deadline.hasExpired()) {
            m_refusal = QStringLiteral("%1 is already running but does not answer, so this start cannot pass anything "
                                       "to it. Quit the other %1, then open %1 again.")
                            .arg(m_name);
            break;
        }
        QThread::msleep(retryMs);
    }
    qWarning("%s", qUtf8Printable(m_refusal));
    return Start::Refused;
}

std::optional<int> SingleInstance::startOrEnd(const QStringList& paths)
{
    switch (start(paths)) {
    case Start::Running: return std::nullopt;
    case Start::HandedOver: return 0;
    case Start::Refused: break;
    }
    MessageBox::show(m_refusal); // stderr has it already
    return 1;
}

// Under the lock: a socket left by an instance that ended is replaced. Without a
// socket (or a folder for one) this is still the only instance; later starts say
// that it does not answer.
void SingleInstance::listen()
{
    if (m_folder < 0)
        return; // why was logged when no private folder could be had
    const QByteArray name = fileName(".socket");
    ::unlinkat(m_folder, name.constData(), 0);
    sockaddr_un address;
    Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.fd() < 0 || !addressOf(socketAddress(), address)
        || ::bind(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::fchmodat(m_folder, name.constData(), S_IRUSR | S_IWUSR, 0) != 0 || ::listen(socket.fd(), SOMAXCONN) != 0) {
        qWarning("%s: no hand-over socket in \"%s\" (%s); running without one", qUtf8Printable(m_name),
                 qUtf8Printable(shown(m_folderPath)), qUtf8Printable(reasonOf(errno)));
        return;
    }
    m_listener = socket.release();
    m_listening = new QSocketNotifier(m_listener, QSocketNotifier::Read, this);
    connect(m_listening, &QSocketNotifier::activated, this, &SingleInstance::acceptConnections);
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

void SingleInstance::receiveFrom(int connection)
{
    auto* readable = new QSocketNotifier(connection, QSocketNotifier::Read, this);
    m_incoming[connection] = {QByteArray(), readable};
    connect(readable, &QSocketNotifier::activated, this, [this, connection] { readFrom(connection); });
}

// Reads what the sender writes until it closes its end; a message over the size
// any list of items takes is dropped.
void SingleInstance::readFrom(int connection)
{
    Incoming& incoming = m_incoming.at(connection);
    char chunk[16384];
    ssize_t got;
    while ((got = ::read(connection, chunk, sizeof chunk)) > 0 && incoming.bytes.size() <= maxMessage)
        incoming.bytes.append(chunk, got);
    const bool tooLong = incoming.bytes.size() > maxMessage;
    if (got < 0 && (errno == EAGAIN || errno == EINTR) && !tooLong)
        return;
    const std::optional<QStringList> paths = tooLong ? std::nullopt : HandOverMessage::read(incoming.bytes);
    incoming.readable->setEnabled(false);
    incoming.readable->deleteLater();
    ::close(connection);
    m_incoming.erase(connection);
    if (paths)
        emit handedOver(*paths);
    else
        qWarning("%s: a hand-over message that is not a list of paths was dropped", qUtf8Printable(m_name));
}

QStringList SingleInstance::itemPaths(int count, const char* const* arguments)
{
    QStringList paths;
    QString folder;
    for (int i = 0; i < count; ++i) {
        QString path = FileName::decode(arguments[i]);
        if (!path.startsWith(u'/')) {
            if (folder.isNull())
                folder = currentFolder();
            if (folder.isEmpty()) {
                qWarning("\"%s\" is not opened: the current folder is unknown", qUtf8Printable(FileName::shown(path)));
                continue;
            }
            path = folder + u'/' + path;
        }
        paths << QDir::cleanPath(path);
    }
    return paths;
}
