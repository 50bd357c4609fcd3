#pragma once

#include "core/PrefsFile.h"

// Moves the window state of "SV Prefs" between the file and the windows. State of
// a window that does not take it yet is kept as read and written back unchanged.
namespace PrefsWindows {

PrefsLimits limits();
void apply(const PrefsWindowState& state);
PrefsWindowState gather();
// The state of a first start: a main window 50 over its least height, as wide as the
// factory width of 550 allows against its least width, centred on the main screen.
PrefsWindowState defaults();

// Whether this start has its settings in place (read or set to defaults); until
// then a quit must not overwrite the file. A start begins with nothing in place.
bool loaded();
void forget();

} // namespace PrefsWindows
