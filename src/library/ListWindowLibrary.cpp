// The library list: refreshing, adding and thumbnails.
#include "mainwindow/ListWindow.h"

#include "library/LibraryRegistration.h"
#include "mainwindow/ListBox3.h"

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
// Replaced when the library list is built: the selected row's library.
FolderItem ListWindow::selectedLibrary()
{
    return LibraryRegistration::ofLibraryList(*LibraryList()).libraryOfRow(LibraryList()->ListIndex());
}
// Replaced when launching iPhoto is built.
void ListWindow::LaunchiPhoto(int) {}
// Replaced when adding libraries is built.
bool ListWindow::analyzeLib(const FolderItem&, bool) { return false; }
