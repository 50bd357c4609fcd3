#pragma once

#include <QtGlobal>
#include <functional>
#include <optional>

// The program's clocks: microseconds and ticks (sixtieths of a second) since
// the program started, the wall clock that file systems stamp changes by, the
// desktop's double-click interval in ticks, and a wait that keeps timers and
// painting going. Tests can stop the clocks at values of their own and replace the wait.
namespace Clock {
qint64 microseconds();
qint64 ticks();
qint64 doubleClickTicks();
// Nanoseconds since the epoch on the system's real-time clock, the one a file's
// modification and change times are taken from. Any thread may read it.
qint64 realtimeNs();
// Waits `seconds`, letting timers and painting run meanwhile but holding back
// user input, so that a click cannot start what the wait is part of once more
// (while an EventsHeld lives, nothing runs meanwhile).
void delay(double seconds);

// While one lives, delay() waits without running the event loop at all, so nothing
// else (timers, activation, hand-overs, quit requests) runs inside such a wait;
// it all runs after. For a sequence that must not be entered in the middle.
class EventsHeld {
public:
    EventsHeld();
    ~EventsHeld();
    EventsHeld(const EventsHeld&) = delete;
    EventsHeld& operator=(const EventsHeld&) = delete;
};

void setFakeMicroseconds(std::optional<qint64> now);          // nullopt lets it run again
void setFakeRealtimeNs(std::optional<qint64> now);            // nullopt lets it run again
void setFakeDelay(std::function<void(double seconds)> delay); // empty restores the real wait
}
