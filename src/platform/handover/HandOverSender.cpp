/*
 * Sends a second start's paths to the running instance over its socket and turns what comes back
 * into a Reply and into text for the user. handOver connects only if the socket file is the same
 * before and after the connect, runs the test hook, then writes the whole message and closes its
 * sending side. heardFrom waits for one answer byte, and answered maps that byte to a Reply. For
 * Taken, answered records the hand-over under the peer's pid; for Refused, it reads a second byte
 * giving the reason. refusal and refusedText build the message shown for any reply other than
 * Taken.
 */
#include "platform/handover/HandOverSender.h"

#include "framework/FileName.h"
#include "platform/handover/HandOverRecords.h"
#include "platform/handover/HandOverSocket.h"
#include "platform/handover/LocalSocket_p.h"
#include "platform/handover/PrivateFolder.h"
#include "platform/handover/TestHook_p.h"

#include <poll.h>
#include <unistd.h>

namespace {

// A start whose time ran out still listens this long for an answer on its way.
constexpr int lateAnswerMs = 200;

using LocalSocket::Descriptor;

// Shared by every sender in the process and set only through setAfterConnect.
TestHook afterConnect;

QByteArray socketName(const QString& name)
{
    // refusal builds the same name to look for a blocker, so both look at one place.
    return FileName::encode(name) + ".socket";
}

bool writeAll(int fd, const QByteArray& bytes)
{
    // send may take only part of the message, so this loops until every byte is gone. MSG_NOSIGNAL
    // makes a vanished peer return an error instead of raising SIGPIPE. A send that hits
    // connectTo's one-second limit returns -1 and ends with false.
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

// With ms 0 this only checks what is already buffered. A readable socket yields Answer with one
// byte, Ended when recv gives 0 because the peer closed, and Broken on an error such as a reset.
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
        // poll can report readable with nothing left to take; waiting again keeps that from being
        // read as Broken.
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got == 1)
            return {Heard::Answer, byte};
        return {got == 0 ? Heard::Ended : Heard::Broken};
    }
}

} // namespace

HandOverSender::HandOverSender(const QString& name, const PrivateFolder& folder, HandOverRecords* records)
    : m_name(name), m_folder(folder), m_records(records)
{
}

void HandOverSender::setAfterConnect(std::function<void()> hook)
{
    afterConnect.set(std::move(hook));
}

HandOverSender::Reply HandOverSender::handOver(const QStringList& paths, const QDeadlineTimer& deadline) const
{
    if (!m_folder.isOpen())
        return {Reply::Unreachable};
    HandOverSocket::FileId reached;
    const Descriptor socket(HandOverSocket::connectToFile(m_folder, socketName(m_name), &reached));
    // Fails when no file is there, nobody of this user listens, or the file was replaced during
    // the connect.
    if (socket.fd() < 0)
        return {Reply::Unreachable};
    afterConnect.run();
    const QByteArray message = HandOverMessage::write(paths);
    // Stays Unreachable unless an answer is read, so the caller sends the message again.
    Reply reply{Reply::Unreachable};
    // Closing our sending side ends the message; the answer comes back on the other.
    if (!writeAll(socket.fd(), message) || ::shutdown(socket.fd(), SHUT_WR) != 0) {
        // The instance may have refused the message before it could end (it came too
        // late): its answer is there to read. Otherwise it never read it whole.
        const Heard heard = listenFor(socket.fd(), 0);
        // The wait is zero, so only an answer already sent counts. An ended or broken connection
        // means the instance never read the whole message.
        if (heard.what == Heard::Answer)
            reply = answered(socket.fd(), heard.byte, message);
    } else {
        reply = heardFrom(socket.fd(), message, deadline);
    }
    // Set on every reply from a made connection, refusals included, so the caller can check with
    // answersAt whether that very instance lives on.
    reply.reached = reached;
    return reply;
}

HandOverSender::Reply HandOverSender::heardFrom(int socket, const QByteArray& message,
                                                const QDeadlineTimer& deadline) const
{
    // Waits for the rest of the deadline, but never less than lateAnswerMs. With 50 ms left it
    // listens 200 ms; with 1500 ms left it listens 1500 ms.
    Heard heard = listenFor(socket, qMax(deadline.remainingTime(), qint64(lateAnswerMs)));
    if (heard.what == Heard::Nothing) {
        ::shutdown(socket, SHUT_RD);
        heard = listenFor(socket, 0);
        if (heard.what != Heard::Answer)
            return {Reply::NoAnswer};
    }
    switch (heard.what) {
    case Heard::Answer: break;
    case Heard::Nothing: return {Reply::NoAnswer};
    // The instance closed before reading the whole message, so the caller may send it again.
    case Heard::Broken: return {Reply::Unreachable}; // closed before it read the whole message
    // It read to the end and closed without answering; the caller decides from reached.
    case Heard::Ended: return {Reply::Unanswered};
    }
    return answered(socket, heard.byte, message);
}

HandOverSender::Reply HandOverSender::answered(int socket, char byte, const QByteArray& message) const
{
    // A byte readAnswer does not know counts as no answer.
    const std::optional<HandOverMessage::Answer> answer = HandOverMessage::readAnswer(byte);
    if (!answer)
        return {Reply::NoAnswer};
    switch (*answer) {
    case HandOverMessage::Answer::Taken:
        // Kept for good even if the instance ends before it marks the record so itself.
        if (m_records)
            m_records->promiseOwn(message, LocalSocket::peerOf(socket).pid);
        return {Reply::Taken};
    case HandOverMessage::Answer::NotYet: return {Reply::NotYet};
    case HandOverMessage::Answer::Quitting: return {Reply::Quitting};
    case HandOverMessage::Answer::Refused: {
        // The reason comes in the same send; an instance of the version before it
        // sends none and closes.
        const Heard why = listenFor(socket, lateAnswerMs);
        return {Reply::Refused,
                why.what == Heard::Answer ? HandOverMessage::readRefusal(why.byte) : HandOverMessage::Refusal::Unknown};
    }
    }
    return {Reply::NoAnswer};
}

QString HandOverSender::refusal(const Reply& heard) const
{
    QString text;
    switch (heard.kind) {
    // Each text holds %1, which is filled with the name once after the switch.
    case Reply::Quitting:
        text = QStringLiteral("%1 is quitting and takes nothing more, so this start cannot pass anything to it. Open "
                              "%1 again once it has quit.");
        break;
    case Reply::NotYet:
        text = QStringLiteral("%1 is still starting and cannot take anything yet, so this start cannot pass anything "
                              "to it. Open %1 again in a moment.");
        break;
    case Reply::Refused: return refusedText(heard.why);
    case Reply::NoAnswer:
        text = QStringLiteral("%1 is already running but does not answer, so this start cannot pass anything to it. "
                              "Quit the other %1, then open %1 again.");
        break;
    case Reply::Taken:
    case Reply::Unanswered:
    case Reply::Unreachable:
        // A folder or device where the socket belongs gets its own text naming its path. A socket,
        // plain file or link yields an empty blocker.
        if (const QString blocker = m_folder.isOpen() ? HandOverSocket::blocker(m_folder, socketName(m_name))
                                                      : QString();
            !blocker.isEmpty()) {
            return QStringLiteral("%1 is already running but cannot be reached, because %2 where its socket belongs, "
                                  "so this start cannot pass anything to it. Remove it, quit the other %1, then open "
                                  "%1 again.")
                .arg(m_name, blocker);
        }
        text = QStringLiteral("%1 is already running but cannot be reached, so this start cannot pass anything to it. "
                              "Quit the other %1, then open %1 again.");
        break;
    }
    return text.arg(m_name);
}

QString HandOverSender::refusedText(HandOverMessage::Refusal why) const
{
    // Without records there is no folder to name, so NoSpace and ReadOnly fall to the general text
    // below.
    const QString folder = m_records ? FileName::shown(m_records->folder()) : QString();
    using HandOverMessage::Refusal;
    if (why == Refusal::Late) {
        return QStringLiteral("%1 is already running but this start did not pass its items to it in time, so they "
                              "were refused and nothing was passed. Open %1 again.")
            .arg(m_name);
    }
    if (why == Refusal::Busy) {
        return QStringLiteral("%1 is already running but was busy with more starts than it reads at once, so this "
                              "start's items were refused and nothing was passed. Open %1 again in a moment.")
            .arg(m_name);
    }
    if (why == Refusal::Unidentified) {
        return QStringLiteral("%1 is already running but cannot identify this start, because this start was opened "
                              "in another sandbox or PID namespace than the running %1, so nothing was passed. Open "
                              "%1 from the same desktop session as the running one, or quit the running %1 first, "
                              "then open %1 again.")
            .arg(m_name);
    }
    if (why == Refusal::NoSpace && !folder.isEmpty()) {
        return QStringLiteral("%1 is already running but could not keep what this start passes to it, because the "
                              "disk that holds \"%2\" is full, so nothing was passed. Make room on that disk, then "
                              "open %1 again.")
            .arg(m_name, folder);
    }
    if (why == Refusal::ReadOnly && !folder.isEmpty()) {
        return QStringLiteral("%1 is already running but could not keep what this start passes to it, because \"%2\" "
                              "cannot be written (it is read-only), so nothing was passed. Make \"%2\" writable, then "
                              "open %1 again.")
            .arg(m_name, folder);
    }
    // Covers Unknown and any reason without its own text.
    return QStringLiteral("%1 is already running but could not keep what this start passes to it, so nothing was "
                          "passed. Quit the other %1, then open %1 again.")
        .arg(m_name);
}
