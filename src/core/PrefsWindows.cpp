/*
 * Moves a PrefsWindowState into and out of the library list window, the info drawer and the search
 * window. apply places and configures the windows that exist and keeps a copy of the state; the
 * drawer or search window that has not been built yet takes its part from that copy through
 * takeWaitingState. gather starts from the kept copy, so a window still waiting keeps the values
 * that were read, and then overwrites the rest from the live widgets. defaults gives the factory
 * state, and forget clears the copy and the flags.
 */
#include "core/PrefsWindows.h"

#include "core/MainModulePrefs.h"
#include "framework/WindowPlacement.h"
#include "libinfo/InfoDrawer.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"
#include "mainwindow/ListWindowGeometry.h"
#include "mainwindow/ListWindowPlacements.h"
#include "mainwindow/MetalButton.h"
#include "mainwindow/SortHeading.h"
#include "search/LibSearchWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>
#include <algorithm>

namespace {

// The state last applied; gather starts from it, and the waiting windows take their parts from it.
PrefsWindowState kept;
bool settingsLoaded = false;
// The window has not been built since the settings were read; its part of kept waits for it.
bool drawerWaiting = false;
bool searchWindowWaiting = false;

// The stored height is the content's; the menu bar sits above it.
int menuHeight(const QMainWindow* window)
{
    const QWidget* menuBar = window->menuWidget();
    // The stored height does not include the menu bar: apply adds this height and gather takes it
    // off, so the stored value stays the same across runs.
    return menuBar ? menuBar->sizeHint().height() : 0;
}

// The window's own limits win over a stored or factory frame.
WindowFrame withinLimits(WindowFrame frame)
{
    const QSize least = ListWindowPlacements::minimumSize(), most = ListWindowPlacements::maximumSize();
    frame.width = std::clamp(frame.width, least.width(), most.width());
    frame.height = std::clamp(frame.height, least.height(), most.height());
    return frame;
}

// Lines 37 to 40: the search window's frame (its content's size), column widths and page.
void applySearchWindow(class LibSearchWindow* search, const PrefsWindowState& state)
{
    // Each part is applied only when it was stored; otherwise the window keeps its designed value.
    if (state.searchFrame) {
        WindowPlacement::placeWindow(search, {state.searchFrame->left, state.searchFrame->top},
                                     {state.searchFrame->width, state.searchFrame->height + menuHeight(search)});
    }
    if (!state.resultsColumnWidths.isEmpty())
        search->ResultsLB->setColumnWidths(state.resultsColumnWidths);
    if (!state.searchListColumnWidths.isEmpty())
        search->SearchListLB->setColumnWidths(state.searchListColumnWidths);
    if (state.searchTab)
        search->TabPanel1->setCurrentIndex(*state.searchTab);
}

void gatherSearchWindow(PrefsWindowState& state)
{
    // While the window waits, the search fields of the state stay as they were kept.
    if (searchWindowWaiting)
        return;
    class LibSearchWindow* search = LibSearchWindow();
    const QRect frame = search->geometry();
    state.searchFrame = WindowFrame{frame.top(), frame.left(), frame.width(), frame.height() - menuHeight(search)};
    state.resultsColumnWidths = search->ResultsLB->ColumnWidths();
    state.searchListColumnWidths = search->SearchListLB->ColumnWidths();
    state.searchTab = search->TabPanel1->currentIndex();
}

} // namespace

namespace PrefsWindows {

PrefsLimits limits()
{
    PrefsLimits limits;
    // This reads the live list, so the list window must already exist.
    limits.columnCount = ListWindow()->LibraryList()->ColumnCount();
    limits.drawerMinHeight = InfoDrawer::MinHeight;
    limits.drawerMaxHeight = InfoDrawer::MaxHeight;
    limits.searchTabCount = LibSearchWindow::tabCount;
    return limits;
}

void apply(const PrefsWindowState& state)
{
    class ListWindow* window = ListWindow();
    ListBox3* list = window->LibraryList();
    // The stored frame is clamped to the window's size limits before it is placed, and the menu
    // bar's height is added to the content height.
    const WindowFrame frame = withinLimits(state.mainFrame);
    WindowPlacement::placeWindow(window, {frame.left, frame.top}, {frame.width, frame.height + menuHeight(window)});
    list->setColumnWidths(state.columnWidths);
    window->ModeButton(MainModule::pathMode)->programPush(0);
    list->setSortedColumn(state.headingIndex);
    // The sort directions are set only when a column is sorted, the same rule read uses.
    if (state.headingIndex > -1) {
        list->setColumnSortDirection(0, state.sortDirection0);
        list->setColumnSortDirection(1, state.sortDirection1);
    }
    SortHeading::show(list, state.headingIndex);
    window->thumbNailMode = state.thumbNailMode;
    window->libListRowHeight = state.libListRowHeight;
    // The copy is kept before the waiting flags are set, because takeWaitingState reads it later.
    kept = state;
    settingsLoaded = true;
    class InfoDrawer* drawer = existingInfoDrawer();
    // A drawer that exists gets its height now; otherwise the flag makes its first
    // takeWaitingState call apply it.
    drawerWaiting = !drawer;
    if (drawer)
        drawer->setHeight(state.drawerHeight);
    class LibSearchWindow* search = existingLibSearchWindow();
    searchWindowWaiting = !search;
    if (search)
        applySearchWindow(search, state);
}

void takeWaitingState(class InfoDrawer* drawer)
{
    // The stored state is applied once; the flag is then cleared, so later calls, or calls after
    // forget, change nothing.
    if (drawerWaiting)
        drawer->setHeight(kept.drawerHeight);
    drawerWaiting = false;
}

void takeWaitingState(class LibSearchWindow* search)
{
    if (searchWindowWaiting)
        applySearchWindow(search, kept);
    searchWindowWaiting = false;
}

PrefsWindowState gather()
{
    class ListWindow* window = ListWindow();
    ListBox3* list = window->LibraryList();
    // Starting from the kept copy keeps the drawer height and the search fields from the file
    // while their windows are still waiting.
    PrefsWindowState state = kept;
    const QRect frame = window->geometry();
    state.mainFrame = {frame.top(), frame.left(), window->contentArea()->width(), window->contentArea()->height()};
    state.columnWidths = list->ColumnWidths();
    // The stored entry is the text of column 0 of the selected row, or an empty text when no row
    // is selected.
    state.selectedEntry = list->ListIndex() >= 0 ? list->Cell(list->ListIndex(), 0) : QString();
    state.drawerOpen = window->InfoMB()->value;
    state.headingIndex = SortHeading::of(list);
    state.sortDirection0 = list->ColumnSortDirection(0);
    state.sortDirection1 = list->ColumnSortDirection(1);
    state.listScroll = list->ScrollPosition();
    const ListBox3* infoList = MainModule::IL;
    // The info list's scroll position is stored as 0 when the list is missing or hidden.
    state.infoListScroll = infoList && infoList->isVisible() ? infoList->ScrollPosition() : 0;
    state.thumbNailMode = window->thumbNailMode;
    state.libListRowHeight = window->libListRowHeight;
    // While the drawer is waiting, the height from the kept copy is written back unchanged.
    if (!drawerWaiting)
        state.drawerHeight = InfoDrawer()->Height();
    gatherSearchWindow(state);
    return state;
}

PrefsWindowState defaults()
{
    class ListWindow* window = ListWindow();
    PrefsWindowState state;
    // The frame starts at width 550 and the least height plus 50, clamped to the window's limits;
    // it is centered on the primary screen, and stays at 0,0 when there is no screen.
    state.mainFrame = withinLimits({0, 0, PrefsFile::minMainWidth, ListWindowPlacements::minimumSize().height() + 50});
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QPoint at = ListWindowGeometry::centred(screen->availableGeometry(),
                                                      {state.mainFrame.width,
                                                       state.mainFrame.height + menuHeight(window)});
        state.mainFrame.left = at.x();
        state.mainFrame.top = at.y();
    }
    // The two relative widths come first, then 0 for every further column of the live list.
    state.columnWidths = PrefsFile::columnWidths(QStringLiteral("4.333333*, 1*"), limits().columnCount);
    state.headingIndex = 0;
    state.sortDirection0 = 1;
    state.libListRowHeight = MainModule::minRowHeight;
    state.drawerHeight = InfoDrawer::MinHeight;
    return state;
}

bool loaded()
{
    return settingsLoaded;
}

void forget()
{
    // After this, loaded() answers false and neither takeWaitingState call applies anything until
    // the next apply.
    kept = {};
    settingsLoaded = false;
    drawerWaiting = searchWindowWaiting = false;
}

} // namespace PrefsWindows
