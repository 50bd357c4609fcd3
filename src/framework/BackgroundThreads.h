#pragma once

#include <QFuture>
#include <QList>
#include <QObject>
#include <QPromise>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

// Threads of one part of the program for work it hands off and takes up as it comes:
// started when work is first handed over, as many as the system starts and a limit on
// address space leaves room for, up to the most asked for, and kept while the part
// lasts. Where the system starts none, the work is done on the thread that hands it
// over, one item between two turns of its event loop: nothing waits for a thread that
// never started. The end of the part drops what was not begun (its futures end
// canceled) and waits only for the items being done.
class BackgroundThreads {
public:
    explicit BackgroundThreads(int most);
    ~BackgroundThreads();
    BackgroundThreads(const BackgroundThreads&) = delete;
    BackgroundThreads& operator=(const BackgroundThreads&) = delete;

    // Each job mapped through `map`, its result reported at the job's index as soon as
    // it is made; with one thread, in the jobs' order. A canceled future's jobs not yet
    // begun are passed over. `map` must not throw.
    template <typename Job, typename Map>
    auto mapped(QList<Job> jobs, Map map) -> QFuture<std::decay_t<std::invoke_result_t<Map, const Job&>>>
    {
        using Result = std::decay_t<std::invoke_result_t<Map, const Job&>>;
        struct Mapping {
            Mapping(QList<Job> jobs, Map map) : jobs(std::move(jobs)), map(std::move(map)), left(this->jobs.size()) {}
            QPromise<Result> promise;
            const QList<Job> jobs;
            Map map;
            std::atomic<qsizetype> left;
        };
        auto mapping = std::make_shared<Mapping>(std::move(jobs), std::move(map));
        const qsizetype count = mapping->jobs.size();
        mapping->promise.start();
        QFuture<Result> future = mapping->promise.future();
        if (count == 0)
            mapping->promise.finish();
        for (qsizetype index = 0; index < count; ++index)
            hand([mapping, index] {
                if (!mapping->promise.isCanceled())
                    mapping->promise.addResult(std::invoke(mapping->map, mapping->jobs[index]), index);
                if (--mapping->left == 0)
                    mapping->promise.finish();
            });
        return future;
    }

    // How many threads took the work; 0 before any was handed over, and where none started.
    int threadCount() const { return int(m_threads.size()); }

private:
    void hand(std::function<void()> item);
    void serve();
    void stepOn();

    const int m_most;
    bool m_started = false;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_items;
    bool m_ending = false;
    bool m_stepPosted = false;
    // Takes the steps on the handing thread, where no thread started; its end drops them.
    std::unique_ptr<QObject> m_stepper;
};
