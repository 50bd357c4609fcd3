/*
 * Gives the custom controls their time: ticks in sixtieths of a second and a wait that holds back
 * user input. Each can be swapped for a test function kept in a function-local static, and an
 * empty function falls back to the real one.
 */
#include "mainwindow/ControlClock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace ControlClock {
namespace {

std::function<qint64()>& tickSource()
{
    static std::function<qint64()> source;
    return source;
}

std::function<void(double)>& delayer()
{
    static std::function<void(double)> d;
    return d;
}

qint64 systemTicks()
{
    QElapsedTimer timer;
    timer.start();
    return timer.msecsSinceReference() * 60 / 1000;  // monotonic clock: since boot
}

void waitWithoutInput(double seconds)
{
    if (seconds <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(qRound(seconds * 1000), &loop, &QEventLoop::quit);
    // Timers and painting keep running during the wait, but clicks and keys are held until it
    // ends.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

qint64 Ticks()
{
    // The real clock is read only while no test source is set.
    return tickSource() ? tickSource()() : systemTicks();
}

qint64 doubleClickTicks()
{
    return QApplication::doubleClickInterval() * 60 / 1000;
}

void Delay(double seconds)
{
    if (delayer())
        delayer()(seconds);
    else
        waitWithoutInput(seconds);
}

void setTickSource(std::function<qint64()> source)
{
    tickSource() = std::move(source);
}

void setDelayer(std::function<void(double)> d)
{
    delayer() = std::move(d);
}

} // namespace ControlClock
