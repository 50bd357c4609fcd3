// Keys and type-ahead of the library list.
#include "mainwindow/ListWindow.h"

// Replaced when the library list's keys and type-ahead are built.
bool ListWindow::LibraryList_KeyDown(const QString&) { return false; }
