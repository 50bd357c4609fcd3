#include "framework/DrawingThreads.h"

#include "framework/CannotStart.h"
#include "framework/ThreadRoom.h"

#include <QAccessible>
#include <QEvent>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>

namespace {

// Only where a refusal went unreported: how long a started thread may take to run.
constexpr int runningBoundMs = 10000;
// How long after a window's first paint the rest of the shared pool's threads are kept.
constexpr int restAfterFirstPaintMs = 200;

std::atomic<QtMessageHandler> forwarded = nullptr;
std::atomic<const QThread*> starting = nullptr;
bool refused = false; // written and read by the starting thread alone

// QThread reports a thread the system would not start (or could not give its stack) in
// a message of its own, on the thread that asked for it; every message goes on to the
// handler before.
void noteRefusal(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if ((type == QtWarningMsg || type == QtCriticalMsg) && QThread::currentThread() == starting.load())
        refused = true;
    if (const QtMessageHandler next = forwarded.load())
        next(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, message)));
}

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

// Starts `part` in `pool` as the start of a thread; false when the system would not start it.
bool startedThread(QThreadPool* pool, std::function<void()> part)
{
    starting = QThread::currentThread();
    refused = false;
    forwarded = qInstallMessageHandler(noteRefusal);
    pool->start(std::move(part));
    qInstallMessageHandler(forwarded.exchange(nullptr));
    starting = nullptr;
    return !refused;
}

// The shared pool's threads: how many it would make by itself, how many are kept, and
// whether a start it was handed was refused (then it gets no more).
struct SharedThreads {
    int wanted = 0;
    int kept = 0;
    bool refused = false;
};
SharedThreads shared;

// Keeps the rest of the shared pool's threads a moment after the first paint of the
// window it filters, once what came with that paint is handled.
class AfterFirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(restAfterFirstPaintMs, this, [this] {
                if (!shared.refused)
                    shared.kept = DrawingThreads::keep(QThreadPool::globalInstance(), shared.wanted, shared.kept);
                deleteLater();
            });
        }
        return false;
    }
};

} // namespace

int DrawingThreads::keep(QThreadPool* pool, int wanted, int kept)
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
    // The threads kept before take the first parts, so that each part after needs a new one.
    pool->setMaxThreadCount(std::max(kept, 1));
    for (int i = 0; i < kept; ++i)
        pool->start(part);
    // As many as asked for where a limit on address space leaves room for them: the
    // pool's other users (the album data, the password checks) keep their parallel work.
    const int fitting = kept + std::max(ThreadRoom::fitting(wanted - kept), kept > 0 ? 0 : 1);
    int started = kept;
    bool anyRefused = false;
    while (started < fitting && !anyRefused && threadStarts()) {
        // Room for the one thread just seen to start: the pool makes no other.
        pool->setMaxThreadCount(started + 1);
        if (startedThread(pool, part))
            ++started;
        else
            anyRefused = true;
    }
    const int running = gate->running.tryAcquire(started, runningBoundMs) ? started : gate->running.available();
    // Where a limit on threads stopped the count, one kept thread ends as soon as its part
    // is let go (the pool ends a thread it has more of than its maximum): the room it
    // leaves is the program's other work's, a process it starts among them.
    const bool atTheLimit = started > 1 && !anyRefused && started < fitting;
    // A thread that did not start all the same (the room taken meanwhile) holds its part
    // for good and counts as busy: with it in the count, the pool hands its work to the
    // threads it has and never makes another.
    pool->setMaxThreadCount(started - (atTheLimit ? 1 : 0) + (anyRefused ? 1 : 0));
    gate->release.release(started);
    return running - (atTheLimit ? 1 : 0);
}

bool DrawingThreads::keepShared(const QString& program, Start start)
{
    // Qt's accessibility bridge, first asked for by an item view, connects to the session
    // bus on a thread of Qt's own and waits for that thread: it is made first, before the
    // drawing threads take the room a limit on threads leaves, and only where a thread
    // starts at all (else the wait would never end, and the program ends below).
    if (threadStarts())
        QAccessible::isActive();
    QThreadPool* pool = QThreadPool::globalInstance();
    shared.wanted = pool->maxThreadCount();
    shared.kept = keep(pool, start == Start::OneFirst ? 1 : shared.wanted);
    // A refused start leaves the pool one thread over those that run.
    shared.refused = pool->maxThreadCount() > shared.kept;
    if (shared.kept > 0)
        return true;
    CannotStart::say(QStringLiteral("%1 cannot start: the system would not start a thread for it, and without one no "
                                    "window can be drawn. A limit on the user's processes (ulimit -u) or on the "
                                    "program's memory (ulimit -v) is likely reached.")
                         .arg(program));
    return false;
}

QThreadPool* DrawingThreads::sharedKept()
{
    return shared.kept > 0 ? QThreadPool::globalInstance() : nullptr;
}

void DrawingThreads::keepSharedRestOnceDrawn(QWidget* window)
{
    window->installEventFilter(new AfterFirstPaint(window));
}
