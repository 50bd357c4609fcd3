/*
 * Table-driven tests of the search page's rules. They cover how the stored list of search
 * locations splits and joins at colons, and which paths may be stored or searched. They also cover
 * which location buttons are on for a given number of ticks and selection, the results button's
 * caption, and the context menu's items and the commands their text stands for. The last test
 * covers how the folder is taken from a line that a search found. Each test walks a table of cases
 * and tags any failure with that case's path or description.
 */
#include "search/SearchButtons.h"
#include "search/SearchCandidate.h"
#include "search/SearchList.h"
#include "search/SearchMenu.h"

#include <gtest/gtest.h>

TEST(SearchList, StoredFormRoundTrip)
{
    const struct {
        const char* what;
        QString stored;
        QStringList locations;
        // What join writes back for the split locations, which need not be the stored text itself.
        QString storedAgain;
    } cases[] = {
        {"nothing", "", {}, ""},
        {"one", "/home/me", {"/home/me"}, "/home/me"},
        {"two in order", "/srv/photos:/media/Blüten", {"/srv/photos", "/media/Blüten"}, "/srv/photos:/media/Blüten"},
        {"hand-edited empty parts", "::/a::/b:", {"/a", "/b"}, "/a:/b"},
        {"blanks and quotes kept",
         "/x/it's here:/y/$HOME \"z\"",
         {"/x/it's here", "/y/$HOME \"z\""},
         "/x/it's here:/y/$HOME \"z\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SearchList::split(c.stored), c.locations) << c.what;
        EXPECT_EQ(SearchList::join(c.locations), c.storedAgain) << c.what;
    }
}

// A colon cannot be stored because it separates stored locations. Searching needs an absolute
// path, so "-delete", "Pictures" and "" fail while "/-name" passes, even though all of them can be
// stored.
TEST(SearchList, WhatMayBeStoredAndSearched)
{
    const struct {
        QString path;
        bool storable;
        bool searchable;
    } cases[] = {
        {"/home/me/Pictures", true, true},
        {"/home/me/a:b", false, true},
        {"-delete", true, false},
        {"Pictures", true, false},
        {"", true, false},
        {"/-name", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SearchList::canStore(c.path), c.storable) << qPrintable(c.path);
        EXPECT_EQ(SearchList::canSearch(c.path), c.searchable) << qPrintable(c.path);
    }
}

TEST(SearchButtons, LocationsByTicksAndSelection)
{
    using L = SearchButtons::Locations;
    const struct {
        const char* what;
        int ticked, rows;
        bool selected;
        // Compared whole, in the order the comment gives. Check All is off only when every row of
        // a non-empty list is ticked. Clear All and search need a tick, and remove needs a
        // selection.
        L expected; // check all, clear all, search, remove
    } cases[] = {
        {"empty list", 0, 0, false, {true, false, false, false}},
        {"none ticked, one selected", 0, 3, true, {true, false, false, true}},
        {"some ticked", 1, 3, false, {true, true, true, false}},
        {"all ticked", 3, 3, true, {false, true, true, true}},
        {"the only row ticked", 1, 1, false, {false, true, true, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SearchButtons::forLocations(c.ticked, c.rows, c.selected), c.expected) << c.what;
}

TEST(SearchButtons, ResultsCaptionFollowsTheInListCell)
{
    // Only the exact text "No" gives the add caption. Another letter case, a trailing blank or an
    // empty cell all give the reveal caption.
    EXPECT_EQ(SearchButtons::resultsCaption("No"), "Add to Library List");
    for (const char* other : {"Yes", "", "no", "No "})
        EXPECT_EQ(SearchButtons::resultsCaption(other), "Reveal in Library List") << other;
}

// "-" stands for a separator. With no row on the results page the menu is empty, whatever the
// other fields hold.
TEST(SearchMenu, ItemsByPageAndSelection)
{
    using C = SearchMenu::Context;
    const QString add = "Add to Library List";
    const struct {
        const char* what;
        C context;
        QStringList items;
    } cases[] = {
        {"locations, nothing selected, only Check All",
         {0, false, false, true, false, ""},
         {"Check All", "-", "Add..."}},
        {"locations, nothing selected, no button", {0, false, false, false, false, ""}, {"Add..."}},
        {"locations, unticked row",
         {0, true, false, true, true, ""},
         {"Reveal In Finder", "Open In Finder", "Remove Search Location", "-", "Check", "Check All", "Clear All", "-",
          "Add..."}},
        {"locations, ticked row, all ticked",
         {0, true, true, false, true, ""},
         {"Reveal In Finder", "Open In Finder", "Remove Search Location", "-", "Clear", "Clear All", "-", "Add..."}},
        {"results, a row", {1, true, false, false, false, add}, {"Reveal In Finder", "-", add}},
        {"results, no row", {1, false, false, true, true, add}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SearchMenu::items(c.context), c.items) << c.what;
}

// The whole item text must match, ignoring case, so "Add" without its dots and "" give None.
TEST(SearchMenu, CommandsIgnoreLetterCase)
{
    using Cmd = SearchMenu::Command;
    const struct {
        const char* item;
        Cmd command;
    } cases[] = {
        {"Reveal In Finder", Cmd::RevealInFinder},
        {"open in finder", Cmd::OpenInFinder},
        {"Remove Search Location", Cmd::RemoveLocation},
        {"Check", Cmd::Check},
        {"CLEAR", Cmd::Clear},
        {"Check All", Cmd::CheckAll},
        {"Clear All", Cmd::ClearAll},
        {"Reveal in Library List", Cmd::RevealInLibraryList},
        {"Add To Library List", Cmd::AddToLibraryList},
        {"Add...", Cmd::Add},
        {"Add", Cmd::None},
        {"", Cmd::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SearchMenu::commandFor(c.item), c.command) << c.item;
}

// Only a last component spelt exactly "AlbumData.xml" yields a folder. A doubled slash collapses,
// a file at the root gives "/", newlines, quotes and $ are kept, and an error line from find gives
// "".
TEST(SearchCandidate, FolderOfAFoundPath)
{
    const struct {
        QString found;
        QString folder;
    } cases[] = {
        {"/home/me/Lib/AlbumData.xml", "/home/me/Lib"},
        {"/home/me//Lib/AlbumData.xml", "/home/me/Lib"},
        {"/AlbumData.xml", "/"},
        {"/a\nb/-x 'q' $y/AlbumData.xml", "/a\nb/-x 'q' $y"},
        {"/home/me/Lib/OldAlbumData.xml", ""},
        {"/home/me/Lib/albumdata.xml", ""},
        {"find: '/root': Permission denied", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SearchCandidate::folderOf(c.found), c.folder) << qPrintable(c.found);
}
