// The main window's commands: buttons, path mode, launch button, context menus, Dock menu.
#include "mainwindow/ListWindow.h"

// Replaced when the button bar and its commands are built.
void ListWindow::AddMB_set(bool) {}
// Replaced when the button bar and its commands are built.
void ListWindow::AddMB_Action() {}
// Replaced when the button bar and its commands are built.
void ListWindow::UpdateMB_set(bool) {}
// Replaced when the button bar and its commands are built.
void ListWindow::UpdateMB_Action() {}
// Replaced when the button bar and its commands are built.
void ListWindow::InfoMB_set(bool) {}
// Replaced when the button bar and its commands are built.
void ListWindow::LockMB_set(bool) {}
// Replaced when the button bar and its commands are built.
void ListWindow::ThumbsMB_set(bool) {}
// Replaced when the button bar and its commands are built.
void ListWindow::ThumbsMB_Action() {}
// Replaced when the path-mode button is built.
void ListWindow::ModeButton_set(int, bool) {}
// Replaced when the path-mode button is built.
void ListWindow::ModeButton_MouseDrag(int, int, int) {}
// Replaced when the path-mode button is built.
void ListWindow::ModeButton_Open(int) {}
// Replaced when the path-mode button is built.
void ListWindow::ModeButton_Action(int) {}
// Replaced when the button bar and its commands are built.
void ListWindow::TestButton_Action() {}
// Replaced when the launch button is built.
void ListWindow::SelectMB_set(bool) {}
// Replaced when the launch button is built.
void ListWindow::SelectMB_Open() {}
// Replaced when the launch button is built.
void ListWindow::SelectMB_Action() {}
// Replaced when the launch button is built.
void ListWindow::SelectMBIcon_Paint(QPainter&) {}
// Replaced when the context menus are built.
void ListWindow::ListContentCM_Action(const QString&) {}
// Replaced when the context menus are built.
void ListWindow::ListHeaderCM_Action(const QString&) {}
// Replaced when the Dock menu is built.
QMenu* ListWindow::CarbonEvents1_ApplicationGetDockTileMenu() { return nullptr; }
// Replaced when the launch button's modifier-key tracking is built.
bool ListWindow::CarbonEvents1_KeyboardRawKeyModifiersChanged(int) { return false; }
// Replaced when the Dock menu is built.
bool ListWindow::CarbonEvents1_ProcessCommand(int, int, int, int) { return false; }
// Replaced when the context menus are built.
void ListWindow::CMMTimer_Action() {}
// Replaced when the launch button is built.
void ListWindow::launcher_Action() {}
// Replaced when the button bar and its commands are built.
void ListWindow::buildButtons() {}
// Replaced when the help tags are built.
void ListWindow::setHelpTags(bool) {}
// Replaced when the button bar and its commands are built.
void ListWindow::updateButtons() {}
// Replaced when the launch button is built.
void ListWindow::setLaunchButtonAppearance() {}
