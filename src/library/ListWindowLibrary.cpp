// The library list: refreshing, adding and thumbnails.
#include "mainwindow/ListWindow.h"

// Replaced when the library list refresh is built.
void ListWindow::RefreshList(const QString&, bool, bool) {}
// Replaced when adding libraries is built.
bool ListWindow::AddItem(const FolderItem&, bool) { return false; }
// Replaced when thumbnails are built.
void ListWindow::setThumbnail(int, const FolderItem&) {}
