// Work begun ahead is done where the system starts no more threads: on the thread the
// shared pool keeps, when the program keeps one, else on the asking thread once the
// result is wanted. Each case runs in a child of its own, which a wait that would never
// end fails by its alarm.
#include "NoRoomForThreads.h"
#include "framework/DrawingThreads.h"
#include "framework/WorkAhead.h"

#include <QThread>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class WorkAheadTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

} // namespace

TEST_F(WorkAheadTest, WhereNoThreadCanBeMadeTheKeptThreadOrTheAskingOneDoesTheWork)
{
    const struct {
        const char* name;
        bool poolKept;
    } cases[] = {{"the shared pool keeps a thread", true}, {"no thread kept", false}};
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                if (c.poolKept
                    && !DrawingThreads::startShared(QStringLiteral("Shelvana"), DrawingThreads::Start::OneFirst))
                    _exit(2);
                leaveNoRoomForThreads();
                const QThread* asking = QThread::currentThread();
                const auto first = WorkAhead::begin([] { return QThread::currentThread(); });
                const auto second = WorkAhead::begin([] { return 42; });
                const bool elsewhere = first.get() != asking;
                _exit(elsewhere == c.poolKept && second.get() == 42 ? 0 : 3);
            },
            ::testing::ExitedWithCode(0), "")
            << c.name;
    }
}
