// Mouse, focus and selection of the library list.
#include "mainwindow/ListWindow.h"

// Replaced when the library list's mouse and focus handling is built.
bool ListWindow::LibraryList_MouseDown(int, int) { return false; }
// Replaced when the library list's mouse and focus handling is built.
void ListWindow::LibraryList_LostFocus() {}
// Replaced when the library list's mouse and focus handling is built.
void ListWindow::LibraryList_GotFocus() {}
// Replaced when the library list's mouse and focus handling is built.
bool ListWindow::LibraryList_CellClick(int, int, int, int) { return false; }
// Replaced when the library list's mouse and focus handling is built.
void ListWindow::LibraryList_Open() {}
// Replaced when the library list's mouse and focus handling is built.
void ListWindow::LibraryList_DoubleClick() {}
// Replaced when the library list's mouse and focus handling is built.
void ListWindow::LibraryList_Change() {}
