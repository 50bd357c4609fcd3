#pragma once

#include <QList>
#include <QThread>
#include <QtConcurrent>
#include <algorithm>
#include <numeric>
#include <type_traits>

// The items mapped through `map`, in order: on worker threads when there are enough
// of them to repay starting the threads, else here. The workers take a few blocks
// each and write each result straight to its place, so that nothing passes between
// the threads item by item.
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
    const qsizetype blockCount = std::min<qsizetype>(items.size(), QThread::idealThreadCount() * blocksPerThread);
    QList<qsizetype> blocks(blockCount);
    std::iota(blocks.begin(), blocks.end(), 0);
    QtConcurrent::blockingMap(blocks, [&](qsizetype block) {
        mapRange(items.size() * block / blockCount, items.size() * (block + 1) / blockCount);
    });
    return results;
}
