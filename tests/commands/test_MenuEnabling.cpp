// The main window's menu enabling and captions.
#include "commands/MenuEnabling.h"
#include "core/MainModulePrefs.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {
// The items of the window (and Quit) that the rule enables.
QSet<QString> enabledItems(const MenuStates& m)
{
    // Items the rule left without an enabled value count as off through value_or(false), so only
    // items it explicitly enabled are collected.
    QSet<QString> on;
    for (auto it = m.begin(); it != m.end(); ++it) {
        if (it->enabled.value_or(false))
            on.insert(it.key());
    }
    return on;
}

// Builds a state with one selected row and focus in the library list. found, code, record and
// locked are passed as the strings of a list row, so a case can vary them directly.
MenuState selected(const char* found, const char* code, const char* record, const char* locked)
{
    MenuState s;
    s.selCount = 1;
    s.rowSelected = true;
    s.found = QString::fromLatin1(found);
    s.pictureCode = QString::fromLatin1(code);
    s.passwordRecord = QString::fromLatin1(record);
    s.locked = QString::fromLatin1(locked);
    s.libraryListHasFocus = true;
    return s;
}

// Items expected in every state below whose buttons are not refused, including the one with no
// row.
const QSet<QString> always{"FileSearchForLibraries",
                           "FileAdd",
                           "FileCreateNew",
                           "FileRefresh",
                           "FileShowInfo",
                           "ThumbnailsShowThumbnails",
                           "FileSelectViewDefaultiPhotoLibrary",
                           "FileQuit"};
// Added as soon as a row is selected, even for a missing library or during a rename.
const QSet<QString> rowItems{"FileDeleteFromLibraryList", "FileRenameInLibraryList"};
// Added only when the selected library is found and no rename is under way.
const QSet<QString> foundItems{"FileRevealInFinder", "FileSelect", "FileCreateLibraryLauncher"};

// Gives "(unset)" both when the rule left the caption empty and when the item is absent, since
// value() then returns a default MenuState. This lets a test tell an untouched caption from an
// empty string.
QString captionOf(const MenuStates& m, const char* item)
{
    return m.value(QString::fromLatin1(item)).caption.value_or(QStringLiteral("(unset)"));
}
} // namespace

// Compares the full set of enabled items for each row state, so an item enabled by mistake fails
// the test just like one left off.
TEST(MenuEnabling, ItemsByRowState)
{
    MenuState noRow;
    // A copy of the no-row state that only raises the unlocked-protected count to 2. It shows that
    // Lock All Unlocked Libraries can be enabled without any row.
    MenuState twoUnlocked = noRow;
    twoUnlocked.unlockedProtected = 2;
    // This is the only row with album data loaded and a nonzero photo count, and the only case
    // expecting ThumbnailsRandom.
    MenuState unlockedProtected = selected("3/14/09", "5", "rec", "false");
    unlockedProtected.unlockedProtected = 2;
    unlockedProtected.albumDataLoaded = true;
    unlockedProtected.photoCount = 10;
    // The locked flag is uppercase here. This row expects Reset and Delete Password but neither
    // Lock Library nor Add A Thumbnail.
    MenuState registerOnQuit = selected("3/14/09", "2", "rec", "TRUE");
    registerOnQuit.isRegisterOnQuitRow = true;
    // With a count of 1, Lock All Unlocked Libraries stays off; the counts of 2 above are what
    // enable it.
    MenuState oneUnlocked = selected("3/14/09", "2", "rec", "false");
    oneUnlocked.unlockedProtected = 1;
    // While renaming, the four Edit items join the row items, and the found-library items drop
    // out.
    MenuState editing = selected("n/a", "", "", "false");
    editing.editMode = true;
    // The four refused flags on a no-row state leave just three items: search, the default
    // library, and Quit.
    MenuState buttonsRefused;
    buttonsRefused.addDisabled = buttonsRefused.updateDisabled = buttonsRefused.infoDisabled =
        buttonsRefused.thumbsDisabled = true;

    const QSet<QString> thumbsAndLock{"ThumbnailsAddAThumbnail", "PasswordsLockLibrary"};
    const struct {
        const char* what;
        MenuState state;
        QSet<QString> enabled;
    } cases[] = {
        {"no row", noRow, always},
        {"no row, two unlocked protected", twoUnlocked, always + QSet<QString>{"PasswordsLockAllUnlockedLibraries"}},
        {"missing library", selected("n/a", "", "", "false"), always + rowItems},
        {"empty folder", selected("3/14/09", "1", "", "false"), always + rowItems + foundItems},
        {"plain library", selected("3/14/09", "2", "", "false"), always + rowItems + foundItems + thumbsAndLock},
        {"locked library", selected("3/14/09", "2", "rec", "true"),
         always + rowItems + foundItems
             + QSet<QString>{"PasswordsLockLibrary", "PasswordsResetPassword", "PasswordsDeletePassword"}},
        {"unlocked protected with thumbnail", unlockedProtected,
         always + rowItems + foundItems + thumbsAndLock
             + QSet<QString>{"ThumbnailsDeleteThumbnail", "ThumbnailsRandom", "PasswordsResetPassword",
                             "PasswordsDeletePassword", "PasswordsLockAllMatchingLibraries",
                             "PasswordsLockAllUnlockedLibraries"}},
        {"register-on-quit row", registerOnQuit,
         always + rowItems + foundItems + QSet<QString>{"PasswordsResetPassword", "PasswordsDeletePassword"}},
        {"one unlocked protected: no Lock All", oneUnlocked,
         always + rowItems + foundItems + thumbsAndLock
             + QSet<QString>{"PasswordsResetPassword", "PasswordsDeletePassword"}},
        {"renaming", editing, always + rowItems + QSet<QString>{"EditCut", "EditCopy", "EditPaste", "EditClear"}},
        {"buttons refused", buttonsRefused,
         QSet<QString>{"FileSearchForLibraries", "FileSelectViewDefaultiPhotoLibrary", "FileQuit"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(enabledItems(menuEnabling(c.state)), c.enabled) << c.what;
    // With no row, the Open in Finder item is also expected to be hidden.
    EXPECT_EQ(menuEnabling(noRow).value("FileOpenInFinder").visible, false);
}

// The launch captions follow the same key rule as targetFor. Command with Option turns "Launch"
// into "Register", and the empty-folder row (code "1") ignores Option and stays with iPhoto. The
// second caption is checked with its capital "With".
TEST(MenuEnabling, LaunchCaptionsFollowKeysAndRow)
{
    const LaunchKeys none{}, option{false, true, false, false}, control{false, false, true, false},
        controlOption{false, true, true, false}, shift{false, false, false, true},
        shiftOption{false, true, false, true}, commandOption{true, true, false, false};
    const struct {
        const char* what;
        MenuState state;
        LaunchKeys keys;
        bool apertureFound;
        const char* select;
        const char* defaultLibrary;
    } cases[] = {
        {"no keys", selected("d", "2", "", ""), none, false, "Launch iPhoto with Selected Library",
         "Launch iPhoto With Default Library"},
        {"Option", selected("d", "2", "", ""), option, false, "Launch iMovie with Selected Library",
         "Launch iMovie With Default Library"},
        {"Control", selected("d", "2", "", ""), control, false, "Launch iDVD with Selected Library",
         "Launch iDVD With Default Library"},
        {"Control and Option", selected("d", "2", "", ""), controlOption, false, "Launch iWeb with Selected Library",
         "Launch iWeb With Default Library"},
        {"Shift, Aperture found", selected("d", "2", "", ""), shift, true, "Launch Aperture with Selected Library",
         "Launch Aperture With Default Library"},
        {"Shift, no Aperture", selected("d", "2", "", ""), shift, false, "Launch iPhoto with Selected Library",
         "Launch iPhoto With Default Library"},
        {"Shift with Option", selected("d", "2", "", ""), shiftOption, true, "Launch iPhoto with Selected Library",
         "Launch iPhoto With Default Library"},
        {"empty folder, Option", selected("d", "1", "", ""), option, false, "Launch iPhoto with Selected Library",
         "Launch iPhoto With Default Library"},
        {"no row, Option", MenuState{}, option, false, "Launch iMovie with Selected Library",
         "Launch iMovie With Default Library"},
        {"Command and Option", selected("d", "2", "", ""), commandOption, false,
         "Register iMovie with Selected Library", "Register iMovie With Default Library"},
    };
    // Each case is taken by value so that its keys and Aperture flag, which selected() never sets,
    // can be written into its own copy of the state.
    for (auto c : cases) {
        c.state.keys = c.keys;
        c.state.apertureFound = c.apertureFound;
        const MenuStates m = menuEnabling(c.state);
        EXPECT_EQ(captionOf(m, "FileSelect"), c.select) << c.what;
        EXPECT_EQ(captionOf(m, "FileSelectViewDefaultiPhotoLibrary"), c.defaultLibrary) << c.what;
    }
}

TEST(MenuEnabling, StateCaptions)
{
    MenuState s = selected("d", "7", "", "false");
    // Both toggles on flip the Info and Thumbnails captions to "Hide".
    s.infoOn = s.thumbsOn = true;
    s.albumDataLoaded = true;
    s.photoCount = 3;
    MenuStates m = menuEnabling(s);
    EXPECT_EQ(captionOf(m, "FileShowInfo"), "Hide Info");
    EXPECT_EQ(captionOf(m, "ThumbnailsShowThumbnails"), "Hide Thumbnails");
    EXPECT_EQ(captionOf(m, "FileRefresh"), "Refresh Library List");
    EXPECT_EQ(captionOf(m, "ThumbnailsAddAThumbnail"), "Replace Thumbnail...");
    EXPECT_EQ(captionOf(m, "ThumbnailsRandom"), "Random Thumbnail From This Library");
    EXPECT_EQ(captionOf(m, "PasswordsLockLibrary"), "Lock Library");

    // The information list focused on an album without photos.
    s.infoListHasFocus = true;
    // The phrase from the information list replaces "This Library" in the Random caption.
    s.infoKindPhrase = QStringLiteral("This Album");
    // With no photos in the album, Random stays disabled although its caption is still filled in.
    s.selectedAlbumPhotoCount = 0;
    m = menuEnabling(s);
    EXPECT_EQ(captionOf(m, "FileRefresh"), "Refresh Info");
    EXPECT_EQ(captionOf(m, "ThumbnailsRandom"), "Random Thumbnail From This Album");
    // Dereferencing enabled also requires the rule to have set it.
    EXPECT_FALSE(*m.value("ThumbnailsRandom").enabled);
    // ... and with no selected row in it: nothing to read, nothing offered.
    s.infoKindPhrase.reset();
    // A nonzero count does not enable Random once the phrase is reset; the caption then ends in an
    // empty phrase.
    s.selectedAlbumPhotoCount = 5;
    m = menuEnabling(s);
    EXPECT_EQ(captionOf(m, "ThumbnailsRandom"), "Random Thumbnail From ");
    EXPECT_FALSE(*m.value("ThumbnailsRandom").enabled);

    // A library without a password or thumbnail, and a locked one: the lock captions.
    EXPECT_EQ(captionOf(menuEnabling(selected("d", "2", "", "")), "ThumbnailsAddAThumbnail"), "Add A Thumbnail...");
    // A locked library with a password record shows "Unlock Library..." on the lock item.
    EXPECT_EQ(captionOf(menuEnabling(selected("d", "2", "r", "true")), "PasswordsLockLibrary"), "Unlock Library...");
    // A missing library leaves the row captions as they were.
    EXPECT_EQ(captionOf(menuEnabling(selected("n/a", "", "", "")), "PasswordsLockLibrary"), "(unset)");
}
