#include "framework/Clock.h"

#include <QElapsedTimer>

namespace {
std::optional<qint64> fake;

const QElapsedTimer& sinceStart()
{
    static const QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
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

void Clock::setFakeMicroseconds(std::optional<qint64> now)
{
    fake = now;
}
