// The explanation of a missing library, opened from the drawer's help button.
#include "mainwindow/ListWindow.h"

// Replaced when the missing-library dialog is built.
void ListWindow::helpWithMissingLibrary(const FolderItem&) {}
