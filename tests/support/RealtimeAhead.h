#pragma once

#include "framework/Clock.h"

// While one lives, the real-time clock (Clock::realtimeNs) reads as it read when the
// guard was made plus `aheadNs`: files written before then look as old as that.
class RealtimeAhead {
public:
    explicit RealtimeAhead(qint64 aheadNs) { Clock::setFakeRealtimeNs(Clock::realtimeNs() + aheadNs); }
    ~RealtimeAhead() { Clock::setFakeRealtimeNs(std::nullopt); }
    RealtimeAhead(const RealtimeAhead&) = delete;
    RealtimeAhead& operator=(const RealtimeAhead&) = delete;
};
