#pragma once

#include <QElapsedTimer>
#include <sys/resource.h>

// Wall time and the CPU time (user + system) spent meanwhile, both in milliseconds.
// `who` is RUSAGE_SELF (every thread of this process) or RUSAGE_CHILDREN (the child
// processes waited for since).
class Stopwatch {
public:
    explicit Stopwatch(int who = RUSAGE_SELF) : m_who(who) { restart(); }

    void restart()
    {
        m_cpuStart = cpuMs();
        m_wall.start();
    }
    double wallMs() const { return m_wall.nsecsElapsed() / 1e6; }
    double cpuElapsedMs() const { return cpuMs() - m_cpuStart; }

private:
    double cpuMs() const
    {
        rusage usage{};
        getrusage(m_who, &usage);
        const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
        return ms(usage.ru_utime) + ms(usage.ru_stime);
    }

    int m_who;
    double m_cpuStart = 0;
    QElapsedTimer m_wall;
};
