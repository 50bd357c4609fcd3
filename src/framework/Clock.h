#pragma once

#include <QtGlobal>
#include <optional>

// The program's clocks: microseconds and ticks (sixtieths of a second) since
// the program started. Tests can stop the clock at a value of their own.
namespace Clock {
qint64 microseconds();
qint64 ticks();
void setFakeMicroseconds(std::optional<qint64> now); // nullopt lets it run again
}
