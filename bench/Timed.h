#pragma once

#include "Stopwatch.h"

#include <cstdio>
#include <functional>
#include <vector>

// Timings of one alternative of a benchmark: wall time and the process's CPU time
// (user and system, every thread) beside it, in milliseconds.
struct Times {
    std::vector<double> wall, cpu;
};

inline void timed(Times& times, const std::function<void()>& work)
{
    const Stopwatch stopwatch;
    work();
    times.wall.push_back(stopwatch.wallMs());
    times.cpu.push_back(stopwatch.cpuElapsedMs());
}

// The closing line of a benchmark for one target ratio.
inline void printTarget(const char* what, double ratio, double target)
{
    printf("target %-46s %6.2fx  (<= %.2fx)  %s\n", what, ratio, target, ratio <= target ? "met" : "missed");
}

// The closing line of a benchmark for one target value in unit (" ms", "x").
inline void printTarget(const char* what, double value, const char* unit, double target)
{
    printf("target %-38s %8.2f%s (<= %g%s) %s\n", what, value, unit, target, unit, value <= target ? "met" : "missed");
}
