#include "platform/handover/HandOverSocket.h"

#include "framework/FileName.h"
#include "platform/handover/LocalSocket_p.h"
#include "platform/handover/PrivateFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int sendTimeoutMs = 1000;

using LocalSocket::Descriptor;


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

// What is at name, a link as a link; 0 when nothing is.
mode_t kindAt(const PrivateFolder& folder, const QByteArray& name)
{
    struct stat info {};
    return ::fstatat(folder.fd(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 ? info.st_mode & S_IFMT : 0;
}

// The file at name, links followed as a connect follows them; nullopt when none is there.
std::optional<HandOverSocket::FileId> fileAt(const PrivateFolder& folder, const QByteArray& name)
{
    struct stat info {};
    if (::fstatat(folder.fd(), name.constData(), &info, 0) != 0)
        return std::nullopt;
    return HandOverSocket::FileId{info.st_dev, info.st_ino};
}

bool mayStandInPlace(mode_t kind)
{
    return kind == S_IFSOCK || kind == S_IFREG || kind == S_IFLNK;
}

// A socket listening at name in the private folder, closed to others; -1 and the
// reason when none can be made.
int makeListener(const PrivateFolder& folder, const QByteArray& name, QString* why)
{
    sockaddr_un address;
    Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.fd() >= 0 && addressOf(folder.addressOf(name), address)
        && ::bind(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
        && ::fchmodat(folder.fd(), name.constData(), S_IRUSR | S_IWUSR, 0) == 0
        && ::listen(socket.fd(), SOMAXCONN) == 0)
        return socket.release();
    *why = qt_error_string(errno);
    ::unlinkat(folder.fd(), name.constData(), 0);
    return -1;
}

// The lock beside the socket named name.
QByteArray ownerLockName(const QByteArray& name)
{
    return name + ".lock";
}

// The lock of the instance that listens at name, had; -1 when another holds it (held
// is then set) or it cannot be had at all (logged).
int ownerLock(const PrivateFolder& folder, const QByteArray& name, bool* held)
{
    const QByteArray lockName = ownerLockName(name);
    Descriptor lock(
        ::openat(folder.fd(), lockName.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    if (lock.fd() >= 0 && ::flock(lock.fd(), LOCK_EX | LOCK_NB) == 0)
        return lock.release();
    const int error = errno;
    *held = lock.fd() >= 0 && error == EWOULDBLOCK;
    if (!*held) {
        qWarning("\"%s\" cannot be locked (%s): the socket beside it is placed without its lock",
                 qUtf8Printable(FileName::shown(FileName::decode(folder.pathOf(lockName)))),
                 qUtf8Printable(qt_error_string(error)));
    }
    return -1;
}

// Takes what an ended instance left at name out of the way: true when the place is
// free now. It is moved aside first, atomically, and removed only when what was moved
// does not answer; what answers (placed since it was looked at by a start that had no
// lock, or by a version before it) or is no socket goes back, never over anything
// else.
bool clearLeftover(const PrivateFolder& folder, const QByteArray& name, QString* why)
{
    if (!mayStandInPlace(kindAt(folder, name))) {
        *why = HandOverSocket::blocker(folder, name);
        return why->isEmpty(); // gone meanwhile: the place is free
    }
    const QByteArray aside = name + '.' + QByteArray::number(::getpid()) + ".left";
    if (::renameat(folder.fd(), name.constData(), folder.fd(), aside.constData()) != 0)
        return errno == ENOENT;
    if (mayStandInPlace(kindAt(folder, aside)) && !HandOverSocket::answers(folder, aside)) {
        ::unlinkat(folder.fd(), aside.constData(), 0);
        return true;
    }
    if (::renameat2(folder.fd(), aside.constData(), folder.fd(), name.constData(), RENAME_NOREPLACE) != 0) {
        qWarning("\"%s\" was moved aside and cannot be put back (%s)",
                 qUtf8Printable(FileName::shown(FileName::decode(folder.pathOf(aside)))),
                 qUtf8Printable(qt_error_string(errno)));
    }
    *why = QStringLiteral("another socket was placed there meanwhile");
    return false;
}

} // namespace

namespace HandOverSocket {

int connectTo(const QByteArray& address)
{
    sockaddr_un socketAddress;
    if (!addressOf(address, socketAddress))
        return -1;
    Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.fd() < 0)
        return -1;
    const timeval timeout{sendTimeoutMs / 1000, (sendTimeoutMs % 1000) * 1000};
    ::setsockopt(socket.fd(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&socketAddress), sizeof socketAddress) != 0
        || !LocalSocket::isSameUser(socket.fd()))
        return -1;
    return socket.release();
}

int connectToFile(const PrivateFolder& folder, const QByteArray& name, FileId* reached)
{
    const std::optional<FileId> before = fileAt(folder, name);
    if (!before)
        return -1;
    Descriptor socket(connectTo(folder.addressOf(name)));
    if (socket.fd() < 0 || fileAt(folder, name) != before)
        return -1;
    *reached = *before;
    return socket.release();
}

bool answers(const PrivateFolder& folder, const QByteArray& name)
{
    const Descriptor other(connectTo(folder.addressOf(name)));
    return other.fd() >= 0;
}

bool answersAt(const PrivateFolder& folder, const QByteArray& name, const FileId& file)
{
    FileId reached;
    const Descriptor other(connectToFile(folder, name, &reached));
    return other.fd() >= 0 && reached == file;
}

Placed place(const PrivateFolder& folder, const QByteArray& name, int* listener, int* owner, QString* why)
{
    bool held = false;
    Descriptor lock(ownerLock(folder, name, &held));
    if (held) {
        *why = QStringLiteral("another process holds \"%1\"")
                   .arg(FileName::shown(FileName::decode(folder.pathOf(ownerLockName(name)))));
        return Placed::AnotherRuns;
    }
    const QByteArray own = name + '.' + QByteArray::number(::getpid());
    ::unlinkat(folder.fd(), own.constData(), 0);
    Descriptor made(makeListener(folder, own, why));
    for (int tries = 0; made.fd() >= 0 && tries < 2; ++tries) {
        if (::linkat(folder.fd(), own.constData(), folder.fd(), name.constData(), 0) == 0) {
            ::unlinkat(folder.fd(), own.constData(), 0);
            *listener = made.release();
            *owner = lock.release();
            return Placed::Yes;
        }
        *why = qt_error_string(errno);
        if (errno != EEXIST)
            break;
        const bool cleared = !answers(folder, name) && clearLeftover(folder, name, why);
        if (!cleared && answers(folder, name)) {
            ::unlinkat(folder.fd(), own.constData(), 0);
            why->clear();
            return Placed::AnotherRuns;
        }
        if (!cleared)
            break;
    }
    if (made.fd() >= 0)
        ::unlinkat(folder.fd(), own.constData(), 0);
    return Placed::Failed;
}

QString blocker(const PrivateFolder& folder, const QByteArray& name)
{
    const mode_t kind = kindAt(folder, name);
    if (kind == 0 || mayStandInPlace(kind))
        return {};
    const QString what = kind == S_IFDIR ? QStringLiteral("\"%1\" is a folder") : QStringLiteral("\"%1\" is no socket");
    return what.arg(FileName::shown(FileName::decode(folder.pathOf(name))));
}

}
