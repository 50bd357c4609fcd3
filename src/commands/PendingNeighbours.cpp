// Stand-ins for the main window's operations that the commands call and whose own
// files are built by other subsystems. Each one goes away when its subsystem's
// definition lands; the commands need no change then.
#include "mainwindow/ListWindow.h"

// Replaced when launchers are built.
void ListWindow::CreateLibraryLauncher(int) {}
