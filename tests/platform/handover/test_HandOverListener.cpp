// The running instance's end of the hand-over, driven by plain sockets on this
// process's threads: every connection it read is answered, none delays another, and
// a refusal says why.
#include "RecordedWarnings.h"
#include "SocketAddress.h"
#include "TestDir.h"
#include "WaitUntil.h"
#include "framework/FileCalls.h"
#include "platform/handover/HandOverListener.h"
#include "platform/handover/HandOverMessage.h"
#include "platform/handover/HandOverRecords.h"
#include "platform/handover/LocalSocket_p.h"

#include <QDir>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using HandOverMessage::Answer;
using HandOverMessage::Refusal;

QByteArray answered(Answer answer)
{
    return QByteArray(1, HandOverMessage::answerByte(answer));
}

// One sender's end, a blocking socket.
class Client {
public:
    explicit Client(const SocketAddress& address) : Client(address, [] {}) {}
    // Runs beforeConnecting once the socket is made.
    Client(const SocketAddress& address, const std::function<void()>& beforeConnecting)
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        beforeConnecting();
        m_connected = address.connect(m_fd);
    }
    ~Client() { ::close(m_fd); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool isConnected() const { return m_connected; }
    bool send(const QByteArray& bytes) const
    {
        return ::send(m_fd, bytes.constData(), bytes.size(), MSG_NOSIGNAL) == bytes.size();
    }
    void end() const { ::shutdown(m_fd, SHUT_WR); }
    // Whether anything came back by now.
    bool wasAnswered() const
    {
        pollfd readable{m_fd, POLLIN, 0};
        return ::poll(&readable, 1, 0) == 1;
    }
    // Everything the listener sends until it closes the connection.
    QByteArray answer() const
    {
        QByteArray bytes;
        pollfd readable{m_fd, POLLIN, 0};
        char chunk[64];
        while (::poll(&readable, 1, waitBoundMs) == 1) {
            const ssize_t got = ::recv(m_fd, chunk, sizeof chunk, 0);
            if (got <= 0)
                break;
            bytes.append(chunk, got);
        }
        return bytes;
    }
    // Sends a whole message and reads the answer.
    QByteArray handOver(const QByteArray& message) const
    {
        if (!send(message))
            return "not sent";
        end();
        return answer();
    }

private:
    int m_fd = -1;
    bool m_connected = false;
};

// A sender that writes its message a byte at a time, slower than the listener waits.
class Dripping {
public:
    Dripping(const SocketAddress& address, const QByteArray& message)
        : m_client(address), m_thread([this, message] {
              for (qsizetype at = 0; at < message.size() && !m_stop; ++at) {
                  if (!m_client.send(message.mid(at, 1)))
                      return;
                  holdsQuietlyFor(restMs, [this] { return !m_stop; });
              }
          })
    {
    }
    ~Dripping()
    {
        m_stop = true;
        m_thread.join();
    }
    const Client& client() const { return m_client; }

private:
    static constexpr int restMs = 200; // after each byte

    Client m_client;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

class HandOverListenerTest : public ::testing::Test {
protected:
    QByteArray socketPath() const { return QFile::encodeName(m_folder.path()) + "/Shelvana.socket"; }
    QString recordsFolder() const { return m_folder.path() + "/records"; }
    QStringList records() const { return QDir(recordsFolder()).entryList(QDir::Files | QDir::Hidden); }

    int listeningSocket() const
    {
        ::unlink(socketPath().constData());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        EXPECT_TRUE(m_socket.bind(fd));
        EXPECT_EQ(::listen(fd, SOMAXCONN), 0);
        return fd;
    }
    std::unique_ptr<HandOverListener> listenOn(int fd, HandOverListener::Answering answering, QString* why)
    {
        return HandOverListener::start(
            fd, "Shelvana", &m_records, std::move(answering),
            [this](const QStringList& paths) {
                const std::lock_guard lock(m_takenMutex);
                m_taken += paths;
            },
            why);
    }
    std::unique_ptr<HandOverListener> listen(HandOverListener::Answering answering = {})
    {
        QString why;
        auto listener = listenOn(listeningSocket(), std::move(answering), &why);
        EXPECT_TRUE(listener) << why.toStdString();
        return listener;
    }
    QStringList taken()
    {
        const std::lock_guard lock(m_takenMutex);
        return m_taken;
    }

    TestDir m_folder;
    const SocketAddress m_socket{socketPath()};
    HandOverRecords m_records{recordsFolder()};
    std::mutex m_takenMutex;
    QStringList m_taken;
};

// Two connections that send nothing and one that drips its message do not keep a
// normal start waiting: it is answered while they are still unanswered, and each of
// them is refused in the end as too late.
TEST_F(HandOverListenerTest, ASilentOrSlowConnectionDelaysNoOtherStart)
{
    const auto listener = listen();
    const Client silent(m_socket);
    const Client alsoSilent(m_socket);
    const Dripping dripping(m_socket, HandOverMessage::write({"/Pictures/Slow"}));
    ASSERT_TRUE(silent.isConnected() && alsoSilent.isConnected() && dripping.client().isConnected());

    const Client start(m_socket);
    EXPECT_EQ(start.handOver(HandOverMessage::write({"/Pictures/Trip"})), answered(Answer::Taken));
    EXPECT_FALSE(silent.wasAnswered());
    EXPECT_FALSE(alsoSilent.wasAnswered());
    EXPECT_FALSE(dripping.client().wasAnswered());
    EXPECT_EQ(taken(), QStringList{"/Pictures/Trip"});

    for (const Client* late : {&silent, &alsoSilent, &dripping.client()})
        EXPECT_EQ(late->answer(), HandOverMessage::refusalBytes(Refusal::Late));
    EXPECT_EQ(taken(), QStringList{"/Pictures/Trip"});
    EXPECT_EQ(records().size(), 1) << records().join(' ').toStdString();
}

// Once it has read bytes of a connection, the listener answers it, whatever the
// sender does: a message that does not end in time is refused, never left in silence
// (which an older start would take for "taken").
TEST_F(HandOverListenerTest, AMessageThatDoesNotEndInTimeIsRefused)
{
    const QByteArray message = HandOverMessage::write({"/Pictures/Trip"});
    const struct {
        const char* what;
        QByteArray sent;
    } cases[] = {
        {"half a message", message.left(message.size() / 2)},
        {"the whole message, never ended", message},
    };
    const auto listener = listen();
    std::vector<std::unique_ptr<Client>> clients;
    for (const auto& c : cases) {
        clients.push_back(std::make_unique<Client>(m_socket));
        ASSERT_TRUE(clients.back()->send(c.sent)) << c.what;
    }
    for (std::size_t i = 0; i < clients.size(); ++i)
        EXPECT_EQ(clients[i]->answer(), HandOverMessage::refusalBytes(Refusal::Late)) << cases[i].what;
    EXPECT_TRUE(taken().isEmpty());
    EXPECT_TRUE(records().isEmpty()) << records().join(' ').toStdString();
}

// What cannot be taken is refused with its reason, so that the start can say what
// helps: a full disk, a folder that cannot be written, another failure, or a message
// that is not a list of paths. Nothing is kept of any of them.
TEST_F(HandOverListenerTest, ARefusalSaysWhy)
{
    const QByteArray trip = HandOverMessage::write({"/Pictures/Trip"});
    const struct {
        const char* what;
        int fault; // of every file call the records make; 0 for none
        QByteArray message;
        Refusal why;
    } cases[] = {
        {"full disk", ENOSPC, trip, Refusal::NoSpace},
        {"over quota", EDQUOT, trip, Refusal::NoSpace},
        {"read-only file system", EROFS, trip, Refusal::ReadOnly},
        {"folder not writable", EACCES, trip, Refusal::ReadOnly},
        {"a failing disk", EIO, trip, Refusal::NotKept},
        {"not a list of paths", 0, QByteArray("\xff\xff\xff\xff garbage", 12), Refusal::NotAList},
        {"a relative path", 0, HandOverMessage::write({"../../etc/passwd"}), Refusal::NotAList},
        {"larger than any list", 0, QByteArray(HandOverMessage::largest + 1, 'x'), Refusal::NotAList},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the listener's thread starts and removed after it ended.
        FileCalls::setFault([&c](FileCalls::Call, const QString&) { return c.fault; });
        {
            const auto listener = listen();
            const Client start(m_socket);
            ASSERT_TRUE(start.isConnected());
            const bool sent = start.send(c.message);
            start.end();
            EXPECT_EQ(start.answer(), HandOverMessage::refusalBytes(c.why)) << "sent whole: " << sent;
        }
        FileCalls::setFault(nullptr);
        EXPECT_TRUE(taken().isEmpty());
        EXPECT_TRUE(records().isEmpty()) << records().join(' ').toStdString();
    }
}

// A sender whose identity cannot be read is refused, and the log says why as the
// system does: one out of sight (its pid read as 0, as from another pid namespace) is
// told the instance cannot identify it; when the instance has no descriptor left to
// read it, the refusal and the log are the instance's own failure.
TEST_F(HandOverListenerTest, ASenderThatCannotBeIdentifiedIsRefusedWithTheReason)
{
    const struct {
        const char* what;
        bool pidsHidden;
        bool noDescriptorLeft; // from the moment the connection is accepted
        Refusal why;
        QString logged;
    } cases[] = {
        {"its pid read as 0", true, false, Refusal::Unidentified, "another PID namespace"},
        {"no descriptor left to read it", false, true, Refusal::NotKept, qt_error_string(EMFILE)},
    };
    rlimit usual{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &usual), 0);
    qInstallMessageHandler(recordWarning);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        warnings.clear();
        LocalSocket::peerPidsHidden = c.pidsHidden;
        const auto listener = listen();
        // The one descriptor left below the limit goes to the accepted connection.
        const Client start(m_socket, [&c, usual] {
            if (!c.noDescriptorLeft)
                return;
            const int accepted = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            const int beyond = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            ::close(accepted);
            ::close(beyond);
            rlimit one = usual;
            one.rlim_cur = rlim_t(beyond);
            ::setrlimit(RLIMIT_NOFILE, &one);
        });
        const QByteArray answer = start.handOver(HandOverMessage::write({"/Pictures/Trip"}));
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &usual), 0);
        LocalSocket::peerPidsHidden = false;

        EXPECT_EQ(answer, HandOverMessage::refusalBytes(c.why));
        // Beside it, the listener may say it could not accept more connections then.
        const QStringList refused = warnings.filter("items handed over were refused");
        ASSERT_EQ(refused.size(), 1) << warnings.join('\n').toStdString();
        EXPECT_TRUE(refused[0].contains(c.logged)) << refused[0].toStdString();
        EXPECT_FALSE(refused[0].contains("cannot be read")) << refused[0].toStdString();
        EXPECT_TRUE(taken().isEmpty());
        EXPECT_TRUE(records().isEmpty()) << records().join(' ').toStdString();
    }
    qInstallMessageHandler(nullptr);
}

// Beyond the most connections it reads at once, the listener lets the oldest go to
// read the newest: a start that comes among many silent connections is still heard,
// and the silent one that made room is told the instance was busy.
TEST_F(HandOverListenerTest, TheOldestConnectionMakesRoomForTheNewest)
{
    const auto listener = listen();
    std::vector<std::unique_ptr<Client>> silent;
    for (int i = 0; i < 64; ++i)
        silent.push_back(std::make_unique<Client>(m_socket));
    const Client start(m_socket);
    EXPECT_EQ(start.handOver(HandOverMessage::write({"/Pictures/Trip"})), answered(Answer::Taken));
    EXPECT_EQ(silent[0]->answer(), HandOverMessage::refusalBytes(Refusal::Busy)) << "made room";
    EXPECT_FALSE(silent[1]->wasAnswered());
    EXPECT_EQ(taken(), QStringList{"/Pictures/Trip"});
}

// Many more starts than the listener reads at once, all come while it is busy with
// another: each whole message is read and answered "taken" even when its connection
// has to make room, and only a message still coming is refused, as busy or late.
TEST_F(HandOverListenerTest, ABurstAboveTheCapAnswersEveryWholeMessage)
{
    std::atomic<bool> answering = false;
    std::atomic<bool> released = false;
    const auto listener = listen([&] {
        answering = true;
        waitQuietlyUntil([&] { return bool(released); });
        return Answer::Taken;
    });
    const Client first(m_socket);
    ASSERT_TRUE(first.send(HandOverMessage::write({"/Pictures/First"})));
    first.end();
    ASSERT_TRUE(waitQuietlyUntil([&] { return bool(answering); }));

    // Every third one still coming: half its message sent, never ended.
    constexpr int burst = 150;
    const auto stillComing = [](int i) { return i % 3 == 0; };
    std::vector<std::unique_ptr<Client>> starts;
    QStringList sent{"/Pictures/First"};
    for (int i = 0; i < burst; ++i) {
        starts.push_back(std::make_unique<Client>(m_socket));
        ASSERT_TRUE(starts.back()->isConnected()) << i;
        const QString path = QStringLiteral("/Pictures/Start %1").arg(i);
        const QByteArray message = HandOverMessage::write({path});
        if (stillComing(i)) {
            ASSERT_TRUE(starts.back()->send(message.left(6))) << i;
            continue;
        }
        ASSERT_TRUE(starts.back()->send(message)) << i;
        starts.back()->end();
        sent << path;
    }
    released = true;

    EXPECT_EQ(first.answer(), answered(Answer::Taken));
    for (int i = 0; i < burst; ++i) {
        const QByteArray answer = starts[i]->answer();
        if (!stillComing(i)) {
            EXPECT_EQ(answer, answered(Answer::Taken)) << i;
        } else if (i == 0) {
            EXPECT_EQ(answer, HandOverMessage::refusalBytes(Refusal::Busy)) << "the oldest made room";
        } else {
            EXPECT_TRUE(answer == HandOverMessage::refusalBytes(Refusal::Busy)
                        || answer == HandOverMessage::refusalBytes(Refusal::Late))
                << i << ": " << answer.toHex().constData();
        }
    }
    QStringList got = taken();
    got.sort();
    sent.sort();
    EXPECT_EQ(got, sent);
}

// A listener that cannot have the descriptor that wakes its thread does not start: the
// caller hears why and still has its socket, and nothing waits on a thread that no
// one could stop.
TEST_F(HandOverListenerTest, AListenerWithoutADescriptorToWakeItDoesNotStart)
{
    const int socket = listeningSocket();
    rlimit usual{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &usual), 0);
    const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    rlimit none = usual;
    none.rlim_cur = rlim_t(lowestFree);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
    QString why;
    const auto listener = listenOn(socket, {}, &why);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &usual), 0);

    EXPECT_FALSE(listener);
    EXPECT_EQ(why, qt_error_string(EMFILE));
    EXPECT_EQ(::fcntl(socket, F_GETFD), FD_CLOEXEC) << "the socket is still open, the caller's";
    ::close(socket);
}

// How a whole message is answered: as the program says, and "quitting" from the
// moment the listener is told the program ends, whatever the program says then.
TEST_F(HandOverListenerTest, AnEndingProgramTakesNothingMore)
{
    const struct {
        const char* what;
        Answer programSays;
        bool ending;
        Answer answer;
    } cases[] = {
        {"taking", Answer::Taken, false, Answer::Taken},
        {"a quit asked for", Answer::Quitting, false, Answer::Quitting},
        {"its event loop ended", Answer::Taken, true, Answer::Quitting},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto listener = listen([&c] { return c.programSays; });
        if (c.ending)
            listener->stopTaking();
        const Client start(m_socket);
        EXPECT_EQ(start.handOver(HandOverMessage::write({"/Pictures/Trip"})), answered(c.answer));
        EXPECT_EQ(taken(), c.answer == Answer::Taken ? QStringList{"/Pictures/Trip"} : QStringList{});
        QDir(recordsFolder()).removeRecursively();
        const std::lock_guard lock(m_takenMutex);
        m_taken.clear();
    }
}

std::atomic<bool> outOfDescriptorsSaid = false;

void noteOutOfDescriptors(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (message.contains("cannot take a hand-over now"))
        outOfDescriptorsSaid = true;
}

// With no descriptor left for a new connection, the listener rests from accepting
// and takes the connection once one is free again: the start waiting meanwhile is
// answered.
TEST_F(HandOverListenerTest, AConnectionWaitsOutALackOfDescriptors)
{
    qInstallMessageHandler(noteOutOfDescriptors);
    const auto listener = listen();
    rlimit usual{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &usual), 0);
    // No descriptor is left from the moment the start's own socket is made.
    const Client start(m_socket, [usual] {
        rlimit none = usual;
        const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        ::close(lowestFree);
        none.rlim_cur = rlim_t(lowestFree);
        ::setrlimit(RLIMIT_NOFILE, &none);
    });
    ASSERT_TRUE(start.send(HandOverMessage::write({"/Pictures/Trip"})));
    start.end();
    waitQuietlyUntil([] { return bool(outOfDescriptorsSaid); });
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &usual), 0);
    qInstallMessageHandler(nullptr);

    EXPECT_TRUE(outOfDescriptorsSaid);
    EXPECT_EQ(start.answer(), answered(Answer::Taken));
    EXPECT_EQ(taken(), QStringList{"/Pictures/Trip"});
}

} // namespace
