// The hand-over from a second start to the running program.
#include "platform/SingleInstance.h"

#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", m_oldRuntime); }

    QString socketPath() const { return m_runtime.path() + "/Shelvana.socket"; }

    // Sends raw bytes the way a second start would, without its framing.
    void sendRaw(const QByteArray& bytes) const
    {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(bytes);
        socket.waitForBytesWritten(2000);
        socket.disconnectFromServer();
    }

    QTemporaryDir m_runtime;
    QByteArray m_oldRuntime;
};

TEST_F(SingleInstanceTest, FirstStartFindsNobodyToHandOverTo)
{
    EXPECT_FALSE(SingleInstance("Shelvana").handOver({"/tmp/a"}));
}

TEST_F(SingleInstanceTest, SecondStartHandsItsItemsOver)
{
    SingleInstance running("Shelvana");
    ASSERT_TRUE(running.start({}));
    QSignalSpy spy(&running, &SingleInstance::handedOver);

    const QStringList items{"/home/u/Pictures/iPhoto Library", "/tmp/with\nline break.jpg"};
    EXPECT_TRUE(SingleInstance("Shelvana").handOver(items));
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(spy.at(0).at(0).toStringList(), items);

    EXPECT_TRUE(SingleInstance("Shelvana").handOver({}));
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_TRUE(spy.at(1).at(0).toStringList().isEmpty()) << "a bare second start only shows the window";
}

TEST_F(SingleInstanceTest, OnlyTheUserCanReachTheSocket)
{
    SingleInstance running("Shelvana");
    ASSERT_TRUE(running.start({}));
    const auto permissions = QFile::permissions(socketPath());
    EXPECT_FALSE(permissions & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
}

TEST_F(SingleInstanceTest, MalformedMessagesAreDropped)
{
    SingleInstance running("Shelvana");
    ASSERT_TRUE(running.start({}));
    QSignalSpy spy(&running, &SingleInstance::handedOver);

    QByteArray relative;
    QDataStream stream(&relative, QIODevice::WriteOnly);
    stream << QStringList{"../../etc/passwd"};
    const QByteArray messages[] = {QByteArray("\xff\xff\xff\xff garbage", 12), relative};
    for (const QByteArray& message : messages)
        sendRaw(message);
    ASSERT_TRUE(SingleInstance("Shelvana").handOver({"/good"}));
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.at(0).at(0).toStringList(), QStringList{"/good"}) << "only the well-formed message counts";
}

// Starts made at the same moment: exactly one runs, and the items of all the others
// reach it.
TEST_F(SingleInstanceTest, RacingStartsGiveOneRunningInstanceThatGetsEveryItem)
{
    constexpr int starts = 8;
    const QString startAt = QString::number(QDateTime::currentMSecsSinceEpoch() + 1000);
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < starts; ++i) {
        auto process = std::make_unique<QProcess>();
        process->start(QStringLiteral(SINGLE_INSTANCE_CHILD), {QStringLiteral("/item/%1").arg(i), "3000", startAt});
        processes.push_back(std::move(process));
    }
    QStringList running, received;
    for (int i = 0; i < starts; ++i) {
        ASSERT_TRUE(processes[i]->waitForFinished(20000));
        EXPECT_EQ(processes[i]->exitCode(), 0);
        const QStringList lines = QString::fromUtf8(processes[i]->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        if (lines.value(0) == "running") {
            running << QStringLiteral("/item/%1").arg(i);
            received = lines.mid(1);
        }
    }
    ASSERT_EQ(running.size(), 1) << running.join(' ').toStdString();
    QStringList expected;
    for (int i = 0; i < starts; ++i)
        if (QStringLiteral("/item/%1").arg(i) != running[0])
            expected << QStringLiteral("/item/%1").arg(i);
    received.sort();
    EXPECT_EQ(received, expected);
}

TEST_F(SingleInstanceTest, StaleSocketFileIsReplaced)
{
    QFile stale(socketPath());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    SingleInstance running("Shelvana");
    EXPECT_TRUE(running.start({}));
    EXPECT_TRUE(SingleInstance("Shelvana").handOver({"/x"}));
}

// Where the socket falls back to the shared temporary folder, another user may
// listen at its name first: a start neither hands its items to that program nor
// takes it for the running instance.
TEST_F(SingleInstanceTest, AnotherUsersSocketIsNeverTrusted)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to listen as another user";
    QTemporaryDir shared;
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(shared.path()));
    const QByteArray path = QFile::encodeName(shared.path() + "/Shelvana-0.socket");

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t other = ::fork();
    if (other == 0) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), path.size());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool listening = ::setgid(65534) == 0 && ::setuid(65534) == 0
            && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
            && ::chmod(path.constData(), 0777) == 0 && ::listen(fd, 8) == 0;
        (void)!::write(ready[1], listening ? "y" : "n", 1);
        ::pause();
        ::_exit(0);
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    EXPECT_EQ(answer, 'y');

    EXPECT_FALSE(SingleInstance("Shelvana").handOver({"/secret"}));
    SingleInstance running("Shelvana");
    EXPECT_TRUE(running.start({"/secret"})) << "this start runs";
    struct stat socket {};
    ASSERT_EQ(::stat(path.constData(), &socket), 0);
    EXPECT_EQ(socket.st_uid, 0u) << "the other user's socket was replaced";

    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    qputenv("TMPDIR", oldTmp);
}

} // namespace
