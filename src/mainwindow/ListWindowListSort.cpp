// Sorting of the library list.
#include "mainwindow/ListWindow.h"

// Replaced when the library list sorting is built.
bool ListWindow::LibraryList_CompareRows(int, int, int, int&) { return false; }
// Replaced when the library list sorting is built.
bool ListWindow::LibraryList_HeaderPressed(int) { return false; }
