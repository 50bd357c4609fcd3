// Drops on the library list.
#include "mainwindow/ListWindow.h"

#include "core/App.h"
#include "core/FreeNames.h"
#include "framework/AfterModal.h"
#include "framework/Beep.h"
#include "mainwindow/LibraryDrop.h"
#include "mainwindow/ListBox3.h"

// An empty drop does nothing. Otherwise the items are copied into the lambda, so takeDrop still
// has them when AfterModal::run calls it after the drop event has returned.
void ListWindow::LibraryList_DropObject(const QList<FolderItem>& items)
{
    if (!items.isEmpty())
        AfterModal::run(this, [this, items] { takeDrop(items); });
}

void ListWindow::takeDrop(const QList<FolderItem>& items)
{
    const FreeNames::Batch names(App()->ListFolder);
    ListBox3* list = LibraryList();
    // The list's change notifications stay held while rows are added, so the many additions of one
    // drop do not each raise Change.
    Hold::Holder quiet(list->disableChange);
    LibraryDrop::Actions actions;
    actions.beep = [] { Beep::beep(); };
    actions.addFolder = [this](const FolderItem& folder) { AddItem(folder, false); };
    // The thumbnail goes to whatever row is selected when the action runs, not the row that was
    // selected when the drop arrived.
    actions.setThumbnail = [this, list](const FolderItem& picture) { setThumbnail(list->ListIndex(), picture); };
    actions.rowSelected = [list] { return list->ListIndex() >= 0; };
    actions.hasEntry = [](const QString& name) {
        // With no list folder, every name counts as absent.
        const FolderItem entry = App()->ListFolder.isNil() ? FolderItem() : App()->ListFolder.child(name);
        return !entry.isNil() && entry.exists();
    };
    const QString select = LibraryDrop::take(items, actions);
    // An empty name from take means no row was added to select, so the list is not refreshed.
    if (!select.isEmpty())
        RefreshList(select, false, true);
    // The hold is released before doChange; if doChange came first, that single change report
    // would still be held back.
    quiet.release();
    list->doChange();
}
