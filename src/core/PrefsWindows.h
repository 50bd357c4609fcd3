#pragma once

#include "core/PrefsFile.h"

class InfoDrawer;
class LibSearchWindow;

// Moves the window state of "SV Prefs" between the file and the windows. State of
// a window that does not take it yet is kept as read and written back unchanged.
// The drawer and the search window are built on first use: until then their state
// waits here, and the first build takes it.
namespace PrefsWindows {

PrefsLimits limits();
void apply(const PrefsWindowState& state);
PrefsWindowState gather();
// Called by the window's accessor right after building it.
void takeWaitingState(class InfoDrawer* drawer);
void takeWaitingState(class LibSearchWindow* search);
// The state of a first start: a main window 50 over its least height, as wide as the
// factory width of 550 allows against its least width, centred on the main screen.
PrefsWindowState defaults();

// Whether this start has its settings in place (read or set to defaults); until
// then a quit must not overwrite the file. A start begins with nothing in place.
bool loaded();
void forget();

} // namespace PrefsWindows
