#pragma once

#include <QElapsedTimer>

#include <ctime>
#include <functional>
#include <vector>

// Timings of one alternative of a benchmark: wall time and the process's CPU time
// (user and system, every thread) beside it, in milliseconds.
struct Times {
    std::vector<double> wall, cpu;
};

inline double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

inline void timed(Times& times, const std::function<void()>& work)
{
    const double cpu = cpuMs();
    QElapsedTimer timer;
    timer.start();
    work();
    times.wall.push_back(timer.nsecsElapsed() / 1e6);
    times.cpu.push_back(cpuMs() - cpu);
}
