#pragma once

#include <QByteArray>

#include <sys/socket.h>
#include <sys/un.h>

// The address of a socket file at a path of any length, reached as the programs reach
// theirs: by the path itself when it fits a socket address, else through a descriptor of
// its folder ("/proc/self/fd/<n>/<name>"), held open while the object lives. A process
// forked meanwhile reaches the same file by it; a program started anew does not.
class SocketAddress {
public:
    explicit SocketAddress(const QByteArray& path);
    ~SocketAddress();
    SocketAddress(const SocketAddress&) = delete;
    SocketAddress& operator=(const SocketAddress&) = delete;

    // The short path, for a QLocalSocket or a QLocalServer; empty when the folder cannot be opened.
    const QByteArray& path() const { return m_path; }
    bool bind(int socket) const;
    bool connect(int socket) const;

private:
    const sockaddr* address() const { return reinterpret_cast<const sockaddr*>(&m_address); }

    QByteArray m_path;
    sockaddr_un m_address{};
    int m_folder = -1;
};
