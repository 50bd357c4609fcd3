// Stand-ins for the main window's operations that the commands call and whose own
// files are built by other subsystems. Each one goes away when its subsystem's
// definition lands; the commands need no change then.
#include "mainwindow/ListWindow.h"

// Replaced when launching iPhoto, iMovie and iDVD is built.
void ListWindow::LaunchiMovie(bool) {}
// Replaced when launching iPhoto, iMovie and iDVD is built.
void ListWindow::LaunchiDVD(bool) {}
// Replaced when deleting, renaming and revealing entries is built.
void ListWindow::revealInFinder(int) {}
// Replaced when thumbnails are built.
void ListWindow::deleteThumbnail(int, bool) {}
// Replaced when thumbnails are built.
void ListWindow::setRandomThumbnail(int) {}
// Replaced when launchers are built.
void ListWindow::CreateLibraryLauncher(int) {}
// Replaced when album selection is built.
void ListWindow::showAlbumInIPhoto(int) {}
