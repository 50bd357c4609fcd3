// The main window's password operations.
#include "mainwindow/ListWindow.h"

// Replaced when the lock button is built.
void ListWindow::LockMB_Action() {}
// Replaced when the password sheets are built: every unlock is cancelled until then.
QString ListWindow::enterPassword(const QString&, bool, bool) { return {}; }
