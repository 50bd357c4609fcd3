#include "mainwindow/ListWindow.h"

#include "mainwindow/ListBox3.h"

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

// The window is taken down before its children, and the focus leaves the library list as
// the window goes: by then the list's focus handlers would call into the part of the
// window already gone, so they are let go first.
ListWindow::~ListWindow()
{
    if (auto* list = findChild<ListBox3*>(QStringLiteral("LibraryList"))) {
        list->GotFocus = nullptr;
        list->LostFocus = nullptr;
        list->CellGotFocus = nullptr;
        list->CellLostFocus = nullptr;
    }
}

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
