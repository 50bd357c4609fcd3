#pragma once

#include <QList>
#include <algorithm>
#include <atomic>
#include <functional>
#include <type_traits>

namespace ParallelPasses {
// Runs `work` on this thread and on each of the program's workers, and returns once
// every run has returned; `work` shares itself out. While another pass holds the
// workers (one running on another thread, or this one called from inside a pass),
// `work` runs here alone. How many threads run it at most: the workers and this one.
void run(const std::function<void()>& work);
int threadCount();
} // namespace ParallelPasses

// The items mapped through `map`, in order: on the program's worker threads as well
// when there are enough of them to repay waking the threads, else here. The threads
// take blocks from a common counter and write each result straight to its place, so
// that nothing passes between the threads item by item, and a pass wakes each worker
// once. `map` must not throw.
template <typename T, typename Map>
auto parallelMapped(const QList<T>& items, Map map)
{
    using Result = std::decay_t<std::invoke_result_t<Map, const T&>>;
    constexpr qsizetype worthThreads = 64;
    constexpr qsizetype blocksPerThread = 4;
    QList<Result> results(items.size());
    Result* out = results.data();
    const auto mapRange = [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i)
            out[i] = std::invoke(map, items[i]);
    };
    if (items.size() < worthThreads) {
        mapRange(0, items.size());
        return results;
    }
    const qsizetype blockCount = std::min<qsizetype>(items.size(), ParallelPasses::threadCount() * blocksPerThread);
    std::atomic<qsizetype> next = 0;
    ParallelPasses::run([&] {
        for (qsizetype block = next++; block < blockCount; block = next++)
            mapRange(items.size() * block / blockCount, items.size() * (block + 1) / blockCount);
    });
    return results;
}
