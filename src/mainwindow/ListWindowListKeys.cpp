// Keys and type-ahead of the library list.
#include "mainwindow/ListWindow.h"

#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "core/MainModuleUtilities.h"
#include "framework/KeyState.h"
#include "framework/Timer.h"
#include "mainwindow/LibraryListKeys.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/MetalButton.h"

#include <QLabel>

namespace {
// Makes `mode` the path mode the way a click on its segment does.
void pushPathMode(class ListWindow* window, int mode)
{
    // Only modes 0 to 3 have a segment button. The current segment is popped up and redrawn before
    // the new one is pushed, so that two segments never show pressed at once.
    if (MainModule::isInRange(MainModule::pathMode, 0, 3)) {
        window->ModeButton(MainModule::pathMode)->value = false;
        window->ModeButton(MainModule::pathMode)->doRefresh();
    }
    window->ModeButton(mode)->Push(0);
}
} // namespace

// Returns true when the key has been handled. Returns false so that the list box handles the key
// too, as it does for type-ahead.
bool ListWindow::LibraryList_KeyDown(const QString& key)
{
    ListBox3* list = LibraryList();
    // While the list shows its empty-list message, it takes no keys.
    if (list->disabledNow)
        return false;
    WarningST()->hide();
    const int selected = list->ListIndex();
    LibraryListKeys::Context context;
    context.rowSelected = selected >= 0;
    const Qt::KeyboardModifiers held = KeyState::modifiers();
    context.commandHeld = KeyState::commandKey(held);
    context.controlHeld = KeyState::controlKey(held);
    context.infoListUsable = InfoMB()->value && MainModule::IL && !MainModule::IL->disabledNow;
    const LibraryListKeys::Action action = LibraryListKeys::actionFor(key, context);
    switch (action) {
    case LibraryListKeys::DeleteRow: DeleteLibrary(selected); return true;
    case LibraryListKeys::ReturnKey:
    case LibraryListKeys::EnterKey: {
        // Return and Enter each follow their own preference: when it is set, the key presses the
        // Select button for 0.15; otherwise it starts a rename of the selected row.
        if (action == LibraryListKeys::ReturnKey ? MainModule::ReturnKeySelect : MainModule::EnterKeySelect)
            SelectMB()->Push(0.15);
        else
            renameLibrary(selected);
        return true;
    }
    case LibraryListKeys::SelectFirst:
        // An empty list has no first or last row; the key is still taken.
        if (list->ListCount() > 0)
            list->setListIndex(0);
        return true;
    case LibraryListKeys::SelectLast:
        if (list->ListCount() > 0)
            list->setListIndex(list->ListCount() - 1);
        return true;
    case LibraryListKeys::FocusInfoList:
        // The flag is cleared before focus moves, so that anything reacting to the focus change
        // sees the library list as unfocused.
        App()->libListHasFocus = false;
        MainModule::IL->setFocus();
        return true;
    case LibraryListKeys::PassOn: return false;
    case LibraryListKeys::PathModeLeft:
        pushPathMode(this, LibraryListKeys::steppedPathMode(MainModule::pathMode, -1));
        return true;
    case LibraryListKeys::PathModeRight:
        pushPathMode(this, LibraryListKeys::steppedPathMode(MainModule::pathMode, 1));
        return true;
    case LibraryListKeys::TypeAhead: break;
    }

    // Type-ahead: the keys typed within a second of each other make one search,
    // always from the top of the list.
    TypeTimer()->setMode(1);
    searchString += key;
    // A space also selects the first row when none is selected, and scrolls the selected row into
    // view.
    if (key == QLatin1String(" ") && list->ListCount() > 0) {
        if (list->ListIndex() < 0)
            list->setListIndex(0);
        list->setScrollPosition(list->ListIndex());
    }
    QStringList names;
    for (int row = 0; row < list->ListCount(); ++row)
        names.append(list->Cell(row, 0));
    const int match = LibraryListKeys::firstMatch(names, searchString);
    // With no match (-1), the selection stays where it was.
    if (match >= 0)
        list->setListIndex(match);
    return false;
}
