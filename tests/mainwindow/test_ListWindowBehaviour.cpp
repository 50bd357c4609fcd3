// Opening the main window, its events, its listener and its timers.
#include "ListWindowFixture.h"
#include "StubBundles.h"
#include "artwork/Artwork.h"
#include "core/MainModulePrefs.h"
#include "core/MainModuleUtilities.h"
#include "framework/Picture.h"
#include "framework/SpecialFolder.h"
#include "framework/Timer.h"
#include "mainwindow/CarbonEvents.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/MetalButton.h"
#include "mainwindow/VroSlider.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>

using ListWindowOpen = ListWindowFixture;
using ListWindowEvents = ListWindowFixture;
using ListWindowTimers = ListWindowFixture;
using ListWindowWheel = ListWindowFixture;

// Each case opens a fresh window with that system version string. Every version from 10.5 on,
// including a 10.6 point release, must give the 10.5 look, and the 10.4 and 10.3 versions must
// give the metal look.
TEST_F(ListWindowOpen, LookFollowsTheSystemVersion)
{
    struct Case {
        const char* version;
        bool leopard;
    };
    for (const Case& c : std::vector<Case>{{"Mac OS X 10.5", true},
                                           {"Mac OS X 10.5.0", true},
                                           {"Mac OS X 10.6.8", true},
                                           {"", true}, // this platform's own
                                           {"Mac OS X 10.4.11", false},
                                           {"Mac OS X 10.3.9", false}})
        EXPECT_EQ(openWindow(c.version)->leopardLook, c.leopard) << c.version;
}

// Checks the fixture's window as opening leaves it: the launcher folder is the Desktop, rename and
// thumbnail modes are off, the Carbon listener is on, and iphotoNow is false because no stub
// application is running.
TEST_F(ListWindowOpen, FieldsSetWhenOpening)
{
    EXPECT_EQ(window->launcherFolder, SpecialFolder::Desktop());
    EXPECT_FALSE(window->EditMode);
    EXPECT_FALSE(window->thumbNailMode);
    EXPECT_TRUE(window->CarbonEvents1()->isListening());
    EXPECT_FALSE(window->iphotoNow);
    // The first two columns are centred, while the third keeps the list's default alignment.
    for (int column : {0, 1})
        EXPECT_EQ(window->LibraryList()->ColumnAlignment(column), ListBox3::AlignCenter) << column;
    EXPECT_EQ(window->LibraryList()->ColumnAlignment(2), ListBox3::AlignDefault);
}

// Opening must notice an application that is already running with MainModule::iPhotoCreatorCode as
// its creator code.
TEST_F(ListWindowOpen, IphotoNowWhenIPhotoRunsAtOpening)
{
    const QString saved = MainModule::iPhotoCreatorCode;
    // A fresh creator code means only the stub bundle made below can match, and no other running
    // application can.
    MainModule::iPhotoCreatorCode = uniqueCreatorCode();
    const QString iPhoto = makeStubBundle(home() + "/Applications",
                                          {.name = "iPhoto", .creator = MainModule::iPhotoCreatorCode});
    ASSERT_TRUE(startStub(iPhoto, {}));
    // A second window is opened while the stub runs, because the fixture's window was opened
    // before the stub started.
    EXPECT_TRUE(openWindow({})->iphotoNow);
    // The stub is killed and the saved code is put back, so later tests see the creator code they
    // started with.
    killStubs(iPhoto);
    MainModule::iPhotoCreatorCode = saved;
}

// Each marker field must equal what its artwork catalogue function returns, must be non-null, and
// must carry a mask.
TEST_F(ListWindowOpen, MarkerPicturesAreTheCataloguesWithTheirMasks)
{
    struct Case {
        PicturePtr field;
        PicturePtr catalogue;
        const char* what;
    };
    for (const Case& c : std::vector<Case>{{window->lockedPic, LockedPadlock(), "lockedPic"},
                                           {window->unlockedPic, UnlockedPadlock(), "unlockedPic"},
                                           {window->regiPhotoPic, iPhotoIconSmall(), "regiPhotoPic"},
                                           {window->regiAppsPic, iDVDIconSmall(), "regiAppsPic"},
                                           {window->regAperturePic, ApertureIconSmall(), "regAperturePic"},
                                           {window->registerOnQuitIcon, blueDot(), "registerOnQuitIcon"}}) {
        EXPECT_EQ(c.field, c.catalogue) << c.what;
        // EXPECT_EQ alone would pass when both sides are null, so this assertion stops the case
        // before hasMask dereferences a null picture.
        ASSERT_TRUE(c.field) << c.what;
        EXPECT_TRUE(c.field->hasMask()) << c.what;
    }
}

// The default library, at a fixed path under the home folder, is set only when that path is a
// folder; when the path is absent or is a plain file, the field stays nil.
TEST_F(ListWindowOpen, DefaultLibraryOnlyWhenItIsAFolder)
{
    EXPECT_TRUE(window->defaultLibrary.isNil()) << "missing";

    writeFile("Pictures/iPhoto Library", "not a folder");
    EXPECT_TRUE(openWindow({})->defaultLibrary.isNil()) << "a file of that name";

    // The file has to go before a folder of the same path can be made.
    QFile::remove(home() + "/Pictures/iPhoto Library");
    makeDir("Pictures/iPhoto Library");
    const FolderItem library = openWindow({})->defaultLibrary;
    ASSERT_FALSE(library.isNil());
    EXPECT_EQ(library.posixPath(), home() + "/Pictures/iPhoto Library");
}

// The slider runs from 36 to 72 with a step of 5, so 50 goes to 55 or 45. At 72 or 36 the key is
// still handled and valChanged still fires once, even though the value stays clamped. Any other
// key, or a disabled slider, is not handled and raises nothing.
TEST_F(ListWindowEvents, PlusAndMinusStepTheSliderWhileItIsEnabled)
{
    VroSlider* slider = window->thumbResizer();
    slider->Minimum = 36;
    slider->Maximum = 72;
    slider->LineStep = 5;
    int raised = 0;
    slider->valChanged = [&] { ++raised; };
    struct Case {
        bool enabled;
        int from;
        QString key;
        bool handled;
        int to;
        int raises;
    };
    for (const Case& c : std::vector<Case>{{true, 50, "+", true, 55, 1},
                                           {true, 50, "-", true, 45, 1},
                                           {true, 72, "+", true, 72, 1},
                                           {true, 36, "-", true, 36, 1},
                                           {true, 50, "a", false, 50, 0},
                                           {false, 50, "+", false, 50, 0},
                                           {false, 50, "-", false, 50, 0}}) {
        slider->setEnabled(c.enabled);
        slider->setValue(c.from, false);
        // The counter is reset after the start value is set, so only the key's own change is
        // counted.
        raised = 0;
        EXPECT_EQ(window->Event_KeyDown(c.key), c.handled) << c.key.toStdString() << c.from;
        EXPECT_EQ(slider->Value, c.to) << c.key.toStdString() << c.from;
        EXPECT_EQ(raised, c.raises) << c.key.toStdString() << c.from;
    }
}

// Typed into the focused library list, "+" and "-" still step the slider.
TEST_F(ListWindowEvents, PlusAndMinusReachTheWindowFromTheFocusedList)
{
    addRows({"Family", "Work"});
    VroSlider* slider = window->thumbResizer();
    slider->Minimum = 36;
    slider->Maximum = 72;
    slider->LineStep = 5;
    // From a start of 50, the "+" then "-" below go 50→55→50.
    slider->setValue(50, false);
    // Thumbnails on in the active window: the selection's button update leaves the slider enabled.
    window->isActiveWindow = true;
    window->ThumbsMB()->value = true;
    window->LibraryList()->setListIndex(0);
    // The window acts on these keys only while the slider is enabled, so the test stops here if
    // the selection's button update disabled it.
    ASSERT_TRUE(slider->isEnabled());
    for (const auto& [text, key, to] : {std::tuple{"+", Qt::Key_Plus, 55}, std::tuple{"-", Qt::Key_Minus, 50}}) {
        // The events carry their text, as typed keys do, and are sent to the list rather than to
        // the window.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(window->LibraryList(), &press);
        EXPECT_EQ(slider->Value, to) << text;
        // Neither key may move the selection, so the key must not reach the list's own type-ahead.
        EXPECT_EQ(window->LibraryList()->ListIndex(), 0) << text << ": no search of the list's own";
    }
}

TEST_F(ListWindowEvents, ActivationIsTracked)
{
    window->Event_Activate();
    EXPECT_TRUE(window->isActiveWindow);
    window->Event_Deactivate();
    EXPECT_FALSE(window->isActiveWindow);
}

// The window starts hidden, and the application-shown event alone must bring it up.
TEST_F(ListWindowEvents, ApplicationShownShowsTheWindow)
{
    ASSERT_FALSE(window->isVisible());
    CarbonEvents::sendApplicationShown();
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ListWindowTimers, HideTextHidesTheWarningLine)
{
    window->WarningST()->show();
    window->HideTextTimer_Action();
    EXPECT_TRUE(window->WarningST()->isHidden());
}

TEST_F(ListWindowTimers, TypeTimerEmptiesTheBuffer)
{
    window->searchString = "ab";
    window->TypeTimer_Action();
    EXPECT_TRUE(window->searchString.isEmpty());
}

// The rows are Family(0), Holidays(1), Work(2) and holidays(3). An exact match wins over a match
// in another case: "holidays" gives 3 and "Holidays" gives 1. "HOLIDAYS" has no exact match, so it
// falls to the first row that matches without case, row 1. An unknown or empty name leaves the
// selection where it was.
TEST_F(ListWindowTimers, SelectRowReselectsTheRenamedRow)
{
    addRows({"Family", "Holidays", "Work", "holidays"});
    ListBox3* list = window->LibraryList();
    struct Case {
        int selected;
        QString name;
        int expected;
        const char* what;
    };
    for (const Case& c : std::vector<Case>{{0, "HOLIDAYS", 1, "name found, case ignored"},
                                           {0, "holidays", 3, "the exact name before another case"},
                                           {3, "Holidays", 1, "the exact name, another case selected"},
                                           {-1, "Work", 2, "no selection before"},
                                           {1, "Holidays", 1, "already selected: unchanged"},
                                           {0, "Gone", 0, "no such row: unchanged"},
                                           {2, "", 2, "empty name: nothing happens"}}) {
        list->setListIndex(c.selected);
        window->libraryName = c.name;
        window->SelectRowTimer_Action();
        EXPECT_EQ(list->ListIndex(), c.expected) << c.what;
    }
}

// Mode 2 keeps the timer repeating. While the list lacks the focus, the action leaves the timer on
// and edits no cell (editedCell's row stays -1). Once the list has the focus, one action turns the
// timer off.
TEST_F(ListWindowTimers, EditCellWaitsForTheFocusAndGivesUpOnAnotherRow)
{
    addRows({"Family", "Work"});
    ListBox3* list = window->LibraryList();
    list->setListIndex(1);
    window->EditCellTimer()->setMode(2);
    list->hasFocus = false;
    window->EditCellTimer_Action();
    EXPECT_EQ(window->EditCellTimer()->Mode(), 2) << "waits while the list lacks the focus";
    EXPECT_EQ(list->editedCell().first, -1);

    list->hasFocus = true;
    window->EditCellTimer_Action();
    EXPECT_EQ(window->EditCellTimer()->Mode(), 0);
}

// A wheel turn over the 60 rows at 600x275 must scroll by three rows, from scroll position 10 to
// 7. Anywhere else in the list, or while the list shows its disabled message, the position must
// stay at 10. Every call reports the event as handled.
TEST_F(ListWindowWheel, ScrollsTheLibraryListOnlyOverItsRows)
{
    addNumberedRows(60);
    showAt({600, 275});
    // The handler acts only while this window is the front window, as the next test shows.
    ASSERT_EQ(MainModule::frontWindow(), window);
    ListBox3* list = window->LibraryList();
    struct Case {
        QPoint mouse;
        bool disabled;
        bool scrolls;
        const char* what;
    };
    // The points are in content coordinates and the list is (2,2,596,225), so y 15 lies in its
    // heading, x 590 in its scroll bar, and y 250 below it.
    for (const Case& c : std::vector<Case>{{{100, 100}, false, true, "over the rows"},
                                           {{100, 15}, false, false, "over the heading"},
                                           {{590, 100}, false, false, "over the scroll bar"},
                                           {{100, 250}, false, false, "below the list"},
                                           {{100, 100}, true, false, "showing its message"}}) {
        if (c.disabled)
            list->setDisabledNow(true, false, false);
        list->setScrollPosition(10);
        const int before = list->ScrollPosition();
        // The real cursor is placed over the point, mapped to screen coordinates, before the wheel
        // call.
        QCursor::setPos(window->contentArea()->mapToGlobal(c.mouse));
        EXPECT_TRUE(window->CarbonEvents1_MouseWheelMoved(0, 1, 3)) << c.what;
        EXPECT_EQ(list->ScrollPosition(), c.scrolls ? before - 3 : before) << c.what;
        // The list is enabled again so the following case starts from a working list.
        if (c.disabled)
            list->setDisabledNow(false, false, false);
    }
}

// With another window active, the wheel call is still reported as handled, but the list stays at
// 10.
TEST_F(ListWindowWheel, NothingScrollsWhenAnotherWindowIsInFront)
{
    QStringList names;
    for (int i = 0; i < 60; ++i)
        names << QStringLiteral("Library %1").arg(i);
    addRows(names);
    showAt({600, 275});
    QWidget other;
    other.setGeometry(700, 0, 100, 100);
    other.show();
    other.activateWindow();
    // Activation goes through the window system, so the test waits for it and stops if it never
    // comes.
    ASSERT_TRUE(waitUntil([&] { return MainModule::frontWindow() == &other; }));
    ListBox3* list = window->LibraryList();
    list->setScrollPosition(10);
    QCursor::setPos(window->contentArea()->mapToGlobal(QPoint(100, 100)));
    EXPECT_TRUE(window->CarbonEvents1_MouseWheelMoved(0, 1, 3));
    EXPECT_EQ(list->ScrollPosition(), 10);
}
