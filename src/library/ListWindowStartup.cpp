// The start-up checks.
#include "mainwindow/ListWindow.h"

// Replaced when the start-up checks are built.
void ListWindow::startupChecks() {}
