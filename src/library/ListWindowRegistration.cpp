// Registration of libraries in the applications' preferences.
#include "mainwindow/ListWindow.h"

// Replaced when registration is built.
void ListWindow::registerLibrary(const FolderItem&, const QString&) {}
// Replaced when registration is built.
FolderItem ListWindow::GetCurrentLibrary(const QString&) { return {}; }
