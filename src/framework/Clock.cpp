/*
 * Each clock reads either a fake value a test set or its real source: an elapsed timer, started at
 * its first read, for microseconds and ticks, and the system's real-time clock for wall time.
 * delay() calls a fake wait where one is set. Otherwise it sleeps while any EventsHeld lives, or
 * else runs a local event loop that excludes user input.
 */
#include "framework/Clock.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QStyleHints>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <ctime>
#include <limits>

namespace {
std::optional<qint64> fake;
// Read on the threads that list folders and load thumbnails as well.
constexpr qint64 realtimeRuns = std::numeric_limits<qint64>::min();
// The least qint64 marks that no fake is set, so the fake needs only one atomic, which other
// threads read without a lock.
std::atomic<qint64> fakeRealtime{realtimeRuns};
std::function<void(double)> fakeDelay;
int eventsHeld = 0;

const QElapsedTimer& sinceStart()
{
    static const QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}

void waitWithoutInput(double seconds)
{
    if (seconds <= 0)
        return;
    if (eventsHeld > 0) {
        QThread::msleep(qRound(seconds * 1000));
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(qRound(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
} // namespace

qint64 Clock::microseconds()
{
    return fake ? *fake : sinceStart().nsecsElapsed() / 1000;
}

qint64 Clock::ticks()
{
    // Rounded down: 1,000,000 microseconds give 60 ticks.
    return microseconds() * 60 / 1000000;
}

qint64 Clock::realtimeNs()
{
    if (const qint64 now = fakeRealtime.load(std::memory_order_relaxed); now != realtimeRuns)
        return now;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

qint64 Clock::doubleClickTicks()
{
    return qint64(QGuiApplication::styleHints()->mouseDoubleClickInterval()) * 60 / 1000;
}

void Clock::delay(double seconds)
{
    if (fakeDelay)
        fakeDelay(seconds);
    else
        waitWithoutInput(seconds);
}

Clock::EventsHeld::EventsHeld()
{
    ++eventsHeld;
}

Clock::EventsHeld::~EventsHeld()
{
    --eventsHeld;
}

void Clock::setFakeMicroseconds(std::optional<qint64> now)
{
    fake = now;
}

void Clock::setFakeRealtimeNs(std::optional<qint64> now)
{
    fakeRealtime.store(now.value_or(realtimeRuns), std::memory_order_relaxed);
}

void Clock::setFakeDelay(std::function<void(double)> delay)
{
    fakeDelay = std::move(delay);
}
