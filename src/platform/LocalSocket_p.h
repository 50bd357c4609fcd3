#pragma once

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

// What both ends of the hand-over socket need: an owned descriptor, the peer's
// credentials and the one-byte answer.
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

// The other end's process as the kernel saw it connect or listen; uid -1 when unknown.
inline ucred peerOf(int socket)
{
    ucred peer{0, uid_t(-1), gid_t(-1)};
    socklen_t size = sizeof peer;
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        peer.uid = uid_t(-1);
    return peer;
}

inline bool isSameUser(int socket)
{
    return peerOf(socket).uid == ::getuid();
}

// One byte, without a signal when the other end is gone.
inline bool sendByte(int socket, char byte)
{
    ssize_t sent;
    do
        sent = ::send(socket, &byte, 1, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    return sent == 1;
}

} // namespace LocalSocket
