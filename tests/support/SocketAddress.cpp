/*
 * Builds a Unix socket address from a path, going through a held descriptor of its folder when the
 * path is too long; an empty path marks an unusable address, which bind and connect then refuse.
 */
#include "SocketAddress.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

SocketAddress::SocketAddress(const QByteArray& path) : m_path(path)
{
    constexpr qsizetype room = sizeof m_address.sun_path;
    if (path.size() >= room) {
        const qsizetype slash = path.lastIndexOf('/');
        // A slash at the start opens the root folder. The last slash is kept on the name, so a
        // folder held as 7 gives "/proc/self/fd/7/sock".
        m_folder = ::open(path.left(std::max<qsizetype>(slash, 1)).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        m_path = "/proc/self/fd/" + QByteArray::number(m_folder) + path.mid(slash);
    }
    if ((path.size() >= room && m_folder < 0) || m_path.size() >= room)
        m_path.clear();
    m_address.sun_family = AF_UNIX;
    // No terminator is copied: the address starts zeroed and the path is shorter than the room, so
    // a zero byte always follows it.
    std::memcpy(m_address.sun_path, m_path.constData(), m_path.size());
}

SocketAddress::~SocketAddress()
{
    if (m_folder >= 0)
        ::close(m_folder);
}

bool SocketAddress::bind(int socket) const
{
    return !m_path.isEmpty() && ::bind(socket, address(), sizeof m_address) == 0;
}

bool SocketAddress::connect(int socket) const
{
    return !m_path.isEmpty() && ::connect(socket, address(), sizeof m_address) == 0;
}
