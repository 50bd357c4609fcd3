#pragma once

#include <QByteArray>
#include <QDeadlineTimer>

#include <sys/types.h>

// One sender's connection as the listener reads it: its bytes up to the sender's end,
// read as they come without waiting, within a time of its own that starts when it is
// accepted. The connection is closed with the object.
class HandOverConnection {
public:
    HandOverConnection(int fd, pid_t sender, qint64 limitMs);
    ~HandOverConnection();
    HandOverConnection(const HandOverConnection&) = delete;
    HandOverConnection& operator=(const HandOverConnection&) = delete;

    // Reading: more may come. Whole: the sender ended its message. Nothing: it ended
    // having sent nothing at all (a start looking whether an instance answers here).
    // TooLong: more than any list of items takes. Broken: the connection failed.
    enum class State { Reading, Whole, Nothing, TooLong, Broken };
    State readWhatCame(); // what there is now, without waiting

    int fd() const { return m_fd; }
    pid_t sender() const { return m_sender; }
    const QByteArray& message() const { return m_message; }
    const QDeadlineTimer& deadline() const { return m_deadline; }

private:
    int m_fd;
    pid_t m_sender;
    QDeadlineTimer m_deadline;
    QByteArray m_message;
};
