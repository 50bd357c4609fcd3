#pragma once

class App;

// Runs the quit clean-up when the event loop ends, whatever ended it: the Quit
// menu item, closing the main window, a quit request from the desktop or the
// report of an unhandled exception.
void connectQuitSequence(class App& app);
