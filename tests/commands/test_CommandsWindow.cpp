// The commands on the real main window: the bar in both looks, the button states,
// path mode, menu handlers and enabling, context and tray menus, help tags, with
// pictures of each under build/screenshots/commands for review.
#include "../mainwindow/ListWindowFixture.h"

#include "StubBundles.h"
#include "artwork/Artwork.h"
#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "core/Menu.h"
#include "core/WarningDlg.h"
#include "framework/Beep.h"
#include "framework/Clock.h"
#include "framework/FileName.h"
#include "framework/KeyState.h"
#include "framework/SaveDialog.h"
#include "framework/Timer.h"
#include "libinfo/InfoDrawer.h"
#include "mainwindow/LibraryRowGeometry.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/MetalButton.h"
#include "mainwindow/VroSlider.h"
#include "search/LibSearchWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

void saveShot(const QPixmap& shot, const QString& name)
{
    // mkpath creates any missing parent folders and succeeds when the folder is already there. The
    // pictures are kept for later inspection only, so a failed save is not checked and never fails
    // a test.
    QDir().mkpath(QStringLiteral(SHV_SHOTS));
    shot.save(QStringLiteral(SHV_SHOTS "/%1.png").arg(name));
}

// Gives the menu's items in their shown order, with each separator as "-", so a whole menu or a
// slice of it can be compared with one QStringList.
QStringList menuTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

// What the window's fields were while the launch button's press ran.
struct PressRecord {
    // Counts the calls; the other fields hold what the most recent press saw, and onSelect stays
    // -1 until a press has run.
    int presses = 0;
    bool useDefaultLibrary = false;
    bool menuCommandKeyDown = false;
    bool launchFromCM = false;
    bool withOption = false, withControl = false, withShift = false;
    int onSelect = -1;
};

// The list window fixture, set up with fixed creator codes, colour feedback on, OnSelect 1 and an
// existing list folder under the fixture's home. It adds a way to swap the launch button's press
// for a recording. SetUp runs again for each test, so a test that changes a creator code or
// OnSelect affects only itself.
class CommandsWindowTest : public ListWindowFixture {
protected:
    void SetUp() override
    {
        ListWindowFixture::SetUp();
        // Installs a delay function that ignores its argument, so waits in the code under test
        // take no real time.
        Clock::setFakeDelay([](double) {});
        MainModule::iPhotoCreatorCode = QStringLiteral("iPho");
        MainModule::iMovieCreatorCode = QStringLiteral("spls");
        MainModule::iDVDCreatorCode = QStringLiteral("iDVD");
        MainModule::iWebCreatorCode = QStringLiteral("iweb");
        MainModule::apertureCreatorCode = QStringLiteral("fstp");
        MainModule::ColorFeedback = true;
        MainModule::OnSelect = 1;
        // Created as a real folder so tests can place library files in it, as LockButtonRefusals
        // does with "Trip".
        App()->ListFolder = FolderItem(home() + QStringLiteral("/SVList"));
        App()->ListFolder.createAsFolder();
    }
    void TearDown() override
    {
        // Undoes the fake modifier keys and the fake delay before the fixture's own teardown, the
        // reverse of SetUp.
        KeyState::setFake(std::nullopt);
        Clock::setFakeDelay({});
        ListWindowFixture::TearDown();
    }

    void open(const QString& version)
    {
        // The version string chooses the look: BarInBothLooks passes "Mac OS X 10.4.11" for metal
        // and "Mac OS X 10.6.8" for leopard.
        openWindow(version);
        // Fills window->launchButtonIcon, which the launch tests compare against.
        // LaunchButtonColoursAndIcons calls it again after changing a creator code.
        App()->initLaunchButtonPics();
        // An inactive window disables the whole bar (see the end of BarInBothLooks), so each test
        // starts with the window active.
        window->isActiveWindow = true;
    }

    // Replaces the launch button's action by a recording of the fields.
    PressRecord& recordLaunchPresses()
    {
        // The lambda copies the window's flags while the press runs. Tests check afterwards that
        // the same flags have been cleared, which shows they were set only for the press. record
        // is never reset, so presses add up within a test.
        window->SelectMB()->Action = [this] {
            ++record.presses;
            record.useDefaultLibrary = window->useDefaultLibrary;
            record.menuCommandKeyDown = window->menuCommandKeyDown;
            record.launchFromCM = window->launchFromCM;
            record.withOption = window->withOption;
            record.withControl = window->withControl;
            record.withShift = window->withShift;
            record.onSelect = MainModule::OnSelect;
        };
        return record;
    }

    PressRecord record;
};

} // namespace

// Runs once per look. Each row of the table gives the five buttons' rectangles at 600 x 275 and
// the picture getters whose results must be the very same pictures, compared by pointer.
TEST_F(CommandsWindowTest, BarInBothLooks)
{
    const struct {
        const char* look;
        const char* version;
        QList<QRect> geometry; // Add, Update, Info, Lock, Thumbs at 600 x 275
        PicturePtr (*addUp)();
        PicturePtr (*updateMask)();
        PicturePtr (*thumb)();
    } cases[] = {
        {"metal",
         "Mac OS X 10.4.11",
         {{2, 242, 33, 25}, {37, 242, 33, 25}, {72, 242, 33, 25}, {107, 242, 33, 25}, {470, 242, 33, 25}},
         AddButton,
         AddButtonMask,
         SmallSliderThumb},
        {"leopard",
         "Mac OS X 10.6.8",
         {{6, 242, 37, 22}, {43, 242, 36, 22}, {79, 242, 36, 22}, {115, 242, 37, 22}, {464, 242, 37, 22}},
         addButtonL,
         infoButtonMaskL,
         SmallSliderThumbL},
    };
    for (const auto& c : cases) {
        open(QString::fromLatin1(c.version));
        const QList<MetalButton*> bar{window->AddMB(), window->UpdateMB(), window->InfoMB(), window->LockMB(),
                                      window->ThumbsMB()};
        showAt({600, 275});
        for (int k = 0; k < bar.size(); ++k) {
            EXPECT_EQ(bar[k]->geometry(), c.geometry[k]) << c.version << " button " << k;
            EXPECT_TRUE(bar[k]->Text.isEmpty());
            // Only Info (index 2) and Thumbs (index 4) use button style 1; the other three use 0.
            EXPECT_EQ(bar[k]->buttonStyle, k == 2 || k == 4 ? 1 : 0) << c.version << " button " << k;
        }
        EXPECT_EQ(window->AddMB()->upPic, c.addUp());
        EXPECT_EQ(window->UpdateMB()->MaskPic, c.updateMask());
        EXPECT_EQ(window->thumbResizer()->ThumbPic, c.thumb());
        EXPECT_EQ(window->thumbResizer()->trackPic, smallSliderTrack());

        addRows({QStringLiteral("Trip"), QStringLiteral("Family")});
        window->LibraryList()->setListIndex(0);
        // Needed because setting the list index alone does not recompute which buttons are
        // enabled.
        window->updateButtons();
        saveShot(window->contentArea()->grab(), QStringLiteral("bar-%1-active").arg(c.look));
        // The modifier handler is called directly with a faked Option key. It must swap the Add
        // face for its "new" variant in the current look.
        KeyState::setFake(Qt::AltModifier);
        window->CarbonEvents1_KeyboardRawKeyModifiersChanged(0);
        EXPECT_EQ(window->AddMB()->upPic, QString(c.look) == "metal" ? AddButtonNew() : addButtonNewL());
        saveShot(window->contentArea()->grab(), QStringLiteral("bar-%1-alt").arg(c.look));
        KeyState::setFake(Qt::NoModifier);
        // Going inactive must disable all five buttons and the slider, whatever the selection.
        window->isActiveWindow = false;
        window->updateButtons();
        for (MetalButton* b : bar)
            EXPECT_TRUE(b->disabled) << c.version;
        EXPECT_FALSE(window->thumbResizer()->isEnabled());
        saveShot(window->contentArea()->grab(), QStringLiteral("bar-%1-inactive").arg(c.look));
    }
}

TEST_F(CommandsWindowTest, LockButtonRefusals)
{
    // Three rows. The cells set below give row 1 what the "empty folder" case needs and row 2 the
    // "n/a" of the "missing library" case, while row 0 stays usable.
    open({});
    addRows({QStringLiteral("Trip"), QStringLiteral("Empty"), QStringLiteral("Gone")});
    ListBox3* list = window->LibraryList();
    list->setCell(1, 2, QStringLiteral("1"));
    list->setCell(2, 1, QStringLiteral("n/a"));
    // The file must exist, because registerOnQuitLib is compared with this file's absolute path.
    const FolderItem tripAlias = App()->ListFolder.child(QStringLiteral("Trip"));
    tripAlias.createEmptyFile();
    // A local list stands in as the information list so its focus can be switched for each case.
    ListBox3 infoList;
    const struct {
        const char* what;
        int row;
        bool active, edit, infoFocus, registeredAtQuit, resetDefault;
        bool disabled;
    } cases[] = {
        {"usable row", 0, true, false, false, false, false, false},
        {"inactive window", 0, false, false, false, false, false, true},
        {"no row", -1, true, false, false, false, false, true},
        {"renaming", 0, true, true, false, false, false, true},
        {"empty folder", 1, true, false, false, false, false, true},
        {"information list focused", 0, true, false, true, false, false, true},
        {"missing library", 2, true, false, false, false, false, true},
        {"registered at quit, ResetDefault on", 0, true, false, false, true, true, true},
        {"registered at quit, ResetDefault off", 0, true, false, false, true, false, false},
    };
    // Every case sets all the inputs, since the window keeps the previous case's state. Only
    // "usable row" and "registered at quit, ResetDefault off" leave the lock enabled.
    for (const auto& c : cases) {
        list->setListIndex(c.row);
        window->isActiveWindow = c.active;
        window->EditMode = c.edit;
        infoList.hasFocus = c.infoFocus;
        MainModule::IL = &infoList;
        MainModule::registerOnQuitLib = c.registeredAtQuit ? tripAlias.absolutePath() : QString();
        MainModule::ResetDefault = c.resetDefault;
        window->LockMB_set(false);
        EXPECT_EQ(window->LockMB()->disabled, c.disabled) << c.what;
    }
    // The pointer must be cleared before infoList goes out of scope, or later code would see a
    // dead list.
    MainModule::IL = nullptr;
    window->EditMode = false;
    MainModule::ResetDefault = false;
}

// With a stand-in iPhoto of the machine's running: only an iPhoto of the test's own
// turns the face yellow.
TEST_F(CommandsWindowTest, LaunchButtonColoursAndIcons)
{
    // The stub uses "iPho", the iPhoto creator code SetUp sets, so the window takes it for iPhoto.
    const QString iPhoto = makeStubBundle(home() + QStringLiteral("/Applications"),
                                          {QStringLiteral("iPhoto"), QStringLiteral("iPho"), "com.apple.iPhoto"});
    const ForeignStub standIn(iPhoto);
    ASSERT_TRUE(waitUntil([&standIn] { return standIn.isRunning(); }));
    open({});
    addRows({QStringLiteral("Trip"), QStringLiteral("Empty")});
    ListBox3* list = window->LibraryList();
    list->setCell(1, 2, QStringLiteral("1"));
    // icon selects the application (0 iPhoto, 1 iMovie, 2 iDVD, 3 iWeb, going by the case names)
    // and state selects normal (0) or dimmed (1). Control is Qt::MetaModifier and Command is
    // Qt::ControlModifier, as Qt maps them on macOS.
    const struct {
        const char* what;
        int row;
        Qt::KeyboardModifiers keys;
        bool feedback;
        PicturePtr (*face)();
        int icon, state;
        bool disabled;
    } cases[] = {
        {"green", 0, Qt::NoModifier, true, GreenGoButton, 0, 0, false},
        {"Option: iMovie", 0, Qt::AltModifier, true, GreenGoButton, 1, 0, false},
        {"Control: iDVD", 0, Qt::MetaModifier, true, GreenGoButton, 2, 0, false},
        {"Control and Option: iWeb", 0, Qt::AltModifier | Qt::MetaModifier, true, GreenGoButton, 3, 0, false},
        {"Command: dimmed", 0, Qt::ControlModifier, true, GreenGoButton, 0, 1, false},
        {"no row: red", -1, Qt::NoModifier, true, RedGoButton, 0, 1, true},
        {"empty folder with Option: red", 1, Qt::AltModifier, true, RedGoButton, 1, 1, true},
        {"no feedback: blue", -1, Qt::NoModifier, false, BlueGoButton, 0, 0, false},
    };
    showAt({600, 275});
    for (const auto& c : cases) {
        list->setListIndex(c.row);
        MainModule::ColorFeedback = c.feedback;
        KeyState::setFake(c.keys);
        window->setLaunchButtonAppearance();
        EXPECT_EQ(window->SelectMB()->upPic, c.face()) << c.what;
        EXPECT_EQ(window->SelectMB()->disabled, c.disabled) << c.what;
        EXPECT_EQ(window->LaunchButtonIconPic, window->launchButtonIcon[c.icon][c.state]) << c.what;
        // Grabs only the launch button's corner. The case text becomes the file name with each run
        // of non-letters turned into "-", so "Option: iMovie" is saved as
        // launch-Option-iMovie.png.
        saveShot(window->contentArea()->grab(QRect(440, 225, 160, 50)),
                 QStringLiteral("launch-%1")
                     .arg(QString::fromLatin1(c.what).replace(QRegularExpression("[^a-zA-Z]+"), "-")));
    }
    list->setListIndex(0);
    MainModule::ColorFeedback = true;
    KeyState::setFake(Qt::NoModifier);
    // Only once a stub the test started is running does the face turn yellow.
    ASSERT_TRUE(startStub(iPhoto, {}));
    window->setLaunchButtonAppearance();
    EXPECT_EQ(window->SelectMB()->upPic, YellowGoButton()) << "the test's own iPhoto runs";
    killStubs(iPhoto);
    EXPECT_TRUE(standIn.isRunning()) << "the stand-in is not the test's to end";
    // iMovie HD gets its own pictures.
    MainModule::iMovieCreatorCode = QStringLiteral("Hway");
    App()->initLaunchButtonPics();
    EXPECT_EQ(window->launchButtonIcon[1][0], iMovieIcon());
    EXPECT_EQ(window->launchButtonIcon[1][1], iMovieIconDisabled());
}

TEST_F(CommandsWindowTest, PathModeSegments)
{
    open({});
    addRows({QStringLiteral("Trip")});
    ListBox3* list = window->LibraryList();
    list->setListIndex(0);
    showAt({600, 275});
    // Cases run in order and share the slider. The fourth case raises the slider value from 24 to
    // the new minimum of 36, and the fifth keeps 36 although the minimum drops to 21.
    const struct {
        const char* what;
        bool thumbs;
        int fromMode, toMode;
        int height; // row height (outside thumbnail mode) or slider value after the push
        int minimum;
    } cases[] = {
        {"Name", false, 1, 0, 21, 21},
        {"Folder", false, 0, 1, 36, 36},
        {"the same segment again", false, 2, 2, 36, 36},
        {"thumbnails: Name to Path raises 24 to 36", true, 0, 3, 36, 36},
        {"thumbnails: Path to Name keeps the height", true, 3, 0, 36, 21},
    };
    // Start values: rows 24 high, slider 24 of a possible 72. Outside thumbnail mode the row
    // height comes from the path mode instead: 21 for Name (mode 0), 36 for the others.
    window->libListRowHeight = 24;
    window->thumbResizer()->Maximum = 72;
    window->thumbResizer()->Value = 24;
    for (const auto& c : cases) {
        window->thumbNailMode = c.thumbs;
        MainModule::pathMode = c.fromMode;
        // Makes the segments show fromMode before the push, so the push goes through the button's
        // own handling.
        window->updateButtons();
        window->ModeButton(c.toMode)->Push(0);
        EXPECT_EQ(MainModule::pathMode, c.toMode) << c.what;
        EXPECT_EQ(MainModule::minRowHeight, c.minimum) << c.what;
        EXPECT_EQ(window->thumbResizer()->Minimum, c.minimum) << c.what;
        // In thumbnail mode the slider's change event applies its clamped value.
        EXPECT_EQ(c.thumbs ? window->thumbResizer()->Value : list->DefaultRowHeight(), c.height) << c.what;
        // Exactly one segment, the pushed one, may show as on.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(window->ModeButton(k)->value, k == c.toMode) << c.what << " segment " << k;
        EXPECT_FALSE(window->autoMode);
    }
    saveShot(window->contentArea()->grab(QRect(170, 235, 260, 35)), QStringLiteral("path-mode-path"));
    // The list's arrow keys step through the segments and wrap (Left 28, Right 29).
    window->thumbNailMode = false;
    const struct {
        int from;
        char16_t key;
        int to;
    } steps[] = {{0, 28, 3}, {3, 29, 0}, {1, 29, 2}};
    // Left from 0 wraps to 3 and Right from 3 wraps to 0. Each step must also set the row height
    // for the new mode.
    for (const auto& step : steps) {
        MainModule::pathMode = step.from;
        window->updateButtons();
        window->LibraryList_KeyDown(QString(QChar(step.key)));
        EXPECT_EQ(MainModule::pathMode, step.to) << step.from;
        EXPECT_TRUE(window->ModeButton(step.to)->value) << step.from;
        EXPECT_EQ(list->DefaultRowHeight(), step.to > 0 ? 36 : 21) << step.from;
    }
    // Refused while the list shows its empty-list message: nothing selected, pushes ignored.
    list->disabledNow = true;
    window->updateButtons();
    const int before = MainModule::pathMode;
    window->ModeButton((before + 1) % 4)->Push(0);
    EXPECT_EQ(MainModule::pathMode, before);
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(window->ModeButton(k)->value);
    list->disabledNow = false;
    // Only segment 0 carries text. Segment 3 has the RMask mask and segment 1 has none.
    EXPECT_EQ(window->ModeButton(0)->Text, "Name");
    EXPECT_EQ(window->ModeButton(3)->MaskPic, RMask());
    EXPECT_FALSE(window->ModeButton(1)->MaskPic);
}

TEST_F(CommandsWindowTest, MenuHandlersSetAndRestoreTheirFlags)
{
    open({});
    recordLaunchPresses();
    // The button is disabled on purpose: the menu item must still press it once, and must leave it
    // disabled.
    window->SelectMB()->disabled = true;
    for (const char* item : {"FileAdd", "FileSelectViewDefaultiPhotoLibrary", "EditClear", "FileCreateLibraryLauncher"})
        EXPECT_TRUE(Menu()->hasHandler(window, QString::fromLatin1(item))) << item;
    // The handler returns false; the test checks the press happened with useDefaultLibrary and
    // menuCommandKeyDown set, and that both are cleared afterwards.
    EXPECT_FALSE(window->_FileSelectViewDefaultiPhotoLibrary_Action());
    EXPECT_EQ(record.presses, 1);
    EXPECT_TRUE(record.useDefaultLibrary && record.menuCommandKeyDown);
    EXPECT_TRUE(window->SelectMB()->disabled);
    EXPECT_FALSE(window->useDefaultLibrary || window->menuCommandKeyDown);

    bool createdWith = false;
    // The swapped action reads createLibMode during the press. The handler must set it for the
    // press, then clear it and put back the plain Add face, addButtonL, the leopard picture from
    // BarInBothLooks.
    window->AddMB()->Action = [&] { createdWith = window->createLibMode; };
    window->isActiveWindow = true;
    EXPECT_FALSE(window->_FileCreateNew_Action());
    EXPECT_TRUE(createdWith);
    EXPECT_FALSE(window->createLibMode);
    EXPECT_EQ(window->AddMB()->upPic, addButtonL());
}

TEST_F(CommandsWindowTest, EnablingReachesTheMenuBar)
{
    open({});
    addRows({QStringLiteral("Trip")});
    // No selection, with Command and Option faked.
    window->LibraryList()->setListIndex(-1);
    KeyState::setFake(Qt::ControlModifier | Qt::AltModifier);
    window->Event_EnableMenuItems();
    // "Select" needs a selected row, while the default-library item stays enabled and takes its
    // iMovie text from the modifiers.
    EXPECT_FALSE(FileSelect()->isEnabled());
    EXPECT_TRUE(FileSelectViewDefaultiPhotoLibrary()->isEnabled());
    EXPECT_EQ(FileSelectViewDefaultiPhotoLibrary()->text(), "Register iMovie With Default Library");
    EXPECT_FALSE(FileOpenInFinder()->isVisible());
    window->LibraryList()->setListIndex(0);
    window->Event_EnableMenuItems();
    EXPECT_TRUE(FileSelect()->isEnabled());
    // This item's text writes "with" in lower case, unlike "With" in the default-library item
    // above.
    EXPECT_EQ(FileSelect()->text(), "Register iMovie with Selected Library");
    // The bar comes from the menu definitions, not from the window. It belongs to the test and is
    // deleted below.
    QMenuBar* bar = Menu()->createMenuBar(window);
    for (QAction* menu : bar->actions()) {
        if (menu->text() == QLatin1String("File") && menu->menu()) {
            // adjustSize sizes the menu to its items before it is grabbed, since it has never been
            // shown.
            menu->menu()->adjustSize();
            saveShot(menu->menu()->grab(), QStringLiteral("file-menu-ctrl-alt"));
        }
    }
    delete bar;
}

TEST_F(CommandsWindowTest, HelpTagsOnAndOff)
{
    open({});
    // setHelpTags(true) leaves this button's tip alone, while setHelpTags(false) clears it with
    // the others.
    window->TestButton()->setToolTip(QStringLiteral("left over"));
    window->thumbNailMode = true;
    window->setHelpTags(true);
    // With thumbnail mode on, the Thumbs tag offers to hide them.
    EXPECT_EQ(window->ThumbsMB()->toolTip(), "Hide thumbnails");
    EXPECT_EQ(
        window->ModeButton(2)->toolTip(),
        "Include the actual Library folder names, and the Library folders' volume (disk) names in the Library List");
    EXPECT_EQ(window->TestButton()->toolTip(), "left over");
    EXPECT_EQ(InfoDrawer()->InfoST()->toolTip(), "Additional information for the item selected in the Source List");
    EXPECT_EQ(LibSearchWindow()->AllPB->toolTip(), "Click to check all search locations in the list");
    EXPECT_EQ(LibSearchWindow()->totalST->toolTip(), "Total number of Libraries found");
    window->setHelpTags(false);
    for (QWidget* w :
         {static_cast<QWidget*>(window->AddMB()), static_cast<QWidget*>(window->TestButton()), window->SelectMBIcon(),
          static_cast<QWidget*>(InfoDrawer()->InfoST()), static_cast<QWidget*>(LibSearchWindow()->AllPB),
          static_cast<QWidget*>(LibSearchWindow()->totalST)})
        EXPECT_TRUE(w->toolTip().isEmpty()) << qPrintable(w->objectName());
}

// The close box releases the search window; the next one is made with the
// preference's tags.
TEST_F(CommandsWindowTest, ASearchWindowMadeLaterFollowsTheHelpTagsPreference)
{
    open({});
    const bool saved = MainModule::HelpTags;
    for (const bool on : {true, false}) {
        MainModule::HelpTags = on;
        LibSearchWindow()->close();
        // close releases the window. Running the pending deferred deletes destroys it, so the next
        // LibSearchWindow() call builds a new one that reads HelpTags at creation.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(LibSearchWindow()->totalST->toolTip(), on ? "Total number of Libraries found" : "") << on;
    }
    // HelpTags is program-wide, so it is put back for later tests.
    MainModule::HelpTags = saved;
}

TEST_F(CommandsWindowTest, ContextMenusOpenAndAct)
{
    open({});
    addRows({QStringLiteral("Trip"), QStringLiteral("Locked")});
    ListBox3* list = window->LibraryList();
    // Gives row 1, "Locked", the cells that make the library menu end with "Remove Password...".
    list->setCell(1, 3, QStringLiteral("02rec"));
    list->setCell(1, 4, QStringLiteral("true"));
    list->setListIndex(1);
    window->buildListCM(0);
    EXPECT_EQ(menuTexts(window->ListContentCM()).mid(0, 5),
              (QStringList{"Open With iPhoto", "Open With iMovie", "Open With iDVD", "Open With iWeb", "-"}));
    EXPECT_EQ(menuTexts(window->ListContentCM()).last(), "Remove Password...");
    window->ListContentCM()->adjustSize();
    saveShot(window->ListContentCM()->grab(), QStringLiteral("context-library-locked"));

    MainModule::librarySortMode = {1, -1};
    window->buildHeaderCM(0);
    window->ListHeaderCM()->adjustSize();
    saveShot(window->ListHeaderCM()->grab(), QStringLiteral("context-heading"));
    // Heading menu items start with two no-break spaces. Choosing Date while sorting {1, -1} turns
    // the mode into {1, 0}, with column 1 as the sorted column.
    window->ListHeaderCM_Action(QString(2, QChar(0x00A0)) + QStringLiteral("Date"));
    EXPECT_EQ(MainModule::librarySortMode, (QList<int>{1, 0}));
    EXPECT_EQ(list->SortedColumn(), 1);

    recordLaunchPresses();
    window->SelectMB()->disabled = false;
    // "Open With iWeb" presses the button as if Control and Option were held (the iWeb keys in
    // LaunchButtonColoursAndIcons). Those flags and launchFromCM must be set only during the
    // press.
    window->ListContentCM_Action(QStringLiteral("Open With iWeb"));
    EXPECT_EQ(record.presses, 1);
    EXPECT_TRUE(record.launchFromCM && record.withOption && record.withControl && !record.withShift);
    EXPECT_FALSE(window->launchFromCM || window->withOption || window->withControl);
    window->SelectMB()->disabled = true;
    // With the button disabled, this item must not press it and must leave no flags set.
    window->ListContentCM_Action(QStringLiteral("Open With Aperture"));
    EXPECT_EQ(record.presses, 1);
    EXPECT_FALSE(window->launchFromCM || window->withShift);
}

// The heading that shows the sort follows the heading menu: "No Sort" on a column hands
// the heading to the other column while it sorts, and to none once neither does.
TEST_F(CommandsWindowTest, NoSortLeavesNoHeadingShowingASort)
{
    open({});
    addRows({QStringLiteral("Trip"), QStringLiteral("Home")});
    ListBox3* list = window->LibraryList();
    const QString nb2(2, QChar(0x00A0));
    // Index k is the "No Sort" item for column k. The two differ only by a trailing no-break
    // space.
    const QString noSort[2] = {nb2 + "No Sort", nb2 + "No Sort" + QChar(0x00A0)};
    const struct {
        const char* what;
        QString sortBy; // the kind chosen first
        int first;      // the column whose "No Sort" is chosen first
    } cases[] = {
        {"column 0 sorts, then No Sort on 0 and 1", nb2 + "Library Name", 0},
        {"column 0 sorts, then No Sort on 1 and 0", nb2 + "Library Name", 1},
        {"column 1 sorts, then No Sort on 1 and 0", nb2 + "Date", 1},
        {"column 1 sorts, then No Sort on 0 and 1", nb2 + "Date", 0},
    };
    // Gives -1 when no heading shows a sort indicator.
    const auto heading = [list] {
        return list->header()->isSortIndicatorShown() ? list->header()->sortIndicatorSection() : -1;
    };
    // Each case clears the sort and sorts both columns first, then picks the one whose heading
    // shows. For example, "Library Name" sorted last gives heading 0; "No Sort" on 0 then leaves
    // 1, while "No Sort" on 1 leaves 0.
    for (const auto& c : cases) {
        MainModule::librarySortMode = {-1, -1};
        window->ListHeaderCM_Action(nb2 + "Library Name");
        window->ListHeaderCM_Action(nb2 + "Date");
        window->ListHeaderCM_Action(c.sortBy);
        const int sorted = c.sortBy.endsWith("Date") ? 1 : 0;
        EXPECT_EQ(heading(), sorted) << c.what;

        window->ListHeaderCM_Action(noSort[c.first]);
        // The heading moves to the other column only if its own column's sort was removed.
        const int left = c.first == sorted ? 1 - sorted : sorted;
        EXPECT_EQ(heading(), left) << c.what;
        EXPECT_EQ(list->SortedColumn(), left) << c.what;

        window->ListHeaderCM_Action(noSort[1 - c.first]);
        EXPECT_EQ(heading(), -1) << c.what;
        EXPECT_EQ(list->SortedColumn(), -1) << c.what;
        EXPECT_EQ(MainModule::librarySortMode, (QList<int>{-1, -1})) << c.what;
    }
}

TEST_F(CommandsWindowTest, TrayMenuFromTheWindow)
{
    open({});
    addRows({QStringLiteral("Trip"), QStringLiteral("iPhoto"), QStringLiteral("Tom & Jerry")});
    window->LibraryList()->setListIndex(0);
    // Taken as it stands: the test checks only that the libraries come first, followed by a
    // separator.
    MainModule::DockMenuPrefs = 253;
    QMenu* menu = window->CarbonEvents1_ApplicationGetDockTileMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(App()->dockMenu, menu);
    // "&" is doubled in the item text so that Qt shows it instead of reading it as a mnemonic
    // marker.
    EXPECT_EQ(menuTexts(menu).mid(0, 4), (QStringList{"Trip", "iPhoto", "Tom && Jerry", "-"}));
    menu->adjustSize();
    saveShot(menu->grab(), QStringLiteral("tray-menu"));

    recordLaunchPresses();
    // The window is inactive, so the button stays disabled. The tray item must press it anyway,
    // with OnSelect raised to 2 for that one press and put back to 1 after.
    window->isActiveWindow = false; // another application in front: the button is red
    MainModule::OnSelect = 1;
    // Item 1 is the library row named "iPhoto". It selects row 1 and does not launch iPhoto as an
    // application.
    menu->actions().at(1)->trigger(); // the library named "iPhoto", not the application
    EXPECT_EQ(window->LibraryList()->ListIndex(), 1);
    EXPECT_EQ(record.presses, 1);
    EXPECT_EQ(record.onSelect, 2);
    EXPECT_FALSE(record.useDefaultLibrary);
    EXPECT_EQ(MainModule::OnSelect, 1);
    EXPECT_TRUE(window->SelectMB()->disabled);

    // A library gone since the menu was built: nothing.
    window->LibraryList()->RemoveRow(2);
    menu->actions().at(2)->trigger();
    EXPECT_EQ(record.presses, 1);
    EXPECT_FALSE(window->CarbonEvents1_ProcessCommand(0, 1, 0, 0));
}

// A long name is shortened in its middle to the width the main list gives a name, and
// whole in the item's tooltip; a name that is not UTF-8 shows its bytes escaped.
TEST_F(CommandsWindowTest, TrayMenuShortensLongNames)
{
    open({});
    // 9 + 180 + 11 characters, which the next line checks to be 200.
    const QString longName = QStringLiteral("Holidays ") + QString(180, u'x') + QStringLiteral(" at the end");
    ASSERT_EQ(longName.size(), 200);
    // FileName::decode keeps the invalid byte, which the menu must show escaped as Bad\xFF.
    addRows({longName, QStringLiteral("Trip"), FileName::decode("Bad\xFF")});
    MainModule::DockMenuPrefs = 1;
    QMenu* menu = window->CarbonEvents1_ApplicationGetDockTileMenu();
    // At DockMenuPrefs 1 the menu holds the three libraries and nothing else.
    ASSERT_EQ(menu->actions().size(), 3);
    const QAction* shortened = menu->actions().at(0);
    EXPECT_TRUE(shortened->text().startsWith("Holidays ")) << qPrintable(shortened->text());
    EXPECT_TRUE(shortened->text().endsWith(" at the end")) << qPrintable(shortened->text());
    EXPECT_TRUE(shortened->text().contains(QChar(0x2026)));
    // Measured with the menu's own font against the width the main list gives a name.
    EXPECT_LE(QFontMetrics(menu->font()).horizontalAdvance(shortened->text()), LibraryRowGeometry::defaultNameWidth);
    EXPECT_EQ(shortened->toolTip(), longName);
    EXPECT_EQ(menu->actions().at(1)->text(), "Trip");
    EXPECT_EQ(menu->actions().at(2)->text(), "Bad\\xFF");
}

// iPhoto (a stub) runs with a library the program cannot name: the press asks, as
// for another library, and the answer decides.
TEST_F(CommandsWindowTest, AlreadyRunningQuestionWithAStub)
{
    open({});
    addRows({QStringLiteral("Trip")});
    window->LibraryList()->setListIndex(0);
    // A fresh creator code, so only the stub started next can count as the running iPhoto.
    MainModule::iPhotoCreatorCode = uniqueCreatorCode();
    const QString bundle = makeStubBundle(home() + QStringLiteral("/Applications"),
                                          {QStringLiteral("iPhoto"), MainModule::iPhotoCreatorCode,
                                           QStringLiteral("com.example.iphoto")});
    ASSERT_TRUE(startStub(bundle, {}));
    int beeps = 0;
    // Counts beeps through a hook; the previous hook is put back at the end.
    const auto hook = Beep::setHook([&] { ++beeps; });
    const struct {
        const char* what;
        int button; // 0 OK, 1 Cancel
        bool dontAsk;
        int quitDelayMs;  // < 0 refuses
        int quitRequests; // after the press
        int beeps;
        int onSelectAfter;
    } cases[] = {
        {"Cancel with Don't Ask This Again", 1, true, 0, 0, 0, 2},
        {"OK, the stub refuses to quit", 0, false, -1, 1, 1, 1},
    };
    // Cancel with "Don't Ask This Again" sends no quit request and leaves OnSelect at 2. OK with a
    // stub that refuses to quit sends one request and beeps once, and OnSelect stays 1.
    for (const auto& c : cases) {
        MainModule::OnSelect = 1;
        beeps = 0;
        setStubQuitDelay(bundle, c.quitDelayMs);
        const int requestsBefore = stubQuitRequests(bundle);
        QString question;
        // Push runs the question modally, and its event loop fires this timer every 10 ms. The
        // handler acts only once the dialog is visible and stops the timer first, so the question
        // is answered once.
        QTimer watcher; // answers the question once it shows
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<class WarningDlg*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            watcher.stop();
            question = dialog->WarningMsgST->toPlainText();
            dialog->dontAskCB->setChecked(c.dontAsk);
            saveShot(dialog->grab(), QStringLiteral("already-running-question"));
            dialog->PB[c.button]->click();
        });
        watcher.start(10);
        // The previous case's dialog took the activation away, and the button would stay disabled
        // without this.
        window->isActiveWindow = true; // the question took the activation away
        window->SelectMB()->disabled = false;
        window->SelectMB()->Push(0);
        EXPECT_EQ(question, "iPhoto is already running.  Would you like to quit iPhoto now and re-launch it with the "
                            "selected Library?")
            << c.what;
        EXPECT_EQ(stubQuitRequests(bundle) - requestsBefore, c.quitRequests) << c.what;
        EXPECT_EQ(beeps, c.beeps) << c.what;
        EXPECT_EQ(MainModule::OnSelect, c.onSelectAfter) << c.what;
        EXPECT_FALSE(window->launchFromCM) << c.what;
    }
    Beep::setHook(hook);
    killStubs(bundle);
}

TEST_F(CommandsWindowTest, BarActions)
{
    open(QStringLiteral("Mac OS X 10.4.11"));
    addRows({QStringLiteral("Trip")});
    ListBox3* list = window->LibraryList();
    list->setListIndex(0);
    showAt({600, 275});
    window->updateButtons();

    // Thumbnails on and off: row heights, the slider, the disabled face, the tag.
    window->libListRowHeight = 50;
    MainModule::pathMode = 0;
    window->ThumbsMB()->setToolTip(QStringLiteral("Show thumbnails"));
    window->ThumbsMB()->Push(0);
    EXPECT_TRUE(window->thumbNailMode);
    EXPECT_EQ(list->DefaultRowHeight(), 50);
    EXPECT_TRUE(window->thumbResizer()->isEnabled());
    EXPECT_EQ(window->ThumbsMB()->upPicDisabled, ThumbsButtonDownDisabled());
    EXPECT_EQ(window->ThumbsMB()->toolTip(), "Hide thumbnails");
    window->ThumbsMB()->Push(0);
    EXPECT_EQ(list->DefaultRowHeight(), 21);
    EXPECT_FALSE(window->thumbResizer()->isEnabled());
    EXPECT_EQ(window->ThumbsMB()->toolTip(), "Show thumbnails");

    // Information button: its disabled face follows its state.
    window->InfoMB()->Push(0);
    EXPECT_EQ(window->InfoMB()->upPicDisabled, InfoButtonDownDisabled());
    window->InfoMB()->Push(0);
    EXPECT_EQ(window->InfoMB()->upPicDisabled, InfoButtonDisabled());

    // Add with Option held creates (through makeNewLibrary, whose Save dialog is
    // cancelled here) and raises one Change.
    int changes = 0;
    int asked = 0;
    list->Change = [&] { ++changes; };
    // The hook returns an empty FolderItem, as if Save were cancelled. The Option press must still
    // ask once, raise Change once, and leave createLibMode, autoMode, disableChange and the
    // button's value cleared.
    const auto saveHook = SaveDialog::setHook([&](const SaveDialog::Options&) {
        ++asked;
        return FolderItem();
    });
    KeyState::setFake(Qt::AltModifier);
    window->AddMB()->Push(0);
    SaveDialog::setHook(saveHook);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(window->createLibMode || window->autoMode || list->disableChange || window->AddMB()->value);

    // Refresh with the information list focused resets the saved tree position.
    ListBox3 infoList;
    infoList.AddRow(QStringLiteral("Photos"));
    infoList.hasFocus = true;
    MainModule::IL = &infoList;
    // Column 6 holds the saved tree position. Refresh must reset it to "0;0" and select the first
    // row of the information list.
    list->setCell(0, 6, QStringLiteral("4;2"));
    window->UpdateMB()->Push(0);
    EXPECT_EQ(list->Cell(0, 6), "0;0");
    EXPECT_EQ(infoList.ListIndex(), 0);
    // Cleared while infoList is still in scope.
    MainModule::IL = nullptr;
}

TEST_F(CommandsWindowTest, LauncherTimerWaitsForTheButton)
{
    open({});
    recordLaunchPresses();
    window->launcher()->setMode(2);
    window->SelectMB()->disabled = true;
    // While the button is disabled, the timer's action presses nothing and keeps mode 2, so it
    // tries again on its next firing. Once the button is enabled it presses once and sets the mode
    // to 0.
    window->launcher_Action();
    EXPECT_EQ(record.presses, 0);
    EXPECT_EQ(window->launcher()->Mode(), 2);
    window->SelectMB()->disabled = false;
    window->launcher_Action();
    EXPECT_EQ(record.presses, 1);
    EXPECT_EQ(window->launcher()->Mode(), 0);
}
