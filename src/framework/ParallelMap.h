#pragma once

#include <QList>
#include <QtConcurrent>
#include <type_traits>

// The items mapped through `map`, in order: on worker threads when there are enough
// of them to repay starting the threads, else here.
template <typename T, typename Map>
auto parallelMapped(const QList<T>& items, Map map)
{
    using Result = std::decay_t<std::invoke_result_t<Map, const T&>>;
    constexpr qsizetype worthThreads = 64;
    if (items.size() >= worthThreads)
        return QList<Result>(QtConcurrent::blockingMapped(items, map));
    QList<Result> results;
    results.reserve(items.size());
    for (const T& item : items)
        results.append(std::invoke(map, item));
    return results;
}
