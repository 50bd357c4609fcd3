#pragma once

#include <algorithm>
#include <vector>

// The middle value of a benchmark's timings (the upper middle of an even count).
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
