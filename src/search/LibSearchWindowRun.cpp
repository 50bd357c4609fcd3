// The search run: the ticked locations one after another, each searched by find in
// the background, with the Found cells, the total, the progress bar and the wheel.
#include "core/excetptionTracker.h"
#include "framework/RuntimeException.h"
#include "mainwindow/ListBox3.h"
#include "prefs/ChasingArrows.h"
#include "search/LibSearch.h"
#include "search/LibSearchWindow.h"
#include "search/SearchButtons.h"
#include "search/SearchList.h"
#include "search/SearchMenu.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

namespace {

// The Cancel caption's tag, put back each time a run ends or is stopped.
const QString cancelTag = QStringLiteral(
    "Close the Library Search window without saving changes to the list of search locations");
const QString stopTag = QStringLiteral("Stop the current search");
const QString notSearched = QStringLiteral("n/a");

QStringList indexesOf(const QString& indexList)
{
    // Empty parts are skipped, so with nothing ticked the list is empty and the run ends at once
    // instead of reading "" as row 0.
    return indexList.split(u';', Qt::SkipEmptyParts);
}

} // namespace

void LibSearchWindow::SearchPB_Action()
{
    indexList.clear();
    // searchIndex counts from 1: with indexList "0;2;5", index 2 means row 2 and index 3 means row
    // 5.
    searchIndex = 1;
    theShell->init();
    listEntryBeingSearched = -1;
    ResultsLB->DeleteAllRows();
    totalST->setText(QStringLiteral("Total Found: 0"));
    QStringList ticked;
    for (int row = 0; row < SearchListLB->ListCount(); ++row) {
        if (isTicked(row))
            ticked.append(QString::number(row));
        // Every row's Found text is reset, ticked or not.
        setFoundCell(row, notSearched);
    }
    indexList = ticked.join(u';');
    CancelPB->setText(QStringLiteral("Stop"));
    CancelPB->setToolTip(stopTag);
    setRunControlsEnabled(false);
    // These four buttons come back through updateButtons when the run ends, not through
    // setRunControlsEnabled.
    for (QWidget* button : {AddBB, DeleteBB, AllPB, NonePB})
        button->setEnabled(false);
    const int count = int(ticked.size());
    // With exactly one location the range 0..0 gives a busy bar instead of a jump from 0 to full;
    // with 3 locations the value goes 1, 2, 3.
    ProgressBar1->setRange(0, count == 1 ? 0 : count);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    // Painted at once, before the first location is searched.
    ProgressBar1->repaint();
    searchNextLocation();
}

void LibSearchWindow::CancelPB_Action()
{
    doCancel();
}

// A location that is not an absolute path is not searched (find would read it as
// an expression): it keeps "n/a" and the run goes on.
void LibSearchWindow::searchNextLocation()
{
    try {
        const QStringList indexes = indexesOf(indexList);
        // Loops only over locations that cannot be searched; the first one that can starts find
        // and returns.
        while (searchIndex <= indexes.size()) {
            const int row = indexes.at(searchIndex - 1).toInt();
            // A recorded row past the end of the list is looked up as an empty path.
            const QString path = row < SearchListLB->ListCount() ? SearchListLB->Cell(row, 0) : QString();
            if (SearchList::canSearch(path)) {
                setFoundCell(row, QStringLiteral("Searching..."));
                listEntryBeingSearched = row;
                setSpinnerPosition();
                // Reset for each location, so its Found text counts only what that location
                // yielded.
                theShell->foundLibraries = 0;
                // Execute returns while find runs; the run carries on in locationCompleted, which
                // moves searchIndex on and calls this method again.
                theShell->Execute(path);
                return;
            }
            // A skipped location still moves the progress bar.
            ProgressBar1->setValue(searchIndex);
            ++searchIndex;
        }
        // Reached once every recorded location is done or skipped: the wheel and bar go away and
        // Stop turns back into Cancel.
        listEntryBeingSearched = -1;
        Spinner->hide();
        ProgressBar1->hide();
        setRunControlsEnabled(true);
        CancelPB->setText(QStringLiteral("Cancel"));
        CancelPB->setToolTip(cancelTag);
        updateButtons();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("LibSearchWindow.searchNextLocation"));
    }
}

// One post of the location being searched: each library is listed once, whichever
// locations it was found under.
void LibSearchWindow::listLibraries(const QList<FoundLibrary>& libraries)
{
    try {
        for (const FoundLibrary& library : libraries) {
            // The "/" added here is dropped again by isInResultsList's cleaning, so the test
            // matches the stored folder.
            if (isInResultsList(library.folder + u'/'))
                continue;
            ResultsLB->AddRow(QStringList{library.folder, SearchButtons::inListText(library.inList), QString()});
        }
        const QStringList indexes = indexesOf(indexList);
        // Guarded so a post arriving after the last location changes no Found cell.
        if (searchIndex <= indexes.size())
            setFoundCell(indexes.at(searchIndex - 1).toInt(),
                         QStringLiteral("Found: %1").arg(theShell->foundLibraries));
        // The total counts distinct rows in Results, so it can be less than the sum of the Found
        // counts when locations overlap.
        totalST->setText(QStringLiteral("Total Found: %1").arg(ResultsLB->ListCount()));
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("LibSearch.postData"));
    }
}

void LibSearchWindow::locationCompleted()
{
    try {
        ProgressBar1->setValue(searchIndex);
        // An empty post adds no rows but brings the Found text and the total up to date.
        listLibraries({});
        const QStringList indexes = indexesOf(indexList);
        if (theShell->findFailed() && searchIndex <= indexes.size())
            setFoundCell(indexes.at(searchIndex - 1).toInt(), QStringLiteral("Failed"));
        ++searchIndex;
        searchNextLocation();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("LibSearch.Completed"));
    }
}

// A stop kills find at once; what it had not yet delivered is dropped.
void LibSearchWindow::doCancel()
{
    try {
        const int row = listEntryBeingSearched;
        // When no run is going, Cancel just hides the window.
        if (!isSearching()) {
            hide();
        } else {
            setFoundCell(row, QStringLiteral("Cancelling..."));
            CancelPB->setText(QStringLiteral("Cancel"));
            CancelPB->setToolTip(cancelTag);
            setRunControlsEnabled(true);
            ProgressBar1->hide();
            // Cleared before setSpinnerPosition so the wheel is hidden.
            listEntryBeingSearched = -1;
            setSpinnerPosition();
            theShell->Close();
            // The stopped location's Found text ends as "n/a", replacing "Cancelling..." within
            // this call.
            setFoundCell(row, notSearched);
            updateButtons();
        }
        // The shell is reset both when stopping and when hiding.
        theShell->init();
        SearchListLB->viewport()->update();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("LibSearchWindow.doCancel"));
    }
}

// The wheel sits at the right end of the Search column of the row being searched,
// whenever that row is in view on the Locations page.
void LibSearchWindow::setSpinnerPosition()
{
    try {
        // The row counted from the top of the visible part: row 7 with scroll position 3 gives 4.
        spinnerRow = listEntryBeingSearched - SearchListLB->ScrollPosition();
        const bool shown = listEntryBeingSearched >= 0 && listEntryBeingSearched < SearchListLB->ListCount()
                        && TabPanel1->currentIndex() == SearchMenu::LocationsTab;
        const QRect cell = shown ? SearchListLB->visualRect(
                               SearchListLB->QTreeView::model()->index(listEntryBeingSearched, 1))
                                 : QRect();
        // Hidden when no row is being searched, the row index is out of range, the Results page is
        // on show, or the row is scrolled out of view.
        if (!shown || !cell.intersects(SearchListLB->viewport()->rect())) {
            Spinner->hide();
            return;
        }
        // 25 pixels in from the cell's right edge and centred on it vertically, mapped from the
        // viewport into the wheel's parent.
        const QPoint at = SearchListLB->viewport()->mapTo(Spinner->parentWidget(),
                                                          QPoint(cell.right() + 1 - 25,
                                                                 cell.center().y() - Spinner->height() / 2));
        Spinner->move(at);
        // Raised so the wheel stays above the list that it overlaps.
        Spinner->raise();
        Spinner->show();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("LibSearchWindow.setSpinnerPosition"));
    }
}

void LibSearchWindow::setRunControlsEnabled(bool enabled)
{
    // Both lists and the Search and Done buttons are switched together at a run's start and end.
    for (QWidget* control : {static_cast<QWidget*>(SearchListLB), static_cast<QWidget*>(ResultsLB),
                             static_cast<QWidget*>(SearchPB), static_cast<QWidget*>(DonePB)})
        control->setEnabled(enabled);
}

// Rows that a rebuilt list no longer has get no Found text.
void LibSearchWindow::setFoundCell(int row, const QString& text)
{
    // Rows outside the list are ignored, so a row number that is no longer valid changes nothing.
    if (row >= 0 && row < SearchListLB->ListCount())
        SearchListLB->setCell(row, 2, text);
}
