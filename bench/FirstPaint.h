#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <dlfcn.h>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

// For the start-up benchmark's programs: once `watched` has been painted while
// `ready` holds, prints "painted" on standard output and calls `then`, which by
// default ends the process at once (the run is measured up to here; how the
// program would end is not).
inline void reportFirstPaint(
    QWidget* watched, std::function<bool()> ready, std::function<void()> then = [] { _exit(0); })
{
    class Watcher : public QObject {
    public:
        Watcher(QWidget* watched, std::function<bool()> ready, std::function<void()> then)
            : QObject(watched), m_ready(std::move(ready)), m_then(std::move(then))
        {
        }
        bool eventFilter(QObject* object, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && !m_seen && m_ready()) {
                m_seen = true;
                // Posted: it runs once this paint, and the flush of the window, are done.
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        std::fputs("painted\n", stdout);
                        std::fflush(stdout);
                        m_then();
                    },
                    Qt::QueuedConnection);
            }
            return QObject::eventFilter(object, event);
        }

    private:
        std::function<bool()> m_ready;
        std::function<void()> m_then;
        bool m_seen = false;
    };
    watched->installEventFilter(new Watcher(watched, std::move(ready), std::move(then)));
}

// The second report: the process's peak resident memory so far, in kB, on a line
// "peak-rss N", and with the benchmark's heap counter preloaded the peak of its heap,
// in kB, on a line "peak-heap N"; then the process ends at once.
inline void reportPeakMemoryAndExit()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak-rss %ld\n", usage.ru_maxrss);
    using PeakHeapKb = long (*)();
    if (const auto peakHeapKb = reinterpret_cast<PeakHeapKb>(dlsym(RTLD_DEFAULT, "shvBenchPeakHeapKb")))
        std::printf("peak-heap %ld\n", peakHeapKb());
    std::fflush(stdout);
    _exit(0);
}

// $SHV_BENCH_PEAK set: the run goes on past its first paint to the memory report.
inline bool peakReportWanted()
{
    return !qEnvironmentVariableIsEmpty("SHV_BENCH_PEAK");
}
