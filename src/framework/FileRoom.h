#pragma once

class QString;

// Room for the files a program holds open at once: its display and bus connections,
// the event descriptors of its threads, and the files a search or the thumbnails read
// side by side (about 30 at the most in a whole session). With less, opens fail at
// random, the display's connection breaks with nothing drawn, and a file that could
// not be opened would be taken for one that is not there.
namespace FileRoom {
inline constexpr int needed = 64;
// Raises the limit on open files to `needed` where it is lower and the hard limit allows
// it. False when it does not, with a line on standard error that says so for `program`,
// which then ends.
bool raiseLimit(const QString& program);
} // namespace FileRoom
