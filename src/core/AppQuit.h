#pragma once

#include <QString>

class App;

// Every quit of the program comes here: the Quit menu item and its key, closing the
// main window, a quit request from the desktop or a signal, the report of an
// unhandled exception. App.CancelClose runs first, while the windows are as the
// user left them; then the windows close, App.Close runs and the event loop ends.
// A request that comes while a sheet or modal box is open ends that box first and
// runs once the box's caller has finished; no request is dropped.
void quitApplication();
// A quit no user asked for (a signal, the desktop logging out): it shows no box,
// since nobody may be there to answer it.
void quitApplicationUnasked(const QString& why);
// The desktop is logging out (its request to save before the end): the quit that
// follows is one no user asked for, unless the user comes back to the program
// first, as after a cancelled logout.
void logoutRequested();
// True while the quit sequence runs.
bool quitInProgress();
// True from the moment a quit is asked for (also while it waits for a modal box to
// end) until the event loop has ended. Safe to ask from any thread.
bool quitAskedFor();
// A message of the quit: a box, or in a quit no user asked for, a line in the
// warning log with the reason for the quit and the message's own.
void showQuitMessage(const QString& message, const QString& why = {});

// Makes every quit of the application's event loop take that path; a closed
// window never quits the program by itself.
void connectQuitSequence(class App& app);
