#pragma once

#include <QtGlobal>
#include <functional>
#include <optional>

// The program's clocks: microseconds and ticks (sixtieths of a second) since
// the program started, the desktop's double-click interval in ticks, and a wait
// that keeps timers and painting going. Tests can stop the clock at a value of
// their own and replace the wait.
namespace Clock {
qint64 microseconds();
qint64 ticks();
qint64 doubleClickTicks();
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
void setFakeDelay(std::function<void(double seconds)> delay); // empty restores the real wait
}
