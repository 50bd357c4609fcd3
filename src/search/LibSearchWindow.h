#pragma once

#include "framework/FolderItem.h"

#include <QMainWindow>
#include <QString>

class AnchoredArea;
class LibSearch;
struct FoundLibrary;
class ListBox3;
class ChasingArrows;
class QLabel;
class QMenu;
class QPainter;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;

// The "Library Search" window: the Locations page keeps the folders to search and
// which of them are ticked; Search runs find over the ticked ones (one at a time,
// in the background) and fills the Results page, from which a library is added to
// the main list or revealed there. One window at a time, made hidden on first use
// of the accessor; Done and Cancel hide it, the close box releases it.
//
// A search is running exactly while CancelPB reads "Stop".
class LibSearchWindow : public QMainWindow {
    Q_OBJECT
public:
    // The pages of TabPanel1: Locations and Results (SearchMenu::Tab).
    static constexpr int tabCount = 2;

    LibSearchWindow();
    ~LibSearchWindow() override;

    // Fields.
    LibSearch* theShell = nullptr;
    int searchIndex = 0; // 1-based position in indexList of the location searched
    QString indexList;   // ticked rows when the run started, joined by ";"
    int listEntryBeingSearched = -1;
    int spinnerRow = -1;

    // Controls.
    QTabWidget* TabPanel1 = nullptr;
    ListBox3* SearchListLB = nullptr;
    ChasingArrows* Spinner = nullptr;
    QToolButton* AddBB = nullptr;
    QToolButton* DeleteBB = nullptr;
    QToolButton* AllPB = nullptr;
    QToolButton* NonePB = nullptr;
    ListBox3* ResultsLB = nullptr;
    QToolButton* AddToLibBB = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* totalST = nullptr;
    QPushButton* CancelPB = nullptr;
    QPushButton* DonePB = nullptr;
    QPushButton* SearchPB = nullptr;
    QMenu* SearchWindowCM = nullptr;
    QTimer* CMTimer = nullptr;

    // Window (search/LibSearchWindow.cpp).
    void TabPanel1_Change();
    void DonePB_Action();
    void AddMenuHandlers();
    void Event_EnableMenuItems();
    bool Event_CancelClose(bool appQuitting);
    void Event_Open();
    void updateButtons();
    bool isSearching() const;
    // The list of the page on show, and its selected row (-1 for none).
    ListBox3* currentList() const;
    int selectedRow(const ListBox3* list) const;
    // The mouse wheel while this window is in front: scrolls the list of the page on show.
    void scrollByWheel(int delta);

    // Locations (search/LibSearchWindowLocations.cpp).
    void SearchListLB_Open();
    void SearchListLB_DropObject(const QList<FolderItem>& items);
    bool SearchListLB_KeyDown(const QString& key);
    void SearchListLB_DoubleClick();
    bool SearchListLB_CellClick(int row, int column, int x, int y);
    void SearchListLB_Change();
    bool SearchListLB_CellTextPaint(QPainter& g, int row, int column, int x, int y);
    bool SearchListLB_CellBackgroundPaint(QPainter& g, int row, int column);
    void AddBB_Action();
    void DeleteBB_Action();
    void NonePB_Action();
    void AllPB_Action();
    void loadSearchList();
    void deleteSelectedRow();
    void doAdd();
    void doCheckAll();
    void doClearAll();
    bool isTicked(int row) const;
    void setTicked(int row, bool ticked);
    // Adds a location row; with refuseUnstorable a path the stored list cannot hold
    // (one holding ":" or not valid UTF-8) is refused with a beep and a warning.
    bool addLocation(const QString& path, bool refuseUnstorable);

    // The run (search/LibSearchWindowRun.cpp).
    void SearchPB_Action();
    void CancelPB_Action();
    void searchNextLocation();
    void doCancel();
    void setSpinnerPosition();
    void listLibraries(const QList<FoundLibrary>& libraries);
    void locationCompleted();

    // Results (search/LibSearchWindowResults.cpp).
    void ResultsLB_Open();
    bool ResultsLB_CellTextPaint(QPainter& g, int row, int column, int x, int y);
    bool ResultsLB_CellBackgroundPaint(QPainter& g, int row, int column);
    void ResultsLB_Change();
    void AddToLibBB_Action();
    bool isInResultsList(const QString& path);
    bool isInLibraryList(const QString& path);
    void addToLibraryList(const QString& path);
    void revealInLibraryList(const QString& path);
    // Every result's In List cell again, after the main list lost an entry.
    void refreshInList();

    // Context menu and Finder commands (search/LibSearchWindowMenu.cpp).
    bool SearchListLB_MouseDown(int x, int y);
    bool ResultsLB_MouseDown(int x, int y);
    void CMTimer_Action();
    void SearchWindowCM_Action(const QString& item);
    bool _FileRevealInFinder_Action();
    bool _FileOpenInFinder_Action();
    // Builds the context menu for the page and selection (CMTimer_Action shows it).
    void buildContextMenu();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void createFrame();
    void createLocationsPage();
    void createResultsPage();
    void createButtons();
    void connectLists();
    void showPage(int page);
    void addPageKeys();
    void turnPage(int step);
    void setRunControlsEnabled(bool enabled);
    void setFoundCell(int row, const QString& text);
    void tickAll(bool ticked);
    bool paintStripedRow(QPainter& g, const ListBox3* list, int row);

    AnchoredArea* m_content = nullptr;
};

// The one search window, made hidden on the first call (and again after the close box).
class LibSearchWindow* LibSearchWindow();
// The search window when one exists, without making it.
class LibSearchWindow* existingLibSearchWindow();
// Gives the search window its help tags: at once when it exists, else when it is
// made. A window made with none given since the last one was released takes the
// preference's.
void giveLibSearchWindowHelpTags(bool on);
