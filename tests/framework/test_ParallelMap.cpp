#include "framework/ParallelMap.h"

#include <gtest/gtest.h>

#include <QThread>
#include <future>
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

TEST(ParallelMap, AWideningPassUsesTheWorkersAndReturnsWhenAllAreDone)
{
    if (QThread::idealThreadCount() < 2)
        GTEST_SKIP() << "one processor: no workers";
    std::mutex lock;
    std::set<std::thread::id> threads;
    const QList<int> items = numbers(4000);
    const QList<int> results = parallelMapped(items, [&](int item) {
        const std::lock_guard locked(lock);
        threads.insert(std::this_thread::get_id());
        return item * 2;
    });
    EXPECT_EQ(results, doubled(items));
    EXPECT_GT(threads.size(), 1u);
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
