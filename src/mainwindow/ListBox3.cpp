// The name is kept as the design gives it.
#include "mainwindow/ListBox3.h"

#include "framework/AfterModal.h"
#include "framework/ContextualClick.h"
#include "framework/FileName.h"
#include "framework/FocusFrame.h"
#include "framework/Fonts.h"
#include "framework/GroundColour.h"
#include "framework/RuntimeException.h"
#include "framework/SelectedRow.h"
#include "mainwindow/ColumnWidthText.h"
#include "mainwindow/ListBox3Delegate.h"
#include "mainwindow/MacKeys.h"

#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QtMath>
#include <algorithm>

namespace {
// The width of one indent level, which is also the width of the disclosure triangle's column, in
// pixels.
constexpr int disclosureWidth = 16;
// The gap between text and the cell's edges, and between a row's picture and its text.
constexpr int textInset = 2;

// The heading is headingHeight high whatever its text says: laying the list out
// measures no heading text, in any font.
class FixedHeading : public QHeaderView {
public:
    explicit FixedHeading(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
    {
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter); // as a tree view's own heading
    }
    QSize sizeHint() const override { return {length(), ListBox3::headingHeight}; }
};
} // namespace

// Sets the view up as a flat, single-selection row list: no root decoration or indentation, whole
// rows selected, no built-in edit triggers and no horizontal scroll bar. The per-column vectors
// are sized from the model's column count here and again in setColumnCount, so their lengths match
// the model's columns.
ListBox3::ListBox3(QWidget* parent) : QTreeView(parent), delegate(new ListBox3Delegate(this))
{
    setModel(&model);
    setHeader(new FixedHeading(this));
    setItemDelegate(delegate);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    setEditTriggers(NoEditTriggers);
    // Scrolling by whole rows makes the scroll bar's value a row number, which ScrollPosition,
    // setScrollPosition and RowY rely on.
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setDragEnabled(true);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    header()->setMinimumSectionSize(0);
    header()->setFixedHeight(headingHeight);
    // The filter lets eventFilter pass heading presses to MouseDown before the header handles
    // them.
    header()->viewport()->installEventFilter(this);
    sortDirections.resize(model.columnCount());
    columnAlignments.resize(model.columnCount());
    columnWidthLimits.resize(model.columnCount(), {0, QWIDGETSIZE_MAX});
    // Every selection change goes through baseChange, which holds back changes that leave the same
    // row selected.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { baseChange(); });
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) { pressHeading(column); });
    connect(header(), &QHeaderView::sectionResized, this,
            [this](int column, int, int width) { columnResized(column, width); });
    // open() puts the message state and the saved state at their starting values, then calls the
    // owner's Open handler.
    open();
}

// ---- The additions to the list box ------------------------------------------------

void ListBox3::open()
{
    disabledMessage[0] = QString();
    disabledMessageBold = true;
    disabledMessageColor = QColor(194, 194, 194);
    disabledMessageFont.clear();
    disabledMessageItalic = false;
    disabledMessageSize = 18;
    disabledMessageUnderline = false;
    disabledNow = false;
    hasFocus = false;
    previousIndex = -1;
    savedFocus = false;
    savedlistIndex = ListIndex();
    // The saved values start as the current ones, so leaving the message state without having
    // entered it restores what is there now.
    savedRowHeight = rowHeight;
    savedScrollBarVertical = ScrollBarVertical();
    if (Open)
        Open();
}

// Change fires only when the selected row differs from the last one reported, and changes are
// neither switched off by disableChange nor held while the message shows. previousIndex is updated
// either way, so a change swallowed while held is not reported later.
void ListBox3::baseChange()
{
    const int selected = ListIndex();
    // afterRowsMoved reads baseSelection to tell whether a row was selected before rows were
    // removed.
    baseSelection = selected;
    if (selected != previousIndex && !disableChange && !changesHeld && Change)
        Change();
    previousIndex = ListIndex();
}

// Reports a change unconditionally and makes the current row the last one reported, so a later
// selection signal for that same row stays quiet.
void ListBox3::doChange()
{
    previousIndex = ListIndex();
    if (Change)
        Change();
}

// Enters or leaves the message state, in which one full-height row shows a message in place of the
// rows. Entering saves the focus, row height, selection and scroll-bar setting only on the first
// call, so a second call while already in the state keeps the first saved values.
void ListBox3::setDisabledNow(bool disable, bool disableControl, bool fireChange)
{
    if (disable) {
        if (!disabledNow) {
            savedFocus = hasFocus;
            savedRowHeight = rowHeight;
            savedlistIndex = ListIndex();
            savedScrollBarVertical = ScrollBarVertical();
        }
        disabledNow = true;
        setScrollBarVertical(false);
        setDefaultRowHeight(HasHeading() ? height() - 18 : height());
        // The change is reported before changes are held and the selection cleared, so the owner
        // sees the old row still selected. The clearing that follows reports nothing.
        if (fireChange)
            doChange();
        changesHeld = true;
        setListIndex(-1);
        if (disableControl) {
            setEnabled(false);
            takeDropsThroughParent();
        }
        return;
    }
    disabledNow = false;
    setDefaultRowHeight(savedRowHeight);
    // The rows may have changed since the state was entered: a saved row that is
    // gone is not selected again.
    setListIndex(savedlistIndex < ListCount() ? savedlistIndex : -1);
    // With a row selected, the scroll bar is switched on and the current position set again, which
    // lays the items out at once; only then is the saved scroll-bar setting applied.
    if (ListIndex() > -1) {
        setScrollBarVertical(true);
        setScrollPosition(ScrollPosition());
    }
    setScrollBarVertical(savedScrollBarVertical);
    if (disableControl)
        setEnabled(true);
    if (savedFocus)
        setFocus();
    // changesHeld is cleared only after the owner's Change has run, so a selection made inside it
    // fires no second Change.
    if (fireChange)
        doChange();
    changesHeld = false;
}

// The y of a row's top in the list's coordinates: one rowHeight for each row below the scroll
// position, one pixel of border, and the heading's height. The result is clamped between just
// below the heading and the list's height. Example: row 5, scroll 2, row height 20 and a heading
// of 20 give (5-2)*20+1+20 = 81. The sum is done in 64 bits, so a far row cannot overflow before
// the clamp.
int ListBox3::RowY(int row) const
{
    const int k = HasHeading() ? headingHeight : 0;
    const qint64 y = (qint64(row) - ScrollPosition()) * rowHeight + 1 + k;
    return int(std::max<qint64>(std::min<qint64>(y, height()), k + 1));
}

// ---- Rows ---------------------------------------------------------------------------

int ListBox3::ListCount() const
{
    return model.rowCount();
}

int ListBox3::ListIndex() const
{
    const QModelIndexList selected = selectionModel()->selectedRows();
    // With single selection, the first selected row is the only one.
    return selected.isEmpty() ? -1 : selected.first().row();
}

void ListBox3::setListIndex(int row)
{
    // -1 clears both the selection and the current index, so no row keeps the keyboard focus.
    if (row == -1) {
        selectionModel()->clearSelection();
        selectionModel()->clearCurrentIndex();
        return;
    }
    model.checkRow(row);
    // ClearAndSelect with Rows replaces any selection with the whole row and makes it current.
    selectionModel()->setCurrentIndex(model.index(row, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool ListBox3::Selected(int row) const
{
    model.checkRow(row);
    return selectionModel()->isRowSelected(row, {});
}

int ListBox3::SelCount() const
{
    return int(selectionModel()->selectedRows().size());
}

// A selected row that moves with inserted, removed or sorted rows stays the same
// row: the change filter follows it. A selected row that goes away is a change.
void ListBox3::afterRowsMoved(int oldSelected)
{
    // When nothing is selected now, but a row was selected before and in the base selection, that
    // row was removed, and baseChange reports it.
    const int now = ListIndex();
    if (now == -1 && oldSelected != -1 && baseSelection != -1) {
        baseChange();
        return;
    }
    // Example: row 3 is selected and last reported, then a row is inserted at 1. Now is 4, so
    // previousIndex becomes 4, and a later signal for row 4 is not taken as a change.
    if (now != oldSelected && previousIndex == oldSelected)
        previousIndex = now;
    baseSelection = now;
}

void ListBox3::insertRow(int at, ListBoxRow row)
{
    const int old = ListIndex();
    model.insertAt(at, std::move(row));
    // lastIndex records where the latest row went, whether it was appended or inserted.
    lastIndex = at;
    afterRowsMoved(old);
}

// Rows added while a folder row expands become its children, in the order added;
// a folder expanding inside another one puts its children before the outer
// folder's next child.
void ListBox3::addRow(ListBoxRow row)
{
    if (expansions.isEmpty()) {
        insertRow(ListCount(), std::move(row));
        return;
    }
    // Inside an expansion the row goes at the innermost expansion's next slot, one level deeper
    // than its folder. Every open expansion's slot then moves down one. Example: a folder at 2
    // expands with next slot 3, and two added rows go to 3 and 4. An outer expansion whose slot
    // was also 3 ends at 5.
    const int at = expansions.last().nextRow;
    row.depth = expansions.last().parentDepth + 1;
    insertRow(at, std::move(row));
    for (Expansion& e : expansions)
        ++e.nextRow;
}

void ListBox3::AddRow(const QString& text)
{
    AddRow(QStringList{text});
}

namespace {
// A negative indent is taken as 0.
ListBoxRow newRow(const QStringList& cells, bool folder, int indent = 0)
{
    ListBoxRow row;
    row.cells = cells;
    row.folder = folder;
    row.depth = std::max(0, indent);
    return row;
}
}

void ListBox3::AddRow(const QStringList& cells)
{
    addRow(newRow(cells, false));
}

void ListBox3::AddRows(const QList<QStringList>& rows)
{
    // Inside an expansion, or with nothing to add, rows go one at a time through AddRow, which
    // keeps the expansion slots right. Otherwise they are appended to the model together.
    if (!expansions.isEmpty() || rows.isEmpty()) {
        for (const QStringList& cells : rows)
            AddRow(cells);
        return;
    }
    QVector<ListBoxRow> added;
    added.reserve(rows.size());
    for (const QStringList& cells : rows)
        added.append(newRow(cells, false));
    const int old = ListIndex();
    model.append(std::move(added));
    lastIndex = ListCount() - 1;
    afterRowsMoved(old);
}

void ListBox3::AddFolder(const QString& text)
{
    addRow(newRow({text}, true));
}

// The row goes where the caller says, with the depth it gives. Open expansions whose next slot
// lies after the insertion point move down by one. A slot equal to it stays, so the next added
// child goes in front of the inserted row.
void ListBox3::insertRowFromCode(int at, ListBoxRow row)
{
    insertRow(at, std::move(row));
    for (Expansion& e : expansions)
        if (at < e.nextRow)
            ++e.nextRow;
}

void ListBox3::InsertRow(int at, const QString& text, int indent)
{
    insertRowFromCode(at, newRow({text}, false, indent));
}

void ListBox3::InsertFolder(int at, const QString& text, int indent)
{
    insertRowFromCode(at, newRow({text}, true, indent));
}

// Counts the rows after `row` that are deeper than it, stopping at the first one at its depth or
// shallower. Example: depths 0,1,2,1,0 counted from row 0 give 3.
int ListBox3::descendantCount(int row) const
{
    const int depth = model.row(row).depth;
    int last = row + 1;
    while (last < ListCount() && model.row(last).depth > depth)
        ++last;
    return last - row - 1;
}

// Removes the row with all its descendants. An expansion slot after the row moves up by the number
// removed, but never above the row itself, which also covers slots that pointed inside the removed
// block. Example: row 2 with two descendants removes 3 rows; slot 4 becomes 2, slot 7 becomes 4.
void ListBox3::RemoveRow(int row)
{
    model.checkRow(row);
    const int count = 1 + descendantCount(row);
    removeRows(row, count);
    for (Expansion& e : expansions)
        if (row < e.nextRow)
            e.nextRow = std::max(row, e.nextRow - count);
}

// A selected row that goes away leaves no row selected.
void ListBox3::removeRows(int first, int count)
{
    // Clearing the selection first, while the row still exists, lets baseChange report it. old is
    // read afterwards as -1, so afterRowsMoved has nothing more to report.
    const int selected = ListIndex();
    if (selected >= first && selected < first + count)
        setListIndex(-1);
    const int old = ListIndex();
    model.removeAt(first, count);
    afterRowsMoved(old);
}

void ListBox3::DeleteAllRows()
{
    const int old = ListIndex();
    model.clear();
    lastIndex = -1;
    // Every open expansion restarts at row 0, since no rows remain.
    for (Expansion& e : expansions)
        e.nextRow = 0;
    afterRowsMoved(old);
}

QString ListBox3::Cell(int row, int column) const
{
    model.checkColumn(column);
    return model.row(row).cells[column];
}

void ListBox3::setCell(int row, int column, const QString& text)
{
    model.setCell(row, column, text);
}

QVariant ListBox3::CellTag(int row, int column) const
{
    return model.cellTag(row, column);
}

void ListBox3::setCellTag(int row, int column, const QVariant& tag)
{
    model.setCellTag(row, column, tag);
}

QVariant ListBox3::RowTag(int row) const
{
    return model.row(row).rowTag;
}

void ListBox3::setRowTag(int row, const QVariant& tag)
{
    model.setRowTag(row, tag);
}

QImage ListBox3::RowPicture(int row) const
{
    return model.row(row).picture;
}

void ListBox3::setRowPicture(int row, const QImage& picture)
{
    model.setPicture(row, picture);
}

// ---- Hierarchy ----------------------------------------------------------------------

void ListBox3::setHierarchical(bool on)
{
    hierarchical = on;
    viewport()->update();
}

bool ListBox3::RowIsFolder(int row) const
{
    return model.row(row).folder;
}

int ListBox3::RowDepth(int row) const
{
    return model.row(row).depth;
}

bool ListBox3::Expanded(int row) const
{
    return model.row(row).expanded;
}

// Collapsing removes the folder's descendants before the owner's CollapseRow is told. Expanding
// pushes an expansion whose next slot is the row just below the folder, so rows the owner adds
// through AddRow or AddFolder inside ExpandRow become its children.
void ListBox3::setExpanded(int row, bool expanded)
{
    const ListBoxRow& r = model.row(row);
    if (!r.folder || r.expanded == expanded)
        return;
    model.setExpandedFlag(row, expanded);
    if (!expanded) {
        removeDescendants(row);
        if (CollapseRow)
            CollapseRow(row);
        return;
    }
    expansions.append({r.depth, row + 1});
    // The guard pops the expansion when the method returns, and also when ExpandRow throws, since
    // the destructor runs during unwinding.
    struct Done {
        QVector<Expansion>& stack;
        ~Done() { stack.removeLast(); }
    } done{expansions};
    if (ExpandRow)
        ExpandRow(row);
}

void ListBox3::removeDescendants(int row)
{
    const int count = descendantCount(row);
    if (count > 0)
        removeRows(row + 1, count);
}

// ---- Columns and heading --------------------------------------------------------------

int ListBox3::ColumnCount() const
{
    return model.columnCount();
}

// The per-column vectors follow the model's column count and keep their existing entries. New
// columns get sort direction 0, alignment 0 and no width limits. A sorted column that no longer
// exists is forgotten.
void ListBox3::setColumnCount(int count)
{
    const int old = ListIndex();
    model.setColumns(count);
    sortDirections.resize(count);
    columnAlignments.resize(count);
    columnWidthLimits.resize(count, {0, QWIDGETSIZE_MAX});
    if (sortedColumn >= count)
        sortedColumn = -1;
    afterRowsMoved(old);
    applyColumnWidths();
}

QString ListBox3::ColumnWidths() const
{
    return columnWidthsText;
}

void ListBox3::setColumnWidths(const QString& widths)
{
    columnWidthsText = widths;
    applyColumnWidths();
}

// Turns the width text into pixels for the current viewport width. A width of 0 hides its column;
// other widths are clamped to the column's limits.
void ListBox3::applyColumnWidths()
{
    const QVector<int> widths = ColumnWidthText::resolve(columnWidthsText, ColumnCount(), viewport()->width());
    // applyingWidths keeps the sectionResized signals raised here from being recorded as the
    // user's drags.
    applyingWidths = true;
    for (int c = 0; c < widths.size(); ++c) {
        setColumnHidden(c, widths[c] == 0);
        if (widths[c] > 0)
            header()->resizeSection(c, limitedWidth(c, widths[c]));
    }
    applyingWidths = false;
}

int ListBox3::limitedWidth(int column, int width) const
{
    const auto [minimum, maximum] = columnWidthLimits[column];
    // The minimum is applied last, so a minimum above the maximum wins.
    return std::max(minimum, std::min(width, maximum));
}

// A shown column dragged past its limits goes back to the nearest width they allow.
void ListBox3::columnResized(int column, int width)
{
    // Resizing back raises sectionResized again with an allowed width, and that second call
    // records the widths.
    if (!isColumnHidden(column) && limitedWidth(column, width) != width) {
        header()->resizeSection(column, limitedWidth(column, width));
        return;
    }
    widthsChangedByUser();
}

// After the user drags a column edge, the widths are kept as the parts of the
// list the columns now take.
void ListBox3::widthsChangedByUser()
{
    if (applyingWidths)
        return;
    QVector<int> widths;
    for (int c = 0; c < ColumnCount(); ++c)
        widths.append(isColumnHidden(c) ? 0 : header()->sectionSize(c));
    columnWidthsText = ColumnWidthText::describe(widths);
}

void ListBox3::setColumnWidthLimits(int column, int minimum, int maximum)
{
    model.checkColumn(column);
    columnWidthLimits[column] = {minimum, maximum};
    applyColumnWidths();
}

void ListBox3::setColumnResizable(int column, bool resizable)
{
    model.checkColumn(column);
    header()->setSectionResizeMode(column, resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
}

bool ListBox3::HasHeading() const
{
    // The heading counts as present whenever the header widget is not hidden.
    return !header()->isHidden();
}

void ListBox3::setHasHeading(bool on)
{
    header()->setHidden(!on);
}

QString ListBox3::Heading(int column) const
{
    model.checkColumn(column);
    return model.heading(column);
}

void ListBox3::setHeading(int column, const QString& text)
{
    model.setHeading(column, text);
}

int ListBox3::ColumnAlignment(int column) const
{
    model.checkColumn(column);
    return columnAlignments[column];
}

void ListBox3::setColumnAlignment(int column, int alignment)
{
    model.checkColumn(column);
    // The error message gives the allowed range 0 to 3, from AlignDefault to AlignRight.
    if (alignment < AlignDefault || alignment > AlignRight)
        throw OutOfBoundsException(QStringLiteral("Column alignment outside 0 to 3: %1").arg(alignment));
    columnAlignments[column] = alignment;
    viewport()->update();
}

// ---- Sorting --------------------------------------------------------------------------

void ListBox3::setSortedColumn(int column)
{
    // -1 means no sorted column.
    if (column != -1)
        model.checkColumn(column);
    sortedColumn = column;
}

int ListBox3::ColumnSortDirection(int column) const
{
    model.checkColumn(column);
    return sortDirections[column];
}

void ListBox3::setColumnSortDirection(int column, int direction)
{
    model.checkColumn(column);
    // Any positive direction becomes 1, any negative one -1.
    sortDirections[column] = direction > 0 ? 1 : direction < 0 ? -1 : 0;
}

// The owner's HeaderPressed can claim the press outright. Otherwise the direction flips when the
// sorted column is pressed again, a column never sorted starts ascending, and a column sorted
// earlier keeps its last direction.
void ListBox3::pressHeading(int column)
{
    if (HeaderPressed && HeaderPressed(column))
        return;
    int direction = sortDirections[column];
    if (column == sortedColumn)
        direction = direction == 1 ? -1 : 1;
    else if (direction == 0)
        direction = 1;
    // SortColumn runs before the new direction and column are stored; when it returns true,
    // neither changes and no sort is done.
    if (SortColumn && SortColumn(column))
        return;
    sortDirections[column] = direction;
    sortedColumn = column;
    Sort();
}

int ListBox3::compareRows(int row1, int row2, int column)
{
    int result = 0;
    // The owner's CompareRows may set result and return true; otherwise the cells compare as text,
    // ignoring case.
    if (CompareRows && CompareRows(row1, row2, column, result))
        return result;
    return QString::compare(model.row(row1).cells[column], model.row(row2).cells[column], Qt::CaseInsensitive);
}

// Sorts the rows by the sorted column in its direction; in a hierarchical list each
// top-level row moves with its children. The selected row stays selected.
void ListBox3::Sort()
{
    // Nothing to do without a sorted column or with fewer than two rows.
    if (sortedColumn < 0 || ListCount() < 2)
        return;
    QVector<int> heads;
    // The heads are the top-level rows; the first row is a head whatever its depth.
    for (int r = 0; r < ListCount(); ++r)
        if (model.row(r).depth == 0 || heads.isEmpty())
            heads.append(r);
    const int column = sortedColumn;
    const int sign = sortDirections[column] == -1 ? -1 : 1;
    const RowOrder ownerOrder = SortOrder ? SortOrder(column) : RowOrder();
    // When the owner's SortOrder returns an order for the column, it replaces the row comparison.
    const RowOrder rowOrder = ownerOrder ? ownerOrder : [&](int a, int b) { return compareRows(a, b, column); };
    // stable_sort keeps rows that compare equal in their present order, and the sign reverses the
    // comparison for a descending column.
    std::stable_sort(heads.begin(), heads.end(), [&](int a, int b) { return sign * rowOrder(a, b) < 0; });
    QVector<int> order;
    order.reserve(ListCount());
    for (int head : heads) {
        order.append(head);
        // Each head is followed by the deeper rows after it, so children travel with their
        // top-level row.
        for (int r = head + 1; r < ListCount() && model.row(r).depth > model.row(head).depth; ++r)
            order.append(r);
    }
    const int old = ListIndex();
    model.reorder(order);
    afterRowsMoved(old);
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(column, sign == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// ---- Scrolling and row height ---------------------------------------------------------

int ListBox3::ScrollPosition() const
{
    return verticalScrollBar()->value();
}

void ListBox3::setScrollPosition(int row)
{
    // Pending layout is done first, so the scroll bar's range already covers the rows and the
    // value is not clamped to an out-of-date range.
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(row);
}

void ListBox3::scrollRowIntoView(int row)
{
    if (row >= 0)
        scrollTo(model.index(row, 0), EnsureVisible);
}

bool ListBox3::ScrollBarVertical() const
{
    // Any policy other than always off counts as shown.
    return verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

void ListBox3::setScrollBarVertical(bool shown)
{
    setVerticalScrollBarPolicy(shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void ListBox3::setDefaultRowHeight(int height)
{
    // A height below 1 is taken as 1; an unchanged height skips the relayout.
    height = std::max(1, height);
    if (height == rowHeight)
        return;
    rowHeight = height;
    doItemsLayout();
}

// ---- Editing, drags and drops ---------------------------------------------------------

// Only the user ends an edit (Return, Escape, a click or Tab elsewhere): focus given
// to the list by code goes to its editor, and work that would rebuild the rows
// waits until the editor has gone.
void ListBox3::EditCell(int row, int column)
{
    model.checkRow(row);
    model.checkColumn(column);
    // editing records the cell, so closeEditor knows which cell ended and the key handlers leave
    // keys to the editor.
    editing = {row, column};
    edit(model.index(row, column));
    if (QWidget* editor = cellEditor()) {
        setFocusProxy(editor);
        AfterModal::waitWhileAlive(editor);
    }
}

QWidget* ListBox3::cellEditor() const
{
    return editing.first < 0 ? nullptr : indexWidget(model.index(editing.first, editing.second));
}

// editing is cleared and the focus proxy removed before Qt closes the editor, so the owner's
// handlers run with the list back to normal.
void ListBox3::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const auto [row, column] = editing;
    editing = {-1, -1};
    setFocusProxy(nullptr);
    QTreeView::closeEditor(editor, hint);
    // row is below 0 when the edit was not started by EditCell; then the owner hears nothing.
    if (row < 0)
        return;
    // An edit ended by reverting skips CellAction, but CellLostFocus runs for every end.
    if (hint != QAbstractItemDelegate::RevertModelCache && CellAction)
        CellAction(row, column);
    if (CellLostFocus)
        CellLostFocus(row, column);
}

void ListBox3::AcceptFileDrop(const QString& type)
{
    // Drop types only accumulate; file drops are taken while any type has been added.
    acceptedDrops.append(type);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

void ListBox3::setRowsReorderable(bool on)
{
    reorderable = on;
    model.setRowsDraggable(on);
    if (on) {
        setAcceptDrops(true);
        viewport()->setAcceptDrops(true);
    }
}

// before is a gap index from 0 to ListCount. Taking the row out first shifts the gaps after it
// down by one. Example: moving row 1 before gap 4 of five rows leaves 0,2,3,4, and inserting at 3
// gives 0,2,3,1,4.
void ListBox3::MoveRow(int row, int before)
{
    model.checkRow(row);
    if (before < 0 || before > ListCount())
        throw OutOfBoundsException(QStringLiteral("Move before row %1 of %2").arg(before).arg(ListCount()));
    QVector<int> order;
    order.reserve(ListCount());
    for (int r = 0; r < ListCount(); ++r)
        if (r != row)
            order.append(r);
    order.insert(before > row ? before - 1 : before, row);
    const int old = ListIndex();
    model.reorder(order);
    afterRowsMoved(old);
}

namespace {
// A row dragged within a list: the list it came from and the row.
const QString rowDragFormat = QStringLiteral("application/x-shelvana-list-row");
} // namespace

std::unique_ptr<QMimeData> ListBox3::rowDragData(int row) const
{
    model.checkRow(row);
    auto data = std::make_unique<QMimeData>();
    // The data names this list by its address and gives the row, so only the list that started the
    // drag treats it as a row move.
    data->setData(rowDragFormat, QByteArray::number(quintptr(this)) + ' ' + QByteArray::number(row));
    return data;
}

std::optional<int> ListBox3::draggedRow(const QMimeData* data) const
{
    if (!reorderable || !data || !data->hasFormat(rowDragFormat))
        return std::nullopt;
    const QList<QByteArray> parts = data->data(rowDragFormat).split(' ');
    // The first part must be this list's address and the second a row that still exists.
    bool ok = parts.size() == 2 && parts[0] == QByteArray::number(quintptr(this));
    const int row = ok ? parts[1].toInt(&ok) : -1;
    if (!ok || row < 0 || row >= ListCount())
        return std::nullopt;
    return row;
}

// The gap between rows nearest the point: before the row under it when the point
// is in that row's upper half, else after it; below the last row, the end.
int ListBox3::dropGapAt(const QPoint& viewportPoint) const
{
    const QModelIndex index = indexAt(viewportPoint);
    if (!index.isValid())
        return ListCount();
    // Example: a point 5 pixels into a 20-pixel row 3 gives gap 3; a point 15 pixels in gives gap
    // 4.
    return viewportPoint.y() < visualRect(index).center().y() ? index.row() : index.row() + 1;
}

// -1 hides the marker; the viewport repaints only when the gap changes.
void ListBox3::setDropGap(int gap)
{
    if (gap == dropGap)
        return;
    dropGap = gap;
    viewport()->update();
}

void ListBox3::paintDropGap()
{
    // Nothing is drawn for -1 or for an empty list. The gap after the last row is drawn just below
    // that row's bottom.
    if (dropGap < 0 || ListCount() == 0)
        return;
    const int y = dropGap < ListCount() ? visualRect(model.index(dropGap, 0)).top()
                                        : visualRect(model.index(ListCount() - 1, 0)).bottom() + 1;
    QPainter g(viewport());
    g.setPen(QPen(palette().color(QPalette::Highlight), 2));
    g.drawLine(0, y, viewport()->width(), y);
}

// In a reorderable list, the selected row is dragged as a move, with a picture grabbed across the
// whole viewport width. exec blocks until the drag ends, and the gap marker is cleared afterwards.
void ListBox3::startDrag(Qt::DropActions)
{
    const int row = ListIndex();
    if (reorderable && row >= 0) {
        auto* drag = new QDrag(this);
        drag->setMimeData(rowDragData(row).release());
        QRect rowArea = visualRect(model.index(row, 0));
        rowArea.setRight(viewport()->width());
        drag->setPixmap(viewport()->grab(rowArea));
        drag->exec(Qt::MoveAction);
        setDropGap(-1);
        return;
    }
    // Otherwise the owner's DragRow fills the data and the drag copies; a false return starts no
    // drag.
    if (!EnableDrag || row < 0 || !DragRow)
        return;
    auto data = std::make_unique<QMimeData>();
    if (!DragRow(*data, row))
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data.release());
    drag->exec(Qt::CopyAction);
}

namespace {
// Only local files become items, so a drag that carries only other URLs is refused.
QList<FolderItem> droppedItems(const QMimeData* data)
{
    QList<FolderItem> items;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            items.append(FolderItem(FileName::ofUrl(url)));
    return items;
}
} // namespace

// A drag over the list is welcome while it carries files and the list accepts drops.
void ListBox3::dragEnterEvent(QDragEnterEvent* event)
{
    ListBox3::dragMoveEvent(event);
}

void ListBox3::dragMoveEvent(QDragMoveEvent* event)
{
    // A row drag from this list wins over files; it shows the gap marker and always moves.
    if (draggedRow(event->mimeData())) {
        setDropGap(dropGapAt(event->position().toPoint()));
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else if (!acceptedDrops.isEmpty() && !droppedItems(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void ListBox3::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropGap(-1);
    event->accept();
}

void ListBox3::dropEvent(QDropEvent* event)
{
    if (const std::optional<int> row = draggedRow(event->mimeData())) {
        setDropGap(-1);
        // The gap is worked out again from the drop point, not taken from the marker.
        MoveRow(*row, dropGapAt(event->position().toPoint()));
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    const QList<FolderItem> items = droppedItems(event->mimeData());
    if (items.isEmpty() || acceptedDrops.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    if (DropObject)
        DropObject(items);
}

// ---- Input ----------------------------------------------------------------------------

QPoint ListBox3::listPoint(const QPoint& viewportPoint) const
{
    // The owner's mouse handlers take points in the list's own coordinates, not the viewport's.
    return viewport()->mapTo(this, viewportPoint);
}

int ListBox3::indentOf(int row) const
{
    // The disclosure column is one step wider than the row's depth, so a top-level row in a
    // hierarchical list still has room for its triangle. Example: depth 2 gives 48.
    return hierarchical ? model.row(row).depth * disclosureWidth + disclosureWidth : 0;
}

int ListBox3::textOffset(int row, int column) const
{
    if (column != 0)
        return 0;
    const QImage& picture = model.row(row).picture;
    // Column 0's text starts after the indent and, when the row has a picture, after the picture's
    // width rounded up plus the text inset.
    return indentOf(row) + (picture.isNull() ? 0 : qCeil(picture.deviceIndependentSize().width()) + textInset);
}

bool ListBox3::toggleAt(const QPoint& viewportPoint)
{
    const QModelIndex index = indexAt(viewportPoint);
    if (!hierarchical || !index.isValid() || index.column() != 0 || !model.row(index.row()).folder)
        return false;
    // The triangle's strip is the last disclosureWidth pixels of the indent: for depth 1, x from
    // 16 to 31 within the cell.
    const int left = visualRect(index).left() + indentOf(index.row()) - disclosureWidth;
    if (viewportPoint.x() < left || viewportPoint.x() >= left + disclosureWidth)
        return false;
    setExpanded(index.row(), !model.row(index.row()).expanded);
    return true;
}

namespace {
// Keys that move through the rows: the view's own handling of them is kept.
bool isNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return true;
    default: return false;
    }
}
} // namespace

bool ListBox3::event(QEvent* event)
{
    // Tab and Backtab are caught here, before QWidget's own event handling moves the focus, so the
    // owner's KeyDown can claim them. While an editor is open they are left to it.
    if (event->type() == QEvent::KeyPress && editing.first < 0) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && KeyDown
            && KeyDown(MacKeys::keyString(*key)))
            return true;
    }
    return QTreeView::event(event);
}

// The owner's handler sees every key first (a modifier alone is none). Of the keys it leaves, the view takes
// only those that move through the rows; the rest go up to the window, and the
// view's own keyboard search never runs beside the owner's type-ahead. A key that
// an open editor leaves (Return, which ends the edit) is the editor's, not the list's.
void ListBox3::keyPressEvent(QKeyEvent* event)
{
    if (MacKeys::isModifierAlone(*event) || cellEditor()) {
        event->ignore();
        return;
    }
    if (isContextualKey(*event)) {
        pressContextually();
        event->accept();
        return;
    }
    if (KeyDown && KeyDown(MacKeys::keyString(*event))) {
        event->accept();
        return;
    }
    if (isNavigationKey(event->key()))
        QTreeView::keyPressEvent(event);
    else
        event->ignore();
}

// Acts as a contextual click on the selected row, scrolled into view, or on a row-high strip at
// the top when no row is selected.
void ListBox3::pressContextually()
{
    const int row = ListIndex();
    QRect place(0, 0, viewport()->width(), rowHeight);
    if (row >= 0) {
        const QModelIndex index = model.index(row, 0);
        scrollTo(index);
        place = visualRect(index);
    }
    // The point lies half a row height in from the row's left edge and at mid-height.
    const QPoint inRow(place.left() + place.height() / 2, place.center().y());
    contextualAt = viewport()->mapToGlobal(inRow);
    // contextualClick is true only during the MouseDown call, and then goes back to its earlier
    // value.
    const QScopedValueRollback<bool> contextual(contextualClick, true);
    const QPoint at = listPoint(inRow);
    if (MouseDown)
        MouseDown(at.x(), at.y());
}

// Qt hands no drag to a disabled widget, but passes it on to the nearest enabled
// parent that takes drops; the message state's text invites drops all the same, so
// the parent takes them for the list.
void ListBox3::takeDropsThroughParent()
{
    QWidget* parent = parentWidget();
    if (!parent || acceptedDrops.isEmpty())
        return;
    parent->setAcceptDrops(true);
    parent->installEventFilter(this);
}

// A drag over the list that reached its parent while the message shows; false when
// it is not one.
bool ListBox3::dragThroughParent(QEvent* event)
{
    const QEvent::Type type = event->type();
    // While the message shows, a leave is filtered out, so the parent does not act on it.
    if (type == QEvent::DragLeave && disabledNow)
        return true;
    if (!disabledNow || (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop))
        return false;
    auto* drag = static_cast<QDropEvent*>(event);
    // Positions are mapped from the parent to the viewport; a drag outside the list's area is left
    // to the parent.
    const QPoint at = viewport()->mapFrom(parentWidget(), drag->position().toPoint());
    if (!viewport()->rect().contains(at))
        return false;
    if (type == QEvent::Drop) {
        // The translated event goes through the list's own handlers. Its accepted flag and action
        // are copied back, so Qt finishes the drag as the list decided.
        QDropEvent translated(at, drag->possibleActions(), drag->mimeData(), drag->buttons(), drag->modifiers());
        dropEvent(&translated);
        drag->setAccepted(translated.isAccepted());
        drag->setDropAction(translated.dropAction());
        return true;
    }
    QDragMoveEvent translated(at, drag->possibleActions(), drag->mimeData(), drag->buttons(), drag->modifiers());
    dragMoveEvent(&translated);
    drag->setAccepted(translated.isAccepted());
    drag->setDropAction(translated.dropAction());
    return true;
}

bool ListBox3::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && dragThroughParent(event))
        return true;
    // A press on the heading goes to MouseDown first, in list coordinates; when that returns true,
    // the header never sees the press.
    if (watched == header()->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        contextualClick = isContextualClick(*mouse);
        contextualAt = mouse->globalPosition().toPoint();
        const QPoint at = header()->viewport()->mapTo(this, mouse->position().toPoint());
        if (MouseDown && MouseDown(at.x(), at.y()))
            return true;
    }
    return QTreeView::eventFilter(watched, event);
}

// Each handler in turn can claim the press: first the owner's MouseDown, then the disclosure
// triangle for a left press, then CellClick with the point relative to the cell. Only after all of
// them does the view's own selection handling run.
void ListBox3::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    contextualClick = isContextualClick(*event);
    contextualAt = event->globalPosition().toPoint();
    const QPoint at = listPoint(pos);
    if (MouseDown && MouseDown(at.x(), at.y())) {
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && toggleAt(pos))
        return;
    const QModelIndex index = indexAt(pos);
    if (index.isValid() && CellClick) {
        const QRect cell = visualRect(index);
        if (CellClick(index.row(), index.column(), pos.x() - cell.left(), pos.y() - cell.top())) {
            event->accept();
            return;
        }
    }
    QTreeView::mousePressEvent(event);
}

void ListBox3::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = listPoint(event->position().toPoint());
    // With a button down, the move is reported as a drag; the view still gets the event either
    // way.
    if (event->buttons() != Qt::NoButton) {
        if (MouseDrag)
            MouseDrag(at.x(), at.y());
    } else if (MouseMove) {
        MouseMove(at.x(), at.y());
    }
    QTreeView::mouseMoveEvent(event);
}

void ListBox3::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = listPoint(event->position().toPoint());
    if (MouseUp)
        MouseUp(at.x(), at.y());
    QTreeView::mouseReleaseEvent(event);
}

void ListBox3::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The view's double-click handling is skipped altogether, and the owner's DoubleClick gets no
    // position.
    event->accept();
    if (DoubleClick)
        DoubleClick();
}

void ListBox3::focusInEvent(QFocusEvent* event)
{
    // This flag is what setDisabledNow saves, and what the focus frame and the selection colour
    // follow.
    hasFocus = true;
    if (GotFocus)
        GotFocus();
    QTreeView::focusInEvent(event);
}

void ListBox3::focusOutEvent(QFocusEvent* event)
{
    hasFocus = false;
    if (LostFocus)
        LostFocus();
    QTreeView::focusOutEvent(event);
}

void ListBox3::enterEvent(QEnterEvent* event)
{
    if (MouseEnter)
        MouseEnter();
    QTreeView::enterEvent(event);
}

void ListBox3::leaveEvent(QEvent* event)
{
    if (MouseExit)
        MouseExit();
    QTreeView::leaveEvent(event);
}

// ---- Painting -------------------------------------------------------------------------

void ListBox3::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    // resolve takes the viewport width, so column widths are worked out again whenever the list is
    // resized.
    applyColumnWidths();
}

// While the message shows, its one row takes the list's whole height.
void ListBox3::paintEvent(QPaintEvent* event)
{
    if (disabledNow)
        setDefaultRowHeight(height());
    // currentPaint holds the number of the paint in progress, and is 0 outside it.
    currentPaint = ++paints;
    QTreeView::paintEvent(event);
    currentPaint = 0;
    // The drop gap and the focus frame are drawn after the rows, so they lie on top.
    paintDropGap();
    paintFocus();
}

// The focus is drawn round the rows' area, so that it shows in an empty list and in
// one without a selected row as well.
void ListBox3::paintFocus()
{
    if (!hasFocus || disabledNow)
        return;
    QPainter g(viewport());
    paintFocusFrame(g, viewport()->rect(), this);
}

// Paints one cell in two passes, each in cell-local coordinates clipped to the cell. The first
// pass is the background, from the owner's CellBackgroundPaint or the default. The second is the
// disclosure triangle and picture in column 0, then the text. In the message state only column 0
// paints, and it covers the whole row.
void ListBox3::paintCell(QPainter& painter, const QRect& cell, int row, int column)
{
    const QRect local(0, 0, cell.width(), cell.height());
    if (disabledNow) {
        if (column == 0)
            paintDisabledRow(painter, cell);
        return;
    }
    painter.save();
    painter.translate(cell.topLeft());
    painter.setClipRect(local);
    if (!(CellBackgroundPaint && CellBackgroundPaint(painter, row, column)))
        paintDefaultBackground(painter, local, row);
    painter.restore();

    painter.save();
    painter.translate(cell.topLeft());
    painter.setClipRect(local);
    if (column == 0) {
        paintDisclosure(painter, row, cell.height());
        const QImage& picture = model.row(row).picture;
        if (!picture.isNull())
            painter.drawImage(QPointF(indentOf(row), (cell.height() - picture.deviceIndependentSize().height()) / 2),
                              picture);
    }
    // The text area starts after the indent and picture, so text is clipped short of neither.
    const int offset = textOffset(row, column);
    painter.translate(offset, 0);
    const QRect area(0, 0, cell.width() - offset, cell.height());
    painter.setClipRect(area);
    painter.setFont(font());
    const bool selected = selectionModel()->isRowSelected(row, {});
    painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QFontMetrics metrics(font());
    // These x and y are offered to CellTextPaint, measured with the list's own font.
    const int x = alignedTextX(metrics, fittedCellText(metrics, row, column, area.width()), column, area.width());
    // The baseline that centres ascent over descent in the cell. Example: height 20, ascent 12 and
    // descent 4 give (20+12-4)/2 = 14.
    const int y = (cell.height() + metrics.ascent() - metrics.descent()) / 2;
    if (!(CellTextPaint && CellTextPaint(painter, row, column, x, y)))
        paintDefaultText(painter, area, row, column, y);
    painter.restore();
}

void ListBox3::paintDefaultBackground(QPainter& g, const QRect& cell, int row) const
{
    // An unselected row gets the base colour. A selected one gets the highlight of the active
    // group while the list has focus, else of the inactive group, plus the edge SelectedRow draws.
    if (!selectionModel()->isRowSelected(row, {})) {
        g.fillRect(cell, palette().brush(QPalette::Base));
        return;
    }
    const auto group = hasFocus ? QPalette::Active : QPalette::Inactive;
    g.fillRect(cell, palette().brush(group, QPalette::Highlight));
    SelectedRow::paintEdge(g, cell, palette().color(group, QPalette::Highlight),
                           SelectedRow::rowGrounds(this, palette()));
}

// The cell's own text in the style the owner's text event left on the painter,
// placed by the column's alignment.
void ListBox3::paintDefaultText(QPainter& g, const QRect& area, int row, int column, int y) const
{
    const QFontMetrics metrics = g.fontMetrics();
    const QString text = fittedCellText(metrics, row, column, area.width());
    g.drawText(alignedTextX(metrics, text, column, area.width()), y, text);
}

QString ListBox3::fittedCellText(const QFontMetrics& metrics, int row, int column, int areaWidth) const
{
    // Elided so that the text inset stays free at the right.
    return metrics.elidedText(model.row(row).cells[column], Qt::ElideRight, areaWidth - textInset);
}

int ListBox3::alignedTextX(const QFontMetrics& metrics, const QString& text, int column, int areaWidth) const
{
    switch (columnAlignments[column]) {
    // Example: area 100 and text 40 give x = 30 centred and x = 58 right-aligned.
    case AlignCenter: return (areaWidth - metrics.horizontalAdvance(text)) / 2;
    case AlignRight: return areaWidth - metrics.horizontalAdvance(text) - textInset;
    default: return textInset;
    }
}

void ListBox3::paintDisclosure(QPainter& g, int row, int height) const
{
    const ListBoxRow& r = model.row(row);
    if (!hierarchical || !r.folder)
        return;
    // The triangle sits 4 pixels into its depth's strip, the same strip toggleAt responds to.
    const double left = r.depth * disclosureWidth + 4;
    const double middle = height / 2.0;
    QPolygonF triangle;
    // An expanded folder's triangle points down; a collapsed one's points right.
    if (r.expanded)
        triangle << QPointF(left, middle - 3) << QPointF(left + 8, middle - 3) << QPointF(left + 4, middle + 3);
    else
        triangle << QPointF(left + 1, middle - 4) << QPointF(left + 7, middle) << QPointF(left + 1, middle + 4);
    g.save();
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(110, 110, 110));
    g.drawPolygon(triangle);
    g.restore();
}

// The message row is painted once, from the first cell over the list's whole
// width, so that a message wider than the first column is not cut at its edge.
void ListBox3::paintDisabledRow(QPainter& painter, const QRect& firstCell) const
{
    // The row reaches from the first cell's left edge to the viewport's right edge.
    const QRect row(0, 0, viewport()->width() - firstCell.left(), firstCell.height());
    painter.save();
    painter.translate(firstCell.topLeft());
    painter.setClipRect(row);
    painter.fillRect(row, rowGround);
    paintDisabledMessage(painter, row);
    painter.restore();
}

// The message lines as one block, each line centred on the list's width; every
// line takes the height of the first.
void ListBox3::paintDisabledMessage(QPainter& g, const QRect& cell) const
{
    QFont font = systemFont(disabledMessageSize,
                            disabledMessageFont.isEmpty() ? this->font().family() : disabledMessageFont);
    font.setBold(disabledMessageBold);
    font.setItalic(disabledMessageItalic);
    font.setUnderline(disabledMessageUnderline);
    g.setFont(font);
    g.setPen(GroundColour::contrasting(disabledMessageColor, {rowGround}, GroundColour::readable));
    const QFontMetrics metrics(font);
    // An empty message is drawn as one empty line, so the block still has a height.
    const QStringList lines = disabledMessage.isEmpty() ? QStringList{QString()} : disabledMessage;
    // The first line's height is measured with word wrap inside a 1000-pixel-wide box, so a long
    // first line makes every line taller.
    const int h = lines[0].isEmpty()
                    ? metrics.height()
                    : metrics.boundingRect(QRect(0, 0, 1000, 100000), Qt::TextWordWrap, lines[0]).height();
    // y starts half the block's height above the middle, and each line moves down before it is
    // drawn, so y is each line's baseline. Example: cell 100, h 20 and two lines start y at 30 and
    // draw at 50 and 70.
    int y = int(cell.height() / 2.0 - (h * lines.size()) / 2.0);
    for (const QString& line : lines) {
        // Centred on the list's full width, not on the painted row's, which starts at the first
        // cell.
        const int x = int(width() / 2.0 - metrics.horizontalAdvance(line) / 2.0);
        y += h;
        g.drawText(x, y, line);
    }
}
