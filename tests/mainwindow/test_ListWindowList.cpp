// The library list's own handlers in the main window: the slider, sorting, mouse,
// keys and type-ahead, the in-place rename, drops and the painting of the rows.
#include "ContextKeys.h"
#include "ListWindowFixture.h"
#include "WaitUntil.h"
#include "artwork/Artwork.h"
#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "framework/Beep.h"
#include "framework/Clock.h"
#include "framework/FileName.h"
#include "framework/KeyState.h"
#include "framework/Picture.h"
#include "framework/Timer.h"
#include "mainwindow/LibraryRowGeometry.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindowPlacements.h"
#include "mainwindow/MetalButton.h"
#include "mainwindow/VroSlider.h"
#include "platform/Volumes.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QWindow>

namespace {
// Column 1 of each row holds this date for a found library, and addMissing replaces it with "n/a".
const QString foundDate = QStringLiteral("3/14/09");
} // namespace

class ListWindowList : public ListWindowFixture {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so that the window exists before the list is taken from it.
        ListWindowFixture::SetUp();
        // The six globals are saved here and put back in TearDown, so each test may change them
        // freely.
        saved = {MainModule::pathMode,        MainModule::minRowHeight,   MainModule::librarySortMode,
                 MainModule::ReturnKeySelect, MainModule::EnterKeySelect, MainModule::DoubleClickSelect};
        // The preferences and list folders live under the test's home, and the list folder holds
        // one alias per library entry.
        const QString prefs = makeDir("Library/Preferences/Shelvana");
        App()->prefsFolder = FolderItem(prefs);
        App()->ListFolder = FolderItem(makeDir("Library/Preferences/Shelvana/SVList"));
        // Beeps are counted instead of sounded, delays return at once, and the key state reads as
        // no modifier held unless a test fakes another.
        Beep::setHook([this] { ++beeps; });
        Clock::setFakeDelay([](double) {});
        KeyState::setFake(Qt::NoModifier);
        list = window->LibraryList();
    }
    void TearDown() override
    {
        // The globals are put back in the same order they were saved into the tuple.
        std::tie(MainModule::pathMode, MainModule::minRowHeight, MainModule::librarySortMode,
                 MainModule::ReturnKeySelect, MainModule::EnterKeySelect, MainModule::DoubleClickSelect) = saved;
        Beep::setHook({});
        Clock::setFakeDelay({});
        KeyState::setFake(std::nullopt);
        // Clears any volume table a test faked, so no fake table outlives the test.
        Volumes::setFakeTable(std::nullopt);
        App()->ListFolder = FolderItem();
        App()->prefsFolder = FolderItem();
        ListWindowFixture::TearDown();
    }

    // A library folder under `parent`, with its entry in the list folder named
    // `entry`, and its row as a refresh writes it.
    QString addLibrary(const QString& entry, const QString& folderPath, QDate modified = {})
    {
        // The folder is made first and, if a date is given, dated at the start of that day; it is
        // then aliased into the list folder.
        const FolderItem folder(makeDir(folderPath));
        if (modified.isValid())
            folder.setModificationDate(modified.startOfDay());
        FolderItem alias = App()->MakeAlias(folder, App()->ListFolder);
        EXPECT_FALSE(alias.isNil()) << qPrintable(entry);
        // MakeAlias may pick a different name, so the alias is renamed to the entry name that the
        // row shows.
        if (alias.name() != entry) {
            EXPECT_TRUE(alias.rename(entry));
        }
        // The row has seven cells: the name, the found date, "0" in the data column, three empty
        // cells, then "0;0".
        list->AddRow(QStringList{entry, foundDate, "0", {}, {}, {}, "0;0"});
        return folder.posixPath();
    }
    // An entry whose library folder is gone.
    void addMissing(const QString& entry)
    {
        // The library is made and then removed, and its row is changed to the "n/a" date with an
        // empty data column, as for a library gone since the last refresh.
        const QString folder = addLibrary(entry, "Gone/" + entry);
        QDir(folder).removeRecursively();
        list->setCell(list->ListCount() - 1, 1, "n/a");
        list->setCell(list->ListCount() - 1, 2, {});
    }
    QStringList names() const
    {
        QStringList result;
        for (int row = 0; row < list->ListCount(); ++row)
            result << list->Cell(row, 0);
        return result;
    }
    // Counts the presses of a button's Action.
    int* countPresses(MetalButton* button)
    {
        // The counter is held by the fixture's vector as well as by the lambda, so the returned
        // pointer stays valid for the whole test.
        auto counter = std::make_shared<int>(0);
        counters.push_back(counter);
        button->Action = [counter] { ++*counter; };
        return counter.get();
    }
    QImage paintCell(int row, int column, bool withText = true)
    {
        // The image is one cell in size and starts transparent, so only what the handlers paint
        // shows in its pixels.
        QImage image(list->columnWidth(column), list->DefaultRowHeight(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter g(&image);
        g.setFont(list->font());
        // The background paint must report that it painted the cell.
        EXPECT_TRUE(window->LibraryList_CellBackgroundPaint(g, row, column));
        if (withText) {
            // Text starts at x 0 on a baseline 4 pixels below the row's middle, and the pen and
            // italic flag are kept as the text paint left them.
            window->LibraryList_CellTextPaint(g, row, column, 0, list->DefaultRowHeight() / 2 + 4);
            lastPen = g.pen().color();
            lastItalic = g.font().italic();
        }
        return image;
    }

    // Shows the window, active, and opens the in-place editor on a row's name.
    QLineEdit* openEditor(int row)
    {
        // The editor takes the focus only in an active window, so a null result means activation
        // timed out.
        showAt({600, 300});
        window->activateWindow();
        if (!waitUntilActive(window))
            return nullptr;
        list->setListIndex(row);
        list->EditCell(row, 0);
        // The in-place editor is the index widget of the row's first column.
        auto* editor = qobject_cast<QLineEdit*>(list->indexWidget(list->rows().index(row, 0)));
        if (editor)
            editor->setFocus();
        return editor;
    }

    // Set in SetUp once the base fixture has opened the window.
    ListBox3* list = nullptr;
    int beeps = 0;
    QColor lastPen;
    bool lastItalic = false;
    std::vector<std::shared_ptr<int>> counters;
    std::tuple<int, int, QList<int>, bool, bool, bool> saved;
};

// ---- Thumbnail-size slider ----------------------------------------------------------------

TEST_F(ListWindowList, SliderSettingsAtOpening)
{
    // The slider's minimum follows MainModule::minRowHeight, the track runs reversed with live
    // scrolling, and a mouse-down reports that the slider takes the click.
    MainModule::minRowHeight = 36;
    window->thumbResizer_Open();
    const VroSlider* slider = window->thumbResizer();
    EXPECT_EQ(slider->Minimum, 36);
    EXPECT_EQ(slider->Maximum, 72);
    EXPECT_EQ(slider->LineStep, 5);
    EXPECT_TRUE(slider->LiveScroll);
    EXPECT_TRUE(slider->reverse);
    EXPECT_TRUE(window->thumbResizer_MouseDown(3, 3));
}

// In thumbnail mode the slider value becomes the row height, held between the minimum and 72: 31
// rises to 36 and 100 falls to 72. With thumbnails off, the value is still stored, but the row
// height comes from the path mode: 21 for mode 0 and 36 for mode 3.
TEST_F(ListWindowList, SliderValueIsTheRowHeightInThumbnailMode)
{
    struct Case {
        const char* what;
        int pathMode;
        bool thumbs;
        int minimum;
        int set;
        int value;
        int rowHeight;
    };
    const Case cases[] = {
        {"path mode 1 at its minimum, a step down", 1, true, 36, 31, 36, 36},
        {"path mode 0", 0, true, 21, 25, 25, 25},
        {"raised to the new minimum of path mode 2", 2, true, 36, 25, 36, 36},
        {"top of the track", 0, true, 21, 100, 72, 72},
        {"thumbnails off: the path mode's height", 0, false, 21, 50, 50, 21},
        {"thumbnails off, two lines", 3, false, 36, 50, 50, 36},
    };
    VroSlider* slider = window->thumbResizer();
    for (const Case& c : cases) {
        MainModule::pathMode = c.pathMode;
        window->thumbNailMode = c.thumbs;
        slider->Minimum = c.minimum;
        slider->setValue(c.set, true);
        EXPECT_EQ(window->libListRowHeight, c.value) << c.what;
        EXPECT_EQ(list->DefaultRowHeight(), c.rowHeight) << c.what;
    }
}

// With no row selected, a slider change leaves the vertical scroll bar off; with row 1 selected, a
// change turns it on.
TEST_F(ListWindowList, SliderShowsTheScrollBarOnlyWithASelectedRow)
{
    addRows({"Alpha", "Beta"});
    window->thumbNailMode = true;
    list->setScrollBarVertical(false);
    window->thumbResizer()->setValue(40, true);
    EXPECT_FALSE(list->ScrollBarVertical()) << "no row selected";
    list->setListIndex(1);
    window->thumbResizer()->setValue(45, true);
    EXPECT_TRUE(list->ScrollBarVertical());
}

// ---- Sorting -----------------------------------------------------------------------------

TEST_F(ListWindowList, SortByDateAndFolder)
{
    // The libraries are dated Winter 2007, Spring 2008 and Autumn 2009, and "Aaa Gone" is missing.
    addLibrary("Spring", "Libraries/Alpha", QDate(2008, 3, 15));
    addLibrary("Autumn", "Libraries/Beta", QDate(2009, 3, 1));
    addMissing("Aaa Gone");
    addLibrary("Winter", "Libraries/Gamma", QDate(2007, 4, 30));
    struct Case {
        const char* what;
        int column;
        QList<int> kinds;
        int direction;
        QStringList order;
    };
    // Each column reads its sort kind from its own slot in librarySortMode. Column 1 sorts by date
    // with kind 0, and by month with kind 1, putting March (Spring 2008, Autumn 2009) before April
    // (Winter). Column 0 sorts by library folder name (Alpha, Beta, Gamma) with kind 1, and by
    // entry name with kind 0. A sort that reads the folder keeps the missing row last in both
    // directions, while the entry-name sort puts "Aaa Gone" first.
    const Case cases[] = {
        {"date", 1, {0, 0}, 1, {"Winter", "Spring", "Autumn", "Aaa Gone"}},
        {"date, descending: the missing row stays last", 1, {0, 0}, -1, {"Autumn", "Spring", "Winter", "Aaa Gone"}},
        {"grouped by month", 1, {0, 1}, 1, {"Spring", "Autumn", "Winter", "Aaa Gone"}},
        {"folder name", 0, {1, 0}, 1, {"Spring", "Autumn", "Winter", "Aaa Gone"}},
        {"folder name, descending", 0, {1, 0}, -1, {"Winter", "Autumn", "Spring", "Aaa Gone"}},
        {"entry name: nothing is missing", 0, {0, 0}, 1, {"Aaa Gone", "Autumn", "Spring", "Winter"}},
    };
    for (const Case& c : cases) {
        MainModule::librarySortMode = c.kinds;
        list->setSortedColumn(c.column);
        list->setColumnSortDirection(c.column, c.direction);
        list->Sort();
        EXPECT_EQ(names(), c.order) << c.what;
    }
}

// A library folder whose name is not UTF-8 is dated by its own folder, like any other.
TEST_F(ListWindowList, SortByDateReadsAFolderWhoseNameIsNotUtf8)
{
    // The folder with the odd name is made under Libraries and dated 2007, so it sorts as the
    // oldest, before Spring (2008) and Autumn (2009).
    addLibrary("Spring", "Libraries/Alpha", QDate(2008, 3, 15));
    addLibrary("Autumn", "Libraries/Beta", QDate(2009, 3, 1));
    // FileName::decode turns a name whose bytes are not valid UTF-8 into a QString.
    const QString name = FileName::decode("Lib\xFFrary");
    const FolderItem folder = FolderItem(home() + "/Libraries").child(name);
    ASSERT_TRUE(folder.createAsFolder());
    ASSERT_TRUE(folder.setModificationDate(QDate(2007, 4, 30).startOfDay()));
    const FolderItem alias = App()->MakeAlias(folder, App()->ListFolder);
    ASSERT_FALSE(alias.isNil());
    // The alias must carry exactly the name used in the row cell added below.
    ASSERT_EQ(alias.name(), name);
    list->AddRow(QStringList{name, foundDate, "0", {}, {}, {}, "0;0"});
    MainModule::librarySortMode = {0, 0};
    list->setSortedColumn(1);
    for (const int direction : {1, -1}) {
        list->setColumnSortDirection(1, direction);
        list->Sort();
        const QStringList oldestFirst{name, "Spring", "Autumn"};
        // Descending order is the same three names in reverse.
        EXPECT_EQ(names(), direction == 1 ? oldestFirst : QStringList(oldestFirst.rbegin(), oldestFirst.rend()));
    }
}

TEST_F(ListWindowList, SortByVolumeJoinsWithoutASeparator)
{
    Volumes::setFakeTable(QList<Volume>{{"Data", "", home() + "/mnt/data", "", ""},
                                        {"Data2", "", home() + "/mnt/data2", "", ""},
                                        {"root", "", "/", "", ""}});
    addLibrary("Zeta", "mnt/data/Zeta");
    addLibrary("Alpha", "mnt/data2/Alpha");
    // Kind 2 on column 0 orders by volume name followed directly by entry name, so "Data2Alpha"
    // comes before "DataZeta" because '2' sorts before 'Z'. With '/' or ' ' after the volume name,
    // "Data" would sort before "Data2" and Zeta would come first.
    MainModule::librarySortMode = {2, 0};
    list->setSortedColumn(0);
    list->setColumnSortDirection(0, 1);
    list->Sort();
    EXPECT_EQ(names(), (QStringList{"Alpha", "Zeta"})) << "Data2Alpha before DataZeta";
}

// Sorting by date reads the folder's date at each sort: after Two is re-dated from 2008 to 2010,
// the next sort puts it after One (2009).
TEST_F(ListWindowList, SortFollowsALibraryChangedSinceTheLastSort)
{
    addLibrary("One", "Libraries/One", QDate(2009, 1, 1));
    addLibrary("Two", "Libraries/Two", QDate(2008, 1, 1));
    MainModule::librarySortMode = {0, 0};
    list->setSortedColumn(1);
    list->setColumnSortDirection(1, 1);
    list->Sort();
    ASSERT_EQ(names(), (QStringList{"Two", "One"}));
    QApplication::processEvents();
    FolderItem(home() + "/Libraries/Two").setModificationDate(QDate(2010, 1, 1).startOfDay());
    list->Sort();
    EXPECT_EQ(names(), (QStringList{"One", "Two"}));
}

// With sorting off in both columns (direction 0, kind -1), a heading press returns false, turns
// the pressed column on ascending and sets its kind to 0, while the other column keeps kind -1.
TEST_F(ListWindowList, HeadingPressTurnsSortingBackOn)
{
    addRows({"Beta", "alpha"});
    MainModule::librarySortMode = {-1, -1};
    for (int column : {0, 1})
        list->setColumnSortDirection(column, 0);
    EXPECT_FALSE(window->LibraryList_HeaderPressed(1));
    EXPECT_EQ(list->ColumnSortDirection(1), 1);
    EXPECT_EQ(MainModule::librarySortMode, (QList<int>{-1, 0}));

    // A column whose direction is already -1 keeps it, and the press only sets column 0's kind to
    // 0.
    list->setColumnSortDirection(0, -1);
    EXPECT_FALSE(window->LibraryList_HeaderPressed(0));
    EXPECT_EQ(list->ColumnSortDirection(0), -1) << "a direction already chosen stays";
    EXPECT_EQ(MainModule::librarySortMode, (QList<int>{0, 0}));
}

// ---- Mouse, focus and selection -------------------------------------------------------------

TEST_F(ListWindowList, ListSetUp)
{
    // Checks the list's start values after opening: previousIndex at -100, the two-line message
    // shown while disabled, a resizable first column beside a fixed second one, and drops
    // accepted.
    EXPECT_EQ(list->previousIndex, -100);
    EXPECT_EQ(list->disabledMessage, (QStringList{"Drag iPhoto Libraries or", "empty folders here"}));
    EXPECT_EQ(list->header()->sectionResizeMode(0), QHeaderView::Interactive);
    EXPECT_EQ(list->header()->sectionResizeMode(1), QHeaderView::Fixed);
    EXPECT_TRUE(list->acceptDrops());
}

// A right-click on row 1 selects it, records a row click (CMMLocation 0) at the click point in
// list coordinates, arms CMMTimer with mode 1 and gives the list the focus.
TEST_F(ListWindowList, ContextClicksOnRowsAndHeadings)
{
    addRows({"Alpha", "Beta", "Gamma"});
    showAt({600, 300});
    const QRect second = list->visualRect(list->rows().index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, second.center());
    EXPECT_EQ(list->ListIndex(), 1) << "the row under the mouse is selected for the menu";
    EXPECT_EQ(window->CMMLocation, 0);
    EXPECT_EQ(window->CMMx, list->viewport()->mapTo(list, second.center()).x());
    // List coordinates include the heading, so this row click lies at y 18 or more, while the
    // heading click below lies above 18.
    EXPECT_GE(window->CMMy, 18);
    EXPECT_EQ(window->CMMTimer()->Mode(), 1);
    EXPECT_TRUE(App()->libListHasFocus);
    EXPECT_TRUE(list->hasFocus);
    // The timer is switched off before the next click.
    window->CMMTimer()->setMode(0);

    // With no column sorted, any sort caused by the heading click would show.
    list->setSortedColumn(-1);
    QTest::mouseClick(list->header()->viewport(), Qt::RightButton, {}, QPoint(20, 8));
    EXPECT_LT(window->CMMy, 18);
    EXPECT_EQ(list->SortedColumn(), -1) << "a context click is not a heading press";
    // A heading context click sets headerClicked but does not sort.
    EXPECT_TRUE(window->headerClicked);
    window->CMMTimer()->setMode(0);

    // A left click at the same point sorts by column 0.
    QTest::mouseClick(list->header()->viewport(), Qt::LeftButton, {}, QPoint(20, 8));
    EXPECT_EQ(list->SortedColumn(), 0) << "a plain click on the heading sorts";
}

// The keys open the menu a right-click on the selected row gives, at that row; in
// a list without a selected row, the menu a click below the rows gives.
TEST_F(ListWindowList, ContextKeysOpenTheSelectedRowsMenuAtTheRow)
{
    // The items of the menu that a real right-click on row 1 gives serve as the reference for each
    // key in contextKeys.
    addRows({"Alpha", "Beta", "Gamma"});
    showAt({600, 300});
    QMenu* menu = window->ListContentCM();
    const QRect second = list->visualRect(list->rows().index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, second.center());
    const QStringList rightClick = itemsOnceShown(menu);
    ASSERT_FALSE(rightClick.isEmpty());
    menu->close();

    // Each key, sent to the focused list, must show the same items, open the menu at row 1 and
    // keep row 1 selected.
    for (const ContextKey& k : contextKeys) {
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list, k.key, k.modifiers);
        EXPECT_EQ(itemsOnceShown(menu), rightClick) << k.what;
        EXPECT_TRUE(opensAtRow(menu, list, 1)) << k.what;
        EXPECT_EQ(list->ListIndex(), 1) << k.what;
        menu->close();
    }

    list->setListIndex(-1);
    // Five pixels above the viewport's bottom lies below the three rows, so this click gives the
    // menu for no row.
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(20, list->viewport()->height() - 5));
    const QStringList noRow = itemsOnceShown(menu);
    menu->close();
    // The selection is cleared again so the Menu key starts from no selection, whatever the click
    // left.
    list->setListIndex(-1);
    QTest::keyClick(list, Qt::Key_Menu);
    EXPECT_EQ(itemsOnceShown(menu), noRow);
    menu->close();
}

// Getting the focus gives the refresh button the picture set of the current look, with the down
// picture serving as both the down and the pressed pictures.
TEST_F(ListWindowList, FocusGivesTheRefreshButtonTheListsPictures)
{
    struct Case {
        bool leopard;
        PicturePtr up, down, disabled;
    };
    const bool savedTags = MainModule::HelpTags;
    // HelpTags is turned on so that the tooltip text can be checked, and its old value is restored
    // at the end.
    MainModule::HelpTags = true;
    MetalButton* refresh = window->UpdateMB();
    for (const Case& c : std::vector<Case>{{true, refreshButtonL(), refreshButtonDownL(), refreshButtonDisabledL()},
                                           {false, RefreshButton(), RefreshButtondown(), RefreshButtonDisabled()}}) {
        window->leopardLook = c.leopard;
        window->LibraryList_GotFocus();
        EXPECT_EQ(refresh->upPic, c.up) << c.leopard;
        EXPECT_EQ(refresh->downPic, c.down) << c.leopard;
        EXPECT_EQ(refresh->upPicPressed, c.down) << c.leopard;
        EXPECT_EQ(refresh->downPicPressed, c.down) << c.leopard;
        EXPECT_EQ(refresh->upPicDisabled, c.disabled) << c.leopard;
    }
    EXPECT_EQ(refresh->toolTip(), "Refresh the Library List");
    MainModule::HelpTags = savedTags;

    // Losing the focus records the list as the last focused control.
    window->LastFocus = nullptr;
    window->LibraryList_LostFocus();
    EXPECT_EQ(window->LastFocus, list);
}

// While a name is being edited, a click in the list returns false and only marks that the list has
// the focus, and headerClicked stays false.
TEST_F(ListWindowList, ClickDuringARenameOnlyMarksTheFocus)
{
    addRows({"Alpha", "Beta"});
    window->EditMode = true;
    App()->libListHasFocus = false;
    EXPECT_FALSE(window->LibraryList_MouseDown(10, 5));
    EXPECT_TRUE(App()->libListHasFocus);
    EXPECT_FALSE(window->headerClicked);
}

// Also while the thumbnails button refuses a click: the window inactive, as it is
// when the last library goes behind a sheet.
TEST_F(ListWindowList, ThumbnailsGoOffWhenTheLastLibraryGoes)
{
    // In all four combinations, switching the list to its message presses ThumbsMB's Action once
    // exactly when thumbnail mode was on, even while the button is disabled in an inactive window.
    for (bool active : {true, false}) {
        for (bool thumbs : {true, false}) {
            // Each round starts from an empty, enabled list with one selected row.
            list->DeleteAllRows();
            list->setDisabledNow(false, true, false);
            addRows({"Alpha"});
            list->setListIndex(0);
            window->isActiveWindow = active;
            window->updateButtons();
            // updateButtons leaves the thumbnails button disabled exactly when the window is
            // inactive.
            ASSERT_EQ(window->ThumbsMB()->disabled, !active);
            window->thumbNailMode = thumbs;
            // Counting starts after updateButtons, so only the press caused by disabling the list
            // is counted.
            int* pushes = countPresses(window->ThumbsMB());
            list->setDisabledNow(true, true, true);
            EXPECT_EQ(*pushes, thumbs ? 1 : 0) << "active " << active << ", thumbnails " << thumbs;
        }
    }
}

// A double-click presses SelectMB's Action only for a selected, found row: none with no selection,
// none for row 1 marked "n/a", and one for row 0.
TEST_F(ListWindowList, DoubleClickLaunchesAFoundLibrary)
{
    addRows({"Alpha", "Missing"});
    list->setCell(1, 1, "n/a");
    MainModule::DoubleClickSelect = true;
    int* launches = countPresses(window->SelectMB());
    struct Case {
        int row;
        int launches;
    };
    for (const Case& c : std::vector<Case>{{-1, 0}, {1, 0}, {0, 1}}) {
        *launches = 0;
        list->setListIndex(c.row);
        window->LibraryList_DoubleClick();
        EXPECT_EQ(*launches, c.launches) << c.row;
    }
    // A click on the missing row's name returns false but still takes its name as libraryName.
    EXPECT_FALSE(window->LibraryList_CellClick(1, 0, 3, 3));
    EXPECT_EQ(window->libraryName, "Missing");
}

// ---- Keys and type-ahead --------------------------------------------------------------------

// A key typed into the list hides the red status line; a modifier pressed alone is
// no key on the Mac and leaves it (a Ctrl+click's "Library Registered" stays).
TEST_F(ListWindowList, AModifierAloneLeavesTheStatusLine)
{
    // Events go straight to the list, and the status line is shown again before each one.
    addRows({"Alpha", "Beta"});
    const struct {
        const char* what;
        Qt::Key key;
        const char* text;
        bool hides;
    } cases[] = {
        {"Shift", Qt::Key_Shift, "", false},
        {"Ctrl", Qt::Key_Control, "", false},
        {"Alt", Qt::Key_Alt, "", false},
        {"Meta", Qt::Key_Meta, "", false},
        {"AltGr", Qt::Key_AltGr, "", false},
        {"Super", Qt::Key_Super_L, "", false},
        {"Caps Lock", Qt::Key_CapsLock, "", false},
        {"a letter", Qt::Key_A, "a", true},
        {"a key without text that is no modifier (F5)", Qt::Key_F5, "", true},
    };
    for (const auto& c : cases) {
        window->WarningST()->show();
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, QString::fromLatin1(c.text));
        QApplication::sendEvent(list, &press);
        EXPECT_EQ(window->WarningST()->isHidden(), c.hides) << c.what;
    }
}

// With Ctrl faked, character 31 moves from row 1 to the last row and character 30 to the first,
// and either one hides the status line.
TEST_F(ListWindowList, KeysActOnTheList)
{
    addRows({"Alpha", "Beta", "Gamma"});
    window->WarningST()->show();
    list->setListIndex(1);
    KeyState::setFake(Qt::ControlModifier);
    EXPECT_TRUE(window->LibraryList_KeyDown(QString(QChar(31))));
    EXPECT_EQ(list->ListIndex(), 2) << "Command-Down";
    EXPECT_TRUE(window->LibraryList_KeyDown(QString(QChar(30))));
    EXPECT_EQ(list->ListIndex(), 0) << "Command-Up";
    EXPECT_TRUE(window->WarningST()->isHidden());
    KeyState::setFake(Qt::NoModifier);

    // With both select preferences on, characters 13 and 3 each press SelectMB's Action once, for
    // two presses in all.
    MainModule::ReturnKeySelect = true;
    MainModule::EnterKeySelect = true;
    int* launches = countPresses(window->SelectMB());
    EXPECT_TRUE(window->LibraryList_KeyDown(QString(QChar(13))));
    EXPECT_TRUE(window->LibraryList_KeyDown(QString(QChar(3))));
    EXPECT_EQ(*launches, 2);
    EXPECT_FALSE(window->LibraryList_KeyDown(QString(QChar(9)))) << "Tab with the drawer closed";
}

// Real key events through the active window to the focused list, with the modifiers
// read from the events themselves: only a typed character searches.
TEST_F(ListWindowList, KeysThatTypeNothingLeaveTheSelection)
{
    // "Holidays" is the only name that starts with H.
    addRows({"Family Photos", "Holidays", "Trip 2009"});
    showAt({600, 300});
    window->activateWindow();
    ASSERT_TRUE(waitUntilActive(window));
    list->setFocus();
    list->setListIndex(2);
    // Faking the key state is turned off, so the modifiers are read from the events themselves.
    KeyState::setFake(std::nullopt);
    QWindow* target = window->windowHandle();
    // Each modifier pressed and released alone must leave row 2 selected.
    for (const Qt::Key modifier : {Qt::Key_Control, Qt::Key_Alt, Qt::Key_Shift, Qt::Key_Meta, Qt::Key_Super_L}) {
        QTest::keyPress(target, modifier);
        QTest::keyRelease(target, modifier);
        EXPECT_EQ(list->ListIndex(), 2) << "pressed and released alone: " << modifier;
    }
    const struct {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } chords[] = {
        {"Ctrl+J", Qt::Key_J, Qt::ControlModifier},
        {"Ctrl+1", Qt::Key_1, Qt::ControlModifier},
        {"Meta+F", Qt::Key_F, Qt::MetaModifier},
        {"Ctrl+Alt+Meta+H", Qt::Key_H, Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier},
        {"Escape", Qt::Key_Escape, Qt::NoModifier},
        {"F5", Qt::Key_F5, Qt::NoModifier},
    };
    // Chords with Ctrl, Meta or several modifiers, and keys without text, must neither move the
    // selection nor leave anything in the type-ahead buffer.
    for (const auto& c : chords) {
        QTest::keyClick(target, c.key, c.modifiers);
        EXPECT_EQ(list->ListIndex(), 2) << c.what;
    }
    EXPECT_TRUE(window->searchString.isEmpty()) << qPrintable(window->searchString);

    // A plain H finds "Holidays" at row 1.
    QTest::keyClick(target, Qt::Key_H);
    EXPECT_EQ(list->ListIndex(), 1) << "a plain letter still searches";
}

// Character 28 steps back one segment and wraps from 0 to 3, while 29 steps forward and wraps from
// 3 to 0.
TEST_F(ListWindowList, ArrowsStepThePathMode)
{
    addRows({"Alpha"});
    std::vector<int> pushed;
    // Each mode button's Action records its segment, so exactly one press of the new segment is
    // expected.
    for (int segment = 0; segment < 4; ++segment)
        window->ModeButton(segment)->Action = [&pushed, segment] { pushed.push_back(segment); };
    struct Case {
        int mode;
        QChar key;
        int pushed;
    };
    for (const Case& c :
         std::vector<Case>{{0, QChar(28), 3}, {3, QChar(29), 0}, {1, QChar(29), 2}, {2, QChar(28), 1}}) {
        pushed.clear();
        MainModule::pathMode = c.mode;
        // The old segment is marked on first so the test can see it go off.
        window->ModeButton(c.mode)->value = true;
        EXPECT_TRUE(window->LibraryList_KeyDown(QString(c.key)));
        EXPECT_EQ(pushed, std::vector<int>{c.pushed}) << c.mode;
        EXPECT_FALSE(window->ModeButton(c.mode)->value) << "the old segment goes off";
    }
}

// The buffer grows with each key and is matched against the start of each name from the top,
// ignoring case. "p" gives row 1 ("photos") even though row 3 was selected, "pHi" gives row 2
// ("Philately"), and "pHix" matches nothing and keeps row 2.
TEST_F(ListWindowList, TypeAheadSearchesFromTheTop)
{
    addRows({"Alpha", "photos", "Philately", "Zeta"});
    list->setListIndex(3);
    EXPECT_FALSE(window->LibraryList_KeyDown("p"));
    EXPECT_EQ(list->ListIndex(), 1);
    // The first key arms TypeTimer in mode 1, and the timer's action empties the buffer.
    EXPECT_EQ(window->TypeTimer()->Mode(), 1);
    EXPECT_FALSE(window->LibraryList_KeyDown("H"));
    EXPECT_FALSE(window->LibraryList_KeyDown("i"));
    EXPECT_EQ(list->ListIndex(), 2);
    EXPECT_FALSE(window->LibraryList_KeyDown("x"));
    EXPECT_EQ(list->ListIndex(), 2) << "no match keeps the selection";
    EXPECT_EQ(window->searchString, "pHix");

    window->TypeTimer_Action();
    // An arrow typed without a modifier goes into the buffer like a letter, so a "z" after it
    // matches no name.
    EXPECT_FALSE(window->LibraryList_KeyDown(QString(QChar(30)))) << "a plain arrow is type-ahead too";
    EXPECT_FALSE(window->LibraryList_KeyDown("z"));
    EXPECT_EQ(list->ListIndex(), 2) << "after an arrow, a letter finds nothing";

    // Once the buffer is emptied a new search starts, and "z" then finds "Zeta" at row 3.
    window->TypeTimer_Action();
    EXPECT_FALSE(window->LibraryList_KeyDown("z"));
    EXPECT_EQ(list->ListIndex(), 3) << "a new search a second later";
}

// A space with row 10 selected scrolls that row to the top (scroll position 10). With no
// selection, a space selects row 0 and scrolls to 0.
TEST_F(ListWindowList, SpaceSelectsTheFirstRowAndScrollsItToTheTop)
{
    addNumberedRows(40);
    showAt({600, 300});
    list->setListIndex(10);
    window->LibraryList_KeyDown(" ");
    EXPECT_EQ(list->ScrollPosition(), 10) << "the selected row at the top";
    // The buffer is emptied so the second space starts a new search.
    window->TypeTimer_Action();
    list->setListIndex(-1);
    window->LibraryList_KeyDown(" ");
    EXPECT_EQ(list->ListIndex(), 0);
    EXPECT_EQ(list->ScrollPosition(), 0);
}

// While the list shows its message, keys return false, the buffer stays empty and the status line
// stays shown.
TEST_F(ListWindowList, NoKeyWhileTheListShowsItsMessage)
{
    addRows({" "});
    list->setDisabledNow(true, true, true);
    window->WarningST()->show();
    EXPECT_FALSE(window->LibraryList_KeyDown(QString(QChar(8))));
    EXPECT_FALSE(window->LibraryList_KeyDown("a"));
    EXPECT_TRUE(window->searchString.isEmpty());
    EXPECT_FALSE(window->WarningST()->isHidden());
}

// ---- In-place rename ------------------------------------------------------------------------

TEST_F(ListWindowList, EditorMarksTheEditAndEscapeRestoresTheName)
{
    // Opening the editor on row 1 sets EditMode and keeps "Beta" both as the saved name and as
    // libraryName.
    addRows({"Alpha", "Beta", "Gamma"});
    QLineEdit* editor = openEditor(1);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), "Beta");
    EXPECT_TRUE(window->EditMode);
    EXPECT_EQ(window->SaveLibraryName, "Beta");
    EXPECT_EQ(window->libraryName, "Beta");

    editor->setText("Zulu");
    // Character 27 in the editor returns false and puts back the name the edit started from.
    EXPECT_FALSE(window->LibraryList_CellKeyDown(1, 0, QString(QChar(27))));
    EXPECT_EQ(editor->text(), "Beta");
}

// Three found libraries are sorted by entry name, so renaming "Alpha" to "Zulu" must move it to
// the end.
TEST_F(ListWindowList, EndOfTheEditRenamesThenSortsAndReselects)
{
    for (const QString& name : QStringList{"Alpha", "Beta", "Gamma"})
        addLibrary(name, "Libraries/" + name);
    list->setSortedColumn(0);
    list->setColumnSortDirection(0, 1);
    MainModule::librarySortMode = {0, 0};
    QLineEdit* editor = openEditor(0);
    ASSERT_TRUE(editor);
    editor->setText("Zulu");
    // Keypad Enter ends the edit. The rename, the sort and the reselection finish later, so the
    // test waits for each.
    QTest::keyClick(editor, Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_TRUE(waitUntil([this] { return !window->EditMode; }));
    EXPECT_EQ(names(), (QStringList{"Beta", "Gamma", "Zulu"})) << "sorted once the edit is over";
    EXPECT_TRUE(waitUntil([this] { return list->ListIndex() == 2; })) << "the renamed row selected again";
}

// ---- Drops ---------------------------------------------------------------------------------

TEST_F(ListWindowList, RefusedDropsBeepOncePerItem)
{
    // The root folder, an application bundle and a path that does not exist are each refused with
    // one beep, and a picture dropped with no row selected beeps once too.
    addRows({"Alpha"});
    const FolderItem app(makeDir("Apps/Editor.app"));
    const FolderItem picture(writeFile("Pictures/a.jpg", "x"));
    window->LibraryList_DropObject({FolderItem("/"), app, FolderItem(home() + "/nothing")});
    EXPECT_EQ(beeps, 3);
    beeps = 0;
    window->LibraryList_DropObject({picture});
    EXPECT_EQ(beeps, 1) << "a picture with no row selected";
    // disableChange is false again after the drop.
    EXPECT_FALSE(list->disableChange);
}

// ---- Painting ------------------------------------------------------------------------------

TEST_F(ListWindowList, BandsHighlightAndClosingLine)
{
    // Rows alternate white and pale blue, and only the last row draws a grey closing line along
    // its bottom pixel row.
    addRows({"Alpha", "Beta", "Gamma"});
    showAt({600, 300});
    const int h = list->DefaultRowHeight();
    EXPECT_EQ(paintCell(0, 1, false).pixelColor(20, h / 2), QColor(255, 255, 255));
    EXPECT_EQ(paintCell(1, 1, false).pixelColor(20, h / 2), QColor(237, 243, 254));
    const QImage last = paintCell(2, 1, false);
    EXPECT_EQ(last.pixelColor(20, h - 1), QColor(217, 217, 217)) << "the last row's closing line";
    EXPECT_EQ(paintCell(1, 1, false).pixelColor(20, h - 1), QColor(237, 243, 254)) << "no line under other rows";

    // A selected row is painted with a blue top and a darker blue bottom while the list has the
    // focus, and in greys without it.
    list->setListIndex(2);
    list->hasFocus = true;
    EXPECT_EQ(paintCell(2, 1, false).pixelColor(20, 0), QColor(61, 123, 218));
    EXPECT_EQ(paintCell(2, 1, false).pixelColor(20, h - 1), QColor(52, 102, 190));
    list->hasFocus = false;
    EXPECT_EQ(paintCell(2, 1, false).pixelColor(20, 0), QColor(153, 153, 153));
    EXPECT_EQ(paintCell(2, 1, false).pixelColor(20, h - 1), QColor(217, 217, 217));

    // Row 3 is past the last row, so the background paint reports that nothing was painted.
    QImage image(10, 10, QImage::Format_ARGB32);
    QPainter g(&image);
    EXPECT_FALSE(window->LibraryList_CellBackgroundPaint(g, 3, 0)) << "below the last row";
}

// Column 2 holds each row's index into thumbNails: 3 points to the red 400x300 picture and 4 to an
// empty slot, while row 2's empty cell marks a missing library. Row 3 is marked locked through
// columns 3 and 4.
TEST_F(ListWindowList, ThumbnailColumn)
{
    addRows({"Alpha", "Beta", "Gamma", "Locked"});
    list->setCell(0, 2, "3");
    list->setCell(1, 2, "4"); // its picture has not arrived yet
    list->setCell(2, 2, "");  // a missing library
    list->setCell(3, 3, "02$record");
    list->setCell(3, 4, "true");
    auto red = std::make_shared<Picture>(400, 300, QColor(255, 0, 0));
    window->thumbNails = {ShvIconThumb(), FolderIcon(), iPhoto7LibraryIcon(), red, nullptr, nullptr};
    window->thumbNailMode = true;
    list->setDefaultRowHeight(72);
    showAt({600, 400});
    // thumbSpace is the larger of 96 and the width of ShvIconThumb(), plus 6; for a picture 96
    // wide or less, that gives 102.
    const int widest = std::max(96, ShvIconThumb()->width());
    const int space = int(widest + 6);

    const QImage first = paintCell(0, 0);
    EXPECT_EQ(window->thumbSpace, space);
    // The 400x300 picture is fitted to a height of 68 in the 72-pixel row, so it is
    // int(68×400/300) = 90 wide. Centred in a space of 102, it starts at int(51−45) = 6.
    const int w = int(68 * (400.0 / 300));
    const int x = int(space / 2.0 - w / 2.0);
    // The frame's grey is at y 2 and the red is at the picture's middle (x 51 when the space is
    // 102, y 36). A two-pixel grey separator follows at x space and space+1.
    EXPECT_EQ(first.pixelColor(x, 2), QColor(128, 128, 128)) << "frame";
    EXPECT_EQ(first.pixelColor(x + w / 2, 36), QColor(255, 0, 0)) << "the thumbnail";
    EXPECT_EQ(first.pixelColor(space, 36), QColor(217, 217, 217)) << "separator";
    EXPECT_EQ(first.pixelColor(space + 1, 36), QColor(217, 217, 217)) << "separator";

    // A slot without a picture, a missing library and a locked row still get a
    // picture in a frame.
    for (int row : {1, 2, 3}) {
        // An empty slot, a missing library and a locked row each must show frame grey somewhere on
        // y 2, left of the separator.
        const QImage cell = paintCell(row, 0);
        bool framed = false;
        for (int px = 0; px < space && !framed; ++px)
            framed = cell.pixelColor(px, 2) == QColor(128, 128, 128);
        EXPECT_TRUE(framed) << row;
    }
    // Column 1 has no separator at that x.
    EXPECT_NE(paintCell(1, 1).pixelColor(space, 36), QColor(217, 217, 217)) << "no separator in column 1";
}

TEST_F(ListWindowList, TextStylesOfFoundMissingAndLockedRows)
{
    // The rows are Found(0), Missing(1) and Locked(2), with the last marked through columns 3 and
    // 4.
    addLibrary("Found", "Libraries/Found");
    addMissing("Missing");
    addLibrary("Locked", "Libraries/Locked");
    list->setCell(2, 3, "02$record");
    list->setCell(2, 4, "TRUE");
    showAt({600, 300});
    QImage image(200, 20, QImage::Format_ARGB32);
    QPainter g(&image);
    struct Case {
        int row;
        int column;
        bool drawn;
        bool italic;
        QColor pen;
    };
    // In column 1 only the locked row reports drawing text. A found row leaves the pen black and
    // the font upright, while a missing or locked row sets italic and grey 115. In column 0 both
    // the found and the missing row report drawing.
    for (const Case& c : std::vector<Case>{{0, 1, false, false, Qt::black},
                                           {1, 1, false, true, QColor(115, 115, 115)},
                                           {2, 1, true, true, QColor(115, 115, 115)},
                                           {0, 0, true, false, Qt::black},
                                           {1, 0, true, true, QColor(115, 115, 115)}}) {
        g.setFont(list->font());
        EXPECT_EQ(window->LibraryList_CellTextPaint(g, c.row, c.column, 0, 14), c.drawn) << c.row << c.column;
        if (c.column == 1) {
            EXPECT_EQ(g.font().italic(), c.italic) << c.row;
            EXPECT_EQ(g.pen().color(), c.pen) << c.row;
        }
    }
    // On the selected row, the missing row's grey is lighter, at 195.
    list->setListIndex(1);
    g.setFont(list->font());
    window->LibraryList_CellTextPaint(g, 1, 1, 0, 14);
    EXPECT_EQ(g.pen().color(), QColor(195, 195, 195)) << "dimmed on the selected row";
}

TEST_F(ListWindowList, NoRoomLeavesOutTheTextButNotTheEdge)
{
    // When thumbSpace takes the whole cell, neither the name nor the path line is drawn, yet the
    // paint reports success and the right edge line at width−1 is drawn in grey 217.
    addLibrary("A library with a long name", "Libraries/Long");
    MainModule::pathMode = 3;
    list->setDefaultRowHeight(36);
    showAt({600, 300});
    const int width = list->columnWidth(0);
    window->thumbNailMode = true;
    window->thumbSpace = width; // the thumbnail column takes the whole cell
    // With every marker index at -1, row 0 is no marker row, so no marker picture lands in the
    // cell.
    window->regiPhotoIndex = window->regiAppsIndex = window->regApertureIndex = window->registerOnQuitIndex = -1;
    QImage image(width, 36, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter g(&image);
    g.setFont(list->font());
    EXPECT_TRUE(window->LibraryList_CellTextPaint(g, 0, 0, 0, 22));
    int inked = 0;
    // The last two pixel columns are left out of the count because the edge lines are drawn there.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < width - 2; ++x)
            inked += image.pixelColor(x, y) != Qt::white;
    EXPECT_EQ(inked, 0) << "no name and no path line";
    EXPECT_EQ(image.pixelColor(width - 1, 10), QColor(217, 217, 217)) << "the edge lines";
}

// Other lists of the libraries (the tray menus) shorten names to the width the list
// gives one in the window's design size.
TEST_F(ListWindowList, DefaultNameWidthIsTheListsAtTheDesignSize)
{
    // The text width of column 0 at the design size, with textOffset(false, 0) and no extra space,
    // must equal defaultNameWidth.
    addLibrary("Trips", "Libraries/Trips");
    showAt(ListWindowPlacements::designSize());
    EXPECT_EQ(LibraryRowGeometry::textWidth(list->columnWidth(0), LibraryRowGeometry::textOffset(false, 0), {}, {}),
              LibraryRowGeometry::defaultNameWidth);
}

TEST_F(ListWindowList, AVanishedLibraryIsPaintedAsMissing)
{
    // The folder is removed after a first paint and no refresh follows, so the next paint alone
    // must turn the date italic.
    const QString folder = addLibrary("Trips", "Libraries/Trips");
    showAt({600, 300});
    QImage image(200, 20, QImage::Format_ARGB32);
    QPainter g(&image);
    g.setFont(list->font());
    window->LibraryList_CellTextPaint(g, 0, 1, 0, 14);
    ASSERT_FALSE(g.font().italic());
    QDir(folder).removeRecursively();
    window->LibraryList_CellTextPaint(g, 0, 1, 0, 14);
    EXPECT_TRUE(g.font().italic());
}

TEST_F(ListWindowList, EachPaintShowsTheLibraryAsItIsThen)
{
    // Grabs of the viewport must differ once the folder is gone and match again once it is made
    // again, with no refresh in between.
    const QString folder = addLibrary("Trips", "Libraries/Trips");
    MainModule::pathMode = 1;
    list->setDefaultRowHeight(36);
    showAt({600, 300});
    const auto painted = [this] { return list->viewport()->grab().toImage(); };
    const QImage found = painted();
    QDir(folder).removeRecursively();
    EXPECT_NE(painted(), found) << "missing since the last paint";
    makeDir("Libraries/Trips");
    EXPECT_EQ(painted(), found) << "back again";
}

TEST_F(ListWindowList, DefaultLibraryIsMarkedWhenPainted)
{
    // The default library folder must exist before the window opens, so the window is reopened and
    // the list is taken from it again.
    makeDir("Pictures/iPhoto Library");
    openWindow({});
    list = window->LibraryList();
    addLibrary("iPhoto Library", "Pictures/iPhoto Library");
    addLibrary("Other", "Libraries/Other");
    showAt({600, 300});
    QImage image(300, 20, QImage::Format_ARGB32);
    QPainter g(&image);
    // Painting row 1 ("Other") leaves the flag false, while painting row 0, whose folder is the
    // default library, sets it.
    window->defaultLibraryInList = false;
    window->LibraryList_CellTextPaint(g, 1, 0, 0, 14);
    EXPECT_FALSE(window->defaultLibraryInList);
    window->LibraryList_CellTextPaint(g, 0, 0, 0, 14);
    EXPECT_TRUE(window->defaultLibraryInList);
}
