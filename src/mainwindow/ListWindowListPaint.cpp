// Painting of the library rows.
#include "mainwindow/ListWindow.h"

// Replaced when the row painting is built.
bool ListWindow::LibraryList_CellBackgroundPaint(QPainter&, int, int) { return false; }
// Replaced when the row painting is built.
bool ListWindow::LibraryList_CellTextPaint(QPainter&, int, int, int, int) { return false; }
