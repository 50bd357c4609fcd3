#include "platform/SingleInstance.h"

#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "framework/MessageBox.h"
#include "platform/HandOverMessage.h"

#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace {

// A start that finds the lock held waits this long for its holder to take the items,
// or to end.
constexpr int answerMs = 5000;
constexpr int retryMs = 100;
constexpr int lateAnswerMs = 200;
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
// are named for the family and this user (and host, for a home shared between machines).
QList<Candidate> candidates(const QByteArray& family)
{
    QList<Candidate> places;
    if (const QByteArray runtime = absoluteVariable("XDG_RUNTIME_DIR"); !runtime.isEmpty())
        places.append({runtime, false});
    const QByteArray temp = absoluteVariable("TMPDIR");
    places.append(
        {(temp.isEmpty() ? QByteArray("/tmp") : temp) + '/' + family + '-' + QByteArray::number(::getuid()), true});
    if (const QByteArray home = absoluteVariable("HOME"); !home.isEmpty())
        places.append({home + "/.cache/" + family + '-' + QSysInfo::machineHostName().toUtf8(), true});
    return places;
}

// The first usable candidate, opened; -1 and the last one's path and reason when
// none is.
int openPrivateFolder(const QByteArray& family, QByteArray* path, QString* why)
{
    for (const Candidate& place : candidates(family)) {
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

// The answer byte the running instance sends once it has read the whole message;
// nullopt when none comes before the deadline or the connection ends without one.
std::optional<HandOverMessage::Answer> awaitAnswer(int fd, const QDeadlineTimer& deadline)
{
    pollfd readable{fd, POLLIN, 0};
    for (;;) {
        // An answer on its way as the time runs out is still heard.
        const int ready = ::poll(&readable, 1, int(qMax(deadline.remainingTime(), qint64(lateAnswerMs))));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return std::nullopt;
        char byte = 0;
        const ssize_t got = ::recv(fd, &byte, 1, 0);
        if (got < 0 && errno == EINTR)
            continue;
        return got == 1 ? HandOverMessage::readAnswer(byte) : std::nullopt;
    }
}

// Whether the sender of a message has closed its end, so that nobody would hear
// an answer: its items are then not taken.
bool senderLeft(int connection)
{
    pollfd state{connection, POLLOUT, 0};
    return ::poll(&state, 1, 0) == 1 && (state.revents & (POLLHUP | POLLERR));
}

} // namespace

SingleInstance::SingleInstance(const QString& name, const QString& family, const QString& lockedFolder, QObject* parent)
    : QObject(parent), m_name(name), m_lockedFolder(FileName::encode(lockedFolder))
{
    QString why;
    m_folder = openPrivateFolder(FileName::encode(family), &m_folderPath, &why);
    if (m_folder < 0)
        refuseFor(m_folderPath, why);
}

SingleInstance::~SingleInstance()
{
    for (auto& [connection, incoming] : m_incoming) {
        delete incoming.readable;
        ::close(connection);
    }
    // The socket goes before the lock: a start that gets the lock next makes its own.
    if (m_listener >= 0) {
        delete m_listening;
        ::close(m_listener);
        ::unlinkat(m_folder, fileName(".socket").constData(), 0);
    }
    if (m_folder >= 0)
        ::close(m_folder);
}

QByteArray SingleInstance::fileName(const char* suffix) const
{
    return FileName::encode(m_name) + suffix;
}

// The path of the socket named name in the private folder, or where it is too long
// for an address, the same file reached through the folder's descriptor.
QByteArray SingleInstance::socketAddress(const QByteArray& name) const
{
    const QByteArray path = m_folderPath + '/' + name;
    if (path.size() < qsizetype(sizeof(sockaddr_un::sun_path)))
        return path;
    return "/proc/self/fd/" + QByteArray::number(m_folder) + '/' + name;
}

QByteArray SingleInstance::lockPath() const
{
    return m_lockedFolder.isEmpty() ? m_folderPath + '/' + fileName(".lock") : m_lockedFolder;
}

// False when what is to be locked cannot be opened: the refusal says why.
bool SingleInstance::openLock()
{
    QString why;
    if (!m_lockedFolder.isEmpty()) {
        if (m_lock.openFolder(m_lockedFolder, fileName(".lock"), &why))
            return true;
    } else if (m_folder >= 0) {
        if (m_lock.openFile(m_folder, fileName(".lock"), lockPath(), &why))
            return true;
    } else {
        return false; // the private folder's refusal stands
    }
    refuseFor(lockPath(), why);
    return false;
}

// Where the program's folder keeps no locks, the lock beside the socket keeps the
// program to one instance in each session: the most that can be had there.
InstanceLock::State SingleInstance::tryLock()
{
    const InstanceLock::State state = m_lock.tryLock();
    if (state != InstanceLock::State::NoLocks || m_lockedFolder.isEmpty() || m_folder < 0)
        return state;
    if (!m_sessionLockOpened) {
        m_sessionLockOpened = true;
        QString why;
        const QByteArray path = m_folderPath + '/' + fileName(".lock");
        if (!m_sessionLock.openFile(m_folder, fileName(".lock"), path, &why)) {
            qWarning("\"%s\" cannot be opened (%s)", qUtf8Printable(shown(path)), qUtf8Printable(why));
            return state;
        }
        qWarning("\"%s\" keeps no locks: \"%s\" is locked instead, which keeps %s to one instance in this "
                 "session only",
                 qUtf8Printable(shown(m_lockedFolder)), qUtf8Printable(shown(path)), qUtf8Printable(m_name));
    }
    return m_sessionLock.isOpen() ? m_sessionLock.tryLock() : state;
}

void SingleInstance::refuseFor(const QByteArray& path, const QString& reason)
{
    m_refusal = QStringLiteral("%1 cannot start, because it cannot use \"%2\": %3. Remove or repair it, then open %1 "
                               "again.")
                    .arg(m_name, shown(path), reason);
}

// The refusal of a start that found the lock held until its time was up, by what the
// running instance last answered.
void SingleInstance::refuseAfter(Reply heard)
{
    QString text;
    switch (heard) {
    case Reply::Quitting:
        text = QStringLiteral("%1 is quitting and takes nothing more, so this start cannot pass anything to it. Open "
                              "%1 again once it has quit.");
        break;
    case Reply::NotYet:
        text = QStringLiteral("%1 is still starting and cannot take anything yet, so this start cannot pass anything "
                              "to it. Open %1 again in a moment.");
        break;
    case Reply::NoAnswer:
        text = QStringLiteral("%1 is already running but does not answer, so this start cannot pass anything to it. "
                              "Quit the other %1, then open %1 again.");
        break;
    case Reply::Taken:
    case Reply::Unreachable:
        text = QStringLiteral("%1 is already running but cannot be reached, so this start cannot pass anything to it. "
                              "Quit the other %1, then open %1 again.");
        break;
    }
    m_refusal = text.arg(m_name);
}

// Taken only when the running instance says so: a message it never answered may
// never have been read.
SingleInstance::Reply SingleInstance::handOver(const QStringList& paths, const QDeadlineTimer& deadline) const
{
    if (m_folder < 0)
        return Reply::Unreachable;
    const Socket socket(connectTo(socketAddress(fileName(".socket"))));
    if (socket.fd() < 0)
        return Reply::Unreachable;
    // Closing our sending side ends the message; the answer comes back on the other.
    if (!writeAll(socket.fd(), HandOverMessage::write(paths)) || ::shutdown(socket.fd(), SHUT_WR) != 0)
        return Reply::NoAnswer;
    const std::optional<HandOverMessage::Answer> answer = awaitAnswer(socket.fd(), deadline);
    if (!answer)
        return Reply::NoAnswer;
    switch (*answer) {
    case HandOverMessage::Answer::Taken: return Reply::Taken;
    case HandOverMessage::Answer::NotYet: return Reply::NotYet;
    case HandOverMessage::Answer::Quitting: return Reply::Quitting;
    }
    return Reply::NoAnswer;
}

// The lock is tried first: its holder is the running instance, which may still be on
// its way to listening, or quitting, and is given a few seconds to take the items or
// to end. Where no lock can be had, the socket is the one instance's mark: a start
// that reaches nobody there runs.
SingleInstance::Start SingleInstance::start(const QStringList& paths)
{
    const QDeadlineTimer deadline(answerMs);
    Reply heard = Reply::Unreachable;
    for (bool opened = openLock(); opened;) {
        const InstanceLock::State lock = tryLock();
        if (lock == InstanceLock::State::Had) {
            listen();
            return Start::Running;
        }
        if (m_folder < 0)
            break; // no socket to reach: the refusal names the folder it needs
        const Reply reply = handOver(paths, deadline);
        if (reply == Reply::Taken)
            return Start::HandedOver;
        if (reply != Reply::Unreachable) {
            heard = reply;
        } else if (lock == InstanceLock::State::NoLocks) {
            if (listenAlone())
                return Start::Running;
            if (!m_refusal.isEmpty())
                break;
        }
        if (deadline.hasExpired()) {
            refuseAfter(heard);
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

// A socket listening at name in the private folder, closed to others; -1 and the
// reason when none can be made.
int SingleInstance::makeListener(const QByteArray& name, QString* why) const
{
    sockaddr_un address;
    Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.fd() >= 0 && addressOf(socketAddress(name), address)
        && ::bind(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
        && ::fchmodat(m_folder, name.constData(), S_IRUSR | S_IWUSR, 0) == 0 && ::listen(socket.fd(), SOMAXCONN) == 0)
        return socket.release();
    *why = reasonOf(errno);
    ::unlinkat(m_folder, name.constData(), 0);
    return -1;
}

void SingleInstance::takeConnectionsOn(int listener)
{
    m_listener = listener;
    m_listening = new QSocketNotifier(m_listener, QSocketNotifier::Read, this);
    connect(m_listening, &QSocketNotifier::activated, this, &SingleInstance::acceptConnections);
}

// Under the lock: a socket left by an instance that ended is replaced. Without a
// socket (or a folder for one) this is still the only instance; later starts say
// that it cannot be reached.
void SingleInstance::listen()
{
    if (m_folder < 0)
        return; // why was logged when no private folder could be had
    const QByteArray name = fileName(".socket");
    ::unlinkat(m_folder, name.constData(), 0);
    QString why;
    const int listener = makeListener(name, &why);
    if (listener < 0) {
        qWarning("%s: no hand-over socket in \"%s\" (%s); running without one", qUtf8Printable(m_name),
                 qUtf8Printable(shown(m_folderPath)), qUtf8Printable(why));
        return;
    }
    takeConnectionsOn(listener);
}

// Without a lock the socket is the running instance's mark: it is made listening
// under a name of this process's own and only then linked to its place, which a link
// never takes from another. False when another instance answers there, or when no
// socket can be had (the refusal then says why).
bool SingleInstance::listenAlone()
{
    const QByteArray name = fileName(".socket");
    const QByteArray own = name + '.' + QByteArray::number(::getpid());
    ::unlinkat(m_folder, own.constData(), 0);
    QString why;
    Socket listener(makeListener(own, &why));
    for (int tries = 0; listener.fd() >= 0 && tries < 2; ++tries) {
        if (::linkat(m_folder, own.constData(), m_folder, name.constData(), 0) == 0) {
            ::unlinkat(m_folder, own.constData(), 0);
            qWarning("%s runs without a lock: its socket alone keeps a second instance from running",
                     qUtf8Printable(m_name));
            takeConnectionsOn(listener.release());
            return true;
        }
        why = reasonOf(errno);
        if (errno != EEXIST)
            break;
        if (const Socket other(connectTo(socketAddress(name))); other.fd() >= 0) {
            ::unlinkat(m_folder, own.constData(), 0);
            return false; // another instance answers there
        }
        ::unlinkat(m_folder, name.constData(), 0); // left by an instance that ended
    }
    if (listener.fd() >= 0)
        ::unlinkat(m_folder, own.constData(), 0);
    refuseFor(m_folderPath + '/' + name, why);
    return false;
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
    m_incoming.erase(connection);
    const bool taken = paths && answer(connection);
    ::close(connection);
    if (!paths)
        qWarning("%s: a hand-over message that is not a list of paths was dropped", qUtf8Printable(m_name));
    else if (taken)
        emit handedOver(*paths);
}

// Whether the sender was told that its items are taken, before they are: a sender
// that is not told (it gave up waiting) reports that they were not, and they are not.
bool SingleInstance::answer(int connection) const
{
    if (senderLeft(connection)) {
        qWarning("%s: a start gave up waiting before its items were taken; they were not taken",
                 qUtf8Printable(m_name));
        return false;
    }
    const HandOverMessage::Answer said = m_taking ? m_taking() : HandOverMessage::Answer::Taken;
    const char byte = HandOverMessage::answerByte(said);
    return ::send(connection, &byte, 1, MSG_NOSIGNAL) == 1 && said == HandOverMessage::Answer::Taken;
}
