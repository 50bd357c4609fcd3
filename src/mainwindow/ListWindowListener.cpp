// The main window's application-event listener: the application shown again, and
// the mouse wheel routed to the list under the mouse.
#include "mainwindow/ListWindowListener.h"

#include "core/MainModuleUtilities.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"
#include "mainwindow/ListWindowGeometry.h"
#include "search/LibSearchWindow.h"

ListWindowListener::ListWindowListener(class ListWindow* owner) : CarbonEvents(owner), owner(owner)
{
    setObjectName(QStringLiteral("CarbonEvents1"));
}

void ListWindowListener::ApplicationShown()
{
    owner->CarbonEvents1_ApplicationShown();
}

QMenu* ListWindowListener::ApplicationGetDockTileMenu()
{
    return owner->CarbonEvents1_ApplicationGetDockTileMenu();
}

bool ListWindowListener::KeyboardRawKeyModifiersChanged(int modifiers)
{
    return owner->CarbonEvents1_KeyboardRawKeyModifiersChanged(modifiers);
}

bool ListWindowListener::MouseWheelMoved(int modifiers, int axis, int delta)
{
    return owner->CarbonEvents1_MouseWheelMoved(modifiers, axis, delta);
}

bool ListWindowListener::ProcessCommand(int attributes, int commandID, int menuRef, int menuItemIndex)
{
    return owner->CarbonEvents1_ProcessCommand(attributes, commandID, menuRef, menuItemIndex);
}

void ListWindow::CarbonEvents1_ApplicationShown()
{
    show();
    raise();
    activateWindow();
}

// Scrolls the library list when the main window is the frontmost visible window
// and the mouse is over its rows; while the search window is in front, the list of
// its page on show. A positive delta moves toward the first row.
// The wheel always counts as handled.
bool ListWindow::CarbonEvents1_MouseWheelMoved(int, int, int delta)
{
    if (auto* search = qobject_cast<class LibSearchWindow*>(MainModule::frontWindow())) {
        search->scrollByWheel(delta);
        return true;
    }
    if (MainModule::frontWindow() != this)
        return true;
    ListBox3* list = LibraryList();
    const QPoint mouse = contentArea()->mapFromGlobal(QCursor::pos());
    if (ListWindowGeometry::overRows(list->geometry(), mouse, 19) && !list->disabledNow)
        list->setScrollPosition(list->ScrollPosition() - delta);
    return true;
}
