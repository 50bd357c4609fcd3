#pragma once

#include <functional>
#include <mutex>

// A step that only tests set, run on another thread than the one that sets it: the
// hook is copied under a lock and run outside it, so a test may set or clear it while
// the step runs.
class TestHook {
public:
    void set(std::function<void()> hook)
    {
        const std::lock_guard lock(m_mutex);
        m_hook = std::move(hook);
    }
    void run() const
    {
        std::function<void()> hook;
        {
            const std::lock_guard lock(m_mutex);
            hook = m_hook;
        }
        if (hook)
            hook();
    }

private:
    mutable std::mutex m_mutex;
    std::function<void()> m_hook;
};
