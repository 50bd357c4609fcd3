#include "StubWatch.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

constexpr char recordVariable[] = "SHV_STUB_RECORD";

// Whether the process runs with this environment entry: a stub of this test
// process, not another that took its id since. A process that has ended (a zombie
// included) shows no environment.
bool runsWith(qint64 pid, const QByteArray& entry)
{
    QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
    return environment.open(QIODevice::ReadOnly) && environment.readAll().split('\0').contains(entry);
}

class StrayStubCheck : public ::testing::EmptyTestEventListener {
public:
    explicit StrayStubCheck(const QString& record)
        : m_record(record), m_entry(QByteArray(recordVariable) + '=' + QFile::encodeName(record))
    {
    }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        const QList<qint64> strays = runningStubs();
        for (const qint64 pid : strays)
            ::kill(pid_t(pid), SIGKILL);
        const QDeadlineTimer deadline(5000);
        while (!runningStubs().isEmpty() && !deadline.hasExpired())
            QThread::msleep(10);
        QFile(m_record).resize(0);
        EXPECT_TRUE(strays.isEmpty()) << strays.size() << " stub process(es) outlived the test, now ended";
    }

private:
    QList<qint64> runningStubs() const
    {
        QFile file(m_record);
        QList<qint64> running;
        if (!file.open(QIODevice::ReadOnly))
            return running;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (const qint64 pid = line.toLongLong(); pid > 0 && runsWith(pid, m_entry))
                running << pid;
        return running;
    }

    QString m_record;
    QByteArray m_entry;
};

} // namespace

void watchStubProcesses(const QString& record)
{
    qputenv(recordVariable, QFile::encodeName(record));
    ::testing::UnitTest::GetInstance()->listeners().Append(new StrayStubCheck(record));
}
