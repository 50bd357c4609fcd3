// The context menu of both lists and the File menu's Finder commands.
#include "core/excetptionTracker.h"
#include "framework/FolderItem.h"
#include "mainwindow/ListBox3.h"
#include "platform/Desktop.h"
#include "search/LibSearchWindow.h"
#include "search/SearchLibraryList.h"
#include "search/SearchMenu.h"

#include <QMenu>
#include <QTimer>
#include <QToolButton>

bool LibSearchWindow::SearchListLB_MouseDown(int, int)
{
    // The menu is not shown during the press itself: the timer shows it afterwards, and returning
    // false lets the press still reach the list.
    if (SearchListLB->IsContextualClick())
        CMTimer->start();
    return false;
}

bool LibSearchWindow::ResultsLB_MouseDown(int, int)
{
    if (ResultsLB->IsContextualClick())
        CMTimer->start();
    return false;
}

void LibSearchWindow::buildContextMenu()
{
    // The menu's entries depend on the page on show, whether a row is selected, that row's tick,
    // the All and None buttons' states, and the caption of the Results button.
    SearchMenu::Context context;
    context.tab = TabPanel1->currentIndex();
    const int row = selectedRow(currentList());
    context.selected = row >= 0;
    // A tick means something only on the Locations page; on Results it stays false.
    context.ticked = context.tab == SearchMenu::LocationsTab && row >= 0 && isTicked(row);
    context.checkAllEnabled = AllPB->isEnabled();
    context.clearAllEnabled = NonePB->isEnabled();
    context.resultsCaption = AddToLibBB->text();
    // Cleared first, so entries from the previous popup do not pile up.
    SearchWindowCM->clear();
    for (const QString& item : SearchMenu::items(context)) {
        if (item == SearchMenu::separator)
            SearchWindowCM->addSeparator();
        else
            SearchWindowCM->addAction(item);
    }
}

void LibSearchWindow::CMTimer_Action()
{
    // Stopped first so one contextual click shows the menu once.
    CMTimer->stop();
    buildContextMenu();
    SearchWindowCM->popup(currentList()->ContextualMenuPosition());
}

void LibSearchWindow::SearchWindowCM_Action(const QString& item)
{
    ListBox3* list = currentList();
    const int row = selectedRow(list);
    // With no selection the path is empty, and every command that needs a row checks row again.
    const QString path = row >= 0 ? list->Cell(row, 0) : QString();
    switch (SearchMenu::commandFor(item)) {
    case SearchMenu::Command::RevealInFinder:
        // Both Finder commands act only on a path that exists at this moment.
        if (row >= 0 && FolderItem(path).exists())
            SearchLibraryList::instance().revealFolderItem(path);
        break;
    case SearchMenu::Command::OpenInFinder:
        if (row >= 0 && FolderItem(path).exists())
            Desktop::openFolder(path);
        break;
    case SearchMenu::Command::RemoveLocation:
        if (row >= 0)
            deleteSelectedRow();
        break;
    case SearchMenu::Command::Check:
    case SearchMenu::Command::Clear:
        // Ticking applies only to the Locations list; chosen on the Results page it does nothing.
        if (row >= 0 && list == SearchListLB)
            setTicked(row, SearchMenu::commandFor(item) == SearchMenu::Command::Check);
        break;
    case SearchMenu::Command::CheckAll: doCheckAll(); break;
    case SearchMenu::Command::ClearAll: doClearAll(); break;
    case SearchMenu::Command::RevealInLibraryList:
        if (row >= 0)
            revealInLibraryList(path);
        break;
    case SearchMenu::Command::AddToLibraryList:
        // Takes the Results page's selection whichever page is on show.
        if (selectedRow(ResultsLB) >= 0)
            addToLibraryList(ResultsLB->Cell(selectedRow(ResultsLB), 0));
        break;
    case SearchMenu::Command::Add: doAdd(); break;
    case SearchMenu::Command::None: break;
    }
    // Runs after every command, None included, so the buttons match what the command changed.
    updateButtons();
}

bool LibSearchWindow::_FileRevealInFinder_Action()
{
    try {
        const ListBox3* list = currentList();
        const int row = selectedRow(list);
        // Acts on the selected row of whichever page is on show.
        if (row >= 0)
            SearchLibraryList::instance().revealFolderItem(list->Cell(row, 0));
        return true;
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("LibSearchWindow.FileRevealInFinder"));
    }
}

// Acts on the Locations page's selection only when that page is on show, so that
// the command never opens a location the user cannot see.
bool LibSearchWindow::_FileOpenInFinder_Action()
{
    try {
        // With the Results page on show, row is -1 and nothing is opened.
        const int row = TabPanel1->currentIndex() == SearchMenu::LocationsTab ? selectedRow(SearchListLB) : -1;
        if (row >= 0 && FolderItem(SearchListLB->Cell(row, 0)).exists())
            Desktop::openFolder(SearchListLB->Cell(row, 0));
        return true;
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("LibSearchWindow.FileOpenInFinder"));
    }
}
