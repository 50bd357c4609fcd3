#include "core/PrefsWindows.h"

#include "core/MainModulePrefs.h"
#include "mainwindow/ListWindowPlacements.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"
#include "mainwindow/MetalButton.h"

namespace {

PrefsWindowState kept;
bool settingsLoaded = false;

} // namespace

namespace PrefsWindows {

PrefsLimits limits()
{
    PrefsLimits limits;
    limits.columnCount = ListWindow()->LibraryList()->ColumnCount();
    return limits;
}

void apply(const PrefsWindowState& state)
{
    class ListWindow* window = ListWindow();
    ListBox3* list = window->LibraryList();
    // The stored height is the content's; the menu bar sits above it.
    const QWidget* menuBar = window->menuWidget();
    const int menuHeight = menuBar ? menuBar->sizeHint().height() : 0;
    window->setGeometry(state.mainFrame.left, state.mainFrame.top, state.mainFrame.width,
                        state.mainFrame.height + menuHeight);
    list->setColumnWidths(state.columnWidths);
    window->ModeButton(MainModule::pathMode)->Push(0);
    list->setSortedColumn(state.headingIndex);
    if (state.headingIndex > -1) {
        list->setColumnSortDirection(0, state.sortDirection0);
        list->setColumnSortDirection(1, state.sortDirection1);
    }
    window->thumbNailMode = state.thumbNailMode;
    window->libListRowHeight = state.libListRowHeight;
    kept = state;
    settingsLoaded = true;
}

PrefsWindowState gather()
{
    class ListWindow* window = ListWindow();
    ListBox3* list = window->LibraryList();
    PrefsWindowState state = kept;
    const QRect frame = window->geometry();
    state.mainFrame = {frame.top(), frame.left(), window->contentArea()->width(),
                       window->contentArea()->height()};
    state.columnWidths = list->ColumnWidths();
    state.selectedEntry = list->ListIndex() >= 0 ? list->Cell(list->ListIndex(), 0) : QString();
    state.drawerOpen = window->InfoMB()->value;
    state.headingIndex = list->SortedColumn();
    state.sortDirection0 = list->ColumnSortDirection(0);
    state.sortDirection1 = list->ColumnSortDirection(1);
    state.listScroll = list->ScrollPosition();
    const ListBox3* infoList = MainModule::IL;
    state.infoListScroll = infoList && infoList->isVisible() ? infoList->ScrollPosition() : 0;
    state.thumbNailMode = window->thumbNailMode;
    state.libListRowHeight = window->libListRowHeight;
    return state;
}

PrefsWindowState defaults()
{
    const QRect frame = ListWindow()->geometry();
    PrefsWindowState state;
    state.mainFrame = {frame.top(), frame.left(), PrefsFile::MinMainWidth,
                       ListWindowPlacements::minimumSize().height() + 50};
    state.columnWidths = PrefsFile::columnWidths(QStringLiteral("4.333333*, 1*"), limits().columnCount);
    state.headingIndex = 0;
    state.sortDirection0 = 1;
    state.libListRowHeight = MainModule::minRowHeight;
    return state;
}

bool loaded()
{
    return settingsLoaded;
}

void forget()
{
    kept = {};
    settingsLoaded = false;
}

} // namespace PrefsWindows
