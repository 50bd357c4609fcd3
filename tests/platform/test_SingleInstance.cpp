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

} // namespace
