// New libraries: the count of listed libraries, until new libraries are built.
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"

// Replaced when new libraries are built (library/ListWindowNewLibrary.cpp).
// The list holds one empty placeholder row when no library is listed.
int ListWindow::libraryCount()
{
    const ListBox3* list = LibraryList();
    const bool placeholder = list->ListCount() == 1 && list->Cell(0, 1).isEmpty();
    return placeholder ? 0 : list->ListCount();
}
