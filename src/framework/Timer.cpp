/*
 * Wraps a QTimer whose timeout runs fire(); setMode arms or stops it, and fire clears mode 1
 * before checking shouldFire and emitting Action.
 */
#include "framework/Timer.h"

#include "framework/RuntimeException.h"

Timer::Timer(QObject* parent) : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &Timer::fire);
}

void Timer::setPeriod(int milliseconds)
{
    if (milliseconds < 0)
        throw OutOfBoundsException(QStringLiteral("Timer period below 0: %1").arg(milliseconds));
    m_period = milliseconds;
    // A new period takes effect at once only while armed, and restarts the count.
    if (m_mode != 0)
        m_timer.start(m_period);
}

void Timer::setMode(int mode)
{
    if (mode < 0 || mode > 2)
        throw OutOfBoundsException(QStringLiteral("Timer mode outside 0 to 2: %1").arg(mode));
    m_mode = mode;
    if (mode == 0) {
        m_timer.stop();
        return;
    }
    armed();
    m_timer.setSingleShot(mode == 1);
    m_timer.start(m_period);
}

void Timer::fire()
{
    if (m_mode == 1)
        m_mode = 0;
    // A false answer stops a repeating timer too, through setMode(0).
    if (!shouldFire()) {
        setMode(0);
        return;
    }
    emit Action();
}
