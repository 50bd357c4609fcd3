#include "framework/Clock.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QStyleHints>
#include <QThread>
#include <QTimer>

namespace {
std::optional<qint64> fake;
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
    return microseconds() * 60 / 1000000;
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

void Clock::setFakeDelay(std::function<void(double)> delay)
{
    fakeDelay = std::move(delay);
}
