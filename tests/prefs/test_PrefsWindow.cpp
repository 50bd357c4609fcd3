// The Preferences sheet: page navigation, loading and storing every page, the
// actions that act at once, OK, Cancel, Defaults, the key timer, the iLife Apps
// page and the help tags.
#include "CutCaptions.h"
#include "DesktopFont.h"
#include "FocusRing.h"
#include "PrefsFixture.h"
#include "StubBundles.h"
#include "TestDir.h"
#include "WarningAnswers.h"
#include "artwork/Artwork.h"
#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "core/Menu.h"
#include "framework/FileCalls.h"
#include "framework/KeyState.h"
#include "framework/PromptedFileDialog.h"
#include "framework/Timer.h"
#include "mainwindow/ListWindow.h"
#include "platform/Bundle.h"
#include "platform/OSVersion.h"
#include "prefs/PrefsPages.h"
#include "prefs/PrefsWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <optional>

using namespace MainModule;

namespace {

class PrefsWindowTest : public PrefsFixture {
protected:
    // Opens the sheet through the application's Preferences action and activates it, so that key
    // clicks in the tests reach it.
    void showActive()
    {
        App()->FilePreferences();
        activate(sheet);
    }
    // The page on show, after checking that the panel, the radio group and the
    // remembered page agree.
    int shownPage() const
    {
        const int page = sheet->PrefsPP->currentIndex();
        EXPECT_TRUE(sheet->whichPrefsRB[page]->isChecked());
        EXPECT_EQ(whichPrefsPage, page);
        return page;
    }
};

} // namespace

// The arrows step one page with wrap-around, Tab and Shift-Tab leave the page alone, and digit n
// shows page n-1. Under the 10.3.9 system string page 5 is disabled, so the arrows pass over it
// and digit 6 does nothing. Digit 7 names no page and also does nothing.
TEST_F(PrefsWindowTest, PagesChangeByArrowsKeysAndDigits)
{
    const struct {
        const char* what;
        const char* system;
        int from;
        int key;
        Qt::KeyboardModifiers held;
        int expected;
    } cases[] = {
        {"right arrow key", "", 2, Qt::Key_Right, {}, 3},
        {"down arrow key", "", 2, Qt::Key_Down, {}, 3},
        {"left arrow key", "", 2, Qt::Key_Left, {}, 1},
        {"up arrow key", "", 2, Qt::Key_Up, {}, 1},
        {"Tab moves the focus, not the page", "", 5, Qt::Key_Tab, {}, 5},
        {"Shift-Tab moves the focus, not the page", "", 0, Qt::Key_Backtab, Qt::ShiftModifier, 0},
        {"digit 4", "", 0, Qt::Key_4, {}, 3},
        {"digit 6", "", 0, Qt::Key_6, {}, 5},
        {"right arrow past a disabled page", "Mac OS X 10.3.9", 4, Qt::Key_Right, {}, 0},
        {"left arrow past a disabled page", "Mac OS X 10.3.9", 0, Qt::Key_Left, {}, 4},
        {"digit of a disabled page", "Mac OS X 10.3.9", 2, Qt::Key_6, {}, 2},
        {"digit 7", "", 2, Qt::Key_7, {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases that need no particular system set an empty string, so a 10.3.9 case does not
        // carry over to the next one.
        OSVersion::setVersionString(QString::fromLatin1(c.system));
        whichPrefsPage = c.from;
        showActive();
        ASSERT_EQ(shownPage(), c.from);
        // KeyState is faked with the same modifiers the click carries, then reset so the next case
        // starts with none held.
        KeyState::setFake(c.held);
        QTest::keyClick(sheet, Qt::Key(c.key), c.held);
        KeyState::setFake(Qt::NoModifier);
        EXPECT_EQ(shownPage(), c.expected);
        // Hidden so the next case opens the sheet again from its own whichPrefsPage.
        sheet->hide();
    }
}

// On a page's radio button the arrows choose within its group; the page stays.
TEST_F(PrefsWindowTest, ArrowsOnAPageRadioButtonChooseWithinItsGroup)
{
    // Startup choice 0 is stored so that Down on its button has a next button to reach: the choice
    // moves to button 1 and page 1 stays. The same key on the page selector's button 1 steps to
    // page 2.
    whichPrefsPage = 1;
    OnStartup = 0;
    showActive();
    ASSERT_TRUE(sheet->StartUpRB[0]->isChecked());
    sheet->StartUpRB[0]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(sheet->StartUpRB[1]->isChecked());
    EXPECT_EQ(shownPage(), 1);
    sheet->whichPrefsRB[1]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(shownPage(), 2) << "on a page button the arrows step the pages";
    sheet->hide();
}

// Up and Down on the register-on-quit popup choose its row, as on any popup of the
// desktop; Left and Right still step the pages.
TEST_F(PrefsWindowTest, UpAndDownOnThePopupChooseItsRow)
{
    // ResetDefault is turned on because the popup is disabled while the reset-default box is
    // clear.
    addLibrary("Family");
    addLibrary("Trips");
    whichPrefsPage = 0;
    ResetDefault = true;
    showActive();
    sheet->registerOnQuitPM->setFocus(Qt::TabFocusReason);
    // No row is chosen at first, so the first Down picks Family and the second picks Trips.
    ASSERT_EQ(sheet->registerOnQuitPM->currentIndex(), -1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(sheet->registerOnQuitPM->currentText(), "Trips");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(sheet->registerOnQuitPM->currentText(), "Family");
    EXPECT_EQ(shownPage(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(shownPage(), 1);
    sheet->hide();
}

TEST_F(PrefsWindowTest, KeysPushTheButtonsAndUnlistedKeysAreLeftAlone)
{
    // Event_KeyDown returns true only for keys the sheet takes: '6' names a page, while '7', '0'
    // and 'x' are passed on.
    EXPECT_FALSE(sheet->Event_KeyDown("7"));
    EXPECT_FALSE(sheet->Event_KeyDown("0"));
    EXPECT_FALSE(sheet->Event_KeyDown("x"));
    EXPECT_TRUE(sheet->Event_KeyDown("6"));

    const struct {
        const char* what;
        int key;
        Qt::KeyboardModifiers held;
        bool stored;
    } cases[] = {
        {"o", Qt::Key_O, {}, true},
        {"O", Qt::Key_O, Qt::ShiftModifier, true},
        {"Return", Qt::Key_Return, {}, true},
        {"Enter", Qt::Key_Enter, Qt::KeypadModifier, true},
        {"c", Qt::Key_C, {}, false},
        {"Escape", Qt::Key_Escape, {}, false},
        {"Command-period", Qt::Key_Period, Qt::ControlModifier, false},
    };
    // Each key closes the sheet. o, O, Return and Enter act as OK and store the cleared Confirm
    // Delete box. c, Escape and Command-period (Qt::ControlModifier here) act as Cancel and leave
    // the setting true.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ConfirmDelete = true;
        showActive();
        sheet->ConfirmDeleteCB->setChecked(false);
        // Keys go to the focused widget when there is one, as on the desktop, and otherwise to the
        // sheet.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : sheet, Qt::Key(c.key), c.held);
        EXPECT_FALSE(sheet->isVisible());
        EXPECT_EQ(ConfirmDelete, !c.stored);
    }
}

// A remembered page is shown only when it is one of the six and is enabled. 3 and 5 are kept, 5
// falls back to 0 under 10.3.9 where page 5 is disabled, and 6, -1 and 99 fall back to 0.
TEST_F(PrefsWindowTest, RememberedPageIsUsedOnlyWhenItExists)
{
    const struct {
        const char* system;
        int remembered;
        int shown;
    } cases[] = {
        {"", 3, 3}, {"", 5, 5}, {"Mac OS X 10.3.9", 5, 0}, {"", 6, 0}, {"", -1, 0}, {"", 99, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remembered);
        OSVersion::setVersionString(QString::fromLatin1(c.system));
        whichPrefsPage = c.remembered;
        load();
        EXPECT_EQ(shownPage(), c.shown);
    }
}

TEST_F(PrefsWindowTest, OlderSystemsTurnTheMenuCompanionOff)
{
    // Loading under 10.3.9 clears both Shelvana Menu settings in the globals at once and disables
    // page 5's selector. Because the change is already stored, Cancel cannot undo it.
    ShvMMode = ShvMLogin = true;
    OSVersion::setVersionString("Mac OS X 10.3.9");
    load();
    EXPECT_FALSE(ShvMMode);
    EXPECT_FALSE(ShvMLogin);
    EXPECT_FALSE(sheet->whichPrefsRB[5]->isEnabled());
    sheet->CancelPB->click();
    EXPECT_FALSE(ShvMMode) << "Cancel does not bring them back";
}

TEST_F(PrefsWindowTest, CheckBoxesLoadAndStoreTheirSettings)
{
    // Each case pairs a check box, given as a member pointer, with its global setting. For true
    // and then false, all settings are set, loaded, the boxes flipped and setPrefs(-1) called.
    // Every setting must end as the flipped value, which tests both directions for every box.
    const struct {
        const char* what;
        QCheckBox* PrefsWindow::*box;
        bool* setting;
    } cases[] = {
        {"Return", &PrefsWindow::ReturnCB, &ReturnKeySelect},
        {"Enter", &PrefsWindow::EnterCB, &EnterKeySelect},
        {"double-click", &PrefsWindow::DClickSelectCB, &DoubleClickSelect},
        {"colour", &PrefsWindow::ColorFeedbackCB, &ColorFeedback},
        {"confirm", &PrefsWindow::ConfirmDeleteCB, &ConfirmDelete},
        {"help tags", &PrefsWindow::HelpTagsCB, &HelpTags},
        {"save iPhoto prefs", &PrefsWindow::saveIPhotoPrefsCB, &saveIPhotoPrefs},
        {"reset default", &PrefsWindow::ResetDefaultCB, &ResetDefault},
        {"mount", &PrefsWindow::AttemptMountAtStartupCB, &AttemptMountAtStartup},
        {"version check", &PrefsWindow::newerCheckCB, &checkVersionAtStartup},
        {"menu login", &PrefsWindow::ShvMLoginCB, &ShvMLogin},
    };
    for (const bool value : {true, false}) {
        for (const auto& c : cases)
            *c.setting = value;
        load();
        for (const auto& c : cases) {
            EXPECT_EQ((sheet->*c.box)->isChecked(), value) << c.what;
            (sheet->*c.box)->setChecked(!value);
        }
        sheet->setPrefs(-1);
        for (const auto& c : cases)
            EXPECT_EQ(*c.setting, !value) << c.what;
    }
}

TEST_F(PrefsWindowTest, RadioGroupsLoadTheirValueOrTheFactoryValue)
{
    const struct {
        const char* what;
        int* setting;
        int value;
        // Four slots so the four-button after-launch group fits; the three-button groups leave the
        // last slot null, where the check loop stops.
        std::array<QRadioButton*, 4> buttons;
        int on;
    } cases[] = {
        {"startup 2", &OnStartup, 2, {sheet->StartUpRB[0], sheet->StartUpRB[1], sheet->StartUpRB[2]}, 2},
        {"startup out of range", &OnStartup, 7, {sheet->StartUpRB[0], sheet->StartUpRB[1], sheet->StartUpRB[2]}, 1},
        {"select 0", &OnSelect, 0, {sheet->SelectRB[0], sheet->SelectRB[1], sheet->SelectRB[2]}, 0},
        {"select negative", &OnSelect, -3, {sheet->SelectRB[0], sheet->SelectRB[1], sheet->SelectRB[2]}, 1},
        {"after launch 3", &QuitOnSelect2, 3, sheet->onLaunchRB, 3},
        {"after launch out of range", &QuitOnSelect2, 4, sheet->onLaunchRB, 0},
    };
    // An out-of-range setting loads as the factory button: 1 for startup and select, 0 for after
    // launch. Storing writes back the button shown, so 7 is stored as 1, -3 as 1 and 4 as 0.
    for (const auto& c : cases) {
        *c.setting = c.value;
        load();
        for (int i = 0; i < 4 && c.buttons[i]; ++i)
            EXPECT_EQ(c.buttons[i]->isChecked(), i == c.on) << c.what << " button " << i;
        sheet->setPrefs(-1);
        EXPECT_EQ(*c.setting, c.on) << c.what << ": stored as the button shown";
    }
}

TEST_F(PrefsWindowTest, AfterLaunchChoiceSetsTheOldQuitFlag)
{
    // QuitOnSelect2 takes the chosen after-launch button, 0 to 3. The older QuitOnSelect flag is
    // set only for choice 3.
    for (int choice = 0; choice < 4; ++choice) {
        sheet->onLaunchRB[choice]->setChecked(true);
        sheet->setPrefs(-1);
        EXPECT_EQ(QuitOnSelect2, choice);
        EXPECT_EQ(QuitOnSelect, choice == 3);
    }
}

TEST_F(PrefsWindowTest, DockMenuMask)
{
    // 253 has bits 0 and 2 to 7 set and bits 1 and 8 clear, so of the nine boxes only 1 and 8 load
    // unticked.
    DockMenuPrefs = 253;
    load();
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(sheet->DockMenuCB[i]->isChecked(), i != 1 && i != 8) << i;

    // Box 1 is ticked and then box 0 cleared, which disables box 1 but keeps its tick. Storing
    // drops bit 0 and adds bit 1: 253 - 1 + 2 = 254.
    sheet->DockMenuCB[1]->setChecked(true);
    sheet->DockMenuCB[0]->setChecked(false);
    EXPECT_FALSE(sheet->DockMenuCB[1]->isEnabled());
    EXPECT_TRUE(sheet->DockMenuCB[1]->isChecked()) << "the box keeps its tick";
    sheet->setPrefs(-1);
    EXPECT_EQ(DockMenuPrefs, 253 - 1 + 2) << "a disabled ticked box still counts";

    // All nine boxes clear store 0, and all nine ticked store 511, every bit from 0 to 8.
    for (const int mask : {0, 511}) {
        for (QCheckBox* box : sheet->DockMenuCB)
            box->setChecked(mask != 0);
        sheet->setPrefs(-1);
        EXPECT_EQ(DockMenuPrefs, mask);
    }
    // Mask 2 has box 1 ticked and box 0 clear, so loading alone must disable box 1.
    DockMenuPrefs = 2;
    load();
    EXPECT_FALSE(sheet->DockMenuCB[1]->isEnabled()) << "loading applies the rule even with no change";
}

TEST_F(PrefsWindowTest, RegisterOnQuitPopupOffersTheLibrariesThatCanBeRegistered)
{
    // Locked and Gone are not offered, as in the row rules tested on their own. Trips is marked
    // because it resolves to the list window's default library, and it is chosen as the stored
    // library.
    addLibrary("Family");
    const FolderItem trips = addLibrary("Trips");
    addLibrary("Locked", true, "01492");
    addLibrary("Gone", false);
    ListWindow()->defaultLibrary = App()->resolveAlias(trips, false);
    registerOnQuitLib = trips.absolutePath();
    ResetDefault = false;
    load();
    QStringList texts;
    for (int i = 0; i < sheet->registerOnQuitPM->count(); ++i)
        texts << sheet->registerOnQuitPM->itemText(i);
    EXPECT_EQ(texts, (QStringList{"Family", "Trips (Default Library)"}));
    EXPECT_EQ(sheet->registerOnQuitPM->currentIndex(), 1);
    EXPECT_FALSE(sheet->registerOnQuitPM->isEnabled());
    // The popup is enabled only while the reset-default box is ticked.
    sheet->ResetDefaultCB->setChecked(true);
    EXPECT_TRUE(sheet->registerOnQuitPM->isEnabled());

    // Choosing row 0 stores Family's tag, the list folder's POSIX path plus '/Family'.
    sheet->registerOnQuitPM->setCurrentIndex(0);
    sheet->setPrefs(-1);
    EXPECT_EQ(registerOnQuitLib, listFolder.posixPath() + "/Family");

    // A stored library that is not offered leaves the popup with no row chosen, and storing then
    // clears the setting.
    registerOnQuitLib = listFolder.posixPath() + "/Locked";
    load();
    EXPECT_EQ(sheet->registerOnQuitPM->currentIndex(), -1) << "a locked library is not offered";
    sheet->setPrefs(-1);
    EXPECT_EQ(registerOnQuitLib, QString());
}

TEST_F(PrefsWindowTest, EmptyListOffersNothing)
{
    // With no libraries the popup is empty, and the stored path, which is not on the list, is
    // cleared when the sheet stores.
    registerOnQuitLib = "/somewhere/Trips";
    load();
    EXPECT_EQ(sheet->registerOnQuitPM->count(), 0);
    sheet->setPrefs(-1);
    EXPECT_EQ(registerOnQuitLib, QString());
}

TEST_F(PrefsWindowTest, SavedPreferencesStepRunsOnlyWhenTheOptionWasJustTurnedOn)
{
    // The saved-preferences step runs in setPrefs only when the setting was false at load and the
    // box is ticked at store. Keeping it on or turning it off runs nothing.
    const struct {
        bool before, box;
        int runs;
    } cases[] = {{false, true, 1}, {true, true, 0}, {false, false, 0}, {true, false, 0}};
    for (const auto& c : cases) {
        saveIPhotoPrefs = c.before;
        load();
        // The counter is reset after load so that only runs made by setPrefs are counted.
        savedStepRuns = 0;
        sheet->saveIPhotoPrefsCB->setChecked(c.box);
        sheet->setPrefs(-1);
        EXPECT_EQ(savedStepRuns, c.runs) << c.before << " -> " << c.box;
    }
}

TEST_F(PrefsWindowTest, OkStoresEveryPageCancelOnlyTheImmediateActions)
{
    showActive();
    sheet->PrefsPP->setCurrentIndex(0);
    // The tip flags are set after the sheet opened. Switching to page 1 and back shows page 0
    // again, and it re-reads them and enables Reset Tips.
    supressTipWelcome = supressTipAmpersands = true;
    sheet->PrefsPP->setCurrentIndex(1);
    sheet->PrefsPP->setCurrentIndex(0);
    ASSERT_TRUE(sheet->resetTipsPB->isEnabled());
    // Reset Tips acts at once: it clears the flags and disables itself, and Cancel keeps that
    // while dropping the Attempt Mount change.
    sheet->resetTipsPB->click();
    EXPECT_FALSE(sheet->resetTipsPB->isEnabled());
    sheet->AttemptMountAtStartupCB->setChecked(false);
    sheet->CancelPB->click();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(AttemptMountAtStartup) << "Cancel stores nothing";
    EXPECT_FALSE(supressTipWelcome || supressTipAmpersands) << "the tips stay reset";

    showActive();
    sheet->AttemptMountAtStartupCB->setChecked(false);
    // OK from page 3 still stores the box on page 0 and remembers 3 as the page to show next time.
    sheet->PrefsPP->setCurrentIndex(3);
    sheet->OKPB->click();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_FALSE(AttemptMountAtStartup) << "OK stores the pages not on show";
    EXPECT_EQ(whichPrefsPage, 3);
}

TEST_F(PrefsWindowTest, ResetTipsFollowsTheFlagsWheneverGeneralIsShown)
{
    supressTipNonLibrary = true;
    // Each load reads the tip flags again, so the button follows them with nothing else changed.
    load();
    EXPECT_TRUE(sheet->resetTipsPB->isEnabled());
    supressTipNonLibrary = false;
    load();
    EXPECT_FALSE(sheet->resetTipsPB->isEnabled());
}

TEST_F(PrefsWindowTest, DefaultsResetThePageOnShowOrEveryPageWithCommand)
{
    // changeAll moves every setting away from its factory value. Defaults then writes the factory
    // values straight into the settings, for the page on show only: Startup gives OnStartup 1 and
    // Attempt Mount on, Launch gives OnSelect 1 and QuitOnSelect2 0, and Dock gives mask 253. With
    // Command held, all three pages are reset.
    const auto changeAll = [] {
        OnStartup = 0;
        AttemptMountAtStartup = false;
        OnSelect = 2;
        QuitOnSelect2 = 1;
        DockMenuPrefs = 1;
    };
    const struct {
        const char* what;
        int page;
        Qt::KeyboardModifiers held;
        bool startupReset, launchReset, dockReset;
    } cases[] = {
        {"Startup page", 1, {}, true, false, false},
        {"Launch page", 2, {}, false, true, false},
        {"Dock page", 3, {}, false, false, true},
        {"Command held", 1, Qt::ControlModifier, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        changeAll();
        whichPrefsPage = c.page;
        load();
        KeyState::setFake(c.held);
        sheet->DefaultsPB->click();
        KeyState::setFake(Qt::NoModifier);
        EXPECT_EQ(OnStartup == 1 && AttemptMountAtStartup, c.startupReset);
        EXPECT_EQ(sheet->StartUpRB[1]->isChecked(), c.startupReset);
        EXPECT_EQ(OnSelect == 1 && QuitOnSelect2 == 0, c.launchReset);
        EXPECT_EQ(sheet->SelectRB[1]->isChecked() && sheet->onLaunchRB[0]->isChecked(), c.launchReset);
        EXPECT_EQ(DockMenuPrefs == 253, c.dockReset);
    }
}

TEST_F(PrefsWindowTest, KeyTimerFollowsCommandAndTheMenuCompanion)
{
    // KeyTimer_Action relabels Defaults as 'ALL Def.' while Command is held. It also clears the
    // Shelvana Menu box when that program is not running, which here is because nothing started
    // it.
    sheet->KeyTimer_Action();
    EXPECT_EQ(sheet->DefaultsPB->text(), "Defaults");
    KeyState::setFake(Qt::ControlModifier);
    sheet->KeyTimer_Action();
    EXPECT_EQ(sheet->DefaultsPB->text(), "ALL Def.");
    sheet->ShvMModeCB->setChecked(true);
    sheet->KeyTimer_Action();
    EXPECT_FALSE(sheet->ShvMModeCB->isChecked()) << "Shelvana Menu does not run";
}

TEST_F(PrefsWindowTest, ActivationNamesTheSheetAndRunsTheKeyTimer)
{
    // Showing the sheet renames the list window, puts the key timer in mode 2 and disables Quit,
    // Copy and Preferences. Cancel gives the title back and returns the timer to mode 0.
    showActive();
    EXPECT_EQ(ListWindow()->windowTitle(), "Shelvana Preferences");
    EXPECT_EQ(sheet->KeyTimer->Mode(), 2);
    Menu()->updateEnabling();
    EXPECT_FALSE(FileQuit()->isEnabled());
    EXPECT_FALSE(EditCopy()->isEnabled());
    EXPECT_FALSE(FilePreferences()->isEnabled());
    sheet->CancelPB->click();
    EXPECT_EQ(ListWindow()->windowTitle(), "Shelvana");
    EXPECT_EQ(sheet->KeyTimer->Mode(), 0);
}

TEST_F(PrefsWindowTest, MenuCompanionBoxStartsQuitsAndShowsTheRealState)
{
    // A fresh creator code keeps this stub apart from any left by other tests.
    const QString code = uniqueCreatorCode();
    const QString menu = makeStubBundle(home() + "/Bundle", {.name = "Shelvana Menu", .creator = code});
    ShvMCreatorCode = code;
    ShvMApp = FolderItem(menu);
    sheet->ShvMModeCB->setChecked(false);
    QTest::mouseClick(sheet->ShvMModeCB, Qt::LeftButton);
    EXPECT_TRUE(sheet->ShvMModeCB->isChecked());
    // Polls first until the stub records a launch, then until the key timer sees it running and
    // leaves the box ticked.
    ASSERT_TRUE(waitUntil([&] { return !stubLaunches(menu).isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] {
        sheet->KeyTimer_Action();
        return sheet->ShvMModeCB->isChecked();
    }));

    QTest::keyClick(sheet->ShvMModeCB, Qt::Key_Space); // Space is the box's click
    // Unticking sends the running stub exactly one quit request, and the next timer pass leaves
    // the box clear.
    EXPECT_EQ(stubQuitRequests(menu), 1);
    sheet->KeyTimer_Action();
    EXPECT_FALSE(sheet->ShvMModeCB->isChecked());
    killStubs(menu);

    // With the bundle missing, the click still ticks the box at once, and the timer clears it
    // because nothing runs.
    ShvMApp = FolderItem(home() + "/Bundle/Missing.app");
    QTest::mouseClick(sheet->ShvMModeCB, Qt::LeftButton);
    EXPECT_TRUE(sheet->ShvMModeCB->isChecked()) << "the click shows at once";
    sheet->KeyTimer_Action();
    EXPECT_FALSE(sheet->ShvMModeCB->isChecked()) << "nothing was started";
}

TEST_F(PrefsWindowTest, LoginItemFollowsTheStoredOption)
{
    const QString menu = makeStubBundle(home() + "/Bundle", {.name = "Shelvana Menu", .creator = uniqueCreatorCode()});
    ShvMApp = FolderItem(menu);
    // Storing adds or removes the login item to match the box. Ticking twice in a row checks that
    // a second add still leaves the item present.
    for (const bool login : {true, true, false}) {
        sheet->ShvMLoginCB->setChecked(login);
        sheet->setPrefs(-1);
        EXPECT_EQ(App()->isAppInLoginItems(ShvMApp), login);
    }
}

// A login item that cannot be added or removed is told with the system's reason,
// and the setting and its box follow the login items, also when the sheet reopens.
TEST_F(PrefsWindowTest, ALoginItemThatCannotBeChangedIsToldAndTheBoxFollowsIt)
{
    using Call = FileCalls::Call;
    const QString menu = makeStubBundle(home() + "/Bundle", {.name = "Shelvana Menu", .creator = uniqueCreatorCode()});
    ShvMApp = FolderItem(menu);
    // The faults below are aimed at this folder and at files under ~/.config.
    const QString autostart = home() + "/.config/autostart";
    const struct {
        const char* what;
        bool present;             // the login item before OK
        std::optional<Call> call; // the call that fails; none: a file is where the folder goes
        int error;
        const char* told;
    } cases[] = {
        {"add, no permission", false, Call::Create, EACCES, "make a login item of"},
        {"add, disk full", false, Call::Write, ENOSPC, "make a login item of"},
        {"add, no folder can be made", false, Call::MakeFolder, EROFS, "make a login item of"},
        {"add, a file where the folder goes", false, std::nullopt, ENOTDIR, "make a login item of"},
        {"remove, read-only", true, Call::Unlink, EROFS, "remove the login item of"},
    };
    for (const auto& c : cases) {
        // Each case starts with neither a folder nor a file at that path.
        QDir(autostart).removeRecursively();
        QFile::remove(autostart);
        if (c.present) {
            ASSERT_TRUE(App()->addAppToLoginItems(ShvMApp)) << c.what;
        }
        // Without a faulted call, a plain file takes the folder's place, so making the folder
        // fails for real with ENOTDIR.
        if (!c.call)
            writeFile(".config/autostart", "not a folder");
        ShvMLogin = c.present;
        load();
        sheet->ShvMLoginCB->setChecked(!c.present);
        // Only the chosen call on a path under ~/.config fails, with the case's errno; every other
        // call goes through.
        FileCalls::setFault([&](Call call, const QString& path) {
            return call == c.call && path.startsWith(home() + "/.config") ? c.error : 0;
        });
        WarningAnswers answers;
        std::optional<bool> boxBehind;
        // Runs while the notice is up, recording the box as the user sees it behind the notice; it
        // must already be set back to the login item's real state.
        answers.whenShown = [&] { boxBehind = sheet->ShvMLoginCB->isChecked(); };
        sheet->OKPB_Action();
        FileCalls::setFault({});
        // The message names the action and the program, then ends with strerror's text for the
        // errno.
        EXPECT_EQ(answers.messages, QStringList{QString("Shelvana could not %1 \"Shelvana Menu\": %2.")
                                                    .arg(c.told, QString::fromLocal8Bit(std::strerror(c.error)))})
            << c.what;
        EXPECT_EQ(boxBehind, std::optional<bool>(c.present)) << c.what << ": the box behind the notice";
        // After the failure, the login item and the setting stay as before OK, and so does the box
        // on reload.
        EXPECT_EQ(App()->isAppInLoginItems(ShvMApp), c.present) << c.what;
        EXPECT_EQ(ShvMLogin, c.present) << c.what;
        load();
        EXPECT_EQ(sheet->ShvMLoginCB->isChecked(), c.present) << c.what << ": the sheet opened again";
    }
}

TEST_F(PrefsWindowTest, ApplicationLabelsShowPathsOrNotFound)
{
    // Short folders, so that the whole path fits the label.
    TestDir plain("/tmp/XXXXXX");
    TestDir appsFolder("/tmp/Q.AppsXXXXXX");
    const QString photo = makeStubBundle(plain.path(), {.name = "iPhoto", .creator = "iPho"});
    // The folder is named Q.Apps..., so the path holds '.App' once before the bundle itself.
    const QString movie = makeStubBundle(appsFolder.path(), {.name = "iMovie", .creator = "spls"});
    const QString movieHD = makeStubBundle(plain.path(), {.name = "iMovie HD", .creator = "Hway"});
    // Sixty x's make the iDVD path too wide for the label, so it has to be cut in the middle.
    const QString longPath = makeStubBundle(home() + "/" + QString(60, 'x'), {.name = "iDVD", .creator = "iDVD"});
    iPhotoApp = FolderItem(photo);
    iMovieApp = FolderItem(movie);
    iDVDApp = FolderItem(longPath);
    iWebApp = FolderItem();
    apertureApp = FolderItem(home() + "/Gone/Aperture.app");
    HelpTags = true;
    load();
    const QFontMetrics measure(sheet->iPhotoAppST->font());
    // 185 pixels is the label width the checks hold to; the fixture's uncut paths must fit it for
    // the exact-text checks to hold.
    ASSERT_LE(measure.horizontalAdvance(movie), 185) << "the fixture's paths must fit";
    EXPECT_EQ(sheet->iPhotoAppST->text(), plain.path() + "/iPhoto");
    EXPECT_EQ(sheet->iPhotoAppST->toolTip(), photo);
    // remove(6, 4) drops '.App' starting at index 6 of '/tmp/Q.Apps...'. Only that first match,
    // whatever its case, leaves the label; any later one stays.
    EXPECT_EQ(sheet->iMovieAppST->text(), QString(movie).remove(6, 4))
        << "only the first .App goes, in any case: the folder's";
    // The cut label keeps the start of the path, then ' ... ', then an end finishing with
    // 'x/iDVD', within 185 pixels.
    const QString cut = sheet->iDVDAppST->text();
    const qsizetype middle = cut.indexOf(" ... ");
    ASSERT_GT(middle, 0) << "cut in its middle: " << cut.toStdString();
    EXPECT_TRUE(longPath.startsWith(cut.left(middle))) << "its start kept: " << cut.toStdString();
    EXPECT_TRUE(cut.endsWith("x/iDVD")) << "its end kept, the first .app gone: " << cut.toStdString();
    EXPECT_LE(measure.horizontalAdvance(cut), 185);
    EXPECT_EQ(sheet->iDVDAppST->toolTip(), longPath) << "the tag has the whole path";
    // An empty FolderItem and a missing bundle both give '<name> not found.', as text and as tag.
    EXPECT_EQ(sheet->iWebAppST->text(), "iWeb not found.");
    EXPECT_EQ(sheet->ApertureAppST->text(), "Aperture not found.");
    EXPECT_EQ(sheet->ApertureAppST->toolTip(), "Aperture not found.");
    // With the stored iMovie the change button shows iMovie08Icon() and Aperture, not found, gets
    // none. Choosing the iMovie HD stub then switches it to iMovieIcon().
    EXPECT_EQ(sheet->changeiMovieIcon.get(), iMovie08Icon().get());
    EXPECT_EQ(sheet->changeApertureIcon, nullptr);

    sheet->tempIMovieApp = FolderItem(movieHD);
    sheet->setiLifeIcons();
    EXPECT_EQ(sheet->changeiMovieIcon.get(), iMovieIcon().get());

    // With HelpTags off, setiLifeIcons leaves the location labels without tags.
    HelpTags = false;
    sheet->setiLifeIcons();
    EXPECT_EQ(sheet->iPhotoAppST->toolTip(), QString());
    EXPECT_EQ(sheet->iWebAppST->toolTip(), QString());
}

// Tab reaches each application's icon in turn, its focus seen all round it; Space,
// Return and Enter on one open its chooser, as a click does.
TEST_F(PrefsWindowTest, ApplicationIconsByKeyboard)
{
    whichPrefsPage = 4;
    showActive();
    ASSERT_EQ(shownPage(), 4);
    // Starting from OK, each Tab must reach the next of these five icons, in this order.
    QWidget* const icons[] = {sheet->iPhotoCanvas, sheet->iMovieCanvas, sheet->iDVDCanvas, sheet->iWebCanvas,
                              sheet->ApertureCanvas};
    sheet->OKPB->setFocus(Qt::TabFocusReason);
    for (QWidget* icon : icons) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), icon) << qPrintable(icon->objectName());
    }
    // Seen all round the focused icon, as round a button, not along a dashed ring alone.
    const QImage focused = sheet->ApertureCanvas->grab().toImage();
    sheet->OKPB->setFocus(Qt::TabFocusReason);
    const QImage plain = sheet->ApertureCanvas->grab().toImage();
    // unchangedAlong lists the places along the icon's rectangle where the grabs with and without
    // focus are the same, so an empty list means the focus shows at every place.
    const QStringList unseen = unchangedAlong(plain, focused, plain.rect(), false);
    EXPECT_TRUE(unseen.isEmpty()) << unseen.size() << " places, first " << qPrintable(unseen.value(0));

    const struct {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers held;
    } keys[] = {
        {"Space", Qt::Key_Space, {}},
        {"Return", Qt::Key_Return, {}},
        {"Enter", Qt::Key_Enter, Qt::KeypadModifier},
    };
    for (const auto& k : keys) {
        QString title;
        // The chooser is modal, so this zero-delay callback runs inside it. It records the
        // chooser's title and rejects it so the key click returns.
        QTimer::singleShot(0, [&title] {
            if (auto* dialog = qobject_cast<PromptedFileDialog*>(QApplication::activeModalWidget())) {
                title = dialog->windowTitle();
                dialog->reject();
            }
        });
        // Activated again each round, since the chooser took activation from the sheet.
        activate(sheet);
        sheet->iMovieCanvas->setFocus(Qt::TabFocusReason);
        QTest::keyClick(sheet->iMovieCanvas, k.key, k.held);
        EXPECT_EQ(title, "Locate iMovie") << k.what;
        EXPECT_TRUE(sheet->isVisible()) << k.what << ": the sheet stays";
    }
    sheet->hide();
}

TEST_F(PrefsWindowTest, StoredIMovieDecidesItsCreatorCode)
{
    // setPrefs takes iMovieCreatorCode from the chosen iMovie: the stub's spls when it exists,
    // otherwise Hway, both for a bundle that is gone and for no choice at all.
    const QString movie = makeStubBundle(home() + "/A", {.name = "iMovie", .creator = "spls"});
    const struct {
        const char* what;
        FolderItem chosen;
        const char* code;
    } cases[] = {
        {"iMovie", FolderItem(movie), "spls"},
        {"bundle gone", FolderItem(home() + "/A/Gone.app"), "Hway"},
        {"none", FolderItem(), "Hway"},
    };
    for (const auto& c : cases) {
        sheet->tempIMovieApp = c.chosen;
        sheet->setPrefs(-1);
        EXPECT_EQ(iMovieCreatorCode, c.code) << c.what;
    }
}

TEST_F(PrefsWindowTest, HelpTagsFollowTheBoxAndComeFromTheTable)
{
    HelpTags = true;
    load();
    // The exact texts pin down the table, bullet characters included.
    sheet->setHelpTags(true);
    EXPECT_EQ(sheet->ReturnCB->toolTip(),
              "Checked:  \"Return\" key launches iPhoto/iMovie/iDVD/iWeb with the selected Library\n\n"
              "Not Checked:  \"Return\" key allows for editing the Library name");
    EXPECT_EQ(sheet->ColorFeedbackCB->toolTip(),
              QString::fromUtf8("Indicate iPhoto's/iMovie's/iDVD's/iWeb's status via the Launch button color.\n"
                                "\u2022Red: No Library selected (cannot launch iPhoto/iMovie/iDVD/iWeb).\n"
                                "\u2022Yellow: iPhoto/iMovie/iDVD/iWeb is already running (see Launch Preferences).\n"
                                "\u2022Green: Ready to launch iPhoto/iMovie/iDVD/iWeb with selected Library"));
    EXPECT_EQ(sheet->newerCheckCB->toolTip(),
              "Check the Shelvana website to see if a newer version than this one is availalbe each time Shelvana "
              "is launched (active Internet connection required)?");
    EXPECT_EQ(sheet->whichPrefsRB[3]->toolTip(), "Dock Menu Preferences");
    EXPECT_EQ(sheet->onLaunchRB[2]->toolTip(),
              "After launching iPhoto (or iMovie/iDVD/iWeb), Shelvana will minimize its main window to the Dock");
    // Each second-line label must carry the same tag as the box it continues, and that tag must
    // not be empty.
    const std::pair<QWidget*, QWidget*> secondLines[] = {
        {sheet->ResetDefaultST, sheet->ResetDefaultCB},
        {sheet->AttemptST, sheet->AttemptMountAtStartupCB},
        {sheet->newerCheckST, sheet->newerCheckCB},
    };
    for (const auto& [line, box] : secondLines) {
        EXPECT_FALSE(line->toolTip().isEmpty());
        EXPECT_EQ(line->toolTip(), box->toolTip());
    }
    const QString locationTag = sheet->iPhotoAppST->toolTip();

    // Unticking the box clears every tag at once, except on controls of page 4, the applications
    // page, whose location tags stay. The HelpTags setting itself waits for OK.
    sheet->HelpTagsCB->setChecked(false);
    for (QWidget* control : sheet->findChildren<QWidget*>()) {
        if (control->parentWidget() != sheet->PrefsPP->widget(4)) {
            EXPECT_EQ(control->toolTip(), QString()) << control->objectName().toStdString();
        }
    }
    EXPECT_EQ(sheet->iPhotoAppST->toolTip(), locationTag) << "location labels keep their tags";
    EXPECT_TRUE(HelpTags) << "the setting changes only with OK";
}

// The sheet is drawn at the sizes its layout gives, but the Shv Menu page's two check
// boxes take the desktop's font: at the default font the sheet keeps its designed size;
// under one seven points larger it grows until their captions are whole inside the page,
// and it goes back when the font does.
TEST_F(PrefsWindowTest, TheSheetGrowsForTheDesktopFontAndBack)
{
    sheet->show();
    sheet->whichPrefsRB[PrefsPages::ShvMenu]->setChecked(true);
    // 391 by 370 is the sheet's size at the default font.
    const QSize designed(391, 370);
    EXPECT_EQ(sheet->size(), designed);
    const qreal usual = QApplication::font().pointSizeF();
    {
        // DesktopFont raises the desktop font by seven points for this block only; once it ends
        // the sheet has to return to its designed size.
        const DesktopFont larger(7);
        EXPECT_EQ(sheet->ShvMLoginCB->font().pointSizeF(), usual + 7) << "the check box takes the desktop's font";
        // Growing can take more than one event pass, so this polls until no caption is cut, then
        // requires a wider sheet and no captions touching.
        EXPECT_TRUE(waitUntil([this] { return cutCaptions(sheet).isEmpty(); }))
            << qPrintable(cutCaptions(sheet).join("; "));
        EXPECT_GT(sheet->width(), designed.width());
        EXPECT_TRUE(touchingCaptions(sheet).isEmpty()) << qPrintable(touchingCaptions(sheet).join("; "));
    }
    EXPECT_TRUE(waitUntil([this, designed] { return sheet->size() == designed; }))
        << sheet->width() << "x" << sheet->height();
}

// The popup takes the desktop's font and grows with it; the separator and the button
// below it move down rather than cut into its frame, and come back with the font.
TEST_F(PrefsWindowTest, WhatStandsBelowThePopupKeepsClearOfItAtAnyFont)
{
    addLibrary("Family");
    registerOnQuitLib = listFolder.posixPath() + "/Family";
    load();
    sheet->show();
    const QComboBox* popup = sheet->registerOnQuitPM;
    // below holds when lower's top is at or under upper's bottom edge.
    const auto below = [](const QWidget* lower, const QWidget* upper) {
        return lower->y() >= upper->y() + upper->height();
    };
    const auto clearBelow = [&] {
        return below(sheet->Separator1, popup) && below(sheet->resetTipsPB, sheet->Separator1);
    };
    // The separator's place at the default font, which it must regain once the larger fonts end.
    const int topAtDefaultFont = sheet->Separator1->y();
    // 0 checks the default layout and 6 and 7 larger ones; each DesktopFont ends with its own
    // round.
    for (const qreal largerBy : {0.0, 6.0, 7.0}) {
        SCOPED_TRACE(largerBy);
        const DesktopFont larger(largerBy);
        // First the popup must reach its size hint at this font. Then the separator and button
        // must clear it with no caption cut.
        ASSERT_TRUE(waitUntil([&] { return popup->height() >= popup->sizeHint().height(); }))
            << popup->height() << " high, needs " << popup->sizeHint().height();
        EXPECT_TRUE(waitUntil([&] { return clearBelow() && cutCaptions(sheet).isEmpty(); }))
            << "popup " << popup->height() << " high at " << popup->y() << ", separator at " << sheet->Separator1->y()
            << ", button at " << sheet->resetTipsPB->y() << "; " << qPrintable(cutCaptions(sheet).join("; "));
    }
    EXPECT_TRUE(waitUntil([&] { return sheet->Separator1->y() == topAtDefaultFont; })) << sheet->Separator1->y();
}
