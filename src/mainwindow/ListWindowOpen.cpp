// The main window's Open event: the look for the run, the marker pictures and the
// default library.
#include "mainwindow/ListWindow.h"

#include "framework/SpecialFolder.h"

void ListWindow::Event_Open()
{
    launcherFolder = SpecialFolder::Desktop();
    EditMode = false;
    thumbNailMode = false;
}
