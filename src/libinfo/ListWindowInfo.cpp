// The main window's information drawer operations.
#include "mainwindow/ListWindow.h"

// Replaced when the information drawer is built.
void ListWindow::LoadInfo() {}
// Replaced when the information drawer is built.
void ListWindow::RefreshInfo() {}
// Replaced when the information drawer is built.
void ListWindow::saveInfoListRowData(bool) {}
