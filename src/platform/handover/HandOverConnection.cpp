/*
 * Collects what a sender writes on a nonblocking socket into m_message, in 16 KiB chunks, until
 * the peer closes, the socket has nothing more for now, or the message outgrows
 * HandOverMessage::largest.
 */
#include "platform/handover/HandOverConnection.h"

#include "platform/handover/HandOverMessage.h"

#include <cerrno>
#include <unistd.h>

HandOverConnection::HandOverConnection(int fd, pid_t sender, qint64 limitMs)
    : m_fd(fd), m_sender(sender), m_deadline(limitMs)
{
}

HandOverConnection::~HandOverConnection()
{
    ::close(m_fd);
}

HandOverConnection::State HandOverConnection::readWhatCame()
{
    char chunk[16384];
    for (;;) {
        const ssize_t got = ::read(m_fd, chunk, sizeof chunk);
        if (got == 0)
            return m_message.isEmpty() ? State::Nothing : State::Whole;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno == EAGAIN ? State::Reading : State::Broken;
        m_message.append(chunk, got);
        // Checked after each chunk, so up to one chunk past the limit is held before TooLong is
        // returned.
        if (m_message.size() > HandOverMessage::largest)
            return State::TooLong;
    }
}
