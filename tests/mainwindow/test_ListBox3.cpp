/*
 * Exercises ListBox3 through its public calls, its owner callbacks (Change, CellTextPaint,
 * SortOrder, ExpandRow, KeyDown and others) and Qt events sent straight to the widget or its
 * viewport. Each test then checks the selection, row order, painted pixels or reported events.
 * Most tests share the ListBox3Test fixture, whose thirty-row, two-column list records each Change
 * as the ListIndex at that moment; the key, reorder and font tests build their own lists.
 * DropTarget and dragOver replay a drag-move followed by a drop at one point. FontLookUps captures
 * Qt's font-match logging while it lives, so the font test can see which fonts a paint requests.
 */
#include "framework/Fonts.h"
#include "framework/RuntimeException.h"
#include "mainwindow/ListBox3.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A shown list of `rows` rows under a heading, counting the Change events its
// owner receives.
class ListBox3Test : public ::testing::Test {
protected:
    // Rows hold "Row r" and the number r, so column 0 sorts as text (Row 10 before Row 2) and
    // column 1 sorts numerically only through an owner comparison. Change is attached after the
    // rows are added, so filling the list is not recorded. show plus processEvents lays the widget
    // out before tests measure geometry or grab pixels.
    void SetUp() override
    {
        list.resize(300, 200);
        list.setColumnCount(2);
        list.setHeading(0, QStringLiteral("Library"));
        for (int r = 0; r < 30; ++r)
            list.AddRow(QStringList{QStringLiteral("Row %1").arg(r), QString::number(r)});
        list.Change = [this] { changes << list.ListIndex(); };
        list.show();
        QApplication::processEvents();
    }

    // A fixture member, so each test starts from a fresh list, and the Change lambda capturing
    // this stays valid for the list's whole life.
    ListBox3 list;
    // One entry per Change call, holding the selected row at the moment of the call; tests clear
    // it just before the step they check.
    QList<int> changes;
};

TEST_F(ListBox3Test, ChangeReachesTheOwnerOnlyForANewRowAndNotWhileDisabled)
{
    // Each step selects a row, optionally while disableChange is held, and states the exact Change
    // reports and the previousIndex expected afterwards.
    struct Step {
        int select;
        bool disableChange;
        QList<int> changes;
        int previousIndex;
    };
    // Selecting 3 reports 3, and selecting 3 again reports nothing. Selecting 5 with the flag held
    // reports nothing but still moves previousIndex to 5, so the later plain select of 5 is not
    // new and stays silent. Moving to -1 (no row) is a real change and is reported as -1.
    const Step steps[] = {
        {3, false, {3}, 3}, {3, false, {}, 3},     {5, true, {}, 5},
        {5, false, {}, 5},  {-1, false, {-1}, -1}, {0, false, {0}, 0},
    };
    for (const Step& s : steps) {
        changes.clear();
        // The holder exists only for steps that ask for it and lives to the end of the loop body,
        // so the flag covers setListIndex and is released before the next step.
        const auto quiet = s.disableChange ? std::make_unique<Hold::Holder>(list.disableChange) : nullptr;
        list.setListIndex(s.select);
        // As vectors: Qt 6.4 compares two empty lists by a memcmp that is given a null pointer.
        EXPECT_EQ(std::vector<int>(changes.cbegin(), changes.cend()),
                  std::vector<int>(s.changes.cbegin(), s.changes.cend()))
            << "select " << s.select;
        // previousIndex follows the selection whether or not the event was raised.
        EXPECT_EQ(list.previousIndex, s.previousIndex);
    }
    // With the flag held, setListIndex(7) stays silent, but doChange still raises Change, so an
    // owner can force a report of the current row.
    const Hold::Holder quiet(list.disableChange);
    list.setListIndex(7);
    changes.clear();
    list.doChange();
    EXPECT_EQ(changes, QList<int>{7});
}

// An impossible previousIndex such as -100 equals no selection, so even moving to no row counts as
// new and reports -1.
TEST_F(ListBox3Test, AnImpossiblePreviousIndexGetsTheFirstChangeEvenForNoRow)
{
    list.setListIndex(2);
    list.previousIndex = -100;
    changes.clear();
    list.setListIndex(-1);
    EXPECT_EQ(changes, QList<int>{-1});
}

TEST_F(ListBox3Test, SelectionFollowsItsRowThroughInsertsAndSorts)
{
    // Inserting above the selected row shifts it from 5 to 6, and previousIndex shifts with it, so
    // no Change is raised.
    list.setListIndex(5);
    changes.clear();
    list.InsertRow(0, QStringLiteral("Aardvark"));
    EXPECT_EQ(list.ListIndex(), 6);
    EXPECT_EQ(list.previousIndex, 6);
    // A descending text sort likewise carries the selection with Row 5 without raising an event.
    list.setColumnSortDirection(0, -1);
    list.setSortedColumn(0);
    list.Sort();
    EXPECT_EQ(list.Cell(list.ListIndex(), 0), QStringLiteral("Row 5"));
    EXPECT_TRUE(changes.isEmpty());
    // Picks any row other than the current one, so the move is surely new and raises exactly one
    // Change.
    list.setListIndex(list.previousIndex == 0 ? 1 : 0);
    EXPECT_EQ(changes.size(), 1);
    changes.clear();
    // Clearing the list drops the selection to -1 and reports that as one Change.
    list.DeleteAllRows();
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(changes, QList<int>{-1});
}

TEST_F(ListBox3Test, DisabledMessageStateSavesAndRestores)
{
    // 18 is the row height that leaving the message state must restore.
    list.setDefaultRowHeight(18);
    list.setListIndex(4);
    list.setFocus();
    list.hasFocus = true;
    changes.clear();
    // Entering the message state clears the selection, disables the widget, hides the vertical
    // scroll bar and stretches the row. The Change is raised while row 4 is still selected, so the
    // owner sees 4, not -1.
    list.setDisabledNow(true, true, true);
    EXPECT_EQ(changes, QList<int>{4}); // raised while the old row is still selected
    EXPECT_TRUE(list.disabledNow);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_FALSE(list.isEnabled());
    EXPECT_FALSE(list.ScrollBarVertical());
    // Before a paint, the row height is the list's height less the saved 18; once grab has
    // painted, it equals the whole list height.
    EXPECT_EQ(list.DefaultRowHeight(), list.height() - 18);
    (void)list.grab();
    EXPECT_EQ(list.DefaultRowHeight(), list.height());

    // Setting 30 and entering again while already disabled must not overwrite the saved height 18
    // or the saved row 4.
    list.setDefaultRowHeight(30);
    list.setDisabledNow(true, true, false); // a second entry keeps the first saved values
    changes.clear();
    // Leaving restores height 18 and row 4, re-enables the widget and scroll bar, reports row 4
    // once, and leaves disableChange clear.
    list.setDisabledNow(false, true, true);
    EXPECT_FALSE(list.disabledNow);
    EXPECT_EQ(list.DefaultRowHeight(), 18);
    EXPECT_EQ(list.ListIndex(), 4);
    EXPECT_EQ(changes, QList<int>{4});
    EXPECT_TRUE(list.isEnabled());
    EXPECT_TRUE(list.ScrollBarVertical());
    EXPECT_FALSE(list.disableChange);
}

// An owner holds its flag round a refresh that empties the list and lets it go;
// the list that fills again later reports the user's selections.
TEST_F(ListBox3Test, AFlagHeldWhileTheListEmptiedIsNotHeldAgainWhenItFills)
{
    list.setListIndex(4);
    // The owner holds disableChange across entering the message state and releases it explicitly,
    // before the holder's scope ends.
    Hold::Holder refreshing(list.disableChange);
    list.setDisabledNow(true, true, false);
    refreshing.release();
    changes.clear();
    // A selection made while the message shows stays silent even though the owner's hold is gone.
    list.setListIndex(6);
    EXPECT_TRUE(changes.isEmpty()) << "nothing is reported while the message shows";
    // Leaving reselects the saved row 4 without reporting it, yet must leave the flag clear, so
    // that selecting 8 afterwards is reported normally.
    list.setDisabledNow(false, true, false);
    EXPECT_TRUE(changes.isEmpty()) << "nor the row selected again on leaving";
    EXPECT_FALSE(list.disableChange);
    list.setListIndex(8);
    EXPECT_EQ(changes, QList<int>{8});
}

TEST_F(ListBox3Test, LeavingWithoutEnteringAppliesTheOpenValuesAndSkipsAGoneRow)
{
    list.setDefaultRowHeight(18);
    list.setListIndex(20);
    // open records the current height 18 and row 20 as the values a leave restores. Leaving
    // without a matching enter applies them over the later 40 and row 2.
    list.open();
    list.setDefaultRowHeight(40);
    list.setListIndex(2);
    list.setDisabledNow(false, true, false);
    EXPECT_EQ(list.DefaultRowHeight(), 18);
    EXPECT_EQ(list.ListIndex(), 20);

    // Entering and then cutting the list to three rows leaves a saved row 20 that no longer
    // exists; leaving must not throw and selects no row.
    list.setDisabledNow(true, true, false);
    while (list.ListCount() > 3)
        list.RemoveRow(list.ListCount() - 1);
    EXPECT_NO_THROW(list.setDisabledNow(false, true, false));
    EXPECT_EQ(list.ListIndex(), -1);
}

TEST_F(ListBox3Test, DisabledMessageIsCentredOnTheList)
{
    // One blank row keeps cell text from adding dark pixels, so only the message's ink is found.
    list.DeleteAllRows();
    list.AddRow(QStringLiteral(" "));
    list.disabledMessage[0] = QStringLiteral("Drag iPhoto Libraries or");
    list.disabledMessageColor = Qt::black;
    int ownerPaints = 0;
    // Owner paint callbacks that would claim every cell are installed to show that neither is
    // called while the message is drawn.
    list.CellTextPaint = [&](QPainter&, int, int, int, int) {
        ++ownerPaints;
        return true;
    };
    list.CellBackgroundPaint = [&](QPainter&, int, int) {
        ++ownerPaints;
        return true;
    };
    list.setDisabledNow(true, true, false);
    const QImage shot = list.grab().toImage();
    EXPECT_EQ(ownerPaints, 0);
    int left = shot.width(), right = 0, top = shot.height(), bottom = 0;
    // The scan skips the top 30 pixels and a 5-pixel border, so the top band and the frame do not
    // count; any pixel with gray below 128 is taken as ink.
    for (int y = 30; y < shot.height() - 5; ++y)
        for (int x = 5; x < shot.width() - 5; ++x)
            if (qGray(shot.pixel(x, y)) < 128) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_LT(left, right);
    // The ink's horizontal middle must lie within 4 pixels of the widget's middle.
    EXPECT_NEAR((left + right) / 2.0, list.width() / 2.0, 4);
    // One set line and one empty line: the text sits just above the row's middle.
    const int middle = list.header()->height() + list.frameWidth() + list.height() / 2;
    // For this 200-pixel list, middle is header height plus frame plus 100; the last ink row must
    // fall between 12 above it and 5 below it.
    EXPECT_LE(bottom, middle + 5);
    EXPECT_GE(bottom, middle - 12);
}

// The cell's own text, and the position proposed to the owner's text event, follow
// the column's alignment.
TEST_F(ListBox3Test, CellTextFollowsTheColumnAlignment)
{
    // Column 0 takes 100 pixels and column 1 takes 150, so the shares below are of the 150-pixel
    // cell.
    list.setColumnWidths(QStringLiteral("100,150"));
    list.setCell(0, 1, QStringLiteral("3/14/09"));
    list.clearFocus(); // the focus frame crosses the first row's cells
    // Expected text middles are 0.2 of the width for default and left, 0.5 for centred and 0.8 for
    // right, each allowed 0.12 either way.
    struct Case {
        int alignment;
        double where;
        const char* what;
    }; // text middle, as a share of the cell
    for (const Case& c : std::vector<Case>{{ListBox3::AlignDefault, 0.2, "default"},
                                           {ListBox3::AlignLeft, 0.2, "left"},
                                           {ListBox3::AlignCenter, 0.5, "centred"},
                                           {ListBox3::AlignRight, 0.8, "right"}}) {
        list.setColumnAlignment(1, c.alignment);
        EXPECT_EQ(list.ColumnAlignment(1), c.alignment);
        int proposed = -1;
        // The callback returns false, so the list still draws its own text, and records the x it
        // was offered for row 0, column 1.
        list.CellTextPaint = [&](QPainter&, int row, int column, int x, int) {
            if (row == 0 && column == 1)
                proposed = x;
            return false;
        };
        const QRect cell = list.visualRect(list.rows().index(0, 1));
        // Only the cell's rectangle is grabbed, so pixel x counts from the cell's left edge; the
        // proposed x must be in the same cell-relative terms, within 2 pixels of the first ink
        // column.
        const QImage shot = list.viewport()->grab(cell).toImage();
        int left = shot.width(), right = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (qGray(shot.pixel(x, y)) < 128)
                    left = std::min(left, x), right = std::max(right, x);
        ASSERT_LT(left, right) << c.what;
        // For right alignment, a text middle near x = 120 in the 150-pixel cell gives 120 / 150 =
        // 0.8.
        EXPECT_NEAR((left + right) / 2.0 / cell.width(), c.where, 0.12) << c.what;
        EXPECT_NEAR(proposed, left, 2) << c.what;
    }
}

TEST_F(ListBox3Test, CellTextKeepsThePenTheOwnerLeft)
{
    list.setColumnWidths(QStringLiteral("100,150"));
    list.setCell(0, 1, QStringLiteral("3/14/09"));
    // The owner sets a red pen and returns false; the list then draws the cell text with that pen,
    // so red ink appears and no near-black ink does.
    list.CellTextPaint = [](QPainter& g, int, int, int, int) {
        g.setPen(QColor(255, 0, 0));
        return false;
    };
    const QImage shot = list.viewport()->grab(list.visualRect(list.rows().index(0, 1))).toImage();
    bool red = false, black = false;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            red = red || (c.red() > 200 && c.green() < 80);
            black = black || (c.red() < 60 && c.green() < 60 && c.blue() < 60);
        }
    }
    EXPECT_TRUE(red);
    EXPECT_FALSE(black);
}

TEST_F(ListBox3Test, RowYHoldsEveryRowInsideTheList)
{
    // With 18-pixel rows scrolled to row 5, RowY gives a row's top in list coordinates: row 5 at
    // 18, the top of the rows area under the heading, and row 6 at 36. Rows above the scroll
    // position, negative rows and int's minimum clamp to 18. Row 29 lies below the visible rows,
    // and it, huge rows and int's maximum clamp to 200, the list's height.
    list.setDefaultRowHeight(18);
    list.setScrollPosition(5);
    ASSERT_EQ(list.ScrollPosition(), 5);
    struct Case {
        int row;
        int y;
    };
    const Case cases[] = {{5, 18},
                          {6, 36},
                          {0, 18},
                          {-1000, 18},
                          {29, 200},
                          {1000000, 200},
                          {std::numeric_limits<int>::max(), 200},
                          {std::numeric_limits<int>::min(), 18}};
    for (const Case& c : cases)
        EXPECT_EQ(list.RowY(c.row), c.y) << c.row;
    // Without the heading and unscrolled, row 0 starts at 1, just inside the frame.
    list.setHasHeading(false);
    list.setScrollPosition(0);
    EXPECT_EQ(list.RowY(0), 1);
}

TEST_F(ListBox3Test, RowsOutOfRangeRaiseOutOfBounds)
{
    // Each call uses a row, column, insert position or alignment outside the list's ranges (30
    // rows, 2 columns). setListIndex throws for -2, although -1 elsewhere means no row.
    const std::function<void()> calls[] = {
        [&] { (void)list.Cell(30, 0); },
        [&] { (void)list.Cell(0, 2); },
        [&] { list.setCell(-1, 0, "x"); },
        [&] { list.setListIndex(30); },
        [&] { list.setListIndex(-2); },
        [&] { list.RemoveRow(30); },
        [&] { (void)list.CellTag(0, 5); },
        [&] { (void)list.RowTag(99); },
        [&] { list.InsertRow(32, "x"); },
        [&] { list.setExpanded(40, true); },
        [&] { list.EditCell(0, 9); },
        [&] { (void)list.ColumnSortDirection(3); },
        [&] { list.setColumnAlignment(2, 0); },
        [&] { list.setColumnAlignment(0, 4); },
        [&] { (void)list.ColumnAlignment(-1); },
    };
    for (const auto& call : calls)
        EXPECT_THROW(call(), OutOfBoundsException);
}

TEST_F(ListBox3Test, CellsTagsAndPicturesStayWithTheirRow)
{
    // The owner comparison sorts column 1 numerically. Descending, 29 comes first and row 3 ends
    // at 29 - 3 = 26, carrying its cell tag, row tag and picture with it.
    list.setCellTag(3, 1, 42);
    list.setRowTag(3, QStringLiteral("three"));
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    list.setRowPicture(3, picture);
    list.setColumnSortDirection(1, -1);
    list.setSortedColumn(1);
    // Returning true says the owner decided the order; result is clamped to -1, 0 or 1.
    list.CompareRows = [&](int a, int b, int column, int& result) {
        result = list.Cell(a, column).toInt() - list.Cell(b, column).toInt();
        result = result < 0 ? -1 : result > 0 ? 1 : 0;
        return true;
    };
    list.Sort();
    EXPECT_EQ(list.Cell(0, 1), QStringLiteral("29"));
    const int row = 26;
    EXPECT_EQ(list.Cell(row, 0), QStringLiteral("Row 3"));
    EXPECT_EQ(list.CellTag(row, 1).toInt(), 42);
    EXPECT_EQ(list.RowTag(row).toString(), QStringLiteral("three"));
    EXPECT_EQ(list.RowPicture(row).pixel(0, 0), picture.pixel(0, 0));
}

TEST_F(ListBox3Test, AnOwnersRowOrderIsAskedOncePerSortAndElseTheCellsDecide)
{
    int asked = 0;
    // SortOrder is called once per Sort, not once per comparison, and returns a comparator. An
    // empty RowOrder for column 0 leaves the cells' text to decide, so Row 10 sorts third, after
    // Row 0 and Row 1.
    list.SortOrder = [&](int column) -> ListBox3::RowOrder {
        ++asked;
        if (column != 1)
            return {};
        return [&](int a, int b) {
            const int d = list.Cell(a, 1).toInt() - list.Cell(b, 1).toInt();
            return d < 0 ? -1 : d > 0 ? 1 : 0;
        };
    };
    list.setListIndex(3);
    list.setColumnSortDirection(1, -1);
    list.setSortedColumn(1);
    list.Sort();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(list.Cell(0, 1), QStringLiteral("29"));
    EXPECT_EQ(list.Cell(29, 1), QStringLiteral("0"));
    // The selected row, Row 3, follows its row through the sort.
    EXPECT_EQ(list.Cell(list.ListIndex(), 0), QStringLiteral("Row 3"));
    list.setColumnSortDirection(0, 1);
    list.setSortedColumn(0);
    list.Sort();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(list.Cell(2, 0), QStringLiteral("Row 10"));
}

TEST_F(ListBox3Test, AddRowsEndsAsAddRowForEachRow)
{
    list.setListIndex(5);
    changes.clear();
    // AddRows appends without touching the selection or raising Change; a row with fewer cells
    // than columns leaves the rest empty.
    list.AddRows({{"a", "1", "a third cell"}, {"b"}});
    EXPECT_EQ(list.ListCount(), 32);
    EXPECT_EQ(list.LastIndex(), 31);
    EXPECT_EQ(list.Cell(30, 0), QStringLiteral("a"));
    EXPECT_EQ(list.Cell(30, 1), QStringLiteral("1"));
    EXPECT_EQ(list.Cell(31, 1), QString());
    EXPECT_EQ(list.ListIndex(), 5);
    EXPECT_TRUE(changes.isEmpty());
    // Scrolling to the last added row and hitting its centre checks that the view's model saw the
    // new rows, not just ListCount.
    list.setScrollPosition(31);
    EXPECT_EQ(list.indexAt(QPoint(5, list.visualRect(list.rows().index(31, 0)).center().y())).row(), 31)
        << "the view knows the added rows";

    list.DeleteAllRows();
    list.setHierarchical(true);
    list.AddFolder(QStringLiteral("Trips"));
    // ExpandRow adds the children with AddRows while row 0 expands; they land under the folder at
    // depth 1, before Last Import, not at the list's end.
    list.ExpandRow = [&](int) { list.AddRows({{"Beach"}, {"Hills"}}); };
    list.AddRow(QStringLiteral("Last Import"));
    list.setExpanded(0, true);
    QStringList names;
    QList<int> depths;
    for (int r = 0; r < list.ListCount(); ++r)
        names << list.Cell(r, 0), depths << list.RowDepth(r);
    EXPECT_EQ(names, (QStringList{"Trips", "Beach", "Hills", "Last Import"}));
    EXPECT_EQ(depths, (QList<int>{0, 1, 1, 0}));
}

TEST_F(ListBox3Test, HeadingPressSortsUnlessTheOwnerTakesIt)
{
    bool ownerTakes = true;
    // HeaderPressed returning true keeps a heading press from sorting; false lets the list sort.
    list.HeaderPressed = [&](int) { return ownerTakes; };
    // The signal is emitted directly in place of a mouse click.
    emit list.header()->sectionClicked(0);
    EXPECT_EQ(list.SortedColumn(), -1);
    ownerTakes = false;
    emit list.header()->sectionClicked(0);
    // The first press sorts ascending by text, so Row 10 follows Row 1; a second press reverses to
    // descending, putting Row 9 first.
    EXPECT_EQ(list.SortedColumn(), 0);
    EXPECT_EQ(list.ColumnSortDirection(0), 1);
    EXPECT_EQ(list.Cell(1, 0), QStringLiteral("Row 1"));
    EXPECT_EQ(list.Cell(2, 0), QStringLiteral("Row 10"));
    emit list.header()->sectionClicked(0);
    EXPECT_EQ(list.ColumnSortDirection(0), -1);
    EXPECT_EQ(list.Cell(0, 0), QStringLiteral("Row 9"));
}

TEST_F(ListBox3Test, ColumnWidthsAreAcceptedAndReported)
{
    list.setColumnCount(4);
    // Star widths share the viewport's width: 3* and 1* give three quarters and one quarter, and 0
    // hides a column.
    list.setColumnWidths(QStringLiteral("3*,1*,0,0"));
    EXPECT_EQ(list.ColumnWidths(), QStringLiteral("3*,1*,0,0"));
    const int available = list.viewport()->width();
    EXPECT_NEAR(list.columnWidth(0), available * 3 / 4, 1);
    EXPECT_NEAR(list.columnWidth(1), available / 4, 1);
    EXPECT_TRUE(list.isColumnHidden(2));
    // Fractional shares are accepted, as are spaces around entries.
    list.setColumnWidths(QStringLiteral("4.333333*, 1*, 0, 0"));
    EXPECT_NEAR(double(list.columnWidth(0)) / list.columnWidth(1), 4.333333, 0.05);
    // After a drag, the text is rebuilt from the actual widths: 200 and 50 give 4* and 1*, written
    // with a space after each comma.
    list.header()->resizeSection(1, 50); // as the user's drag does
    list.header()->resizeSection(0, 200);
    EXPECT_EQ(list.ColumnWidths(), QStringLiteral("4*, 1*, 0, 0"));
}

TEST_F(ListBox3Test, ColumnWidthLimitsHoldForDragsAndWidthTexts)
{
    list.setColumnCount(3);
    list.setColumnWidths(QStringLiteral("1*,20,0"));
    // Limits clamp a widths text, raising 20 to the least of 50, and a drag, cutting 400 to the
    // most of 100. Setting limits on a column hidden by 0 does not show it.
    list.setColumnWidthLimits(1, 50, 100);
    EXPECT_EQ(list.columnWidth(1), 50) << "a widths text asking for less";
    list.header()->resizeSection(1, 400);
    EXPECT_EQ(list.columnWidth(1), 100) << "dragged wider than the most";
    list.setColumnWidthLimits(2, 30);
    EXPECT_TRUE(list.isColumnHidden(2)) << "a hidden column stays hidden";
}

TEST_F(ListBox3Test, FolderRowsExpandWithTheirChildrenAndCollapse)
{
    list.DeleteAllRows();
    list.setHierarchical(true);
    list.AddFolder(QStringLiteral("Events"));
    list.AddFolder(QStringLiteral("Trips"));
    list.AddRow(QStringLiteral("Last Import"));
    QStringList seen;
    // ExpandRow may add folders and expand them from within itself. Expanding Trips adds Summer
    // and expands it at once, which adds Beach and Hills at depth 2; Winter then follows at depth
    // 1.
    list.ExpandRow = [&](int row) {
        seen << QStringLiteral("expand %1").arg(row);
        const QString name = list.Cell(row, 0);
        if (name == QLatin1String("Trips")) {
            list.AddFolder(QStringLiteral("Summer"));
            // LastIndex here is Summer, the row just added.
            list.setExpanded(list.LastIndex(), true);
            list.AddRow(QStringLiteral("Winter"));
        } else if (name == QLatin1String("Summer")) {
            list.AddRow(QStringLiteral("Beach"));
            list.AddRow(QStringLiteral("Hills"));
        }
    };
    // The row count is recorded when CollapseRow runs, so the test checks that the children are
    // already removed by then.
    list.CollapseRow = [&](int row) { seen << QStringLiteral("collapse %1 of %2").arg(row).arg(list.ListCount()); };
    list.setExpanded(1, true);
    QStringList names;
    QList<int> depths;
    for (int r = 0; r < list.ListCount(); ++r)
        names << list.Cell(r, 0), depths << list.RowDepth(r);
    EXPECT_EQ(names, (QStringList{"Events", "Trips", "Summer", "Beach", "Hills", "Winter", "Last Import"}));
    EXPECT_EQ(depths, (QList<int>{0, 0, 1, 2, 2, 1, 0}));
    EXPECT_EQ(seen, (QStringList{"expand 1", "expand 2"}));
    EXPECT_TRUE(list.Expanded(2));
    // Row 3, Beach, lies inside Trips, so collapsing Trips drops the selection and reports -1.
    list.setListIndex(3);
    changes.clear();
    list.setExpanded(1, false);
    EXPECT_EQ(list.ListCount(), 3);
    EXPECT_EQ(seen.last(), QStringLiteral("collapse 1 of 3"));
    EXPECT_EQ(changes, QList<int>{-1});
    // After the collapse, row 2 is Last Import, a plain row, so no callback runs.
    list.setExpanded(2, true); // not a folder: nothing happens
    EXPECT_EQ(seen.size(), 3);
}

TEST_F(ListBox3Test, ManyRowsScrollByRow)
{
    list.DeleteAllRows();
    // 20000 rows check scrolling by row. Position 15000 puts row 15000 at the viewport's top, a
    // position past the end is clamped below the row count, and the last row can still be
    // selected.
    for (int r = 0; r < 20000; ++r)
        list.AddRow(QStringList{QStringLiteral("Library %1").arg(r), QString()});
    list.setDefaultRowHeight(18);
    list.setScrollPosition(15000);
    EXPECT_EQ(list.ScrollPosition(), 15000);
    EXPECT_EQ(list.indexAt(QPoint(5, 2)).row(), 15000);
    list.setScrollPosition(50000);
    EXPECT_LT(list.ScrollPosition(), 20000);
    list.setListIndex(19999);
    EXPECT_EQ(list.Cell(list.ListIndex(), 0), QStringLiteral("Library 19999"));
}

TEST_F(ListBox3Test, FocusAndKeysReachTheOwner)
{
    QStringList seen;
    // The focus callbacks see hasFocus already updated: 1 on getting focus, 0 on losing it.
    list.GotFocus = [&] { seen << QStringLiteral("got %1").arg(list.hasFocus); };
    list.LostFocus = [&] { seen << QStringLiteral("lost %1").arg(list.hasFocus); };
    // KeyDown receives each key as a one-character string: Return and Enter both give 13, Up gives
    // 30 and Tab gives 9. Returning true consumes every key.
    list.KeyDown = [&](const QString& key) {
        seen << QString::number(key.at(0).unicode());
        return true;
    };
    QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
    QApplication::sendEvent(&list, &in);
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Up), int(Qt::Key_Tab)}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&list, &press);
    }
    QApplication::sendEvent(&list, &out);
    EXPECT_EQ(seen, (QStringList{"got 1", "13", "3", "30", "9", "lost 0"}));
}

// Keys the owner's handler leaves: the view moves through the rows with the
// navigation keys and passes every other key up to its window, without a keyboard
// search of its own.
TEST(ListBox3Keys, KeysTheOwnerLeavesReachTheWindowUnlessTheyMoveThroughTheRows)
{
    // The window: records the keys that reach it.
    class Window : public QWidget {
    public:
        // Text of each key press that propagated up to the window.
        QStringList reached;

    protected:
        void keyPressEvent(QKeyEvent* event) override { reached << event->text(); }
    } window;
    // The list is a child of window, so keys it ignores propagate to window's keyPressEvent.
    auto* list = new ListBox3(&window);
    list->resize(300, 200);
    list->setColumnCount(1);
    for (const char* name : {"alpha", "beta", "gamma", "plus", "minus"})
        list->AddRow(QStringList{QString::fromLatin1(name)});
    QStringList offered;
    // Returning false leaves every key to the view.
    list->KeyDown = [&](const QString& key) {
        offered << key;
        return false;
    };
    window.show();
    QApplication::processEvents();

    // Each case starts from row 1. Printable keys, including + and -, pass to the window and leave
    // the row. Arrows, Home and End move the selection and are not passed on.
    const struct {
        const char* what;
        int key;
        QString text;
        bool reachesWindow;
        int rowAfter; // from row 1
    } cases[] = {
        {"printable", Qt::Key_G, "g", true, 1}, {"plus", Qt::Key_Plus, "+", true, 1},
        {"minus", Qt::Key_Minus, "-", true, 1}, {"down arrow", Qt::Key_Down, {}, false, 2},
        {"up arrow", Qt::Key_Up, {}, false, 0}, {"home", Qt::Key_Home, {}, false, 0},
        {"end", Qt::Key_End, {}, false, 4},
    };
    for (const auto& c : cases) {
        list->setListIndex(1);
        window.reached.clear();
        offered.clear();
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, c.text);
        QApplication::sendEvent(list, &press);
        // KeyDown is offered each key exactly once, before the view handles it.
        EXPECT_EQ(offered.size(), 1) << c.what << ": the owner's handler comes first";
        EXPECT_EQ(!window.reached.isEmpty(), c.reachesWindow) << c.what;
        EXPECT_EQ(list->ListIndex(), c.rowAfter) << c.what;
    }
}

} // namespace

// Moving rows: each case starts from the rows A B C D with `selected` selected.
TEST(ListBox3Reorder, MoveRowPutsTheRowBeforeTheGapAndKeepsTheSelectionOnIt)
{
    // MoveRow removes the row and puts it before the gap, counted in the old order. Moving A
    // before 3 gives BCAD, and the selection follows A to 2. Moving B before 1 or before 2 changes
    // nothing, as both gaps border B. With nothing selected, the selection stays -1, and Change
    // never fires.
    const struct {
        int row, before, selected;
        QString order;
        int selectedAfter;
    } cases[] = {
        {0, 3, 0, "BCAD", 2}, {0, 4, 1, "BCDA", 0}, {3, 0, 3, "DABC", 0},   {2, 1, 0, "ACBD", 0},
        {1, 1, 1, "ABCD", 1}, {1, 2, 1, "ABCD", 1}, {2, 0, -1, "CABD", -1},
    };
    for (const auto& c : cases) {
        ListBox3 list;
        list.setColumnCount(2);
        for (const char* name : {"A", "B", "C", "D"})
            list.AddRow(QStringList{QString::fromLatin1(name), QString::fromLatin1(name).toLower()});
        list.setCellTag(c.row, 1, QStringLiteral("moved"));
        list.setListIndex(c.selected);
        int changes = 0;
        list.Change = [&] { ++changes; };
        list.MoveRow(c.row, c.before);
        QString order;
        for (int r = 0; r < list.ListCount(); ++r)
            order += list.Cell(r, 0);
        const QString what = QStringLiteral("move %1 before %2").arg(c.row).arg(c.before);
        EXPECT_EQ(order, c.order) << qPrintable(what);
        EXPECT_EQ(list.ListIndex(), c.selectedAfter) << qPrintable(what);
        EXPECT_EQ(changes, 0) << qPrintable(what) << ": the same row stays selected";
        // The moved row's column-1 text and cell tag are checked at its new place, so whole rows
        // move, not just column 0.
        const int moved = int(order.indexOf(QStringLiteral("ABCD").at(c.row)));
        EXPECT_EQ(list.Cell(moved, 1), QStringLiteral("abcd").at(c.row)) << qPrintable(what);
        EXPECT_EQ(list.CellTag(moved, 1).toString(), QStringLiteral("moved")) << qPrintable(what);
    }
    ListBox3 list;
    list.AddRow(QStringLiteral("only"));
    // With one row, before may be 0 or 1 (the row count); rows 1 and -1 and befores 2 and -1
    // throw.
    for (const auto& [row, before] : {std::pair{1, 0}, std::pair{0, 2}, std::pair{-1, 0}, std::pair{0, -1}})
        EXPECT_THROW(list.MoveRow(row, before), OutOfBoundsException) << row << " before " << before;
}

namespace {

// A list whose drag events the test hands over as the viewport would.
class DropTarget : public ListBox3 {
public:
    using ListBox3::dragMoveEvent;
    using ListBox3::dropEvent;
};

// A drag over the list's rows at y, dropped there: the action the list accepted
// the drag with (IgnoreAction when it refused it).
Qt::DropAction dragOver(DropTarget& list, const QMimeData& data, int y)
{
    // A drag over row positions: y / 20 picks the row, the half picks the gap before or after it.
    const QPoint at(20, y);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The move starts unaccepted, so the result reflects only what dragMoveEvent decided.
    move.setAccepted(false);
    list.dragMoveEvent(&move);
    const Qt::DropAction accepted = move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
    QDropEvent dropped(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The drop is delivered whether or not the move was accepted, so a refused drag must also
    // leave the rows alone.
    list.dropEvent(&dropped);
    return accepted;
}

} // namespace

// A row dragged within a list that allows it lands in the gap under the mouse; a
// list that has not opted in, or a row from another list, moves nothing.
TEST(ListBox3Reorder, ARowDroppedWithinTheListMovesThere)
{
    // 20-pixel rows without a heading put row r between y = 20r and 20r + 20 in the viewport.
    auto newList = [](bool reorderable) {
        auto list = std::make_unique<DropTarget>();
        list->resize(200, 200);
        list->setHasHeading(false);
        list->setDefaultRowHeight(20);
        for (const char* name : {"A", "B", "C", "D", "E"})
            list->AddRow(QString::fromLatin1(name));
        list->setRowsReorderable(reorderable);
        list->show();
        QApplication::processEvents();
        return list;
    };
    auto order = [](const ListBox3& list) {
        QString text;
        for (int r = 0; r < list.ListCount(); ++r)
            text += list.Cell(r, 0);
        return text;
    };
    // Dragging A (row 0) to y 62, the upper half of D's 60–80, gives the gap before D, so BCADE.
    // At y 78, the lower half, it goes after D, so BCDAE. Below E, which ends at 100, means the
    // end; dropping onto itself is accepted and changes nothing.
    const struct {
        const char* what;
        bool reorderable, fromOtherList;
        int row, y;
        QString after;
        bool accepted;
    } cases[] = {
        {"upper half of row 3", true, false, 0, 62, "BCADE", true},
        {"lower half of row 3", true, false, 0, 78, "BCDAE", true},
        {"below the last row", true, false, 1, 150, "ACDEB", true},
        {"onto itself", true, false, 2, 45, "ABCDE", true},
        {"to the top", true, false, 4, 3, "EABCD", true},
        {"list not opted in", false, false, 0, 78, "ABCDE", false},
        {"row of another list", true, true, 0, 78, "ABCDE", false},
    };
    for (const auto& c : cases) {
        auto list = newList(c.reorderable);
        auto other = newList(true);
        list->setListIndex(c.row);
        // Data from the other list names a row this list does not accept, so the drop is ignored.
        const std::unique_ptr<QMimeData> data = (c.fromOtherList ? *other : *list).rowDragData(c.row);
        const Qt::DropAction accepted = dragOver(*list, *data, c.y);
        EXPECT_EQ(order(*list), c.after) << c.what;
        EXPECT_EQ(accepted, c.accepted ? Qt::MoveAction : Qt::IgnoreAction) << c.what;
        // The selection stays on the dragged row in every case.
        EXPECT_EQ(list->Cell(list->ListIndex(), 0), QStringLiteral("ABCDE").at(c.row)) << c.what;
    }
}

// Dragging the mouse over the rows of a list that has not opted in still selects
// the row under it; in one that has, the row pressed is dragged and stays selected
// (offscreen, the drag ends at once).
TEST(ListBox3Reorder, AMouseDragSelectsUnlessTheRowsMove)
{
    // Without reordering, press-and-move selects as the mouse goes, ending on row 2 at y 50. With
    // reordering, the press starts a drag that ends at once offscreen, so A at row 0 stays
    // selected.
    for (const bool reorderable : {false, true}) {
        ListBox3 list;
        list.resize(200, 200);
        list.setHasHeading(false);
        list.setDefaultRowHeight(20);
        for (const char* name : {"A", "B", "C", "D", "E"})
            list.AddRow(QString::fromLatin1(name));
        list.setRowsReorderable(reorderable);
        list.show();
        QApplication::processEvents();
        QWidget* rows = list.viewport();
        // Events go to the viewport, which takes the mouse input for the rows, with positions in
        // its coordinates.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 10), rows->mapToGlobal(QPointF(20, 10)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(rows, &press);
        for (const int y : {30, 50}) {
            QMouseEvent move(QEvent::MouseMove, QPointF(20, y), rows->mapToGlobal(QPointF(20, y)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(rows, &move);
        }
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(20, 50), rows->mapToGlobal(QPointF(20, 50)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(rows, &release);
        EXPECT_EQ(list.ListIndex(), reorderable ? 0 : 2) << "reorderable " << reorderable;
    }
}

namespace {

// The fonts Qt's font database looks up while it lives, from the requests its
// match category reports (each look-up that no font of the same request was
// cached for): as "<pixel size>px, weight <weight>, style <style>".
class FontLookUps {
public:
    // Turns on Qt's font-match debug output, points the static list at this object's list and
    // installs record as the message handler, keeping the handler it replaced.
    FontLookUps()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("qt.text.font.match.debug=true"));
        s_seen = &m_seen;
        m_previous = qInstallMessageHandler(&record);
    }
    // Restores the previous handler and filter rules and clears the static pointer. Since s_seen
    // is shared, a second live instance would take over the recording.
    ~FontLookUps()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
        s_seen = nullptr;
    }
    const QStringList& seen() const { return m_seen; }

private:
    // Keeps only qt.text.font.match messages that carry weight, style and pixelSize; weight 400,
    // style 0 and pixelSize 16 become "16px, weight 400, style 0". Other messages are not passed
    // to the previous handler.
    static void record(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        static const QRegularExpression request(QStringLiteral("weight: (\\d+), style: (\\d+).*pixelSize: (\\d+)"),
                                                QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch found = request.match(message);
        if (s_seen && qstrcmp(context.category, "qt.text.font.match") == 0 && found.hasMatch())
            *s_seen << QStringLiteral("%1px, weight %2, style %3")
                           .arg(found.captured(3), found.captured(1), found.captured(2));
    }

    // Static, because a message handler is a plain function with no object to reach.
    static inline QStringList* s_seen = nullptr;
    QStringList m_seen;
    QtMessageHandler m_previous = nullptr;
};

} // namespace

// A list box looks up no font it does not draw: its heading's height measures no text,
// so no bold font is looked up for a heading that is never drawn bold.
TEST(ListBox3Fonts, NoFontIsLookedUpThatTheListDoesNotDraw)
{
    // A desktop font no other list of this program uses, so that no font cached
    // before hides a look-up.
    const QFont desktop = QApplication::font();
    QFont unusual(QStringLiteral("DejaVu Serif"));
    unusual.setPixelSize(23);
    QApplication::setFont(unusual);
    QStringList seen;
    {
        // Look-ups are recorded only while lookUps lives, so seen is copied out before the scope
        // ends.
        const FontLookUps lookUps;
        QWidget window;
        window.resize(300, 200);
        auto* list = new ListBox3(&window);
        list->resize(300, 200);
        list->setFont(systemFont(12)); // as the windows give their lists theirs
        list->setColumnCount(2);
        list->setHasHeading(true);
        list->setHeading(0, QStringLiteral("Library"));
        list->setHeading(1, QStringLiteral("Modified"));
        list->AddRow(QStringList{QStringLiteral("Trip"), QStringLiteral("1/2/09")});
        window.show();
        // grab forces a full paint, so every font the list draws is requested.
        window.grab();
        seen = lookUps.seen();
    }
    QApplication::setFont(desktop);
    EXPECT_FALSE(seen.isEmpty()) << "every font was cached before: the check saw nothing";
    // Every request must be weight 400, style 0, so a bold heading font shows up as a failure.
    for (const QString& font : seen)
        EXPECT_TRUE(font.endsWith(QLatin1String(", weight 400, style 0"))) << qPrintable(font);
}
