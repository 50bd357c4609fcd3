// Registration of libraries in the applications' preferences.
#include "mainwindow/ListWindow.h"

// Replaced when registration is built.
void ListWindow::registerLibrary(const FolderItem&, const QString&) {}
// Replaced when registration is built.
FolderItem ListWindow::GetCurrentLibrary(const QString&) { return {}; }
// Replaced when registration is built.
int ListWindow::GetCurrentLibraryIndex(const QString&) { return -1; }
// Replaced when registration is built.
void ListWindow::saveIPhotoPrefsForLibrary(const FolderItem&, bool) {}
// Replaced when registration is built.
void ListWindow::saveIPhotoPrefsForLibraryAtIndex(int, bool) {}
