// The actions of the main window's timers that belong to the window itself.
#include "mainwindow/ListWindow.h"

#include "framework/NameMatch.h"
#include "framework/Timer.h"
#include "mainwindow/ListBox3.h"

#include <QLabel>

void ListWindow::TypeTimer_Action()
{
    searchString.clear();
}

// After a rename has rebuilt the list: selects the row named libraryName.
void ListWindow::SelectRowTimer_Action()
{
    if (libraryName.isEmpty())
        return;
    ListBox3* list = LibraryList();
    const int row = NameMatch::indexOf(
        list->ListCount(), [list](int r) { return list->Cell(r, 0); }, libraryName);
    if (row >= 0 && row != list->ListIndex())
        list->setListIndex(row);
}

void ListWindow::HideTextTimer_Action()
{
    WarningST()->hide();
}

// Starts the rename of the selected row once the list has the focus back after a
// password dialog. The timer gives up by itself when the row loses the selection.
void ListWindow::EditCellTimer_Action()
{
    ListBox3* list = LibraryList();
    if (!list->hasFocus)
        return;
    list->EditCell(list->ListIndex(), 0);
    EditCellTimer()->setMode(0);
}
