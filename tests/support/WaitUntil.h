#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <QtCore/qtestsupport_core.h>
#include <QtWidgets/qtestsupport_widgets.h>
#include <algorithm>
#include <functional>

// How long a test waits for what arrives later: a timer's tick, a thread's result, a
// window the window system shows, an object deleted later. A wait ends as soon as its
// condition holds, so the bound costs nothing when all is well; it is generous because a
// loaded machine or the sanitizer build runs many times slower than an idle one.
inline constexpr int waitBoundMs = 30000;

// Runs the event loop until the condition holds or the bound has passed; answers the
// condition.
inline bool waitUntil(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, waitBoundMs);
}

// As waitUntil, but runs no events meanwhile: for a test that must let nothing happen
// in this process between two looks (an event loop that wakes makes a snapshot look again),
// and for a wait outside the main thread's event loop (another thread, a hook the code
// under test calls there).
inline bool waitQuietlyUntil(const std::function<bool()>& condition)
{
    const QDeadlineTimer deadline(waitBoundMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

// Until the window system has made the window active (it has the keys) or shown it.
inline bool waitUntilActive(QWidget* window)
{
    return QTest::qWaitForWindowActive(window, waitBoundMs);
}
inline bool waitUntilExposed(QWidget* window)
{
    return QTest::qWaitForWindowExposed(window, waitBoundMs);
}

// For a check that something does not happen at a timer of the program: runs the event
// loop until a timer of the same interval beside it has fired `turns` times, so that the
// program's timer has had about as many turns, however slow the machine.
inline bool waitForTurns(int intervalMs, int turns)
{
    int fired = 0;
    QTimer beside;
    QObject::connect(&beside, &QTimer::timeout, [&fired] { ++fired; });
    beside.start(intervalMs);
    return waitUntil([&fired, turns] { return fired >= turns; });
}

// For a check that something the code would post for later (a queued call) did not happen:
// runs the event loop until what was posted before this call has run.
inline bool waitForPostedEvents()
{
    QObject marker;
    bool reached = false;
    QMetaObject::invokeMethod(
        &marker, [&reached] { reached = true; }, Qt::QueuedConnection);
    return waitUntil([&reached] { return reached; });
}

// For a check that something does not happen, where nothing marks the moment it would
// have: runs the event loop for the given while. What can be waited for goes through
// the functions above.
inline void letEventsRunFor(int ms)
{
    QTest::qWait(ms);
}

// As letEventsRunFor, ending early when the condition fails: answers whether it held
// throughout.
inline bool holdsFor(int ms, const std::function<bool()>& condition)
{
    return !QTest::qWaitFor([&] { return !condition(); }, ms);
}

// As holdsFor, but runs no events: for a thread of a test other than its main one, or
// a pace kept where no event loop runs.
inline bool holdsQuietlyFor(int ms, const std::function<bool()>& condition)
{
    const QDeadlineTimer deadline(ms);
    while (condition()) {
        if (deadline.hasExpired())
            return true;
        QThread::msleep(std::min<qint64>(10, deadline.remainingTime()));
    }
    return false;
}
