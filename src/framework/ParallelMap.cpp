#include "framework/ParallelMap.h"

#include "framework/ThreadRoom.h"
#include <QThread>
#include <algorithm>
#include <climits>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace ParallelPasses {
namespace {

static_assert(sizeof(std::atomic<quint32>) == sizeof(quint32) && std::atomic<quint32>::is_always_lock_free,
              "the futex calls take an atomic word for a plain one");

// Waits while `word` holds `value` (or until a wake).
void waitWhile(std::atomic<quint32>& word, quint32 value)
{
    ::syscall(SYS_futex, reinterpret_cast<quint32*>(&word), FUTEX_WAIT_PRIVATE, value, nullptr, nullptr, 0);
}

void wake(std::atomic<quint32>& word, int count)
{
    ::syscall(SYS_futex, reinterpret_cast<quint32*>(&word), FUTEX_WAKE_PRIVATE, count, nullptr, nullptr, 0);
}

// Threads that sleep on one word until a pass begins, run it, and count themselves
// out; the thread that began it sleeps on the count until the last one is out. A
// pass costs one wake for all workers, each worker's sleep, and at most one wake and
// one sleep more, where a pool that takes each helper as a task of its own pays a
// lock and a wake per helper (and Qt's threads each set up an event loop).
// Never destroyed: its threads sleep until the process ends.
class Workers {
public:
    static Workers& shared()
    {
        static Workers* workers = new Workers;
        return *workers;
    }

    int count() const { return m_count; }

    void run(const std::function<void()>& work)
    {
        if (m_count == 0 || m_busy.exchange(true, std::memory_order_acquire)) {
            work();
            return;
        }
        m_work = &work;
        m_running.store(quint32(m_count), std::memory_order_relaxed);
        m_generation.fetch_add(1, std::memory_order_release);
        wake(m_generation, INT_MAX);
        work();
        for (quint32 left = m_running.load(std::memory_order_acquire); left != 0;
             left = m_running.load(std::memory_order_acquire))
            waitWhile(m_running, left);
        m_work = nullptr;
        m_busy.store(false, std::memory_order_release);
    }

private:
    // As many workers as the system will start, and a limit on address space leaves room
    // for, of one fewer than the processors, and
    // at most `mostWorkers`: a pass lasts milliseconds, and on more threads it ends no
    // sooner while each thread adds its start, its heap and its wakes.
    Workers() : m_count(started(ThreadRoom::fitting(std::min(QThread::idealThreadCount() - 1, mostWorkers)))) {}

    static constexpr int mostWorkers = 3;

    int started(int wanted)
    {
        int count = 0;
        try {
            for (; count < wanted; ++count)
                std::thread([this] { serve(); }).detach();
        } catch (const std::system_error&) {
        }
        return count;
    }

    void serve()
    {
        quint32 done = 0;
        for (;;) {
            quint32 now = m_generation.load(std::memory_order_acquire);
            while (now == done) {
                waitWhile(m_generation, done);
                now = m_generation.load(std::memory_order_acquire);
            }
            done = now;
            (*m_work)();
            if (m_running.fetch_sub(1, std::memory_order_acq_rel) == 1)
                wake(m_running, 1);
        }
    }

    // Declared first: the workers begin to sleep on them while the count is made.
    std::atomic<quint32> m_generation = 0;
    std::atomic<quint32> m_running = 0;
    std::atomic<bool> m_busy = false; // a pass holds the workers
    const std::function<void()>* m_work = nullptr;
    const int m_count;
};

} // namespace

void run(const std::function<void()>& work)
{
    Workers::shared().run(work);
}

int threadCount()
{
    return Workers::shared().count() + 1;
}

} // namespace ParallelPasses
