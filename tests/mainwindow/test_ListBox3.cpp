#include "framework/RuntimeException.h"
#include "mainwindow/ListBox3.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// A shown list of `rows` rows under a heading, counting the Change events its
// owner receives.
class ListBox3Test : public ::testing::Test {
protected:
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

    ListBox3 list;
    QList<int> changes;
};

TEST_F(ListBox3Test, ChangeReachesTheOwnerOnlyForANewRowAndNotWhileDisabled)
{
    struct Step {
        int select;
        bool disableChange;
        QList<int> changes;
        int previousIndex;
    };
    const Step steps[] = {
        {3, false, {3}, 3},  {3, false, {}, 3},  {5, true, {}, 5},
        {5, false, {}, 5},   {-1, false, {-1}, -1}, {0, false, {0}, 0},
    };
    for (const Step& s : steps) {
        changes.clear();
        list.disableChange = s.disableChange;
        list.setListIndex(s.select);
        EXPECT_EQ(changes, s.changes) << "select " << s.select;
        EXPECT_EQ(list.previousIndex, s.previousIndex);
    }
    list.disableChange = true;
    list.setListIndex(7);
    changes.clear();
    list.doChange();
    EXPECT_EQ(changes, QList<int>{7});
}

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
    list.setListIndex(5);
    changes.clear();
    list.InsertRow(0, QStringLiteral("Aardvark"));
    EXPECT_EQ(list.ListIndex(), 6);
    EXPECT_EQ(list.previousIndex, 6);
    list.setColumnSortDirection(0, -1);
    list.setSortedColumn(0);
    list.Sort();
    EXPECT_EQ(list.Cell(list.ListIndex(), 0), QStringLiteral("Row 5"));
    EXPECT_TRUE(changes.isEmpty());
    list.setListIndex(list.previousIndex == 0 ? 1 : 0);
    EXPECT_EQ(changes.size(), 1);
    changes.clear();
    list.DeleteAllRows();
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(changes, QList<int>{-1});
}

TEST_F(ListBox3Test, DisabledMessageStateSavesAndRestores)
{
    list.setDefaultRowHeight(18);
    list.setListIndex(4);
    list.setFocus();
    list.hasFocus = true;
    changes.clear();
    list.setDisabledNow(true, true, true);
    EXPECT_EQ(changes, QList<int>{4});  // raised while the old row is still selected
    EXPECT_TRUE(list.disabledNow);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_FALSE(list.isEnabled());
    EXPECT_FALSE(list.ScrollBarVertical());
    EXPECT_EQ(list.DefaultRowHeight(), list.height() - 18);
    (void)list.grab();
    EXPECT_EQ(list.DefaultRowHeight(), list.height());

    list.setDefaultRowHeight(30);
    list.setDisabledNow(true, true, false);  // a second entry keeps the first saved values
    changes.clear();
    list.setDisabledNow(false, true, true);
    EXPECT_FALSE(list.disabledNow);
    EXPECT_EQ(list.DefaultRowHeight(), 18);
    EXPECT_EQ(list.ListIndex(), 4);
    EXPECT_EQ(changes, QList<int>{4});
    EXPECT_TRUE(list.isEnabled());
    EXPECT_TRUE(list.ScrollBarVertical());
    EXPECT_FALSE(list.disableChange);
}

TEST_F(ListBox3Test, LeavingWithoutEnteringAppliesTheOpenValuesAndSkipsAGoneRow)
{
    list.setDefaultRowHeight(18);
    list.setListIndex(20);
    list.open();
    list.setDefaultRowHeight(40);
    list.setListIndex(2);
    list.setDisabledNow(false, true, false);
    EXPECT_EQ(list.DefaultRowHeight(), 18);
    EXPECT_EQ(list.ListIndex(), 20);

    list.setDisabledNow(true, true, false);
    while (list.ListCount() > 3)
        list.RemoveRow(list.ListCount() - 1);
    EXPECT_NO_THROW(list.setDisabledNow(false, true, false));
    EXPECT_EQ(list.ListIndex(), -1);
}

TEST_F(ListBox3Test, DisabledMessageIsCentredOnTheList)
{
    list.DeleteAllRows();
    list.AddRow(QStringLiteral(" "));
    list.disabledMessage[0] = QStringLiteral("Drag iPhoto Libraries or");
    list.disabledMessageColor = Qt::black;
    int ownerPaints = 0;
    list.CellTextPaint = [&](QPainter&, int, int, int, int) { ++ownerPaints; return true; };
    list.CellBackgroundPaint = [&](QPainter&, int, int) { ++ownerPaints; return true; };
    list.setDisabledNow(true, true, false);
    const QImage shot = list.grab().toImage();
    EXPECT_EQ(ownerPaints, 0);
    int left = shot.width(), right = 0, top = shot.height(), bottom = 0;
    for (int y = 30; y < shot.height() - 5; ++y)
        for (int x = 5; x < shot.width() - 5; ++x)
            if (qGray(shot.pixel(x, y)) < 128) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_LT(left, right);
    EXPECT_NEAR((left + right) / 2.0, list.width() / 2.0, 4);
    // One set line and one empty line: the text sits just above the row's middle.
    const int middle = list.header()->height() + list.frameWidth() + list.height() / 2;
    EXPECT_LE(bottom, middle + 5);
    EXPECT_GE(bottom, middle - 12);
}

// The cell's own text, and the position proposed to the owner's text event, follow
// the column's alignment.
TEST_F(ListBox3Test, CellTextFollowsTheColumnAlignment)
{
    list.setColumnWidths(QStringLiteral("100,150"));
    list.setCell(0, 1, QStringLiteral("3/14/09"));
    struct Case { int alignment; double where; const char* what; };  // text middle, as a share of the cell
    for (const Case& c : std::vector<Case>{{ListBox3::AlignDefault, 0.2, "default"},
                                           {ListBox3::AlignLeft, 0.2, "left"},
                                           {ListBox3::AlignCenter, 0.5, "centred"},
                                           {ListBox3::AlignRight, 0.8, "right"}}) {
        list.setColumnAlignment(1, c.alignment);
        EXPECT_EQ(list.ColumnAlignment(1), c.alignment);
        int proposed = -1;
        list.CellTextPaint = [&](QPainter&, int row, int column, int x, int) {
            if (row == 0 && column == 1)
                proposed = x;
            return false;
        };
        const QRect cell = list.visualRect(list.rows().index(0, 1));
        const QImage shot = list.viewport()->grab(cell).toImage();
        int left = shot.width(), right = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (qGray(shot.pixel(x, y)) < 128)
                    left = std::min(left, x), right = std::max(right, x);
        ASSERT_LT(left, right) << c.what;
        EXPECT_NEAR((left + right) / 2.0 / cell.width(), c.where, 0.12) << c.what;
        EXPECT_NEAR(proposed, left, 2) << c.what;
    }
}

TEST_F(ListBox3Test, CellTextKeepsThePenTheOwnerLeft)
{
    list.setColumnWidths(QStringLiteral("100,150"));
    list.setCell(0, 1, QStringLiteral("3/14/09"));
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
    list.setDefaultRowHeight(18);
    list.setScrollPosition(5);
    ASSERT_EQ(list.ScrollPosition(), 5);
    struct Case {
        int row;
        int y;
    };
    const Case cases[] = {{5, 18}, {6, 36}, {0, 18}, {-1000, 18}, {29, 200}, {1000000, 200},
                          {std::numeric_limits<int>::max(), 200}, {std::numeric_limits<int>::min(), 18}};
    for (const Case& c : cases)
        EXPECT_EQ(list.RowY(c.row), c.y) << c.row;
    list.setHasHeading(false);
    list.setScrollPosition(0);
    EXPECT_EQ(list.RowY(0), 1);
}

TEST_F(ListBox3Test, RowsOutOfRangeRaiseOutOfBounds)
{
    const std::function<void()> calls[] = {
        [&] { (void)list.Cell(30, 0); },        [&] { (void)list.Cell(0, 2); },
        [&] { list.setCell(-1, 0, "x"); },      [&] { list.setListIndex(30); },
        [&] { list.setListIndex(-2); },         [&] { list.RemoveRow(30); },
        [&] { (void)list.CellTag(0, 5); },      [&] { (void)list.RowTag(99); },
        [&] { list.InsertRow(32, "x"); },       [&] { list.setExpanded(40, true); },
        [&] { list.EditCell(0, 9); },           [&] { (void)list.ColumnSortDirection(3); },
        [&] { list.setColumnAlignment(2, 0); }, [&] { list.setColumnAlignment(0, 4); },
        [&] { (void)list.ColumnAlignment(-1); },
    };
    for (const auto& call : calls)
        EXPECT_THROW(call(), OutOfBoundsException);
}

TEST_F(ListBox3Test, CellsTagsAndPicturesStayWithTheirRow)
{
    list.setCellTag(3, 1, 42);
    list.setRowTag(3, QStringLiteral("three"));
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    list.setRowPicture(3, picture);
    list.setColumnSortDirection(1, -1);
    list.setSortedColumn(1);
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

TEST_F(ListBox3Test, HeadingPressSortsUnlessTheOwnerTakesIt)
{
    bool ownerTakes = true;
    list.HeaderPressed = [&](int) { return ownerTakes; };
    emit list.header()->sectionClicked(0);
    EXPECT_EQ(list.SortedColumn(), -1);
    ownerTakes = false;
    emit list.header()->sectionClicked(0);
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
    list.setColumnWidths(QStringLiteral("3*,1*,0,0"));
    EXPECT_EQ(list.ColumnWidths(), QStringLiteral("3*,1*,0,0"));
    const int available = list.viewport()->width();
    EXPECT_NEAR(list.columnWidth(0), available * 3 / 4, 1);
    EXPECT_NEAR(list.columnWidth(1), available / 4, 1);
    EXPECT_TRUE(list.isColumnHidden(2));
    list.setColumnWidths(QStringLiteral("4.333333*, 1*, 0, 0"));
    EXPECT_NEAR(double(list.columnWidth(0)) / list.columnWidth(1), 4.333333, 0.05);
    list.header()->resizeSection(1, 50);  // as the user's drag does
    list.header()->resizeSection(0, 200);
    EXPECT_EQ(list.ColumnWidths(), QStringLiteral("4*, 1*, 0, 0"));
}

TEST_F(ListBox3Test, FolderRowsExpandWithTheirChildrenAndCollapse)
{
    list.DeleteAllRows();
    list.setHierarchical(true);
    list.AddFolder(QStringLiteral("Events"));
    list.AddFolder(QStringLiteral("Trips"));
    list.AddRow(QStringLiteral("Last Import"));
    QStringList seen;
    list.ExpandRow = [&](int row) {
        seen << QStringLiteral("expand %1").arg(row);
        const QString name = list.Cell(row, 0);
        if (name == QLatin1String("Trips")) {
            list.AddFolder(QStringLiteral("Summer"));
            list.setExpanded(list.LastIndex(), true);
            list.AddRow(QStringLiteral("Winter"));
        } else if (name == QLatin1String("Summer")) {
            list.AddRow(QStringLiteral("Beach"));
            list.AddRow(QStringLiteral("Hills"));
        }
    };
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
    list.setListIndex(3);
    changes.clear();
    list.setExpanded(1, false);
    EXPECT_EQ(list.ListCount(), 3);
    EXPECT_EQ(seen.last(), QStringLiteral("collapse 1 of 3"));
    EXPECT_EQ(changes, QList<int>{-1});
    list.setExpanded(2, true);  // not a folder: nothing happens
    EXPECT_EQ(seen.size(), 3);
}

TEST_F(ListBox3Test, ManyRowsScrollByRow)
{
    list.DeleteAllRows();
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
    list.GotFocus = [&] { seen << QStringLiteral("got %1").arg(list.hasFocus); };
    list.LostFocus = [&] { seen << QStringLiteral("lost %1").arg(list.hasFocus); };
    list.KeyDown = [&](const QString& key) { seen << QString::number(key.at(0).unicode()); return true; };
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
        QStringList reached;

    protected:
        void keyPressEvent(QKeyEvent* event) override { reached << event->text(); }
    } window;
    auto* list = new ListBox3(&window);
    list->resize(300, 200);
    list->setColumnCount(1);
    for (const char* name : {"alpha", "beta", "gamma", "plus", "minus"})
        list->AddRow(QStringList{QString::fromLatin1(name)});
    QStringList offered;
    list->KeyDown = [&](const QString& key) { offered << key; return false; };
    window.show();
    QApplication::processEvents();

    const struct {
        const char* what;
        int key;
        QString text;
        bool reachesWindow;
        int rowAfter;   // from row 1
    } cases[] = {
        {"printable", Qt::Key_G, "g", true, 1},
        {"plus", Qt::Key_Plus, "+", true, 1},
        {"minus", Qt::Key_Minus, "-", true, 1},
        {"down arrow", Qt::Key_Down, {}, false, 2},
        {"up arrow", Qt::Key_Up, {}, false, 0},
        {"home", Qt::Key_Home, {}, false, 0},
        {"end", Qt::Key_End, {}, false, 4},
    };
    for (const auto& c : cases) {
        list->setListIndex(1);
        window.reached.clear();
        offered.clear();
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, c.text);
        QApplication::sendEvent(list, &press);
        EXPECT_EQ(offered.size(), 1) << c.what << ": the owner's handler comes first";
        EXPECT_EQ(!window.reached.isEmpty(), c.reachesWindow) << c.what;
        EXPECT_EQ(list->ListIndex(), c.rowAfter) << c.what;
    }
}

} // namespace
