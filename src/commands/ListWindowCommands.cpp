// The main window's commands: buttons, path mode, launch button, context menus, Dock menu.
#include "mainwindow/ListWindow.h"

// Replaced when the button bar and its commands are built.
void ListWindow::TestButton_Action() {}
// Replaced when the context menus are built.
void ListWindow::ListContentCM_Action(const QString&) {}
// Replaced when the context menus are built.
void ListWindow::ListHeaderCM_Action(const QString&) {}
// Replaced when the context menus are built.
void ListWindow::CMMTimer_Action() {}
// Replaced when the launch button is built.
void ListWindow::launcher_Action() {}
