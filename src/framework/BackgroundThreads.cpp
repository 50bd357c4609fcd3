#include "framework/BackgroundThreads.h"

#include "framework/ThreadRoom.h"

#include <system_error>

BackgroundThreads::BackgroundThreads(int most) : m_most(most) {}

BackgroundThreads::~BackgroundThreads()
{
    std::deque<std::function<void()>> dropped;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_ending = true;
        dropped.swap(m_items);
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
    m_stepper.reset();
    // Only now, with no item running, do the dropped items end their futures.
}

void BackgroundThreads::hand(std::function<void()> item)
{
    if (!std::exchange(m_started, true)) {
        try {
            for (int wanted = ThreadRoom::fitting(m_most); int(m_threads.size()) < wanted;)
                m_threads.emplace_back([this] { serve(); });
        } catch (const std::system_error&) {
            // The system would start no more: those that started take the work.
        }
        if (m_threads.empty())
            m_stepper = std::make_unique<QObject>();
    }
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_items.push_back(std::move(item));
    }
    if (!m_stepper)
        return m_wake.notify_one();
    if (!std::exchange(m_stepPosted, true))
        QMetaObject::invokeMethod(
            m_stepper.get(), [this] { stepOn(); }, Qt::QueuedConnection);
}

void BackgroundThreads::serve()
{
    for (;;) {
        std::function<void()> item;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_ending || !m_items.empty(); });
            if (m_ending)
                return;
            item = std::move(m_items.front());
            m_items.pop_front();
        }
        item();
    }
}

// One item, then the next in a later turn of the event loop, which paints and takes
// the user's input between them.
void BackgroundThreads::stepOn()
{
    std::function<void()> item;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        item = std::move(m_items.front());
        m_items.pop_front();
        m_stepPosted = !m_items.empty();
    }
    if (m_stepPosted)
        QMetaObject::invokeMethod(
            m_stepper.get(), [this] { stepOn(); }, Qt::QueuedConnection);
    item();
}
