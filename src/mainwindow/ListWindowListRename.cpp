// In-place rename of a library row.
#include "mainwindow/ListWindow.h"

#include "core/MainModuleUtilities.h"
#include "core/Menu.h"
#include "framework/FileName.h"
#include "framework/Timer.h"
#include "mainwindow/ListBox3.h"

#include <QLineEdit>

namespace {
constexpr char16_t escapeKey = 27;

QLineEdit* editorOf(ListBox3* list, int row, int column)
{
    return qobject_cast<QLineEdit*>(list->indexWidget(list->rows().index(row, column)));
}
} // namespace

// The edit starts from the name as the row shows it.
void ListWindow::LibraryList_CellGotFocus(int row, int column)
{
    SaveLibraryName = LibraryList()->Cell(row, column);
    libraryName = SaveLibraryName;
    QLineEdit* editor = editorOf(LibraryList(), row, column);
    if (editor && editor->text() != FileName::shown(SaveLibraryName))
        editor->setText(FileName::shown(SaveLibraryName));
    EditMode = true;
    Menu()->updateEnabling();
    setLaunchButtonAppearance();
}

// Return and Enter are left to the editor, which ends the edit with the typed name.
bool ListWindow::LibraryList_CellKeyDown(int row, int column, const QString& key)
{
    if (EditMode && key.size() == 1 && key.front() == escapeKey) {
        if (QLineEdit* editor = editorOf(LibraryList(), row, column))
            editor->setText(FileName::shown(SaveLibraryName));
    }
    return false;
}

// The list box raises this before CellLostFocus. The rows keep their places until
// the entry has its new name: a sort here could move another row under the index
// that CellLostFocus renames.
void ListWindow::LibraryList_CellAction(int, int) {}

void ListWindow::LibraryList_CellLostFocus(int row, int)
{
    ListBox3* list = LibraryList();
    if (MainModule::isInRange(row, 0, list->ListCount() - 1))
        RenameItem(row);
    list->Sort();
    EditMode = false;
    Menu()->updateEnabling();
    list->doChange();
    SelectRowTimer()->setMode(1);
}
