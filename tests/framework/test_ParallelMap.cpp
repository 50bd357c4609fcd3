#include "framework/ParallelMap.h"

#include <gtest/gtest.h>

#include <QThread>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <numeric>
#include <set>
#include <thread>

namespace {

QList<int> numbers(int count)
{
    QList<int> items(count);
    std::iota(items.begin(), items.end(), 0);
    return items;
}

QList<int> doubled(const QList<int>& items)
{
    QList<int> result;
    for (int item : items)
        result.append(item * 2);
    return result;
}

} // namespace

TEST(ParallelMap, ResultsComeInTheItemsOrderAtAnySize)
{
    for (int count : {0, 1, 63, 64, 65, 1000, 100003}) {
        SCOPED_TRACE(count);
        const QList<int> items = numbers(count);
        EXPECT_EQ(parallelMapped(items, [](int item) { return item * 2; }), doubled(items));
    }
}

// Each item waits (within a bound) until a second thread has mapped one: a pass that
// left it to this thread alone would wait out the bound.
TEST(ParallelMap, APassIsSharedWithTheWorkers)
{
    if (QThread::idealThreadCount() < 2)
        GTEST_SKIP() << "one processor: no workers";
    std::mutex lock;
    std::condition_variable entered;
    std::set<std::thread::id> threads;
    bool waitedOut = false;
    const QList<int> items = numbers(4000);
    const QList<int> results = parallelMapped(items, [&](int item) {
        std::unique_lock locked(lock);
        threads.insert(std::this_thread::get_id());
        entered.notify_all();
        if (!entered.wait_for(locked, std::chrono::seconds(30), [&] { return threads.size() > 1 || waitedOut; }))
            waitedOut = true;
        return item * 2;
    });
    EXPECT_EQ(results, doubled(items));
    EXPECT_FALSE(waitedOut) << "no worker took a share";
}

// A pass from a thread of its own while another runs, and a pass begun inside a
// pass, run where they are asked, beside the workers' pass.
TEST(ParallelMap, PassesAtOnceAndWithinAPassAllFinish)
{
    const QList<int> items = numbers(5000);
    for (int round = 0; round < 50; ++round) {
        auto other = std::async(std::launch::async,
                                [&] { return parallelMapped(items, [](int item) { return item * 2; }); });
        const QList<int> nested = parallelMapped(numbers(64), [&](int item) {
            return parallelMapped(numbers(100), [item](int inner) { return item + inner; }).last();
        });
        EXPECT_EQ(other.get(), doubled(items));
        ASSERT_EQ(nested.size(), 64);
        EXPECT_EQ(nested.last(), 63 + 99);
    }
}
