#include "mainwindow/ListWindow.h"

#include <QPointer>

namespace {
QPointer<class ListWindow> theListWindow;
}

// Fields take their start values from their declarations; then the window takes
// its properties, builds its controls and binds its menu handlers.
ListWindow::ListWindow()
{
    Layout();
    CreateControls();
    AddMenuHandlers();
}

ListWindow::~ListWindow() = default;

// Creates the window on first use: construction, then the Open events of the
// controls and of the window; the new window is hidden. The accessor already
// answers the new window while those events run. An exception during creation
// reaches the caller unchanged, and the half-made window is dropped.
class ListWindow* ListWindow()
{
    if (theListWindow)
        return theListWindow;
    theListWindow = new class ListWindow;
    try {
        theListWindow->openControls();
        theListWindow->Event_Open();
    } catch (...) {
        delete theListWindow;
        throw;
    }
    return theListWindow;
}
