// The main window's password operations.
#include "mainwindow/ListWindow.h"

// Replaced when the lock button is built.
void ListWindow::LockMB_Action() {}
