#include "framework/DrawingThreads.h"

#include "framework/CannotStart.h"
#include "framework/OnceDrawn.h"
#include "framework/ThreadRoom.h"

#include <QAccessible>
#include <QSemaphore>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <system_error>
#include <thread>

namespace {

// How long a started thread may take to run its first part. A start the system refused
// (the room taken between the trial and the start) is told only by this bound, since Qt
// reports it in a message alone.
constexpr int runningBoundMs = 10000;
// How long after a window's first paint the rest of the shared pool's threads are started.
constexpr int restAfterFirstPaintMs = 200;

// Whether the system starts a thread now, tried with one that ends at once: a pool
// whose thread would not start counts that thread as busy for good, and its end (the
// shared pool's, when the application ends) would wait for it for ever.
bool threadStarts()
{
    try {
        std::thread([] {}).join();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

// The shared pool's threads: how many it would make by itself, how many run, and
// whether a start it was handed went unanswered (then it gets no more).
struct SharedThreads {
    int wanted = 0;
    int running = 0;
    bool unanswered = false;
};
SharedThreads shared;

} // namespace

int DrawingThreads::start(QThreadPool* pool, int wanted, int running)
{
    pool->setExpiryTimeout(-1);
    struct Gate {
        QSemaphore running;
        QSemaphore release;
    };
    // Shared with the parts: one handed to a thread that never started is never destroyed.
    const auto gate = std::make_shared<Gate>();
    // Each part waits until all are let go, so that each takes a thread of its own.
    const auto part = [gate] {
        gate->running.release();
        gate->release.acquire();
    };
    // The threads running before take the first parts, so that each part after needs a new one.
    pool->setMaxThreadCount(std::max(running, 1));
    for (int i = 0; i < running; ++i)
        pool->start(part);
    // Threads held by other work that long are left to it: none is started beside them.
    const bool runningTook = gate->running.tryAcquire(running, runningBoundMs);
    // As many as asked for where a limit on address space leaves room for them: the
    // pool's other users (the album data, the password checks) keep their parallel work.
    const int fitting = running + std::max(ThreadRoom::fitting(wanted - running), running > 0 ? 0 : 1);
    int started = running;
    bool unanswered = false;
    while (runningTook && started < fitting && !unanswered && threadStarts()) {
        // Room for the one thread just seen to start: the pool makes no other.
        pool->setMaxThreadCount(started + 1);
        pool->start(part);
        if (gate->running.tryAcquire(1, runningBoundMs))
            ++started;
        else
            unanswered = true;
    }
    // Where a limit on threads stopped the count, one thread ends as soon as its part is
    // let go (the pool ends a thread it has more of than its maximum): the room it leaves
    // is the program's other work's, a process it starts among them.
    const bool atTheLimit = started > 1 && !unanswered && started < fitting;
    // A start that went unanswered counts as busy: with it in the count, the pool hands its
    // work to the threads that run and never makes another. Its part is let go too,
    // should it run after all: its thread is then one more kept.
    pool->setMaxThreadCount(started - (atTheLimit ? 1 : 0) + (unanswered ? 1 : 0));
    gate->release.release(started + (unanswered ? 1 : 0));
    return started - (atTheLimit ? 1 : 0);
}

bool DrawingThreads::startShared(const QString& program, Start start)
{
    // Qt's accessibility bridge, first asked for by an item view, connects to the session
    // bus on a thread of Qt's own and waits for that thread: it is made first, before the
    // drawing threads take the room a limit on threads leaves, and only where a thread
    // starts at all (else the wait would never end, and the program ends below).
    if (threadStarts())
        QAccessible::isActive();
    QThreadPool* pool = QThreadPool::globalInstance();
    shared.wanted = pool->maxThreadCount();
    shared.running = DrawingThreads::start(pool, start == Start::OneFirst ? 1 : shared.wanted);
    // An unanswered start leaves the pool one thread over those that run.
    shared.unanswered = pool->maxThreadCount() > shared.running;
    if (shared.running > 0)
        return true;
    CannotStart::say(QStringLiteral("%1 cannot start: the system would not start a thread for it, and without one no "
                                    "window can be drawn. A limit on the user's processes (ulimit -u) or on the "
                                    "program's memory (ulimit -v) is likely reached.")
                         .arg(program));
    return false;
}

QThreadPool* DrawingThreads::sharedStarted()
{
    return shared.running > 0 ? QThreadPool::globalInstance() : nullptr;
}

void DrawingThreads::startSharedRestOnceDrawn(QWidget* window)
{
    if (shared.running == 0)
        return;
    OnceDrawn::run(window, [] {
        QTimer::singleShot(restAfterFirstPaintMs, [] {
            if (!shared.unanswered)
                shared.running = start(QThreadPool::globalInstance(), shared.wanted, shared.running);
        });
    });
}
