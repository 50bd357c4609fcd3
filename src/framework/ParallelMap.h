#pragma once

#include <QList>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <type_traits>

// The items mapped through `map`, in order: on worker threads when there are enough
// of them to repay waking the threads, else here. This thread works too; the workers
// the shared pool has free take blocks from a common counter and write each result
// straight to its place, so that nothing passes between the threads item by item, and
// a pass wakes each worker once. `map` must not throw.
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
    const int threads = QThread::idealThreadCount();
    const qsizetype blockCount = std::min<qsizetype>(items.size(), threads * blocksPerThread);
    std::atomic<qsizetype> next = 0;
    const auto work = [&] {
        for (qsizetype block = next++; block < blockCount; block = next++)
            mapRange(items.size() * block / blockCount, items.size() * (block + 1) / blockCount);
    };
    QSemaphore finished;
    int helpers = 0;
    while (helpers < threads - 1 && QThreadPool::globalInstance()->tryStart([&] {
        work();
        finished.release();
    }))
        ++helpers;
    work();
    finished.acquire(helpers);
    return results;
}
