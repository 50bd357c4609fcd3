// The library list: refreshing, adding and thumbnails.
#include "mainwindow/ListWindow.h"

// Replaced when the library list refresh is built.
void ListWindow::RefreshList(const QString&, bool, bool) {}
// Replaced when adding libraries is built.
bool ListWindow::AddItem(const FolderItem&, bool) { return false; }
// Replaced when thumbnails are built.
void ListWindow::setThumbnail(int, const FolderItem&) {}
// Replaced when deleting and renaming entries are built.
void ListWindow::DeleteLibrary(int) {}
// Replaced when deleting and renaming entries are built.
void ListWindow::renameLibrary(int) {}
// Replaced when deleting and renaming entries are built.
void ListWindow::RenameItem(int) {}
