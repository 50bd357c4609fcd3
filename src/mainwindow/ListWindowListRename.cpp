// In-place rename of a library row.
#include "mainwindow/ListWindow.h"

// Replaced when the in-place rename is built.
bool ListWindow::LibraryList_CellKeyDown(int, int, const QString&) { return false; }
// Replaced when the in-place rename is built.
void ListWindow::LibraryList_CellAction(int, int) {}
// Replaced when the in-place rename is built.
void ListWindow::LibraryList_CellGotFocus(int, int) {}
// Replaced when the in-place rename is built.
void ListWindow::LibraryList_CellLostFocus(int, int) {}
