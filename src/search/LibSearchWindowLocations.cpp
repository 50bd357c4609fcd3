// The Locations page: the stored locations, adding, dropping, removing and ticking
// them, and their painting.
#include "core/App.h"
#include "core/FileTypes.h"
#include "core/MainModulePrefs.h"
#include "core/MainModuleUtilities.h"
#include "core/excetptionTracker.h"
#include "framework/Beep.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "framework/MessageBox.h"
#include "mainwindow/ListBox3.h"
#include "platform/ScriptRunner.h"
#include "platform/Volumes.h"
#include "search/LibSearchWindow.h"
#include "search/SearchList.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

constexpr int iconSize = 16; // 0.8 x the row height, the fraction dropped
// Subtracted from column 0's width when the path of the row being searched is elided, so the text
// stops short of the column's edge.
constexpr int pathInset = 5;
// Minimum widths for the Path, Search and Found columns, set once in SearchListLB_Open.
constexpr int pathMinWidth = 300, searchMinWidth = 50, foundMinWidth = 50;
// The Found text of a row not yet searched; the run file sets the same text again when a run
// starts, so the two must agree.
const QString notSearched = QStringLiteral("n/a");

// The folder's icon from the icon theme; a volume's mount point shows a drive.
QImage locationPicture(const QString& path)
{
    const std::optional<Volume> volume = Volumes::containing(path);
    // Only a path equal to its volume's mount point counts as one; a folder inside the volume gets
    // the folder icon.
    const bool mountPoint = volume && volume->mountPoint == path;
    // Each theme name falls back to the Qt style's standard icon when the icon theme lacks it.
    const QIcon icon = mountPoint
                         ? QIcon::fromTheme(QStringLiteral("drive-harddisk"),
                                            qApp->style()->standardIcon(QStyle::SP_DriveHDIcon))
                         : QIcon::fromTheme(QStringLiteral("folder"), qApp->style()->standardIcon(QStyle::SP_DirIcon));
    return icon.pixmap(iconSize, iconSize).toImage();
}

void refuseLocation(const QString& path, const QString& why)
{
    // The beep comes before the message box; the sentence built from why ends with its own full
    // stop.
    Beep::beep();
    MessageBox::show(
        QStringLiteral("The folder \"%1\" cannot be a search location: %2.").arg(FileName::shown(path), why));
}

} // namespace

void LibSearchWindow::SearchListLB_Open()
{
    SearchListLB->setColumnWidthLimits(0, pathMinWidth);
    SearchListLB->setColumnWidthLimits(1, searchMinWidth);
    SearchListLB->setColumnWidthLimits(2, foundMinWidth);
    // Drops are accepted for folders and folder aliases only; SearchListLB_DropObject then sorts
    // out which of them become rows.
    SearchListLB->AcceptFileDrop(FileTypes::pFolder.name);
    SearchListLB->AcceptFileDrop(FileTypes::pFolderAlias.name);
}

void LibSearchWindow::loadSearchList()
{
    // Rebuilds every row from MainModule::searchList, so every loaded row starts unticked and with
    // "n/a" as its Found text.
    try {
        // The rows of a running search stay as they are: the run refers to them by index.
        if (isSearching())
            return;
        // Cleared first so that reloading never doubles the rows.
        SearchListLB->DeleteAllRows();
        for (const QString& path : SearchList::split(MainModule::searchList))
            addLocation(path, false);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("LibSearchWindow.loadSearchList"));
    }
}

// Returns false only when a check refuses the path; the new row is always the last one.
bool LibSearchWindow::addLocation(const QString& path, bool refuseUnstorable)
{
    // Neither the stored line nor find's argument can carry a byte that is not UTF-8.
    if (refuseUnstorable && !FileName::encode(path).isValidUtf8()) {
        refuseLocation(path, QStringLiteral("its path is not valid UTF-8 text"));
        return false;
    }
    // Tested after the UTF-8 check, so a path that fails both gets only the UTF-8 message.
    if (refuseUnstorable && !SearchList::canStore(path)) {
        refuseLocation(path, QStringLiteral("its path holds a \":\""));
        return false;
    }
    // Four cells: the path, the tick column (its text stays empty, the tick lives in its tag), the
    // Found text and an empty fourth cell.
    SearchListLB->AddRow(QStringList{path, QString(), notSearched, QString()});
    const int row = SearchListLB->LastIndex();
    if (FileCalls::targetKindOf(path) == FileCalls::Kind::Folder)
        SearchListLB->setRowPicture(row, locationPicture(path));
    setTicked(row, false);
    return true;
}

void LibSearchWindow::doAdd()
{
    try {
        // The chooser runs as a script; a missing or empty answer means nothing was chosen, and
        // nothing is added.
        const std::optional<QString> chosen =
            ScriptRunner::instance().run(QStringLiteral("ASchooseFolder"),
                                         {QStringLiteral("Choose a folder to search for libraries:")});
        // The chosen path must still be a folder when it comes back; the buttons are updated
        // whether or not a row was added.
        if (chosen && !chosen->isEmpty() && FileCalls::targetKindOf(*chosen) == FileCalls::Kind::Folder)
            addLocation(FolderItem(*chosen).posixPath(), true);
        updateButtons();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("LibSearchWindow.doAdd"));
    }
}

// A folder is taken as it is; an alias (or link) by its target, found without
// mounting anything; anything else gives no location.
void LibSearchWindow::SearchListLB_DropObject(const QList<FolderItem>& items)
{
    SearchListLB->viewport()->update();
    for (const FolderItem& item : items) {
        const FolderItem location = item.isAlias() ? App()->resolveAlias(item, false) : item;
        // Each item is judged on its own: one that is not a valid folder is skipped without a
        // word, while addLocation may still refuse a valid one with a warning.
        if (App()->validFolder(location))
            addLocation(location.posixPath(), true);
    }
}

void LibSearchWindow::deleteSelectedRow()
{
    try {
        const int row = selectedRow(SearchListLB);
        if (row < 0)
            return;
        SearchListLB->RemoveRow(row);
        // The selection moves to the row that took the removed one's place, or to the new last
        // row: with 5 rows, removing row 4 gives min(4, 3) = 3.
        if (SearchListLB->ListCount() > 0)
            SearchListLB->setListIndex(std::min(row, SearchListLB->ListCount() - 1));
        updateButtons();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("LibSearchWindow.deleteSelectedRow"));
    }
}

bool LibSearchWindow::SearchListLB_KeyDown(const QString& key)
{
    // Backspace (8) and Delete (127) remove the selected row; any other key returns false and is
    // left to the list.
    if (key != QString(QChar(8)) && key != QString(QChar(127)))
        return false;
    deleteSelectedRow();
    return true;
}

void LibSearchWindow::SearchListLB_DoubleClick()
{
    const int row = selectedRow(SearchListLB);
    if (row < 0)
        return;
    setTicked(row, !isTicked(row));
    updateButtons();
}

bool LibSearchWindow::SearchListLB_CellClick(int row, int column, int, int)
{
    // Only a plain click in the tick column toggles; a contextual click goes to
    // SearchListLB_MouseDown for the menu, and returning false lets the list handle other columns.
    if (column != 1 || SearchListLB->IsContextualClick())
        return false;
    setTicked(row, !isTicked(row));
    updateButtons();
    return true;
}

void LibSearchWindow::SearchListLB_Change()
{
    updateButtons();
}

void LibSearchWindow::AddBB_Action()
{
    doAdd();
}

void LibSearchWindow::DeleteBB_Action()
{
    deleteSelectedRow();
}

void LibSearchWindow::AllPB_Action()
{
    doCheckAll();
}

void LibSearchWindow::NonePB_Action()
{
    doClearAll();
}

void LibSearchWindow::doCheckAll()
{
    try {
        tickAll(true);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("LibSearchWindow.doCheckAll"));
    }
}

void LibSearchWindow::doClearAll()
{
    try {
        tickAll(false);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("LibSearchWindow.doClearAll"));
    }
}

void LibSearchWindow::tickAll(bool ticked)
{
    for (int row = 0; row < SearchListLB->ListCount(); ++row)
        setTicked(row, ticked);
    // The buttons are updated once, after every row has changed.
    updateButtons();
}

bool LibSearchWindow::isTicked(int row) const
{
    // A row never ticked has no tag, which reads as false.
    return SearchListLB->CellTag(row, 1).toBool();
}

void LibSearchWindow::setTicked(int row, bool ticked)
{
    SearchListLB->setCellTag(row, 1, ticked);
    // Changing a tag does not repaint the cell, so the viewport is asked to repaint and the check
    // box shows its new state.
    SearchListLB->viewport()->update();
}

bool LibSearchWindow::SearchListLB_CellTextPaint(QPainter& g, int row, int column, int x, int y)
{
    if (column == 1) {
        QStyleOptionButton box;
        box.palette = SearchListLB->palette(); // the rows' light ground's, not the desktop's
        const int side = SearchListLB->style()->pixelMetric(QStyle::PM_IndicatorWidth);
        const QRect cell = g.clipBoundingRect().toAlignedRect();
        // The box is centred in the cell: a clip rect from x 0 to 59 has centre 29, and with a
        // 13-pixel indicator its left edge lands at 29 - 6 = 23.
        box.rect = QRect(cell.center().x() - side / 2, cell.center().y() - side / 2, side, side);
        // While a run has the list disabled, the boxes are drawn without the enabled state.
        box.state = (isTicked(row) ? QStyle::State_On : QStyle::State_Off)
                  | (SearchListLB->isEnabled() ? QStyle::State_Enabled : QStyle::State_None);
        SearchListLB->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &g, SearchListLB);
        return true;
    }
    g.setLayoutDirection(Qt::LeftToRight); // a path, in a right-to-left layout too
    // Only the path of the row being searched is elided here; every other path cell is left to the
    // list's own drawing.
    if (row == listEntryBeingSearched && column == 0) {
        const int width = SearchListLB->columnWidth(0) - pathInset;
        g.drawText(x, y, MainModule::ellipsisString(SearchListLB->Cell(row, 0), width, false, g.fontMetrics()));
        return true;
    }
    // Called on each ordinary cell paint, so the wheel follows the row being searched whenever the
    // list scrolls.
    setSpinnerPosition();
    return false;
}

bool LibSearchWindow::SearchListLB_CellBackgroundPaint(QPainter& g, int row, int)
{
    // Both lists share one striping, so their rows look alike.
    return paintStripedRow(g, SearchListLB, row);
}
