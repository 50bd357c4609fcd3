/*
 * Marks every process started under this test process with one environment entry that names the
 * record file, where the stub applications append their process ids. The program's process table
 * is filtered to processes that carry that exact entry, read from /proc. After each test, the
 * listener goes through the recorded ids, ends those still under this test, empties the record and
 * fails the test if it found any. watchStubProcesses must run first, since both checks compare
 * against the entry it sets.
 */
#include "StubWatch.h"

#include "HeldProcesses.h"
#include "WaitUntil.h"
#include "platform/ProcessList.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

constexpr char recordVariable[] = "SHV_STUB_RECORD";

// "SHV_STUB_RECORD=<record>": every process started under this test process inherits it.
QByteArray& entry()
{
    static QByteArray entry;
    return entry;
}

class StrayStubCheck : public ::testing::EmptyTestEventListener {
public:
    explicit StrayStubCheck(const QString& record) : m_record(record) {}

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        // Each recorded id goes to strays with startedUnderThisTest as the test, so an id that has
        // ended or belongs to no process of this test is left alone.
        HeldProcesses strays;
        for (const qint64 pid : recorded())
            strays.killIf(pid, &startedUnderThisTest);
        waitQuietlyUntil([&strays] { return strays.allEnded(); });
        // Emptying the record means the next test looks only at stubs started since.
        QFile(m_record).resize(0);
        EXPECT_EQ(strays.size(), 0) << "stub process(es) outlived the test, now ended";
    }

private:
    QList<qint64> recorded() const
    {
        QFile file(m_record);
        QList<qint64> pids;
        if (!file.open(QIODevice::ReadOnly))
            return pids;
        // A line that does not parse as a positive number, such as the empty one after the last
        // newline, reads as 0 and is skipped.
        for (const QByteArray& line : file.readAll().split('\n'))
            if (const qint64 pid = line.toLongLong(); pid > 0)
                pids << pid;
        return pids;
    }

    QString m_record;
};

} // namespace

bool startedUnderThisTest(qint64 pid)
{
    QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
    // The whole entry, value included, must match, so a process of another test process, which
    // names another record, does not. An ended process's environment reads empty.
    return environment.open(QIODevice::ReadOnly) && environment.readAll().split('\0').contains(entry());
}

QProcessEnvironment environmentOutsideThisTest()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QString::fromLatin1(recordVariable));
    return environment;
}

void watchStubProcesses(const QString& record)
{
    // The entry is set before the table filter is installed, since the filter compares against it.
    entry() = QByteArray(recordVariable) + '=' + QFile::encodeName(record);
    qputenv(recordVariable, QFile::encodeName(record));
    ProcessList::setTableFilter(&startedUnderThisTest);
    ::testing::UnitTest::GetInstance()->listeners().Append(new StrayStubCheck(record));
}
