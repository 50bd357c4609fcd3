// The Results page: the found libraries, whether the main list holds them, and
// adding or revealing them there.
#include "core/MainModuleUtilities.h"
#include "core/excetptionTracker.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "mainwindow/ListBox3.h"
#include "search/LibSearchWindow.h"
#include "search/SearchButtons.h"
#include "search/SearchLibraryList.h"

#include <QDir>
#include <QPainter>
#include <QToolButton>

namespace {

// Subtracted from column 0's width when a result's path is elided.
constexpr int pathInset = 5;
// Bounds for the In List column's width.
constexpr int inListMinWidth = 50, inListMaxWidth = 100;

// A folder path as the lists hold it: cleaned, without the trailing "/".
QString folderPath(const QString& path)
{
    // QDir::cleanPath drops a trailing "/" and collapses "//" and "/./": "/a//b/./c/" becomes
    // "/a/b/c".
    return QDir::cleanPath(path);
}

} // namespace

void LibSearchWindow::ResultsLB_Open()
{
    ResultsLB->setColumnWidthLimits(1, inListMinWidth, inListMaxWidth);
}

// A linear scan comparing column 0 with the cleaned path, so "/x/lib/" and "/x/lib" count as the
// same folder.
bool LibSearchWindow::isInResultsList(const QString& path)
{
    try {
        const QString folder = folderPath(path);
        for (int row = 0; row < ResultsLB->ListCount(); ++row) {
            if (ResultsLB->Cell(row, 0) == folder)
                return true;
        }
        return false;
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("LibSearchWindow.isInResultsList"));
    }
}

bool LibSearchWindow::isInLibraryList(const QString& path)
{
    try {
        // Exact string match against the main list's folders after cleaning.
        return SearchLibraryList::instance().entryFolders().contains(folderPath(path));
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("LibSearchWindow.isInLibraryList"));
    }
}

// Writes the In List cell of the selected Results row, not of the row holding path, so callers
// pass that row's own path.
void LibSearchWindow::addToLibraryList(const QString& path)
{
    try {
        const int row = selectedRow(ResultsLB);
        if (row < 0)
            return;
        // Added only if path is a folder now; the In List text then comes from the list itself, so
        // an add that did not happen still shows as not in the list.
        if (FileCalls::targetKindOf(path) == FileCalls::Kind::Folder)
            SearchLibraryList::instance().addItem(path);
        ResultsLB->setCell(row, 1, SearchButtons::inListText(isInLibraryList(path)));
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("LibSearchWindow.addToLibraryList"));
    }
}

void LibSearchWindow::revealInLibraryList(const QString& path)
{
    try {
        // indexOf gives -1 for a folder the main list lacks, and then nothing is shown.
        const int row = int(SearchLibraryList::instance().entryFolders().indexOf(folderPath(path)));
        if (row >= 0)
            SearchLibraryList::instance().showRow(row);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("LibSearchWindow.revealInLibraryList"));
    }
}

void LibSearchWindow::refreshInList()
{
    try {
        // One snapshot of the main list's folders serves every row.
        const QStringList listed = SearchLibraryList::instance().entryFolders();
        for (int row = 0; row < ResultsLB->ListCount(); ++row)
            ResultsLB->setCell(row, 1, SearchButtons::inListText(listed.contains(folderPath(ResultsLB->Cell(row, 0)))));
        updateButtons();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("LibSearchWindow.refreshInList"));
    }
}

void LibSearchWindow::AddToLibBB_Action()
{
    const int row = selectedRow(ResultsLB);
    if (row >= 0) {
        // The button's caption chooses the action, compared without regard to case; any other
        // caption does nothing.
        if (AddToLibBB->text().compare(SearchButtons::addCaption, Qt::CaseInsensitive) == 0)
            addToLibraryList(ResultsLB->Cell(row, 0));
        else if (AddToLibBB->text().compare(SearchButtons::revealCaption, Qt::CaseInsensitive) == 0)
            revealInLibraryList(ResultsLB->Cell(row, 0));
    }
    updateButtons();
}

bool LibSearchWindow::ResultsLB_CellTextPaint(QPainter& g, int row, int column, int x, int y)
{
    if (column != 0)
        return false;
    // Only the path column is drawn here; column 0 keeps the raw path, which the lookups use,
    // while the shown form is drawn.
    const int width = ResultsLB->columnWidth(0) - pathInset;
    g.setLayoutDirection(Qt::LeftToRight); // a path, in a right-to-left layout too
    g.drawText(x, y,
               MainModule::ellipsisString(FileName::shown(ResultsLB->Cell(row, 0)), width, false, g.fontMetrics()));
    return true;
}

bool LibSearchWindow::ResultsLB_CellBackgroundPaint(QPainter& g, int row, int)
{
    return paintStripedRow(g, ResultsLB, row);
}

void LibSearchWindow::ResultsLB_Change()
{
    updateButtons();
}
