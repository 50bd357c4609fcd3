// The search window itself: its controls and frame, page switching, button and
// menu enabling, Done, and the close box.
#include "search/LibSearchWindow.h"

#include "artwork/Artwork.h"
#include "commands/HelpTags.h"
#include "core/MainModulePrefs.h"
#include "core/Menu.h"
#include "core/PrefsWindows.h"
#include "core/SheetFrame.h"
#include "core/excetptionTracker.h"
#include "framework/AnchoredArea.h"
#include "framework/ControlPlacement.h"
#include "framework/Fonts.h"
#include "framework/GroundColour.h"
#include "framework/KeyboardAccess.h"
#include "framework/SelectedRow.h"
#include "framework/WindowPlacement.h"
#include "mainwindow/ListBox3.h"
#include "prefs/ChasingArrows.h"
#include "search/LibSearch.h"
#include "search/SearchButtons.h"
#include "search/SearchLibraryList.h"
#include "search/SearchList.h"
#include "search/SearchMenu.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <iterator>
#include <utility>

namespace {

// The layout's design size: every place() rectangle below is in these coordinates, and the anchors
// stretch or move them as the window grows.
constexpr QSize designSize(619, 346);
// The content area never shrinks below this.
constexpr QSize leastSize(550, 300);
const QColor background(203, 203, 203);
const QColor oddRows(237, 243, 254);
// Fixed row height of both lists, in pixels.
constexpr int rowHeight = 21;
// The context menu timer's delay in milliseconds; the timer fires once per start.
constexpr int cmDelayMs = 10;

// Shorthands for ControlPlacement's anchors, ORed into each placement.
constexpr int L = ControlPlacement::Left, T = ControlPlacement::Top, R = ControlPlacement::Right,
              B = ControlPlacement::Bottom;

// The one window; QPointer turns it null when the window is destroyed, so LibSearchWindow() builds
// a new one.
QPointer<class LibSearchWindow> theWindow;
HelpTags::Waiting helpTags(HelpTags::searchWindow);

QToolButton* bevelButton(QWidget* parent, const QString& caption, int points, bool bold)
{
    auto* button = new QToolButton(parent);
    button->setText(caption);
    QFont font = systemFont(points);
    font.setBold(bold);
    button->setFont(font);
    return button;
}

QPushButton* pushButton(QWidget* parent, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setFont(systemFont(12));
    return button;
}

ListBox3* listBox(QWidget* parent, const QStringList& headings, const QString& widths)
{
    auto* list = new ListBox3(parent);
    // The column count follows the headings, including an empty last heading.
    list->setColumnCount(int(headings.size()));
    list->setHasHeading(true);
    for (int column = 0; column < headings.size(); ++column)
        list->setHeading(column, headings[column]);
    list->setColumnWidths(widths);
    list->setDefaultRowHeight(rowHeight);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setAttribute(Qt::WA_MacShowFocusRect, false);
    list->setRowsReorderable(true);
    list->setFont(systemFont(12));
    return list;
}

} // namespace

// The content area is sized to the design size plus the menu bar's height so controls placed in
// design coordinates fit at first. The menu handlers and Event_Open need the controls, so they
// follow CreateControls.
LibSearchWindow::LibSearchWindow()
{
    setWindowTitle(QStringLiteral("Library Search"));
    setMenuBar(Menu()->createMenuBar(this));
    m_content = new AnchoredArea(designSize, this);
    m_content->setAutoFillBackground(true);
    GroundColour::setGround(m_content, background);
    m_content->setMinimumSize(leastSize);
    setCentralWidget(m_content);
    CreateControls();

    const int menuHeight = menuBar()->sizeHint().height();
    resize(designSize.width(), designSize.height() + menuHeight);
    WindowPlacement::placeCentred(this);
    AddMenuHandlers();
    Event_Open();
    HelpTags::apply(*this, HelpTags::searchWindow(MainModule::HelpTags));
}

LibSearchWindow::~LibSearchWindow() = default;

// The tab pages are empty widgets; the page controls are placed on m_content over the tab panel
// and shown or hidden by showPage.
void LibSearchWindow::CreateControls()
{
    createFrame();
    TabPanel1 = new QTabWidget(m_content);
    m_content->place(TabPanel1, {20, 16, 578, 275}, L | T | R | B);
    const QString tabTitles[] = {QStringLiteral("Locations"), QStringLiteral("Results")};
    // Fails the build when the titles and tabCount disagree.
    static_assert(std::size(tabTitles) == tabCount);
    for (const QString& title : tabTitles)
        TabPanel1->addTab(new QWidget, title);
    TabPanel1->setFont(systemFont(12));
    createLocationsPage();
    createResultsPage();
    createButtons();
    connectLists();
    // Named as their fields, for the help tags.
    const std::pair<QWidget*, const char*> named[] = {
        {SearchListLB, "SearchListLB"},
        {AddBB, "AddBB"},
        {DeleteBB, "DeleteBB"},
        {AllPB, "AllPB"},
        {NonePB, "NonePB"},
        {CancelPB, "CancelPB"},
        {ResultsLB, "ResultsLB"},
        {AddToLibBB, "AddToLibBB"},
        {totalST, "totalST"},
    };
    // The help tags find controls by these object names.
    for (const auto& [control, name] : named)
        control->setObjectName(QLatin1String(name));
    // The page's tabs, its list and the buttons under it (only the page on show's
    // are visible), then the window's buttons.
    KeyboardAccess::chain(
        {TabPanel1, SearchListLB, AddBB, DeleteBB, AllPB, NonePB, ResultsLB, AddToLibBB, CancelPB, DonePB, SearchPB});

    SearchWindowCM = new QMenu(this);
    // A chosen context-menu item is handled by its text.
    connect(SearchWindowCM, &QMenu::triggered, this,
            [this](QAction* action) { SearchWindowCM_Action(action->text()); });
    CMTimer = new QTimer(this);
    CMTimer->setSingleShot(true);
    CMTimer->setInterval(cmDelayMs);
    connect(CMTimer, &QTimer::timeout, this, &LibSearchWindow::CMTimer_Action);
    // showPage runs before TabPanel1_Change so focus goes to a list already made visible.
    connect(TabPanel1, &QTabWidget::currentChanged, this, [this](int page) {
        showPage(page);
        TabPanel1_Change();
    });
    // The Locations page is the first shown.
    showPage(0);
    addPageKeys();
}

// The pages turn by keyboard wherever the focus is in the window, as the desktop's
// tabbed windows do: the lists and the tabs keep no claim on these keys.
void LibSearchWindow::addPageKeys()
{
    // Each key turns the page forward (1) or back (-1).
    const std::pair<QKeyCombination, int> keys[] = {
        {Qt::CTRL | Qt::Key_Tab, 1},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1},
        {Qt::CTRL | Qt::Key_PageDown, 1},
        {Qt::CTRL | Qt::Key_PageUp, -1},
    };
    for (const auto& [key, step] : keys) {
        // The shortcuts belong to the window, so they fire whichever child has the focus.
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, this, [this, step = step] { turnPage(step); });
    }
}

void LibSearchWindow::turnPage(int step)
{
    // Adding tabCount keeps the operand non-negative for %: from page 0 a step of -1 gives (0 - 1
    // + 2) % 2 = 1, the last page.
    TabPanel1->setCurrentIndex((TabPanel1->currentIndex() + step + tabCount) % tabCount);
}

// Corners 9 x 11; the edges stretched as the window grows.
void LibSearchWindow::createFrame()
{
    // Eight pieces: four corners anchored to their two sides, and four edges anchored to both ends
    // so they stretch; the left edge, 308 high and anchored at top and bottom, grows with the
    // window's height.
    SheetFrame::build(m_content,
                      {{
                          {{8, 8, 9, 11}, L | T},
                          {{8, 19, 9, 308}, L | T | B},
                          {{8, 327, 9, 11}, L | B},
                          {{17, 8, 585, 5}, L | T | R},
                          {{602, 8, 9, 11}, T | R},
                          {{17, 333, 585, 5}, L | R | B},
                          {{602, 19, 9, 308}, T | R | B},
                          {{602, 327, 9, 11}, R | B},
                      }},
                      [this](QWidget* canvas, const SheetFrame::Piece& piece) {
                          m_content->place(canvas, piece.rect, piece.anchors);
                      });
}

void LibSearchWindow::createLocationsPage()
{
    SearchListLB = listBox(m_content,
                           {QStringLiteral("Search Location"), QStringLiteral("Search"), QStringLiteral("Found"),
                            QString()},
                           QStringLiteral(",60,80,0"));
    m_content->place(SearchListLB, {29, 49, 554, 207}, L | T | R | B);
    // The spinner has no anchors, so it keeps its design position unless setSpinnerPosition moves
    // it.
    Spinner = new ChasingArrows(m_content);
    m_content->place(Spinner, {474, 70, 16, 16}, 0);
    // Clicks pass through the spinner to the list under it.
    Spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    Spinner->hide();
    AddBB = bevelButton(m_content, QStringLiteral("+"), 12, true);
    m_content->place(AddBB, {29, 262, 20, 20}, L | B);
    DeleteBB = bevelButton(m_content, QStringLiteral("-"), 12, true);
    m_content->place(DeleteBB, {48, 262, 20, 20}, L | B);
    // Delete, Check All and Clear All start disabled until updateButtons enables them from the
    // list's state.
    DeleteBB->setEnabled(false);
    AllPB = bevelButton(m_content, QStringLiteral("Check All"), 10, false);
    m_content->place(AllPB, {455, 262, 68, 20}, R | B);
    AllPB->setEnabled(false);
    NonePB = bevelButton(m_content, QStringLiteral("Clear All"), 10, false);
    m_content->place(NonePB, {523, 262, 60, 20}, R | B);
    NonePB->setEnabled(false);
    connect(AddBB, &QToolButton::clicked, this, &LibSearchWindow::AddBB_Action);
    connect(DeleteBB, &QToolButton::clicked, this, &LibSearchWindow::DeleteBB_Action);
    connect(AllPB, &QToolButton::clicked, this, &LibSearchWindow::AllPB_Action);
    connect(NonePB, &QToolButton::clicked, this, &LibSearchWindow::NonePB_Action);
}

void LibSearchWindow::createResultsPage()
{
    ResultsLB = listBox(m_content, {QStringLiteral("Library"), QStringLiteral("In List"), QString()},
                        QStringLiteral(",60,0"));
    // Nine pixels shorter than the locations list, leaving room above the Add To Library List
    // button.
    m_content->place(ResultsLB, {29, 49, 554, 198}, L | T | R | B);
    AddToLibBB = bevelButton(m_content, QStringLiteral("Add To Library List"), 10, false);
    m_content->place(AddToLibBB, {455, 257, 128, 20}, R | B);
    AddToLibBB->setEnabled(false);
    connect(AddToLibBB, &QToolButton::clicked, this, &LibSearchWindow::AddToLibBB_Action);
}

void LibSearchWindow::createButtons()
{
    ProgressBar1 = new QProgressBar(m_content);
    m_content->place(ProgressBar1, {35, 302, 203, 12}, L | B);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    // The progress bar starts hidden; the total label stays under it.
    ProgressBar1->hide();
    totalST = new QLabel(QStringLiteral("Total Found: 0"), m_content);
    m_content->place(totalST, {35, 316, 203, 14}, L | B);
    totalST->setTextFormat(Qt::PlainText);
    totalST->setAlignment(Qt::AlignCenter);
    totalST->setFont(systemFont(12));
    CancelPB = pushButton(m_content, QStringLiteral("Cancel"));
    m_content->place(CancelPB, {355, 306, 69, 20}, R | B);
    DonePB = pushButton(m_content, QStringLiteral("Done"));
    m_content->place(DonePB, {436, 306, 69, 20}, R | B);
    SearchPB = pushButton(m_content, QStringLiteral("Search"));
    m_content->place(SearchPB, {517, 306, 69, 20}, R | B);
    // Search starts disabled; being the default button, it is also what keyPressEvent clicks on
    // Return.
    SearchPB->setEnabled(false);
    SearchPB->setDefault(true);
    connect(CancelPB, &QPushButton::clicked, this, &LibSearchWindow::CancelPB_Action);
    connect(DonePB, &QPushButton::clicked, this, &LibSearchWindow::DonePB_Action);
    connect(SearchPB, &QPushButton::clicked, this, &LibSearchWindow::SearchPB_Action);
}

void LibSearchWindow::connectLists()
{
    ListBox3* locations = SearchListLB;
    // ListBox3 calls these hooks; all are set before open() below so none is missing when the
    // lists open.
    locations->Open = [this] { SearchListLB_Open(); };
    locations->DropObject = [this](const QList<FolderItem>& items) { SearchListLB_DropObject(items); };
    locations->KeyDown = [this](const QString& key) { return SearchListLB_KeyDown(key); };
    locations->DoubleClick = [this] { SearchListLB_DoubleClick(); };
    locations->CellClick = [this](int row, int column, int x, int y) {
        return SearchListLB_CellClick(row, column, x, y);
    };
    locations->Change = [this] { SearchListLB_Change(); };
    locations->CellTextPaint = [this](QPainter& g, int row, int column, int x, int y) {
        return SearchListLB_CellTextPaint(g, row, column, x, y);
    };
    locations->CellBackgroundPaint = [this](QPainter& g, int row, int column) {
        return SearchListLB_CellBackgroundPaint(g, row, column);
    };
    locations->MouseDown = [this](int x, int y) { return SearchListLB_MouseDown(x, y); };
    ListBox3* results = ResultsLB;
    results->Open = [this] { ResultsLB_Open(); };
    results->CellTextPaint = [this](QPainter& g, int row, int column, int x, int y) {
        return ResultsLB_CellTextPaint(g, row, column, x, y);
    };
    results->CellBackgroundPaint = [this](QPainter& g, int row, int column) {
        return ResultsLB_CellBackgroundPaint(g, row, column);
    };
    results->Change = [this] { ResultsLB_Change(); };
    results->MouseDown = [this](int x, int y) { return ResultsLB_MouseDown(x, y); };
    // Both lists open only after every hook is bound.
    locations->open();
    results->open();
}

// The page controls sit in the window over the tab panel; only the page on show's are visible.
void LibSearchWindow::showPage(int page)
{
    // Raising keeps the shown page's controls above the tab panel they are placed over.
    for (QWidget* control :
         {static_cast<QWidget*>(SearchListLB), static_cast<QWidget*>(AddBB), static_cast<QWidget*>(DeleteBB),
          static_cast<QWidget*>(AllPB), static_cast<QWidget*>(NonePB)}) {
        control->setVisible(page == SearchMenu::LocationsTab);
        control->raise();
    }
    ResultsLB->setVisible(page == SearchMenu::ResultsTab);
    AddToLibBB->setVisible(page == SearchMenu::ResultsTab);
    ResultsLB->raise();
    AddToLibBB->raise();
    // The spinner is only shown on the Locations page; on Results it is hidden.
    if (page == SearchMenu::LocationsTab)
        setSpinnerPosition();
    else
        Spinner->hide();
}

void LibSearchWindow::TabPanel1_Change()
{
    // updateButtons runs only when the Locations page comes up.
    if (TabPanel1->currentIndex() == SearchMenu::LocationsTab) {
        SearchListLB->setFocus();
        updateButtons();
        repaint();
    } else {
        ResultsLB->setFocus();
        ResultsLB->viewport()->repaint();
    }
}

void LibSearchWindow::DonePB_Action()
{
    // Hiding does not destroy the window; the location list is then saved as column 0 of each row,
    // joined by SearchList::join into the preference.
    hide();
    QStringList locations;
    for (int row = 0; row < SearchListLB->ListCount(); ++row)
        locations.append(SearchListLB->Cell(row, 0));
    MainModule::searchList = SearchList::join(locations);
}

void LibSearchWindow::AddMenuHandlers()
{
    Menu()->bindHandler(this, QStringLiteral("FileRevealInFinder"), [this] { return _FileRevealInFinder_Action(); });
    Menu()->bindHandler(this, QStringLiteral("FileOpenInFinder"), [this] { return _FileOpenInFinder_Action(); });
    // The enabler is called when the menus need enabling, so items follow the current page and
    // selection.
    Menu()->setEnabler(this, [this] { Event_EnableMenuItems(); });
}

void LibSearchWindow::Event_EnableMenuItems()
{
    try {
        const bool selected = selectedRow(currentList()) >= 0;
        // Reveal follows a selection in whichever list is on show.
        FileRevealInFinder()->setEnabled(selected);
        // Open is shown and enabled only for a selected location; on the Results page it is left
        // as it was.
        if (TabPanel1->currentIndex() == SearchMenu::LocationsTab) {
            FileOpenInFinder()->setVisible(selected);
            FileOpenInFinder()->setEnabled(selected);
        }
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("LibSearchWindow.EnableMenuItems"));
    }
}

bool LibSearchWindow::Event_CancelClose(bool)
{
    try {
        // Returning false lets closeEvent accept the close after the search is cancelled.
        doCancel();
        return false;
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("LibSearchWindow.CancelClose"));
    }
}

void LibSearchWindow::Event_Open()
{
    try {
        SearchListLB->setColumnAlignment(1, ListBox3::AlignCenter);
        SearchListLB->setColumnAlignment(2, ListBox3::AlignCenter);
        ResultsLB->setColumnAlignment(1, ListBox3::AlignCenter);
        // The window owns the search object as its Qt parent, so it goes with the window.
        theShell = new LibSearch(this);
        // The main list's snapshot is taken each time a batch is posted, as LibSearch requires.
        theShell->setListedFolders([] { return SearchLibraryList::instance().snapshot(); });
        connect(theShell, &LibSearch::posted, this, &LibSearchWindow::listLibraries);
        connect(theShell, &LibSearch::completed, this, &LibSearchWindow::locationCompleted);
        // -1: no location row is being searched.
        listEntryBeingSearched = -1;
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("LibSearchWindow.Open"));
    }
}

void LibSearchWindow::updateButtons()
{
    try {
        int ticked = 0;
        for (int row = 0; row < SearchListLB->ListCount(); ++row)
            ticked += isTicked(row) ? 1 : 0;
        // The buttons' states come from the tick count, the row count and whether a location is
        // selected.
        const SearchButtons::Locations buttons = SearchButtons::forLocations(ticked, SearchListLB->ListCount(),
                                                                             selectedRow(SearchListLB) >= 0);
        // The Search button sits below both pages and follows the ticks on either.
        SearchPB->setEnabled(buttons.search && !isSearching());
        const int page = TabPanel1->currentIndex();
        if (page == SearchMenu::LocationsTab) {
            // While searching, the location buttons other than Add are disabled and the function
            // returns before the enabling below.
            if (isSearching()) {
                for (QWidget* button : {AllPB, NonePB, DeleteBB})
                    button->setEnabled(false);
                return;
            }
            AllPB->setEnabled(buttons.checkAll);
            NonePB->setEnabled(buttons.clearAll);
            DeleteBB->setEnabled(buttons.remove);
            AddBB->setEnabled(true);
        } else if (page == SearchMenu::ResultsTab) {
            const int row = selectedRow(ResultsLB);
            AddToLibBB->setEnabled(!isSearching() && row >= 0);
            if (!isSearching() && row >= 0)
                AddToLibBB->setText(SearchButtons::resultsCaption(ResultsLB->Cell(row, 1)));
        }
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("LibSearchWindow.updateButtons"));
    }
}

bool LibSearchWindow::isSearching() const
{
    // The Cancel button's caption stands for the search state: any other caption means a search is
    // running.
    return CancelPB->text() != QLatin1String("Cancel");
}

ListBox3* LibSearchWindow::currentList() const
{
    return TabPanel1->currentIndex() == SearchMenu::LocationsTab ? SearchListLB : ResultsLB;
}

int LibSearchWindow::selectedRow(const ListBox3* list) const
{
    // A ListIndex outside the list's rows counts as no selection (-1).
    const int row = list->ListIndex();
    return row >= 0 && row < list->ListCount() ? row : -1;
}

// Odd rows light blue, even rows white; the selected row in the highlight colour, told
// from them on any palette (SelectedRow).
bool LibSearchWindow::paintStripedRow(QPainter& g, const ListBox3* list, int row)
{
    const QRect cell = g.clipBoundingRect().toAlignedRect();
    // Row 3 is odd and painted light blue; row 4 is white.
    g.fillRect(cell, row % 2 ? oddRows : QColor(Qt::white));
    if (list->ListIndex() != row)
        return true;
    // The highlight is painted over the stripe, and SelectedRow draws an edge to set it apart from
    // both stripe colours.
    g.fillRect(cell, list->palette().brush(QPalette::Highlight));
    SelectedRow::paintEdge(g, cell, list->palette().color(QPalette::Highlight), {oddRows, QColor(Qt::white)});
    return true;
}

void LibSearchWindow::scrollByWheel(int delta)
{
    ListBox3* list = currentList();
    // A positive delta lowers the scroll position, moving toward the top of the list.
    list->setScrollPosition(list->ScrollPosition() - delta);
}

void LibSearchWindow::closeEvent(QCloseEvent* event)
{
    // A true answer from Event_CancelClose keeps the window open.
    if (Event_CancelClose(false)) {
        event->ignore();
        return;
    }
    event->accept();
    // Clearing the pointer before deleteLater makes the next LibSearchWindow() build a fresh
    // window.
    theWindow = nullptr;
    deleteLater();
}

// Escape is the Cancel button's, Return and Enter the Search button's.
void LibSearchWindow::keyPressEvent(QKeyEvent* event)
{
    QPushButton* button = nullptr;
    if (event->key() == Qt::Key_Escape)
        button = CancelPB;
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        button = SearchPB;
    if (!button) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    // A disabled or hidden button is not clicked, yet the key is still accepted, so Escape and
    // Return never pass to the parent.
    if (button->isEnabled() && button->isVisible())
        button->click();
    event->accept();
}

class LibSearchWindow* LibSearchWindow()
{
    // Built on first use; help tags and the preferences windows' waiting state are handed over
    // only when the window is created.
    if (!theWindow) {
        theWindow = new class LibSearchWindow;
        helpTags.takeInto(*theWindow);
        PrefsWindows::takeWaitingState(theWindow);
    }
    return theWindow;
}

class LibSearchWindow* existingLibSearchWindow()
{
    // Returns null when no window exists, without creating one.
    return theWindow;
}

void giveLibSearchWindowHelpTags(bool on)
{
    // Passes the window, or null when none exists, with the new help-tag setting.
    helpTags.give(theWindow, on);
}
