// Launching iWeb and Aperture with a library, and revealing items.
#include "mainwindow/ListWindow.h"

// Replaced when launching iWeb and Aperture is built.
void ListWindow::LaunchiWeb(bool) {}
// Replaced when launching iWeb and Aperture is built.
void ListWindow::LaunchAperture(bool) {}
// Replaced when revealing items is built.
void ListWindow::RevealFolderItem(const FolderItem&) {}
