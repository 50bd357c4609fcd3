#pragma once

#include <QElapsedTimer>
#include <algorithm>

// In-process benchmark runs: the work is done this many times and the best time counts.
constexpr int runs = 3;

// The best of `runs` timings of work, in seconds.
template <typename Work>
double bestOf(Work work)
{
    double best = 1e99;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e9);
    }
    return best;
}
