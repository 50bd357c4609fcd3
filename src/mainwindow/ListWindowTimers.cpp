// The actions of the main window's timers that belong to the window itself.
#include "mainwindow/ListWindow.h"

#include <QLabel>

void ListWindow::TypeTimer_Action()
{
    searchString.clear();
}

void ListWindow::HideTextTimer_Action()
{
    WarningST()->hide();
}
