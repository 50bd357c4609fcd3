#pragma once

#include "framework/DrawingThreads.h"

#include <QThreadPool>
#include <future>
#include <memory>
#include <type_traits>

// Work begun now for a result wanted later. Where the shared pool keeps its threads (see
// DrawingThreads::startShared) it runs there, after the work handed to the pool before,
// and no thread is made for it; else when the result is first wanted, on the thread
// that wants it. Work on the pool must not wait for the pool.
namespace WorkAhead {
template <typename Work>
std::shared_future<std::invoke_result_t<Work&>> begin(Work work)
{
    using Result = std::invoke_result_t<Work&>;
    QThreadPool* pool = DrawingThreads::sharedStarted();
    if (!pool)
        return std::async(std::launch::deferred, std::move(work)).share();
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
    std::shared_future<Result> result = task->get_future().share();
    pool->start([task] { (*task)(); });
    return result;
}
} // namespace WorkAhead
