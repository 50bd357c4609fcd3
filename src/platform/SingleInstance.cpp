#include "platform/SingleInstance.h"

#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "framework/MessageBox.h"
#include "platform/HandOverMessage.h"
#include "platform/LocalSocket_p.h"

#include <QDeadlineTimer>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A start that finds the lock held waits this long for its holder to take the items,
// or to end.
constexpr int answerMs = 5000;
constexpr int retryMs = 100;
constexpr int lateAnswerMs = 200;
constexpr int sendTimeoutMs = 1000;
// How long a start that saw its connection end without an answer waits to learn
// whether the instance ended with it (killed before it could answer) or lives on (a
// version before the answer, which took the items).
constexpr int endingMs = 1000;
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

using LocalSocket::Descriptor;

// ---- The private folder ----

// The folder at path, opened without following a link, when this user owns it and
// it is closed to everyone else; -1 and the reason otherwise.
int openPrivate(const QByteArray& path, QString* why)
{
    Descriptor folder(::open(path.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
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
    Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.fd() < 0)
        return -1;
    const timeval timeout{sendTimeoutMs / 1000, (sendTimeoutMs % 1000) * 1000};
    ::setsockopt(socket.fd(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || !LocalSocket::isSameUser(socket.fd()))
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

// What came back on a connection whose message is sent, within the time given.
struct Heard {
    enum { Answer, Ended, Broken, Nothing } what;
    char byte = 0;
};

Heard listenFor(int fd, qint64 ms)
{
    pollfd readable{fd, POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&readable, 1, int(ms));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return {Heard::Nothing};
        char byte = 0;
        const ssize_t got = ::recv(fd, &byte, 1, MSG_DONTWAIT);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got == 1)
            return {Heard::Answer, byte};
        return {got == 0 ? Heard::Ended : Heard::Broken};
    }
}

// Whether the process ends within the time given, or has ended.
bool endsWithin(pid_t pid, int ms)
{
    if (pid <= 0)
        return false;
    const Descriptor process(int(::syscall(SYS_pidfd_open, pid, 0)));
    if (process.fd() < 0)
        return errno == ESRCH;
    pollfd ended{process.fd(), POLLIN, 0};
    return ::poll(&ended, 1, ms) == 1;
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
    // The socket goes before the lock, and its name before it stops answering: a start
    // that gets the lock next makes its own, and one that connected meanwhile is told
    // this instance quits.
    if (m_listener) {
        ::unlinkat(m_folder, fileName(".socket").constData(), 0);
        m_listener.reset();
    }
    if (m_folder >= 0)
        ::close(m_folder);
}

void SingleInstance::keepRecordsIn(const QString& folder)
{
    m_records = std::make_unique<HandOverRecords>(folder);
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
    case Reply::Refused:
        text = QStringLiteral("%1 is already running but could not keep what this start passes to it, so nothing was "
                              "passed. Quit the other %1, then open %1 again.");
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

// Taken when the running instance says so, or when it read the message to its end
// and closed without a word as the version before the answer did. The message is
// sent once: only an instance that never read it whole, or answered that it cannot
// take it yet, is sent it again.
SingleInstance::Reply SingleInstance::handOver(const QStringList& paths, const QDeadlineTimer& deadline) const
{
    if (m_folder < 0)
        return Reply::Unreachable;
    const Descriptor socket(connectTo(socketAddress(fileName(".socket"))));
    if (socket.fd() < 0)
        return Reply::Unreachable;
    const QByteArray message = HandOverMessage::write(paths);
    // Closing our sending side ends the message; the answer comes back on the other.
    if (!writeAll(socket.fd(), message) || ::shutdown(socket.fd(), SHUT_WR) != 0)
        return Reply::Unreachable;
    return heardFrom(socket.fd(), message, deadline);
}

// A start whose time runs out shuts its receiving side, after which no answer can be
// sent to it: an answer already sent is still heard, and the instance drops the items
// of one it could not send. So the start and the instance agree whichever comes first.
SingleInstance::Reply SingleInstance::heardFrom(int socket, const QByteArray& message,
                                                const QDeadlineTimer& deadline) const
{
    Heard heard = listenFor(socket, qMax(deadline.remainingTime(), qint64(lateAnswerMs)));
    if (heard.what == Heard::Nothing) {
        ::shutdown(socket, SHUT_RD);
        heard = listenFor(socket, 0);
        if (heard.what != Heard::Answer)
            return Reply::NoAnswer;
    }
    switch (heard.what) {
    case Heard::Answer: break;
    case Heard::Nothing: return Reply::NoAnswer;
    case Heard::Broken: return Reply::Unreachable; // closed before it read the whole message
    case Heard::Ended:
        if (endsWithin(LocalSocket::peerOf(socket).pid, endingMs))
            return Reply::Unreachable;
        qWarning("%s read this start's items and closed without answering, as its version before the answer does: "
                 "they count as taken",
                 qUtf8Printable(m_name));
        return Reply::Taken;
    }
    const std::optional<HandOverMessage::Answer> answer = HandOverMessage::readAnswer(heard.byte);
    if (!answer)
        return Reply::NoAnswer;
    switch (*answer) {
    case HandOverMessage::Answer::Taken:
        // Kept for good even if the instance ends before it marks the record so itself.
        if (m_records)
            m_records->promiseOwn(message);
        return Reply::Taken;
    case HandOverMessage::Answer::NotYet: return Reply::NotYet;
    case HandOverMessage::Answer::Quitting: return Reply::Quitting;
    case HandOverMessage::Answer::Refused: return Reply::Refused;
    }
    return Reply::NoAnswer;
}

// The lock is tried first: its holder is the running instance, which may still be on
// its way to listening, or quitting, and is given a few seconds to take the items or
// to end. A start that has a lock, or can have none, first looks whether an instance
// answers at the socket (one that runs under another lock, had while this one's
// could not be): it hands over to that one instead of running beside it.
SingleInstance::Start SingleInstance::start(const QStringList& paths)
{
    const QDeadlineTimer deadline(answerMs);
    Reply heard = Reply::Unreachable;
    for (bool opened = openLock(); opened;) {
        const InstanceLock::State lock = tryLock();
        if (lock != InstanceLock::State::Held) {
            if (m_folder < 0) {
                if (lock == InstanceLock::State::Had)
                    return Start::Running; // why was logged when no private folder could be had
                break;
            }
            QString why;
            const Listening listening = listen(&why);
            if (listening == Listening::Yes) {
                if (lock == InstanceLock::State::NoLocks)
                    qWarning("%s runs without a lock: its socket alone keeps a second instance from running",
                             qUtf8Printable(m_name));
                return Start::Running;
            }
            if (listening == Listening::Failed) {
                if (lock == InstanceLock::State::Had) {
                    qWarning("%s: no hand-over socket in \"%s\" (%s); running without one", qUtf8Printable(m_name),
                             qUtf8Printable(shown(m_folderPath)), qUtf8Printable(why));
                    return Start::Running;
                }
                refuseFor(m_folderPath + '/' + fileName(".socket"), why);
                break;
            }
        }
        if (m_folder < 0)
            break; // no socket to reach: the refusal names the folder it needs
        const Reply reply = handOver(paths, deadline);
        if (reply == Reply::Taken)
            return Start::HandedOver;
        if (reply != Reply::Unreachable)
            heard = reply;
        if (reply == Reply::Refused || deadline.hasExpired()) {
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
    Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.fd() >= 0 && addressOf(socketAddress(name), address)
        && ::bind(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
        && ::fchmodat(m_folder, name.constData(), S_IRUSR | S_IWUSR, 0) == 0 && ::listen(socket.fd(), SOMAXCONN) == 0)
        return socket.release();
    *why = reasonOf(errno);
    ::unlinkat(m_folder, name.constData(), 0);
    return -1;
}

// The socket is made listening under a name of this process's own and only then
// linked to its place, which a link never takes from another: a socket that answers
// there is never replaced, whatever lock this start had, and one left by an instance
// that ended is. Hand-overs that the instance had kept and never promised to their
// senders are dropped before the first is answered.
SingleInstance::Listening SingleInstance::listen(QString* why)
{
    const QByteArray name = fileName(".socket");
    const QByteArray own = name + '.' + QByteArray::number(::getpid());
    ::unlinkat(m_folder, own.constData(), 0);
    Descriptor listener(makeListener(own, why));
    for (int tries = 0; listener.fd() >= 0 && tries < 2; ++tries) {
        if (::linkat(m_folder, own.constData(), m_folder, name.constData(), 0) == 0) {
            ::unlinkat(m_folder, own.constData(), 0);
            if (m_records)
                m_records->dropUnpromised();
            m_listener = std::make_unique<HandOverListener>(listener.release(), m_name, m_records.get(), m_taking,
                                                            [this](const QStringList& paths) {
                                                                QMetaObject::invokeMethod(
                                                                    this, [this, paths] { emit handedOver(paths); },
                                                                    Qt::QueuedConnection);
                                                            });
            return Listening::Yes;
        }
        *why = reasonOf(errno);
        if (errno != EEXIST)
            break;
        if (const Descriptor other(connectTo(socketAddress(name))); other.fd() >= 0) {
            ::unlinkat(m_folder, own.constData(), 0);
            return Listening::AnotherAnswers;
        }
        ::unlinkat(m_folder, name.constData(), 0); // left by an instance that ended
    }
    if (listener.fd() >= 0)
        ::unlinkat(m_folder, own.constData(), 0);
    return Listening::Failed;
}
