// The drawer toggle of the main window's button bar.
#include "mainwindow/ListWindow.h"

#include "artwork/Artwork.h"
#include "mainwindow/MetalButton.h"

void ListWindow::InfoMB_Action()
{
    MetalButton* toggle = InfoMB();
    if (leopardLook)
        toggle->upPicDisabled = infoButtonDisabledL();
    else
        toggle->upPicDisabled = toggle->value ? InfoButtonDownDisabled() : InfoButtonDisabled();
    ShowInfo(toggle->value);
}
