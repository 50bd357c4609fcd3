// The one running instance and the hand-over from a second start to it.
#include "LockFaults.h"
#include "SocketAddress.h"
#include "TestDir.h"
#include "WaitUntil.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "platform/SingleInstance.h"
#include "platform/handover/HandOverMessage.h"
#include "platform/handover/LocalSocket_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryFile>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <linux/sockios.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray bytesOf(const QString& path)
{
    return FileName::encode(path);
}

struct ChildRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the child program in a folder with arguments given as bytes (which a
// QProcess would take as text), and waits for it. The running instance may be this
// process: its event loop runs meanwhile to answer the child's hand-over, unless it
// is to stay busy. lockFault makes the child's lock calls fail (see LockFaults.h).
ChildRun runChild(const QByteArray& folder, const QByteArray& lockedFolder, const QList<QByteArray>& items,
                  const QByteArray& lockFault = {}, bool answering = true)
{
    QTemporaryFile out, err;
    if (!out.open() || !err.open())
        return {};
    QList<QByteArray> arguments{SINGLE_INSTANCE_CHILD, "0", "none", lockedFolder};
    arguments += items;
    std::vector<char*> argv;
    for (QByteArray& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(folder.constData()) != 0 || ::dup2(out.handle(), 1) < 0 || ::dup2(err.handle(), 2) < 0
            || ::setenv("SINGLE_INSTANCE_LOCK_FAULT", lockFault.constData(), 1) != 0)
            ::_exit(99);
        ::execv(argv[0], argv.data());
        ::_exit(98);
    }
    int status = 0;
    const auto ended = [&] { return ::waitpid(child, &status, WNOHANG) == child; };
    if (!(answering ? waitUntil(ended) : waitQuietlyUntil(ended))) {
        ADD_FAILURE() << "the start did not end";
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    out.seek(0);
    err.seek(0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out.readAll(), err.readAll()};
}

// A start made from another thread while this one's event loop runs, to answer it
// when this process holds the running instance; with what it would tell the user.
std::pair<SingleInstance::Start, QString> startElsewhereSaying(const QString& lockedFolder, const QStringList& items,
                                                               const QString& records = {})
{
    std::future<std::pair<SingleInstance::Start, QString>> start = std::async(std::launch::async, [lockedFolder, items,
                                                                                                   records] {
        SingleInstance instance("Shelvana", lockedFolder);
        if (!records.isEmpty())
            instance.keepRecordsIn(records);
        const SingleInstance::Start started = instance.start(items);
        return std::pair(started, instance.refusal());
    });
    EXPECT_TRUE(waitUntil([&] { return start.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }))
        << "the start did not end";
    return start.get();
}

SingleInstance::Start startElsewhere(const QString& lockedFolder, const QStringList& items)
{
    return startElsewhereSaying(lockedFolder, items).first;
}

// What the socket sent that its peer has not read yet.
int unreadBytes(qintptr socket)
{
    int bytes = -1;
    return ::ioctl(int(socket), SIOCOUTQ, &bytes) == 0 ? bytes : -1;
}

int openDescriptors()
{
    const std::filesystem::directory_iterator entries("/proc/self/fd");
    return int(std::distance(begin(entries), end(entries)));
}

// The variables that say where the private folder is, put back as they were.
class SavedEnvironment {
public:
    SavedEnvironment()
    {
        for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR", "HOME"})
            m_values.append({name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
    }
    ~SavedEnvironment()
    {
        for (const auto& [name, value] : m_values)
            value ? qputenv(name, *value) : qunsetenv(name);
    }

private:
    QList<std::pair<const char*, std::optional<QByteArray>>> m_values;
};

// A running instance of the version before the answer, in a process of its own that
// holds the instance's lock (the locked folder's): it reads each message to its end and
// closes the connection without a byte. One that ends after reading stands for an
// instance killed before it could answer.
class StandIn {
public:
    StandIn(const SocketAddress& socket, const QByteArray& lockedFolder, bool endsAfterReading)
    {
        int ready[2];
        if (::pipe(m_pipe) != 0 || ::pipe(ready) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(m_pipe[0]);
            ::close(ready[0]);
            const int lock = ::open(lockedFolder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (::flock(lock, LOCK_EX) == 0)
                serve(socket, endsAfterReading, ready[1], m_pipe[1]);
            ::_exit(0);
        }
        ::close(m_pipe[1]);
        ::close(ready[1]);
        char byte = 0;
        m_listening = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    ~StandIn() { end(); }

    bool isListening() const { return m_listening; }
    // Every message it read, once it has ended.
    QList<QByteArray> messages()
    {
        end();
        QByteArray all;
        char chunk[4096];
        for (ssize_t got; (got = ::read(m_pipe[0], chunk, sizeof chunk)) > 0;)
            all.append(chunk, got);
        QList<QByteArray> read;
        for (qsizetype at = 0; at + 4 <= all.size();) {
            const quint32 size = *reinterpret_cast<const quint32*>(all.constData() + at);
            read << all.mid(at + 4, size);
            at += 4 + size;
        }
        return read;
    }

private:
    static void serve(const SocketAddress& socket, bool endsAfterReading, int ready, int out)
    {
        ::unlink(socket.path().constData());
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (!socket.bind(listener) || ::listen(listener, 8) != 0)
            return;
        (void)!::write(ready, "y", 1);
        for (;;) {
            const int connection = ::accept(listener, nullptr, nullptr);
            QByteArray message;
            char chunk[4096];
            for (ssize_t got; (got = ::read(connection, chunk, sizeof chunk)) > 0;)
                message.append(chunk, got);
            if (message.isEmpty()) { // a start looking whether an instance answers here
                ::close(connection);
                continue;
            }
            const quint32 size = quint32(message.size());
            (void)!::write(out, &size, 4);
            (void)!::write(out, message.constData(), message.size());
            if (endsAfterReading)
                ::_exit(0);
            ::close(connection);
        }
    }
    void end()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

    int m_pipe[2] = {-1, -1};
    pid_t m_pid = -1;
    bool m_listening = false;
};

// Starts of the child program that race: each waits at its gate until every one has
// come to its own (or ended), and then all are let go at once, by the end of their
// standard input. Whatever still runs is killed at the end.
class Racing {
public:
    Racing() = default;
    Racing(const Racing&) = delete;
    Racing& operator=(const Racing&) = delete;
    ~Racing()
    {
        for (const auto& process : processes) {
            process->kill();
            process->waitForFinished(waitBoundMs);
        }
    }

    void start(const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        auto& process = processes.emplace_back(std::make_unique<QProcess>());
        process->setProcessEnvironment(environment);
        process->start(SINGLE_INSTANCE_CHILD, arguments);
    }
    bool letGoAtOnce()
    {
        if (!waitUntil([this] { return every([](QProcess& process) { return atTheGate(process); }); }))
            return false;
        for (const auto& process : processes)
            process->closeWriteChannel();
        return true;
    }
    bool waitUntilEachRunsOrEnded()
    {
        return waitUntil([this] { return every(runs); });
    }
    static bool runs(QProcess& process) { return process.peek(7) == "running"; }

    std::vector<std::unique_ptr<QProcess>> processes;

private:
    // Whether each process has ended or answers the condition.
    bool every(const std::function<bool(QProcess&)>& condition) const
    {
        return std::all_of(processes.begin(), processes.end(), [&](const auto& process) {
            return process->state() == QProcess::NotRunning || condition(*process);
        });
    }
    static bool atTheGate(QProcess& process)
    {
        process.setReadChannel(QProcess::StandardError);
        const bool at = process.peek(1 << 12).contains("at the gate");
        process.setReadChannel(QProcess::StandardOutput);
        return at;
    }
};

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override { qputenv("XDG_RUNTIME_DIR", bytesOf(m_runtime.path())); }

    QString socketPath() const { return m_runtime.path() + "/Shelvana.socket"; }
    SocketAddress socketAddress() const { return SocketAddress(bytesOf(socketPath())); }
    // Where the program keeps its files, missing until a start makes it.
    QString lockedFolder() const { return m_home.path() + "/Library/Preferences/Shelvana"; }
    // Where hand-overs are kept, as the child start keeps them.
    QString recordsFolder() const { return lockedFolder() + "/records"; }
    QStringList records() const
    {
        QStringList names = QDir(recordsFolder()).entryList(QDir::Files | QDir::Hidden);
        return names;
    }
    // The running instance, as the program makes it: its hand-overs kept in records.
    std::unique_ptr<SingleInstance> runningInstance(SingleInstance::Taking taking = {}) const
    {
        auto running = std::make_unique<SingleInstance>("Shelvana", lockedFolder());
        running->keepRecordsIn(recordsFolder());
        running->setTaking(std::move(taking));
        EXPECT_EQ(running->start({}), SingleInstance::Start::Running) << running->refusal().toStdString();
        return running;
    }
    ChildRun runChild(const QByteArray& folder, const QList<QByteArray>& items, const QByteArray& lockFault = {},
                      bool answering = true) const
    {
        return ::runChild(folder, bytesOf(lockedFolder()), items, lockFault, answering);
    }

    // Sends raw bytes the way a second start would, without its framing.
    void sendRaw(const QByteArray& bytes) const
    {
        const SocketAddress address = socketAddress();
        QLocalSocket socket;
        socket.connectToServer(FileName::decode(address.path()));
        ASSERT_TRUE(socket.waitForConnected(waitBoundMs));
        socket.write(bytes);
        socket.waitForBytesWritten(waitBoundMs);
        socket.disconnectFromServer();
    }

    SavedEnvironment m_environment;
    TestDir m_runtime;
    TestDir m_home;
};

TEST_F(SingleInstanceTest, FirstStartFindsNobodyToHandOverTo)
{
    EXPECT_EQ(SingleInstance("Shelvana", lockedFolder()).start({"/tmp/a"}), SingleInstance::Start::Running);
}

TEST_F(SingleInstanceTest, SecondStartHandsItsItemsOverByTheirBytes)
{
    SingleInstance running("Shelvana", lockedFolder());
    ASSERT_EQ(running.start({}), SingleInstance::Start::Running);
    QSignalSpy spy(&running, &SingleInstance::handedOver);

    const QStringList items{"/home/u/Pictures/iPhoto Library", "/tmp/with\nline break.jpg",
                            FileName::decode("/media/old/Caf\xe9 Photos\xff\xfe")};
    EXPECT_EQ(startElsewhere(lockedFolder(), items), SingleInstance::Start::HandedOver);
    ASSERT_TRUE(waitUntil([&] { return spy.size() == 1; }));
    EXPECT_EQ(spy.at(0).at(0).toStringList(), items);
    EXPECT_EQ(bytesOf(spy.at(0).at(0).toStringList().at(2)), QByteArray("/media/old/Caf\xe9 Photos\xff\xfe"));

    EXPECT_EQ(startElsewhere(lockedFolder(), {}), SingleInstance::Start::HandedOver);
    ASSERT_TRUE(waitUntil([&] { return spy.size() == 2; }));
    EXPECT_TRUE(spy.at(1).at(0).toStringList().isEmpty()) << "a bare second start only shows the window";
}

// A command line's bytes, named relative to a folder whose name is no UTF-8 either,
// reach the running instance as they are.
TEST_F(SingleInstanceTest, CommandLineItemsArriveWithTheirBytes)
{
    SingleInstance running("Shelvana", lockedFolder());
    ASSERT_EQ(running.start({}), SingleInstance::Start::Running);
    QSignalSpy spy(&running, &SingleInstance::handedOver);
    const QByteArray folder = bytesOf(m_runtime.path()) + "/Dossier\xe9";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);

    const ChildRun second = runChild(folder, {"Caf\xe9 Photos", "./sub/../Other", "/abs\xff"});
    EXPECT_EQ(second.status, 0) << second.err.constData();
    ASSERT_TRUE(waitUntil([&] { return spy.size() == 1; }));
    QList<QByteArray> received;
    for (const QString& path : spy.at(0).at(0).toStringList())
        received << bytesOf(path);
    EXPECT_EQ(received, (QList<QByteArray>{folder + "/Caf\xe9 Photos", folder + "/Other", "/abs\xff"}));
    ::rmdir(folder.constData());
}

TEST_F(SingleInstanceTest, OnlyTheUserCanReachTheSocket)
{
    SingleInstance running("Shelvana", lockedFolder());
    ASSERT_EQ(running.start({}), SingleInstance::Start::Running);
    const auto permissions = QFile::permissions(socketPath());
    EXPECT_FALSE(permissions & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
}

TEST_F(SingleInstanceTest, MalformedMessagesAreDropped)
{
    SingleInstance running("Shelvana", lockedFolder());
    ASSERT_EQ(running.start({}), SingleInstance::Start::Running);
    QSignalSpy spy(&running, &SingleInstance::handedOver);

    const QByteArray messages[] = {QByteArray("\xff\xff\xff\xff garbage", 12),
                                   HandOverMessage::write({"../../etc/passwd"})};
    for (const QByteArray& message : messages)
        sendRaw(message);
    ASSERT_EQ(startElsewhere(lockedFolder(), {"/good"}), SingleInstance::Start::HandedOver);
    ASSERT_TRUE(waitUntil([&] { return spy.size() == 1; }));
    EXPECT_EQ(spy.at(0).at(0).toStringList(), QStringList{"/good"}) << "only the well-formed message counts";
}

// A sender has written half a message when the running instance ends: the connection
// it was reading goes with it.
TEST_F(SingleInstanceTest, AnInstanceEndingMidMessageLeavesNoConnectionOpen)
{
    const SocketAddress address = socketAddress();
    const int before = openDescriptors();
    auto running = std::make_unique<SingleInstance>("Shelvana", lockedFolder());
    ASSERT_EQ(running->start({}), SingleInstance::Start::Running);
    QSignalSpy spy(running.get(), &SingleInstance::handedOver);
    const int listening = openDescriptors();
    {
        QLocalSocket sender;
        sender.connectToServer(FileName::decode(address.path()));
        ASSERT_TRUE(sender.waitForConnected(waitBoundMs));
        const QByteArray message = HandOverMessage::write({"/Pictures/Trip"});
        sender.write(message.left(message.size() / 2));
        ASSERT_TRUE(sender.waitForBytesWritten(waitBoundMs));
        ASSERT_TRUE(waitUntil([&] { return openDescriptors() == listening + 2; })) << "the sender's end and its own";
        ASSERT_TRUE(waitUntil([&] { return unreadBytes(sender.socketDescriptor()) == 0; })) << "the half was read";

        running.reset();
        EXPECT_EQ(openDescriptors(), before + 1) << "only the sender's end is left";
    }
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_EQ(spy.size(), 0);
}

// Starts let go at once: exactly one runs, and the items of all the others reach it.
// Each start waits at its gate until all have come to theirs, and the one that runs
// stays until every other has ended, however long the machine's load holds one back.
TEST_F(SingleInstanceTest, RacingStartsGiveOneRunningInstanceThatGetsEveryItem)
{
    constexpr int starts = 8;
    Racing racing;
    for (int i = 0; i < starts; ++i)
        racing.start({QString::number(waitBoundMs), "start", lockedFolder(), QStringLiteral("/item/%1").arg(i)});
    ASSERT_TRUE(racing.letGoAtOnce());
    ASSERT_TRUE(racing.waitUntilEachRunsOrEnded());
    QStringList running, received;
    for (int i = 0; i < starts; ++i) {
        QProcess& process = *racing.processes[i];
        if (!Racing::runs(process)) {
            EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
            continue;
        }
        running << QStringLiteral("/item/%1").arg(i);
        // "running", then the others' items as they are handed over to it.
        EXPECT_TRUE(waitUntil([&] { return process.peek(1 << 16).count('\n') == starts; }));
        process.kill();
        process.waitForFinished(waitBoundMs);
        received = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).mid(1);
    }
    ASSERT_EQ(running.size(), 1) << running.join(' ').toStdString();
    QStringList expected;
    for (int i = 0; i < starts; ++i)
        if (QStringLiteral("/item/%1").arg(i) != running[0])
            expected << QStringLiteral("/item/%1").arg(i);
    received.sort();
    EXPECT_EQ(received, expected);
}

// Starts let go at once where an instance that ended left its socket, with no instance
// lock to be had: exactly one runs, and the others and a later start reach it. They
// all find the left socket silent, and one of them takes it away and places its own
// while the others look: none may take the name from an instance that runs, even for
// a moment, which would leave that one running unreachable beside another, or the name
// empty to a start that then gives up.
TEST_F(SingleInstanceTest, StartsRacingOverALeftSocketLeaveOneReachableInstance)
{
    constexpr int starts = 8;
    constexpr int rounds = 10;
    const QByteArray noLocks = "37,37,a";
    LockFaults::install(noLocks, {});
    const auto noFault = qScopeGuard([] { LockFaults::install({}, {}); });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("SINGLE_INSTANCE_LOCK_FAULT", noLocks);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        ::unlink(bytesOf(socketPath()).constData());
        const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_TRUE(socketAddress().bind(left));
        ::close(left);
        Racing racing;
        for (int i = 0; i < starts; ++i)
            racing.start({QString::number(waitBoundMs), "start", QString(), QStringLiteral("/item/%1").arg(i)},
                         environment);
        ASSERT_TRUE(racing.letGoAtOnce());
        ASSERT_TRUE(racing.waitUntilEachRunsOrEnded());
        int running = 0;
        for (const auto& process : racing.processes) {
            if (Racing::runs(*process))
                ++running;
            else
                EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardOutput().constData();
        }
        EXPECT_EQ(running, 1);
        EXPECT_EQ(startElsewhere(QString(), {"/later"}), SingleInstance::Start::HandedOver);
    }
}

// What an instance that ended left in the socket's place is replaced; something that
// cannot be (a folder) leaves the instance without a socket, and a later start names
// it in its refusal.
TEST_F(SingleInstanceTest, StaleSocketFileIsReplaced)
{
    enum class Left { File, Socket, Folder };
    const struct {
        const char* what;
        Left left;
    } cases[] = {
        {"a plain file", Left::File},
        {"the socket of an instance that ended", Left::Socket},
        {"a folder", Left::Folder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray path = bytesOf(socketPath());
        switch (c.left) {
        case Left::File: ASSERT_TRUE(QFile(socketPath()).open(QIODevice::WriteOnly)); break;
        case Left::Socket: {
            const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
            ASSERT_TRUE(socketAddress().bind(socket));
            ASSERT_EQ(::listen(socket, 1), 0);
            ::close(socket);
            break;
        }
        case Left::Folder: ASSERT_EQ(::mkdir(path.constData(), 0700), 0); break;
        }
        {
            SingleInstance running("Shelvana", lockedFolder());
            EXPECT_EQ(running.start({}), SingleInstance::Start::Running);
            const auto [start, refusal] = startElsewhereSaying(lockedFolder(), {"/x"});
            if (c.left == Left::Folder) {
                EXPECT_EQ(start, SingleInstance::Start::Refused);
                EXPECT_TRUE(refusal.startsWith("Shelvana is already running but cannot be reached, because \""
                                               + socketPath() + "\" is a folder where its socket belongs"))
                    << refusal.toStdString();
            } else {
                EXPECT_EQ(start, SingleInstance::Start::HandedOver);
            }
        }
        ::rmdir(path.constData());
    }
}

// Where the lock beside the socket cannot be had (something else stands at its name),
// the socket is still placed without it: one instance runs, and a second start hands
// its items over to it.
TEST_F(SingleInstanceTest, ASocketWhoseLockCannotBeHadIsPlacedWithoutIt)
{
    ASSERT_EQ(::mkdir(bytesOf(socketPath() + ".lock").constData(), 0700), 0);
    SingleInstance running("Shelvana", lockedFolder());
    ASSERT_EQ(running.start({}), SingleInstance::Start::Running) << running.refusal().toStdString();
    QSignalSpy spy(&running, &SingleInstance::handedOver);
    EXPECT_EQ(startElsewhere(lockedFolder(), {"/Trip"}), SingleInstance::Start::HandedOver);
    ASSERT_TRUE(waitUntil([&] { return spy.size() == 1; }));
    EXPECT_EQ(spy.at(0).at(0).toStringList(), QStringList{"/Trip"});
}

// A runtime folder whose path leaves no room in a socket address for the socket's
// name: the second start still finds the running one.
TEST_F(SingleInstanceTest, LongRuntimeFolderStillHandsOver)
{
    QByteArray runtime = bytesOf(m_runtime.path()) + '/';
    runtime += QByteArray(std::max<qsizetype>(131 - runtime.size(), 1), 'r');
    ASSERT_GE(runtime.size(), 131);
    ASSERT_EQ(::mkdir(runtime.constData(), 0700), 0);
    qputenv("XDG_RUNTIME_DIR", runtime);

    SingleInstance running("Shelvana", lockedFolder());
    ASSERT_EQ(running.start({}), SingleInstance::Start::Running);
    QSignalSpy spy(&running, &SingleInstance::handedOver);
    const ChildRun second = runChild("/", {"/Pictures/Trip"});
    EXPECT_EQ(second.status, 0) << second.err.constData();
    ASSERT_TRUE(waitUntil([&] { return spy.size() == 1; }));
    EXPECT_EQ(spy.at(0).at(0).toStringList(), QStringList{"/Pictures/Trip"});
    EXPECT_TRUE(QFile::exists(QString::fromUtf8(runtime) + "/Shelvana.socket"));
}

// The lock is held by a program that takes nothing: the start says so, on stderr and
// in its box, and ends with a failure.
TEST_F(SingleInstanceTest, StartThatCannotHandOverSaysSoAndFails)
{
    ASSERT_TRUE(QDir().mkpath(lockedFolder()));
    const int holder = ::open(bytesOf(lockedFolder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);

    const ChildRun second = runChild("/", {"/Pictures/Trip"});
    EXPECT_EQ(second.status, 1);
    const QByteArray said = "Shelvana is already running but cannot be reached";
    EXPECT_TRUE(second.err.contains(said)) << second.err.constData();
    EXPECT_TRUE(second.out.startsWith("box: " + said)) << second.out.constData();
    EXPECT_TRUE(second.out.contains("Quit the other Shelvana"));
    ::close(holder);
}

// The lock beside the socket is held by a process that is no running instance (the
// program's lock is free) and nothing answers at the socket: the start is refused
// saying just that, naming that lock, never that the program runs already.
TEST_F(SingleInstanceTest, ASocketLockHeldByAnotherProcessIsNamed)
{
    const QString lockFile = socketPath() + ".lock";
    const int holder = ::open(bytesOf(lockFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    const auto [start, refusal] = startElsewhereSaying(lockedFolder(), {"/Pictures/Trip"});
    ::close(holder);
    EXPECT_EQ(start, SingleInstance::Start::Refused);
    EXPECT_EQ(refusal, QString("Shelvana cannot start, because another process holds \"%1\", the lock of Shelvana's "
                               "hand-over socket, and nothing answers at that socket. End the process that holds it, "
                               "then open Shelvana again.")
                           .arg(lockFile));
    EXPECT_EQ(startElsewhere(lockedFolder(), {}), SingleInstance::Start::Running) << "once it is free";
}

// A start ends well only when the running instance took the items: not while it is
// still starting, nor once its quit has begun (a box of the quit may stay up all the
// while). Its listener answers while its main thread is busy, and says "taken" only
// with the items kept in a record. A start that waits out a quit runs as the new
// instance.
TEST_F(SingleInstanceTest, AStartEndsWellOnlyWhenItsItemsWereTaken)
{
    using Answer = HandOverMessage::Answer;
    const struct {
        const char* what;
        std::function<Answer(int answeredBefore)> taking;
        int endsAfterAnswers; // the running instance ends once it has answered so often; -1: it runs on
        bool answering;       // its event loop runs while the start waits
        int status;
        const char* said; // the start's message; nullptr when it says nothing
        bool taken;       // the running instance got the items
        bool runs;        // the start runs as the instance
    } cases[] = {
        {"taken", [](int) { return Answer::Taken; }, -1, true, 0, nullptr, true, false},
        {"still starting, then taking", [](int answered) { return answered < 2 ? Answer::NotYet : Answer::Taken; }, -1,
         true, 0, nullptr, true, false},
        {"still starting all the while", [](int) { return Answer::NotYet; }, -1, true, 1,
         "Shelvana is still starting and cannot take anything yet", false, false},
        {"quitting, a box up all the while", [](int) { return Answer::Quitting; }, -1, true, 1,
         "Shelvana is quitting and takes nothing more", false, false},
        {"quitting, then ended", [](int) { return Answer::Quitting; }, 2, true, 0, nullptr, false, true},
        {"its main thread busy all the while", [](int) { return Answer::Taken; }, -1, false, 0, nullptr, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::atomic<int> answered = 0;
        auto running = runningInstance([&] { return c.taking(answered++); });
        QSignalSpy spy(running.get(), &SingleInstance::handedOver);
        QTimer ending; // ends the running instance once it has answered so often
        QObject::connect(&ending, &QTimer::timeout, [&] {
            if (answered >= c.endsAfterAnswers) {
                running.reset();
                ending.stop();
            }
        });
        if (c.endsAfterAnswers >= 0)
            ending.start(10);

        const ChildRun second = runChild("/", {"/Pictures/Trip"}, {}, c.answering);
        EXPECT_EQ(second.status, c.status) << second.err.constData();
        EXPECT_EQ(second.out.startsWith("running"), c.runs) << second.out.constData();
        if (c.said) {
            EXPECT_TRUE(second.err.contains(c.said)) << second.err.constData();
            EXPECT_TRUE(second.out.startsWith(QByteArray("box: ") + c.said)) << second.out.constData();
        } else {
            EXPECT_EQ(second.err, QByteArray());
        }
        if (running) {
            waitUntil([&] { return !c.taken || spy.size() > 0; });
            EXPECT_EQ(spy.size(), c.taken ? 1 : 0);
        }
        EXPECT_EQ(records().size(), c.taken ? 1 : 0) << records().join(' ').toStdString();
        EXPECT_EQ(c.taken, !c.runs && c.status == 0) << "the case's own sense";
        QDir(recordsFolder()).removeRecursively();
    }
}

// The running instance's answer and the start's deadline, in either order: the start
// ends 0 exactly when its items are kept, and the instance keeps them exactly when the
// start was told.
TEST_F(SingleInstanceTest, TheStartAndTheInstanceAgreeWhicheverComesFirst)
{
    for (const bool answerFirst : {true, false}) {
        SCOPED_TRACE(answerFirst ? "the answer before the deadline" : "the deadline before the answer");
        auto running = runningInstance();
        QSignalSpy spy(running.get(), &SingleInstance::handedOver);
        std::atomic<bool> startEnded = false;
        std::atomic<bool> answering = false;
        HandOverListener::setBeforeAnswer([&] {
            waitQuietlyUntil([&] { return answerFirst || startEnded; });
            answering = true;
        });
        const ChildRun second = runChild("/", {"/Pictures/Trip"});
        startEnded = true;
        ASSERT_TRUE(waitUntil(
            [&] { return answering && (answerFirst ? spy.size() > 0 : !records().join(' ').contains("pending")); }));
        HandOverListener::setBeforeAnswer(nullptr);

        EXPECT_EQ(second.status, answerFirst ? 0 : 1) << second.err.constData();
        if (!answerFirst) {
            EXPECT_TRUE(second.err.contains("Shelvana is already running but does not answer"))
                << second.err.constData();
        }
        EXPECT_EQ(spy.size(), answerFirst ? 1 : 0);
        const QStringList kept = records();
        ASSERT_EQ(kept.size(), answerFirst ? 1 : 0) << kept.join(' ').toStdString();
        if (answerFirst) {
            EXPECT_FALSE(kept[0].contains('.')) << "promised: " << kept[0].toStdString();
            QFile record(recordsFolder() + "/" + kept[0]);
            ASSERT_TRUE(record.open(QIODevice::ReadOnly));
            EXPECT_EQ(HandOverMessage::read(record.readAll()), QStringList{"/Pictures/Trip"});
        }
        QDir(recordsFolder()).removeRecursively();
    }
}

// A start held back after it connected (stopped, as by Ctrl+Z or a debugger) for
// longer than the running instance waits for a message: the message is refused, and
// when the start goes on it says so and ends with a failure. Nothing is taken.
TEST_F(SingleInstanceTest, AStartWhoseMessageEndsTooLateIsRefused)
{
    auto running = runningInstance();
    QSignalSpy spy(running.get(), &SingleInstance::handedOver);
    QTemporaryFile out, err;
    ASSERT_TRUE(out.open() && err.open());
    const int listening = openDescriptors();
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("SINGLE_INSTANCE_STOP_AFTER_CONNECT", "1", 1);
        // A process group of its own, as a shell gives a job that can be stopped: when a group
        // with a stopped process loses its last member whose parent is outside it, the kernel
        // hangs the group up (SIGHUP), and the test's group, shared under ctest, can lose that
        // member whenever a process of another test ends.
        if (::setpgid(0, 0) != 0 || ::dup2(out.handle(), 1) < 0 || ::dup2(err.handle(), 2) < 0)
            ::_exit(99);
        const QByteArray locked = bytesOf(lockedFolder());
        ::execl(SINGLE_INSTANCE_CHILD, SINGLE_INSTANCE_CHILD, "0", "none", locked.constData(), "/Pictures/Trip",
                nullptr);
        ::_exit(98);
    }
    int status = 0;
    bool ended = false;
    // A start the test gives up on is not left stopped behind it.
    const auto reap = qScopeGuard([&] {
        if (!ended) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
    });
    // Stops are told too: a start that connected a second time would stop again.
    const auto changed = [&] {
        if (::waitpid(child, &status, WNOHANG | WUNTRACED) != child)
            return false;
        ended = !WIFSTOPPED(status);
        return true;
    };
    ASSERT_TRUE(waitUntil(changed));
    ASSERT_TRUE(WIFSTOPPED(status)) << "the start ended before it connected";
    ASSERT_TRUE(waitUntil([&] { return openDescriptors() == listening + 1; })) << "the connection is being read";
    ASSERT_TRUE(waitUntil([&] { return openDescriptors() == listening; })) << "and was refused";

    ::kill(child, SIGCONT);
    ASSERT_TRUE(waitUntil(changed)) << "the start did not end";
    ASSERT_FALSE(WIFSTOPPED(status)) << "the start connected again";
    ASSERT_TRUE(WIFEXITED(status)) << "the start ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    err.seek(0);
    out.seek(0);
    const QByteArray said = "Shelvana is already running but this start did not pass its items to it in time";
    EXPECT_TRUE(err.readAll().contains(said));
    EXPECT_TRUE(out.readAll().startsWith("box: " + said));
    EXPECT_EQ(spy.size(), 0);
    EXPECT_TRUE(records().isEmpty()) << records().join(' ').toStdString();
}

// A running instance that cannot keep what a start passes to it refuses it, and the
// start tells why and what helps: room on a full disk, a folder that can be written, a
// start from the running instance's own session.
TEST_F(SingleInstanceTest, ARefusedStartSaysWhyAndWhatHelps)
{
    const struct {
        const char* what;
        int fault;       // of the running instance's file calls
        bool pidsHidden; // each end reads the other's pid as 0, as from another pid namespace
        QString said;
    } cases[] = {
        {"full disk", ENOSPC, false,
         "Shelvana is already running but could not keep what this start passes to it, because the disk that holds "
         "\"%1\" is full, so nothing was passed. Make room on that disk, then open Shelvana again."},
        {"read-only", EROFS, false,
         "Shelvana is already running but could not keep what this start passes to it, because \"%1\" cannot be "
         "written (it is read-only), so nothing was passed. Make \"%1\" writable, then open Shelvana again."},
        {"another failure", EIO, false,
         "Shelvana is already running but could not keep what this start passes to it, so nothing was passed. Quit "
         "the other Shelvana, then open Shelvana again."},
        {"a start from another pid namespace", 0, true,
         "Shelvana is already running but cannot identify this start, because this start was opened in another "
         "sandbox or PID namespace than the running Shelvana, so nothing was passed. Open Shelvana from the same "
         "desktop session as the running one, or quit the running Shelvana first, then open Shelvana again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir().mkpath(lockedFolder()));
        // Set before the listener's thread starts and removed after it ended.
        FileCalls::setFault([&c](FileCalls::Call, const QString&) { return c.fault; });
        LocalSocket::peerPidsHidden = c.pidsHidden;
        {
            auto running = runningInstance();
            const auto [start, refusal] = startElsewhereSaying(lockedFolder(), {"/Pictures/Trip"}, recordsFolder());
            EXPECT_EQ(start, SingleInstance::Start::Refused);
            EXPECT_EQ(refusal, c.said.arg(recordsFolder()));
        }
        FileCalls::setFault(nullptr);
        LocalSocket::peerPidsHidden = false;
        EXPECT_TRUE(records().isEmpty()) << records().join(' ').toStdString();
    }
}

// From the moment the program's event loop has ended until its socket is gone, the
// instance answers that it quits: a start is not told "taken" by an instance that would
// list its items only at the next start.
TEST_F(SingleInstanceTest, AnInstanceWhoseEventLoopEndedTakesNothing)
{
    auto running = runningInstance();
    QSignalSpy spy(running.get(), &SingleInstance::handedOver);
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();

    const auto [start, refusal] = startElsewhereSaying(lockedFolder(), {"/Pictures/Trip"}, recordsFolder());
    EXPECT_EQ(start, SingleInstance::Start::Refused);
    EXPECT_TRUE(refusal.startsWith("Shelvana is quitting")) << refusal.toStdString();
    EXPECT_EQ(spy.size(), 0);
    EXPECT_TRUE(records().isEmpty()) << records().join(' ').toStdString();
}

// An instance that reads the message to its end and closes without a word: the version
// before the answer, which took the items and lives on, holding the lock (the start
// says so in a line and ends well, having sent them once), or one killed before it
// could answer, whose lock comes free (the items were not taken: the start runs as the
// instance, with its own items). Whichever pid the start reads for the instance, 0 as
// from another pid namespace too; a start that can have no lock tells the two apart
// by whether the socket still answers.
TEST_F(SingleInstanceTest, AnInstanceThatClosesWithoutAnswering)
{
    const struct {
        const char* what;
        bool endsAfterReading;
        bool pidsHidden;
        QByteArray lockFault; // the start's; see LockFaults.h
    } cases[] = {
        {"the version before the answer", false, false, {}},
        {"the version before the answer, its pid read as 0", false, true, {}},
        {"the version before the answer, the start without locks", false, false, "37,37,a"},
        {"killed before it answered", true, false, {}},
        {"killed before it answered, its pid read as 0", true, true, {}},
        {"killed before it answered, the start without locks", true, false, "37,37,a"},
    };
    ASSERT_TRUE(QDir().mkpath(lockedFolder()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StandIn standIn(socketAddress(), bytesOf(lockedFolder()), c.endsAfterReading);
        ASSERT_TRUE(standIn.isListening());
        c.pidsHidden ? qputenv("SINGLE_INSTANCE_PEER_PIDS_HIDDEN", "1") : qunsetenv("SINGLE_INSTANCE_PEER_PIDS_HIDDEN");
        const ChildRun second = runChild("/", {"/Pictures/Trip"}, c.lockFault);
        qunsetenv("SINGLE_INSTANCE_PEER_PIDS_HIDDEN");
        EXPECT_EQ(second.status, 0) << second.err.constData();
        EXPECT_EQ(second.err.contains("they count as taken"), !c.endsAfterReading) << second.err.constData();
        EXPECT_EQ(second.out.startsWith("running"), c.endsAfterReading) << second.out.constData();
        EXPECT_EQ(standIn.messages(), (QList<QByteArray>{HandOverMessage::write({"/Pictures/Trip"})})) << "sent once";
    }
}

// A start that has a lock of its own, or none at all, while another instance runs
// under a lock it could not meet (the program folder's locks failing for a while,
// ENOLCK from lockd): it hands over to the instance that answers at the socket, and
// that socket stays the running instance's.
TEST_F(SingleInstanceTest, ASocketThatAnswersIsNeverReplaced)
{
    const struct {
        const char* what;
        QByteArray fault; // the later start's; see LockFaults.h
    } cases[] = {
        {"the program folder's locks fail: the session's lock is had", "37,37,p"},
        {"no locks anywhere", "37,37,a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto running = runningInstance();
        QSignalSpy spy(running.get(), &SingleInstance::handedOver);
        const ChildRun second = runChild("/", {"/Pictures/Trip"}, c.fault);
        EXPECT_EQ(second.status, 0) << second.err.constData();
        EXPECT_FALSE(second.out.startsWith("running")) << second.out.constData();
        ASSERT_TRUE(waitUntil([&] { return spy.size() == 1; }));
        EXPECT_EQ(startElsewhere(lockedFolder(), {"/Pictures/Other"}), SingleInstance::Start::HandedOver);
        ASSERT_TRUE(waitUntil([&] { return spy.size() == 2; })) << "the running instance still answers at its socket";
        EXPECT_EQ(spy.at(1).at(0).toStringList(), QStringList{"/Pictures/Other"});
        running.reset();
        QDir(recordsFolder()).removeRecursively();
        ::unlink((bytesOf(lockedFolder()) + "/Shelvana.lock").constData());
    }
}

// File systems that cannot lock a folder read-only (NFS, whose flock is a record lock
// that needs a descriptor open for writing), keep no flock locks, or keep no locks at
// all: one instance runs, a second start hands its items over, and no start is told
// to repair a folder that is sound.
TEST_F(SingleInstanceTest, FileSystemsThatCannotLockAFolderStillGiveOneInstance)
{
    const struct {
        const char* what;
        QByteArray fault; // see LockFaults.h
    } cases[] = {
        {"NFS: EBADF for a descriptor not open for writing", "9,0,r"},
        {"ENOLCK for a descriptor not open for writing", "37,0,r"},
        {"no flock locks (EINVAL), record locks kept", "22,0,a"},
        {"the program's folder keeps no locks (EOPNOTSUPP)", "95,95,p"},
        {"no locks anywhere (ENOLCK)", "37,37,a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LockFaults::install(c.fault, bytesOf(lockedFolder()));
        {
            SingleInstance running("Shelvana", lockedFolder());
            ASSERT_EQ(running.start({}), SingleInstance::Start::Running) << running.refusal().toStdString();
            QSignalSpy spy(&running, &SingleInstance::handedOver);

            const ChildRun second = runChild("/", {"/Pictures/Trip"}, c.fault);
            EXPECT_EQ(second.status, 0) << second.err.constData() << second.out.constData();
            EXPECT_FALSE(second.err.contains("Remove or repair")) << second.err.constData();
            ASSERT_TRUE(waitUntil([&] { return spy.size() == 1; }));
            EXPECT_EQ(spy.at(0).at(0).toStringList(), QStringList{"/Pictures/Trip"});
        }
        LockFaults::install({}, {});
        const QByteArray lockFile = bytesOf(lockedFolder()) + "/Shelvana.lock";
        struct stat info {};
        ASSERT_EQ(::lstat(lockFile.constData(), &info), 0) << "the folder's lock file is made";
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        ::unlink(lockFile.constData());
    }
}

// ---- Without a runtime folder ----

// The places a start falls back on without a runtime folder: a temporary folder all
// users share, where it looks for "Shelvana-<uid>", and a home of our own. Another
// user (uid 65534) may take the shared folder's name first.
class FallbackPlaces {
public:
    FallbackPlaces()
    {
        ::chmod(bytesOf(m_shared.path()).constData(), 01777);
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", bytesOf(m_shared.path()));
        qputenv("HOME", bytesOf(m_home.path()));
    }
    ~FallbackPlaces()
    {
        if (m_other > 0) {
            ::kill(m_other, SIGKILL);
            ::waitpid(m_other, nullptr, 0);
        }
    }

    QByteArray shared() const { return bytesOf(m_shared.path()) + "/Shelvana-" + QByteArray::number(::getuid()); }
    QByteArray home() const { return bytesOf(m_home.path()); }
    QByteArray homeFolder() const { return home() + "/.cache/Shelvana-" + QSysInfo::machineHostName().toUtf8(); }

    // The other user makes the shared folder first, open to all, and holds the lock
    // inside it. Both are made before it becomes that user: the temporary folder that
    // holds them may be closed to others (a TMPDIR of mode 0700).
    bool anotherUserTakesTheSharedFolder()
    {
        const QByteArray folder = shared();
        const QByteArray lock = folder + "/Shelvana.lock";
        int ready[2];
        if (::pipe(ready) != 0)
            return false;
        m_other = ::fork();
        if (m_other == 0) {
            ::umask(0);
            int fd = -1;
            const bool holding = ::mkdir(folder.constData(), 0777) == 0
                              && ::chown(folder.constData(), 65534, 65534) == 0
                              && (fd = ::open(lock.constData(), O_RDWR | O_CREAT, 0666)) >= 0
                              && ::fchown(fd, 65534, 65534) == 0 && ::flock(fd, LOCK_EX) == 0 && ::setgid(65534) == 0
                              && ::setuid(65534) == 0;
            (void)!::write(ready[1], holding ? "y" : "n", 1);
            ::pause();
            ::_exit(0);
        }
        char answer = 0;
        const bool read = ::read(ready[0], &answer, 1) == 1;
        ::close(ready[0]);
        ::close(ready[1]);
        return read && answer == 'y';
    }

private:
    SavedEnvironment m_environment;
    TestDir m_shared;
    TestDir m_home;
    pid_t m_other = -1;
};

// In every state of the shared folder one instance runs and takes a second start's
// items, whether the lock is the program's folder or a file beside the socket.
TEST_F(SingleInstanceTest, EveryStateOfTheSharedFolderGivesOneInstance)
{
    enum class Setup { Missing, AnotherUsers, Link, OpenToOthers, File };
    const struct {
        const char* what;
        Setup setup;
        bool usesShared;
    } cases[] = {
        {"missing: made, private", Setup::Missing, true},
        {"another user's, with its lock held", Setup::AnotherUsers, false},
        {"a link to a private folder of ours", Setup::Link, false},
        {"ours but open to others", Setup::OpenToOthers, false},
        {"a file", Setup::File, false},
    };
    for (const QString& locked : {lockedFolder(), QString()}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what)
                         + (locked.isEmpty() ? ", lock beside the socket" : ", program's folder locked"));
            FallbackPlaces places;
            const QByteArray shared = places.shared();
            switch (c.setup) {
            case Setup::Missing: break;
            case Setup::AnotherUsers:
                if (::getuid() != 0) {
                    std::printf("skipped \"%s\": needs root to act as another user\n", c.what);
                    continue;
                }
                ASSERT_TRUE(places.anotherUserTakesTheSharedFolder());
                break;
            case Setup::Link:
                ASSERT_EQ(::mkdir((places.home() + "/elsewhere").constData(), 0700), 0);
                ASSERT_EQ(::symlink((places.home() + "/elsewhere").constData(), shared.constData()), 0);
                break;
            case Setup::OpenToOthers:
                ASSERT_EQ(::mkdir(shared.constData(), 0700), 0);
                ASSERT_EQ(::chmod(shared.constData(), 0755), 0);
                break;
            case Setup::File: ASSERT_TRUE(QFile(QString::fromUtf8(shared)).open(QIODevice::WriteOnly)); break;
            }

            SingleInstance running("Shelvana", locked);
            ASSERT_EQ(running.start({}), SingleInstance::Start::Running) << running.refusal().toStdString();
            QSignalSpy spy(&running, &SingleInstance::handedOver);
            EXPECT_EQ(startElsewhere(locked, {"/Trip"}), SingleInstance::Start::HandedOver);
            ASSERT_TRUE(waitUntil([&] { return spy.size() == 1; }));
            EXPECT_EQ(spy.at(0).at(0).toStringList(), QStringList{"/Trip"});

            const QByteArray used = c.usesShared ? shared : places.homeFolder();
            struct stat info {};
            ASSERT_EQ(::lstat(used.constData(), &info), 0);
            EXPECT_TRUE(S_ISDIR(info.st_mode));
            EXPECT_EQ(info.st_mode & 0777, 0700u);
            EXPECT_EQ(info.st_uid, ::getuid());
            EXPECT_EQ(::lstat((used + "/Shelvana.socket").constData(), &info), 0);
        }
    }
}

// No folder of ours for the socket can be had anywhere. A lock beside the socket
// cannot be had either: a refusal that names the place and why. A program's folder
// can be locked: that start runs without a socket, and the next is refused at once,
// told which folder keeps it from reaching the running one.
TEST_F(SingleInstanceTest, NoPrivateFolderNeverGivesTwoInstances)
{
    FallbackPlaces places;
    ASSERT_TRUE(QFile(QString::fromUtf8(places.shared())).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile(QString::fromUtf8(places.home() + "/.cache")).open(QIODevice::WriteOnly));
    const QString refusal = "Shelvana cannot start, because it cannot use \"" + QString::fromUtf8(places.homeFolder())
                          + "\": ";

    SingleInstance unlocked("Shelvana", QString());
    EXPECT_EQ(unlocked.start({"/Trip"}), SingleInstance::Start::Refused);
    EXPECT_TRUE(unlocked.refusal().startsWith(refusal)) << unlocked.refusal().toStdString();

    SingleInstance running("Shelvana", lockedFolder());
    EXPECT_EQ(running.start({}), SingleInstance::Start::Running);
    QElapsedTimer clock;
    clock.start();
    SingleInstance second("Shelvana", lockedFolder());
    EXPECT_EQ(second.start({"/Trip"}), SingleInstance::Start::Refused);
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(second.refusal().startsWith(refusal)) << second.refusal().toStdString();
}

// Two sessions of one user, one with a runtime folder and one without, reach
// different sockets but lock the same program folder: the later start is refused, and
// never runs beside the first.
TEST_F(SingleInstanceTest, SessionsWithDifferentRuntimeFoldersShareTheLock)
{
    for (const bool firstHasRuntime : {true, false}) {
        SCOPED_TRACE(firstHasRuntime ? "the later start has no runtime folder" : "the first start has none");
        std::optional<FallbackPlaces> places;
        if (!firstHasRuntime)
            places.emplace();
        SingleInstance running("Shelvana", lockedFolder());
        ASSERT_EQ(running.start({}), SingleInstance::Start::Running);
        if (firstHasRuntime)
            places.emplace();
        else
            qputenv("XDG_RUNTIME_DIR", bytesOf(m_runtime.path()));

        const ChildRun second = runChild("/", {"/Pictures/Trip"});
        EXPECT_EQ(second.status, 1);
        EXPECT_TRUE(second.err.contains("Shelvana is already running but cannot be reached")) << second.err.constData();
        EXPECT_TRUE(second.out.startsWith("box: ")) << second.out.constData();
    }
}

// The private folders are named for a program's family, its socket and lock for the
// program itself: Shelvana Menu meets in Shelvana's folders, a program of a family of
// its own name in folders of its own.
TEST_F(SingleInstanceTest, PrivateFoldersAreTheFamilysAndTheirFilesTheProgramsOwn)
{
    FallbackPlaces places;
    SingleInstance menu("Shelvana Menu", "Shelvana", QString());
    ASSERT_EQ(menu.start({}), SingleInstance::Start::Running) << menu.refusal().toStdString();
    SingleInstance other("Other", QString());
    ASSERT_EQ(other.start({}), SingleInstance::Start::Running) << other.refusal().toStdString();
    const QByteArray otherFolder = qgetenv("TMPDIR") + "/Other-" + QByteArray::number(::getuid());
    for (const QByteArray& path : {places.shared() + "/Shelvana Menu.socket", places.shared() + "/Shelvana Menu.lock",
                                   otherFolder + "/Other.socket", otherFolder + "/Other.lock"}) {
        struct stat info {};
        EXPECT_EQ(::lstat(path.constData(), &info), 0) << path.constData();
    }
}

// The program's folder is made when missing, closed to others, and locked whole:
// a start finds nothing of its lock in it.
TEST_F(SingleInstanceTest, MissingProgramFolderIsMadePrivate)
{
    SingleInstance running("Shelvana", lockedFolder());
    ASSERT_EQ(running.start({}), SingleInstance::Start::Running);
    struct stat info {};
    for (const QString& folder : {m_home.path() + "/Library", lockedFolder()}) {
        ASSERT_EQ(::lstat(bytesOf(folder).constData(), &info), 0) << folder.toStdString();
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0077, 0u);
    }
    EXPECT_TRUE(QDir(lockedFolder()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

// ---- Starts at an instance that read their items and closed without answering ----

// An instance that never answers, in a process of its own: the version before the
// answer, or one killed before it could answer. It listens at the program's socket,
// reached as the program reaches it, and holds the locked folder's lock (none given:
// the test holds the lock for it). It reads the first `reading` messages whole,
// keeping each connection open, then closes them all without a byte and ends, or
// lives on, closing each later message's connection so too once read.
class SilentInstance {
public:
    enum class Then { Ends, LivesOn };
    SilentInstance(const QByteArray& lockedFolder, int reading, Then then)
    {
        const PrivateFolder folder("Shelvana");
        const QByteArray name = "Shelvana.socket";
        ::unlinkat(folder.fd(), name.constData(), 0);
        const SocketAddress address(folder.addressOf(name));
        LocalSocket::Descriptor listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        int ready[2];
        if (!address.bind(listener.fd()) || ::listen(listener.fd(), 16) != 0 || ::pipe2(m_read, O_CLOEXEC) != 0
            || ::pipe2(ready, O_CLOEXEC) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            const int lock = ::open(lockedFolder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (!lockedFolder.isEmpty() && ::flock(lock, LOCK_EX) != 0)
                ::_exit(1);
            (void)!::write(ready[1], "y", 1);
            serve(listener.fd(), reading, then, m_read[1]);
        }
        ::close(m_read[1]);
        ::close(ready[1]);
        char byte = 0;
        m_listening = m_pid > 0 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    ~SilentInstance()
    {
        stop();
        ::close(m_read[0]);
    }

    bool isListening() const { return m_listening; }
    bool hasEnded()
    {
        if (m_pid > 0 && ::waitpid(m_pid, nullptr, WNOHANG) == m_pid)
            m_pid = -1;
        return m_pid <= 0;
    }
    // The items of every message it read, sorted, once it has been stopped.
    QStringList itemsRead()
    {
        stop();
        QByteArray all;
        char chunk[4096];
        for (ssize_t got; (got = ::read(m_read[0], chunk, sizeof chunk)) > 0;)
            all.append(chunk, got);
        QStringList items;
        for (qsizetype at = 0; at + 4 <= all.size();) {
            const quint32 size = *reinterpret_cast<const quint32*>(all.constData() + at);
            items += HandOverMessage::read(all.mid(at + 4, size)).value_or(QStringList{"(no message)"});
            at += 4 + size;
        }
        items.sort();
        return items;
    }

private:
    // Without allocating: another thread of the test may have held the allocator's
    // lock at the fork.
    [[noreturn]] static void serve(int listener, int reading, Then then, int out)
    {
        static char message[1 << 16];
        int held[16];
        int holding = 0;
        for (;;) {
            const int connection = ::accept(listener, nullptr, nullptr);
            quint32 size = 0;
            for (ssize_t got; connection >= 0 && (got = ::read(connection, message + size, sizeof message - size)) > 0;)
                size += quint32(got);
            if (size == 0 || holding == 16) { // a start looking whether an instance answers here
                ::close(connection);
                continue;
            }
            (void)!::write(out, &size, sizeof size);
            (void)!::write(out, message, size);
            held[holding++] = connection;
            if (holding < reading)
                continue;
            if (then == Then::Ends)
                ::_exit(0);
            while (holding > 0)
                ::close(held[--holding]);
            reading = 1;
        }
    }
    void stop()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

    int m_read[2] = {-1, -1};
    pid_t m_pid = -1;
    bool m_listening = false;
};

// Starts made at once at an instance that reads all their items and closes without a
// word. When it ends, the items were not taken: one start runs in its place and the
// others hand theirs over to it, none told they count as taken, with locks or without.
// When it lives on, it took them: every start says so and ends well, having sent them
// to it once.
TEST_F(SingleInstanceTest, StartsAtAnInstanceThatReadsThemAllAndClosesWithoutAnswering)
{
    constexpr int starts = 3;
    const struct {
        const char* what;
        SilentInstance::Then then;
        QString lockFault; // the starts'; see LockFaults.h
    } cases[] = {
        {"it ends", SilentInstance::Then::Ends, {}},
        {"it ends, the starts without locks", SilentInstance::Then::Ends, "37,37,a"},
        {"it lives on", SilentInstance::Then::LivesOn, {}},
    };
    ASSERT_TRUE(QDir().mkpath(lockedFolder()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SilentInstance instance(bytesOf(lockedFolder()), starts, c.then);
        ASSERT_TRUE(instance.isListening());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("SINGLE_INSTANCE_LOCK_FAULT", c.lockFault);
        QStringList items;
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int i = 0; i < starts; ++i) {
            items << QStringLiteral("/item/%1").arg(i);
            auto& process = processes.emplace_back(std::make_unique<QProcess>());
            process->setProcessEnvironment(environment);
            process->start(SINGLE_INSTANCE_CHILD, {QString::number(waitBoundMs), "none", lockedFolder(), items.last()});
        }
        const auto runs = [](QProcess& process) { return process.peek(7) == "running"; };
        ASSERT_TRUE(waitUntil([&] {
            for (const auto& process : processes)
                if (process->state() != QProcess::NotRunning && !runs(*process))
                    return false;
            return true;
        }));
        QStringList listed;
        int running = 0;
        for (int i = 0; i < starts; ++i) {
            QProcess& process = *processes[i];
            if (!runs(process)) {
                const QByteArray said = process.readAllStandardError();
                EXPECT_EQ(process.exitCode(), 0) << said.constData();
                EXPECT_EQ(said.contains("they count as taken"), c.then == SilentInstance::Then::LivesOn)
                    << said.constData();
                continue;
            }
            ++running;
            listed << items[i]; // its own, which the program opens itself
            // The others' as they are handed over to it.
            waitUntil([&] { return process.peek(1 << 16).count('\n') == starts; });
            process.kill();
            process.waitForFinished(waitBoundMs);
            listed += QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).mid(1);
        }
        EXPECT_EQ(running, c.then == SilentInstance::Then::Ends ? 1 : 0);
        listed.sort();
        EXPECT_EQ(listed.join(' '), c.then == SilentInstance::Then::Ends ? items.join(' ') : QString())
            << "each item once";
        EXPECT_EQ(instance.itemsRead().join(' '), items.join(' '))
            << "each sent once to the instance that did not answer";
        QDir(recordsFolder()).removeRecursively();
    }
}

// A start whose items were read by an instance killed before it could answer, while a
// third start takes the lock the moment it comes free and has not yet put its socket
// in place when the start looks: the lock held is not the instance the start reached,
// and the items go to the third start once it listens.
TEST_F(SingleInstanceTest, AStartThatTookTheEndedInstancesPlaceGetsItsItems)
{
    ASSERT_TRUE(QDir().mkpath(lockedFolder()));
    // The ended instance's lock, held here and handed to the third start with no look of
    // the start's at the lock between.
    const int lock = ::open(bytesOf(lockedFolder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    std::recursive_mutex handing;
    InstanceLock::setFault([&handing](InstanceLock::Call, int) {
        const std::lock_guard waits(handing);
        return 0;
    });
    const auto noFault = qScopeGuard([] { InstanceLock::setFault(nullptr); });
    SilentInstance ending({}, 1, SilentInstance::Then::Ends);
    ASSERT_TRUE(ending.isListening());
    std::future<SingleInstance::Start> start = std::async(std::launch::async, [this] {
        return SingleInstance("Shelvana", lockedFolder()).start({"/Pictures/Trip"});
    });
    ASSERT_TRUE(waitUntil([&] { return ending.hasEnded(); }));
    std::unique_ptr<SingleInstance> third;
    {
        const std::lock_guard hands(handing);
        ::close(lock);
        third = runningInstance();
    }
    QSignalSpy spy(third.get(), &SingleInstance::handedOver);

    ASSERT_TRUE(waitUntil([&] { return start.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(start.get(), SingleInstance::Start::HandedOver);
    ASSERT_TRUE(waitUntil([&] { return spy.size() == 1; }));
    EXPECT_EQ(spy.at(0).at(0).toStringList(), QStringList{"/Pictures/Trip"});
    EXPECT_EQ(ending.itemsRead(), QStringList{"/Pictures/Trip"});
}

} // namespace
