/*
 * Answers hand-over connections on a thread of its own. run polls the listening socket and an
 * eventfd, and the destructor signals that eventfd to end both run's poll and any read in
 * progress. serve reads a same-user sender's message, parses it as paths and answers with one
 * byte. take keeps a pending record before it answers Taken, drops the record if the answer cannot
 * be sent, and promises it before calling m_taken.
 */
#include "platform/HandOverListener.h"

#include "platform/HandOverRecords.h"
#include "platform/LocalSocket_p.h"

#include <QDeadlineTimer>

#include <poll.h>
#include <sys/eventfd.h>

namespace {

// How long a sender may take to write its message.
constexpr int readMs = 5000;

std::function<void()>& beforeAnswer()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

HandOverListener::HandOverListener(int listener, const QString& name, HandOverRecords* records, Answering answering,
                                   Taken taken)
    : m_listener(listener), m_stop(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), m_name(name), m_records(records),
      m_answering(std::move(answering)), m_taken(std::move(taken))
{
    m_thread = std::thread([this] { run(); });
}

HandOverListener::~HandOverListener()
{
    // Any nonzero count makes the eventfd readable for both poll loops. The join comes before the
    // closes, so the thread never polls a closed descriptor.
    const quint64 one = 1;
    (void)!::write(m_stop, &one, sizeof one);
    m_thread.join();
    ::close(m_stop);
    ::close(m_listener);
}

void HandOverListener::setBeforeAnswer(std::function<void()> hook)
{
    beforeAnswer() = std::move(hook);
}

void HandOverListener::run()
{
    pollfd watched[] = {{m_listener, POLLIN, 0}, {m_stop, POLLIN, 0}};
    for (;;) {
        if (::poll(watched, 2, -1) < 0 && errno != EINTR)
            return;
        // A stop wins over waiting connections: once signalled, the loop ends without accepting
        // more.
        if (watched[1].revents)
            return;
        int connection;
        // Accepts until accept4 fails, then goes back to poll. Each connection is served to its
        // end before the next is accepted.
        while ((connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0)
            serve(connection);
    }
}

void HandOverListener::serve(int connection)
{
    const LocalSocket::Descriptor owned(connection);
    const ucred sender = LocalSocket::peerOf(connection);
    // A connection from another user gets no answer at all.
    if (sender.uid != ::getuid())
        return;
    QByteArray message;
    // Nothing at all: a start looking whether an instance answers here.
    if (!readMessage(connection, &message) || message.isEmpty())
        return;
    // The size is checked first, so an oversized message is refused without parsing. Because
    // readMessage stops appending once past the limit, such a message is at most one chunk over.
    const std::optional<QStringList> paths = message.size() > HandOverMessage::largest ? std::nullopt
                                                                                       : HandOverMessage::read(message);
    if (!paths) {
        qWarning("%s: a hand-over message that is not a list of paths was refused", qUtf8Printable(m_name));
        LocalSocket::sendByte(connection, HandOverMessage::answerByte(HandOverMessage::Answer::Refused));
        return;
    }
    const HandOverMessage::Answer answer = m_answering ? m_answering() : HandOverMessage::Answer::Taken;
    if (answer == HandOverMessage::Answer::Taken)
        take(connection, message, *paths, sender.pid);
    else
        LocalSocket::sendByte(connection, HandOverMessage::answerByte(answer));
}

// The sender's bytes up to its end. False when the sender does not end its message in
// time, when the connection fails, or when the listener is stopped (the sender is then
// told that the instance quits).
bool HandOverListener::readMessage(int connection, QByteArray* message) const
{
    const QDeadlineTimer deadline(readMs);
    pollfd watched[] = {{connection, POLLIN, 0}, {m_stop, POLLIN, 0}};
    for (;;) {
        // The remaining time shrinks on each pass, so readMs bounds the whole read, not each
        // chunk. On expiry poll returns 0 and the read fails.
        const int ready = ::poll(watched, 2, int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        if (watched[1].revents) {
            LocalSocket::sendByte(connection, HandOverMessage::answerByte(HandOverMessage::Answer::Quitting));
            return false;
        }
        char chunk[16384];
        const ssize_t got = ::read(connection, chunk, sizeof chunk);
        if (got == 0)
            return true;
        if (got < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        // Past the limit, bytes are still read and thrown away, so the sender's write can finish
        // and its end can be seen.
        if (got > 0 && message->size() <= HandOverMessage::largest)
            message->append(chunk, got);
    }
}

// Told only once kept, and kept for good only once told.
void HandOverListener::take(int connection, const QByteArray& message, const QStringList& paths, qint64 senderPid)
{
    std::optional<QString> pending;
    // When m_records is null or the list is empty, pending stays unset, and the answer and m_taken
    // go ahead with no record.
    if (m_records && !paths.isEmpty()) { // a start that only wants the window has nothing to keep
        QString why;
        pending = m_records->keep(message, senderPid, &why);
        if (!pending) {
            qWarning("%s: items handed over could not be kept, so they were refused: %s", qUtf8Printable(m_name),
                     qUtf8Printable(why));
            LocalSocket::sendByte(connection, HandOverMessage::answerByte(HandOverMessage::Answer::Refused));
            return;
        }
        if (beforeAnswer())
            beforeAnswer()();
    }
    // A failed send means the sender has already left, so its record is dropped and its items are
    // not passed on.
    if (!LocalSocket::sendByte(connection, HandOverMessage::answerByte(HandOverMessage::Answer::Taken))) {
        qWarning("%s: a start gave up waiting before its items were taken; they were not taken",
                 qUtf8Printable(m_name));
        if (pending)
            m_records->drop(*pending);
        return;
    }
    // A failed promise only warns: the sender was already told Taken, so the items still go to
    // m_taken.
    if (pending && !m_records->promise(*pending))
        qWarning("%s: a record of handed-over items could not be marked as taken: \"%s\" stays pending",
                 qUtf8Printable(m_name), qUtf8Printable(*pending));
    m_taken(paths);
}
