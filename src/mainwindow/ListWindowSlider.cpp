// The thumbnail-size slider.
#include "mainwindow/ListWindow.h"

// Replaced when the thumbnail-size slider is built.
void ListWindow::thumbResizer_Open() {}
// Replaced when the thumbnail-size slider is built.
bool ListWindow::thumbResizer_MouseDown(int, int) { return false; }
// Replaced when the thumbnail-size slider is built.
void ListWindow::thumbResizer_valChanged() {}
