#include "platform/handover/HandOverListener.h"

#include "framework/FileCalls.h"
#include "platform/handover/HandOverConnection.h"
#include "platform/handover/HandOverRecords.h"
#include "platform/handover/LocalSocket_p.h"
#include "platform/handover/ProcessIdentity.h"
#include "platform/handover/TestHook_p.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <system_error>

namespace {

// How long a sender may take to write its message: less than a start waits in all, so
// that a start that was slow hears why it was refused.
constexpr int readMs = 3000;
// The most connections read at once; the oldest makes room for the newest beyond it.
constexpr std::size_t mostConnections = 64;
// How long accepting rests when no descriptor is left for a new connection.
constexpr int acceptPauseMs = 200;

using HandOverMessage::Refusal;

TestHook beforeAnswer;

// Why a record could not be kept, as a sender is told it.
Refusal refusalFor(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT: return Refusal::NoSpace;
    case EROFS:
    case EACCES:
    case EPERM: return Refusal::ReadOnly;
    default: return Refusal::NotKept;
    }
}

} // namespace

std::unique_ptr<HandOverListener> HandOverListener::start(int listener, const QString& name, HandOverRecords* records,
                                                          Answering answering, Taken taken, QString* why)
{
    const int stop = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stop < 0) {
        *why = qt_error_string(errno);
        return nullptr;
    }
    std::unique_ptr<HandOverListener> made(
        new HandOverListener(listener, stop, name, records, std::move(answering), std::move(taken)));
    try {
        made->m_thread = std::thread([listening = made.get()] { listening->run(); });
    } catch (const std::system_error& failure) {
        *why = qt_error_string(failure.code().value());
        made->m_listener = -1; // still the caller's
        return nullptr;
    }
    return made;
}

HandOverListener::HandOverListener(int listener, int stop, const QString& name, HandOverRecords* records,
                                   Answering answering, Taken taken)
    : m_listener(listener), m_stop(stop), m_name(name), m_records(records), m_answering(std::move(answering)),
      m_taken(std::move(taken))
{
}

HandOverListener::~HandOverListener()
{
    if (m_thread.joinable()) {
        // Wakes the thread's wait, which has no other end: an eventfd takes this write
        // at once.
        const quint64 one = 1;
        (void)!::write(m_stop, &one, sizeof one);
        m_thread.join();
    }
    m_connections.clear();
    ::close(m_stop);
    if (m_listener >= 0)
        ::close(m_listener);
}

void HandOverListener::setBeforeAnswer(std::function<void()> hook)
{
    beforeAnswer.set(std::move(hook));
}

void HandOverListener::run()
{
    std::vector<pollfd> watched;
    for (;;) {
        watched.assign({{m_stop, POLLIN, 0}, {m_acceptPause.hasExpired() ? m_listener : -1, POLLIN, 0}});
        for (const Connection& connection : m_connections)
            watched.push_back({connection->fd(), POLLIN, 0});
        if (::poll(watched.data(), watched.size(), waitMs()) < 0 && errno != EINTR) {
            qWarning("%s stops taking hand-overs: its socket cannot be watched (%s)", qUtf8Printable(m_name),
                     qUtf8Printable(qt_error_string(errno)));
            return;
        }
        if (watched[0].revents) {
            for (const Connection& connection : m_connections)
                LocalSocket::sendAnswer(connection->fd(),
                                        QByteArray(1, HandOverMessage::answerByte(HandOverMessage::Answer::Quitting)));
            return;
        }
        std::vector<Connection> open;
        for (std::size_t i = 0; i < m_connections.size(); ++i) {
            Connection& connection = m_connections[i];
            if (watched[i + 2].revents && !serve(*connection))
                continue;
            if (connection->deadline().hasExpired()) {
                qWarning("%s: a hand-over that did not end in time was refused", qUtf8Printable(m_name));
                refuse(*connection, Refusal::Late);
                continue;
            }
            open.push_back(std::move(connection));
        }
        m_connections = std::move(open);
        if (watched[1].revents)
            acceptWaiting();
    }
}

// Until the nearest deadline of a connection or the end of a rest from accepting.
int HandOverListener::waitMs() const
{
    QDeadlineTimer nearest(QDeadlineTimer::Forever);
    for (const Connection& connection : m_connections)
        nearest = qMin(nearest, connection->deadline());
    if (!m_acceptPause.hasExpired())
        nearest = qMin(nearest, m_acceptPause);
    return nearest.isForever() ? -1 : int(nearest.remainingTime());
}

void HandOverListener::acceptWaiting()
{
    for (;;) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0 && (errno == EINTR || errno == ECONNABORTED))
            continue;
        if (fd < 0 && FileCalls::isShortOfRoom(errno)) {
            if (!m_acceptFailing)
                qWarning("%s cannot take a hand-over now (%s); it tries again shortly", qUtf8Printable(m_name),
                         qUtf8Printable(qt_error_string(errno)));
            m_acceptFailing = true;
            m_acceptPause.setRemainingTime(acceptPauseMs);
        }
        if (fd < 0)
            return;
        m_acceptFailing = false;
        const ucred sender = LocalSocket::peerOf(fd);
        if (sender.uid != ::getuid()) {
            ::close(fd);
            continue;
        }
        if (m_connections.size() >= mostConnections)
            makeRoom();
        m_connections.push_back(std::make_unique<HandOverConnection>(fd, sender.pid, readMs));
    }
}

// The oldest connection goes: what it sent by now is read first, so that a whole
// message is answered as any is; only one still coming is refused, as busy.
void HandOverListener::makeRoom()
{
    HandOverConnection& oldest = *m_connections.front();
    if (serve(oldest)) {
        qWarning("%s: a hand-over still coming was refused to make room for a newer one", qUtf8Printable(m_name));
        refuse(oldest, Refusal::Busy);
    }
    m_connections.erase(m_connections.begin());
}

// Reads what came; false once the connection is done with.
bool HandOverListener::serve(HandOverConnection& connection)
{
    switch (connection.readWhatCame()) {
    case HandOverConnection::State::Reading: return true;
    case HandOverConnection::State::Whole: answerWhole(connection); return false;
    case HandOverConnection::State::TooLong:
        qWarning("%s: a hand-over message larger than any list of items was refused", qUtf8Printable(m_name));
        refuse(connection, Refusal::NotAList);
        return false;
    case HandOverConnection::State::Nothing:
    case HandOverConnection::State::Broken: return false;
    }
    return false;
}

void HandOverListener::answerWhole(const HandOverConnection& connection)
{
    const std::optional<QStringList> paths = HandOverMessage::read(connection.message());
    if (!paths) {
        qWarning("%s: a hand-over message that is not a list of paths was refused", qUtf8Printable(m_name));
        refuse(connection, Refusal::NotAList);
        return;
    }
    const HandOverMessage::Answer answer = !m_taking   ? HandOverMessage::Answer::Quitting
                                         : m_answering ? m_answering()
                                                       : HandOverMessage::Answer::Taken;
    if (answer == HandOverMessage::Answer::Taken)
        take(connection, *paths);
    else
        LocalSocket::sendAnswer(connection.fd(), QByteArray(1, HandOverMessage::answerByte(answer)));
}

// Told only once kept, and kept for good only once told.
void HandOverListener::take(const HandOverConnection& connection, const QStringList& paths)
{
    std::optional<QString> pending;
    if (m_records && !paths.isEmpty()) { // a start that only wants the window has nothing to keep
        const std::optional<QString> sender = identify(connection);
        if (!sender)
            return;
        QString why;
        const FileCalls::FailureWatch watch;
        pending = m_records->writePending(connection.message(), *sender, &why);
        if (!pending) {
            qWarning("%s: items handed over could not be kept, so they were refused: %s", qUtf8Printable(m_name),
                     qUtf8Printable(why));
            refuse(connection, refusalFor(watch.error()));
            return;
        }
        beforeAnswer.run();
    }
    if (!LocalSocket::sendAnswer(connection.fd(),
                                 QByteArray(1, HandOverMessage::answerByte(HandOverMessage::Answer::Taken)))) {
        qWarning("%s: a start gave up waiting before its items were taken; they were not taken",
                 qUtf8Printable(m_name));
        if (pending)
            m_records->drop(*pending);
        return;
    }
    if (pending && !m_records->promise(*pending))
        qWarning("%s: a record of handed-over items could not be marked as taken: \"%s\" stays pending",
                 qUtf8Printable(m_name), qUtf8Printable(*pending));
    m_taken(paths);
}

// The sender's identity, read while it is known to run: it waits for the answer. A
// sender out of this instance's sight is told so; one whose identity could not be
// read is refused with the instance's own failure.
std::optional<QString> HandOverListener::identify(const HandOverConnection& connection)
{
    const ProcessIdentity::Reading sender = ProcessIdentity::read(connection.sender());
    if (!sender.identity.isEmpty())
        return sender.identity;
    qWarning(sender.unseen ? "%s: items handed over were refused, as their sender cannot be told apart from a later "
                             "process: %s"
                           : "%s: items handed over were refused, as their sender's identity could not be read: %s",
             qUtf8Printable(m_name), qUtf8Printable(sender.why));
    refuse(connection, sender.unseen ? Refusal::Unidentified : Refusal::NotKept);
    return std::nullopt;
}

void HandOverListener::refuse(const HandOverConnection& connection, Refusal why)
{
    LocalSocket::sendAnswer(connection.fd(), HandOverMessage::refusalBytes(why));
}
