// The context menus' items and the column sorting they choose.
#include "commands/ContextMenus.h"

#include <gtest/gtest.h>

using namespace ContextMenus;

namespace {
// Unmarked items carry these two no-break spaces in front of their label, and the item for the
// stored kind carries this bullet in their place.
const QString nb2 = QString(2, QChar(0x00A0));
const QString dot = QString(QChar(0x2022));

// Builds a LibraryRow from Latin-1 texts with the first field fixed to true and the last to false;
// record and locked default to empty and "false", so each case passes only what it varies.
LibraryRow row(const char* found, const char* code, const char* record = "", const char* locked = "false")
{
    return {true,
            QString::fromLatin1(found),
            QString::fromLatin1(code),
            QString::fromLatin1(record),
            QString::fromLatin1(locked),
            false};
}
} // namespace

TEST(ContextMenus, HeadingMenuMarksTheCurrentKind)
{
    // Column 0 lists kinds 0 to 3 and then No Sort; stored kind 1 puts the bullet on the second
    // label, "Actual Folder Name", and leaves the other four with their no-break spaces.
    EXPECT_EQ(headerMenu(0, 1),
              (QStringList{nb2 + "Library Name", dot + "Actual Folder Name", nb2 + "Volume, Library Name",
                           nb2 + "Volume, Actual Folder Name", nb2 + "No Sort"}));
    // Kind -1 marks No Sort. Column 1's No Sort ends in one extra no-break space, and that alone
    // is how sortChoiceFor tells it apart from column 0's, as the checks further down show.
    EXPECT_EQ(headerMenu(1, -1), (QStringList{nb2 + "Date", nb2 + "Group By Month", dot + "No Sort" + QChar(0x00A0)}));
    EXPECT_TRUE(headerMenu(1, 3).isEmpty()); // a stored kind outside the column's

    // Each unmarked item names its column and kind; a marked one names nothing.
    for (int column : {0, 1}) {
        // Kind 3 bullets "Volume, Actual Folder Name" in column 0 and kind 1 bullets "Group By
        // Month" in column 1, so each pass checks one marked item against the unmarked rest.
        for (const QString& item : headerMenu(column, column == 0 ? 3 : 1)) {
            const auto choice = sortChoiceFor(item);
            // A bulleted item maps to no choice at all, so picking the kind already in force
            // changes nothing.
            if (item.startsWith(dot)) {
                EXPECT_FALSE(choice);
            } else {
                ASSERT_TRUE(choice) << qPrintable(item);
                EXPECT_EQ(choice->column, column);
            }
        }
    }
    // The same "No Sort" words resolve to column 0 or to column 1 only by the trailing no-break
    // space.
    EXPECT_EQ(sortChoiceFor(nb2 + "No Sort")->column, 0);
    EXPECT_EQ(sortChoiceFor(nb2 + "No Sort" + QChar(0x00A0))->column, 1);
    EXPECT_EQ(sortChoiceFor(nb2 + "Group By Month")->kind, 1);

    // An x equal to the second argument still falls in column 0; one more puts it in column 1.
    EXPECT_EQ(headingColumnAt(120, 120), 0);
    EXPECT_EQ(headingColumnAt(121, 120), 1);
}

TEST(ContextMenus, LibraryMenuByRowState)
{
    // The four launch items and a separator, as listed when Aperture is not found; the plain case,
    // with apertureFound set, adds "Open With Aperture" before the separator.
    const QStringList launchAll{"Open With iPhoto", "Open With iMovie", "Open With iDVD", "Open With iWeb", "-"};
    const QStringList rowGroup{"Reveal In Finder",           "-", "Delete Library From List", "Rename Library In List",
                               "Create Library Launcher...", "-"};
    // Listed in every state, even with no row selected.
    const QStringList always{"Create A New Library...", "Add An Existing Library To The Library List...", "-"};
    // A default state has no row, so only the always group and the thumbnail toggle appear.
    LibraryMenuState none;
    LibraryMenuState missing;
    // A found text of "n/a" drops every launch item and swaps "Reveal In Finder" for the
    // missing-library help item; thumbnail mode turns the toggle into "Hide Thumbnails".
    missing.row = row("n/a", "");
    missing.thumbNailMode = true;
    LibraryMenuState empty;
    // Code "1" lists only "Open With iPhoto", and libraryMenuAsksForAperture is false for it; code
    // "2" lists every launch item and asks.
    empty.row = row("d", "1");
    LibraryMenuState plain;
    plain.row = row("d", "2");
    plain.apertureFound = true;
    LibraryMenuState thumbs = plain;
    thumbs.thumbNailMode = true;
    // Thumbnail mode with pictureCode "4", album data loaded and 8 photos adds the replace, random
    // and delete thumbnail items after the toggle.
    thumbs.row.pictureCode = QStringLiteral("4");
    thumbs.albumDataLoaded = true;
    thumbs.photoCount = 8;
    LibraryMenuState unlocked;
    // A password record with locked "false" and unlockedProtected 2 gives "Lock Library" without
    // an ellipsis, both password items and both lock-all items.
    unlocked.row = row("d", "2", "rec", "false");
    unlocked.unlockedProtected = 2;
    LibraryMenuState locked;
    // The same record locked gives "Unlock Library..." and "Remove Password..." with ellipses, and
    // only "Lock All Unlocked Libraries".
    locked.row = row("d", "2", "rec", "true");
    locked.thumbNailMode = true;
    locked.unlockedProtected = 2;
    LibraryMenuState registerOnQuit;
    registerOnQuit.row = row("d", "2");
    // With no record this row gets no lock item at all, where the plain row ends in "Lock
    // Library...".
    registerOnQuit.row.isRegisterOnQuitRow = true;

    QStringList missingRowGroup = rowGroup;
    missingRowGroup[0] = QStringLiteral("Help with missing Library...");
    const struct {
        const char* what;
        LibraryMenuState state;
        QStringList items;
    } cases[] = {
        {"no row", none, always + QStringList{"Show Thumbnails"}},
        {"missing library", missing, missingRowGroup + always + QStringList{"Hide Thumbnails"}},
        {"empty folder", empty,
         QStringList{"Open With iPhoto", "-"} + rowGroup + always + QStringList{"Show Thumbnails"}},
        {"plain, Aperture found", plain,
         QStringList{"Open With iPhoto", "Open With iMovie", "Open With iDVD", "Open With iWeb", "Open With Aperture",
                     "-"}
             + rowGroup + always + QStringList{"Show Thumbnails", "-", "Lock Library..."}},
        {"thumbnail mode, own thumbnail", thumbs,
         QStringList{"Open With iPhoto", "Open With iMovie", "Open With iDVD", "Open With iWeb", "Open With Aperture",
                     "-"}
             + rowGroup + always
             + QStringList{"Hide Thumbnails", "Replace Thumbnail...", "Random Thumbnail From This Library",
                           "Delete Thumbnail", "-", "Lock Library..."}},
        {"unlocked protected", unlocked,
         launchAll + rowGroup + always
             + QStringList{"Show Thumbnails", "-", "Lock Library", "Reset Password...", "Remove Password", "-",
                           "Lock All Unlocked Libraries", "Lock All Matching Libraries"}},
        {"locked", locked,
         launchAll + rowGroup + always
             + QStringList{"Hide Thumbnails", "-", "Unlock Library...", "Reset Password...", "Remove Password...", "-",
                           "Lock All Unlocked Libraries"}},
        {"register-on-quit row without password", registerOnQuit,
         launchAll + rowGroup + always + QStringList{"Show Thumbnails"}},
    };
    // Each case compares the whole list in order, separators included, so an item in the wrong
    // group fails the case.
    for (const auto& c : cases)
        EXPECT_EQ(libraryMenu(c.state), c.items) << c.what;
    EXPECT_FALSE(libraryMenuAsksForAperture(empty.row));
    EXPECT_TRUE(libraryMenuAsksForAperture(plain.row));
}

TEST(ContextMenus, InformationMenu)
{
    EXPECT_EQ(infoMenu(QStringLiteral("This Album"), 0), QStringList{"Select In iPhoto"});
    EXPECT_EQ(infoMenu(QStringLiteral("This Event"), -1), QStringList{"Select In iPhoto"});
    EXPECT_EQ(infoMenu(QStringLiteral("The Entire Library"), 12),
              (QStringList{"Select In iPhoto", "-", "Random Thumbnail From The Entire Library\t"}));
}

TEST(ContextMenus, SortingClampsAndFallsBack)
{
    // before is what setLibrarySort is given; kinds, directions and sortedColumn are what must
    // hold afterwards, and sorts is the expected sortNow.
    const struct {
        const char* what;
        SortSettings before;
        int column, kind;
        int kinds[2];
        int directions[2];
        int sortedColumn;
        bool sorts;
    } cases[] = {
        {"a kind for an unsorted column sorts ascending", {{-1, -1}, {0, 0}, -1, -1}, 0, 2, {2, -1}, {1, 0}, 0, true},
        {"another kind keeps a descending column descending", {{0, -1}, {-1, 0}, 0, 0}, 0, 3, {3, -1}, {-1, 0}, 0, true},
        {"No Sort on column 0 while column 1 sorts by date", {{0, 0}, {1, 1}, 0, 0}, 0, -1, {-1, 0}, {0, 1}, 1, true},
        {"No Sort on the only sorted column", {{-1, 1}, {0, -1}, 1, 1}, 1, -1, {-1, -1}, {0, 0}, -1, false},
        {"column 5 acts as column 1; kind 9 stored as 1", {{-1, -1}, {0, 0}, -1, -1}, 5, 9, {-1, 1}, {0, 1}, 1, true},
        {"column -7 is no sort at all", {{2, 1}, {1, -1}, 1, 1}, -7, 0, {-1, -1}, {0, 0}, -1, false},
        {"kind below -1 is no sort", {{1, -1}, {1, 0}, 0, 0}, 0, -5, {-1, -1}, {0, 0}, -1, false},
    };
    // Traced: kind 2 on unsorted column 0 stores 2 with direction 1; column 5 and kind 9 clamp to
    // column 1 and kind 1; No Sort on column 0 falls back to column 1 while it keeps kind 1 and
    // direction 1; a column below 0 or a kind below -1 clears both columns and turns sortNow off.
    for (const auto& c : cases) {
        SortSettings s = c.before;
        setLibrarySort(s, c.column, c.kind);
        EXPECT_EQ(s.kinds[0], c.kinds[0]) << c.what;
        EXPECT_EQ(s.kinds[1], c.kinds[1]) << c.what;
        EXPECT_EQ(s.directions[0], c.directions[0]) << c.what;
        EXPECT_EQ(s.directions[1], c.directions[1]) << c.what;
        EXPECT_EQ(s.sortedColumn, c.sortedColumn) << c.what;
        // headingIndex has to equal sortedColumn in every case, -1 included when nothing sorts.
        EXPECT_EQ(s.headingIndex, c.sortedColumn) << c.what;
        EXPECT_EQ(s.sortNow, c.sorts) << c.what;
    }
}
