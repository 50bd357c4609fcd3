#pragma once

#include <QByteArray>

#include <atomic>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

// What both ends of the hand-over socket need: an owned descriptor, the peer's
// credentials and the answer.
namespace LocalSocket {

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// Only tests set it: every peer's pid then reads as 0, as one in another pid namespace
// does.
inline std::atomic<bool> peerPidsHidden = false;

// The other end's process as the kernel saw it connect or listen; uid -1 when unknown.
inline ucred peerOf(int socket)
{
    ucred peer{0, uid_t(-1), gid_t(-1)};
    socklen_t size = sizeof peer;
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        peer.uid = uid_t(-1);
    if (peerPidsHidden)
        peer.pid = 0;
    return peer;
}

inline bool isSameUser(int socket)
{
    return peerOf(socket).uid == ::getuid();
}

// An answer of a few bytes in one send, without a signal when the other end is gone,
// and without waiting: a few bytes always fit an empty socket's buffer.
inline bool sendAnswer(int socket, const QByteArray& bytes)
{
    ssize_t sent;
    do
        sent = ::send(socket, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
    while (sent < 0 && errno == EINTR);
    return sent == bytes.size();
}

} // namespace LocalSocket
