// Drops on the library list.
#include "mainwindow/ListWindow.h"

// Replaced when drops on the library list are built.
void ListWindow::LibraryList_DropObject(const QList<FolderItem>&) {}
