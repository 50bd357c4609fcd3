#pragma once

#include <QtGlobal>
#include <functional>

// The time the custom controls read: ticks for double-click detection and the
// wait of a button pushed from code. Tests replace both.
namespace ControlClock {

// Sixtieths of a second since the system started.
qint64 Ticks();
// The desktop's double-click interval, in ticks.
qint64 doubleClickTicks();
// Waits `seconds`, letting timers and painting run meanwhile but holding back
// user input, so that a click cannot start a second push inside the first.
void Delay(double seconds);

// Replacements for tests; an empty function restores the real one.
void setTickSource(std::function<qint64()> source);
void setDelayer(std::function<void(double)> delayer);

} // namespace ControlClock
