// The help-tag tables and the Edit menu's removal of a selection.
#include "commands/EditText.h"
#include "commands/HelpTags.h"
#include "framework/MenuItems.h"
#include "prefs/PrefsHelpTags.h"

#include <gtest/gtest.h>

TEST(HelpTags, TablesOnAndOff)
{
    // The first argument turns the texts on; the other two pick the Show or Hide wording checked
    // at indices 3, 5 and 7.
    const HelpTags::Tags on = HelpTags::mainWindow(true, true, true);
    ASSERT_EQ(on.size(), 13);
    EXPECT_EQ(on[3].second, "Hide additional Library information");
    EXPECT_EQ(on[5].second, "Hide thumbnails");
    EXPECT_EQ(on[7].second, "Show only the Library names in the Libary List");
    EXPECT_EQ(HelpTags::mainWindow(true, false, false)[3].second, "Show additional Library information");

    // With texts off the table has one entry more, 14, and every text, like those of the other two
    // tables, is empty while the names stay.
    const HelpTags::Tags off = HelpTags::mainWindow(false, true, true);
    ASSERT_EQ(off.size(), 14);
    EXPECT_EQ(off[11].first, "TestButton");
    EXPECT_EQ(off[10].first, "ModeButton(3)");
    EXPECT_EQ(off[12].first, "SelectMB");
    for (const auto& [name, text] : off + HelpTags::infoDrawer(false) + HelpTags::searchWindow(false))
        EXPECT_TRUE(text.isEmpty()) << qPrintable(name);
    EXPECT_EQ(HelpTags::searchWindow(true).last(),
              (QPair<QString, QString>{"totalST", "Total number of Libraries found"}));
}

// A tag that tells which key to hold names it as the menus show it.
TEST(HelpTags, KeysAreNamedAsTheMenusShowThem)
{
    // Asserts the platform's native text first, so the expected tags below hold only where
    // Cmd+Option reads as Ctrl+Alt.
    const QString menuShows = keySequenceFor("Cmd+Option+A").toString(QKeySequence::NativeText);
    ASSERT_EQ(menuShows, "Ctrl+Alt+A");
    QString addTag, defaultsTag;
    for (const auto& [name, text] : HelpTags::mainWindow(true, false, false))
        if (name == "AddMB")
            addTag = text;
    for (const PrefsHelpTags::Tag& tag : PrefsHelpTags::table())
        if (tag.control == "DefaultsPB")
            defaultsTag = tag.text;
    // Each tag must name its modifier as the menus show it: Alt for Option and Ctrl for Command.
    const struct {
        const char* what;
        QString tag;
        QString expected;
    } cases[] = {
        {"the add button (Option)", addTag,
         "Add a new or existing Library to the Library List.  Hold down the Alt key and click this button to "
         "create a new Library."},
        {"Defaults (Command)", defaultsTag,
         "Sets all Preferences on this page to their defaults. Hold down the Ctrl key to set ALL Preferences to "
         "their defaults"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.tag, c.expected) << c.what;
}

// Removal goes by position: with "abc" at both 0 and 3, each start removes only its own copy, and
// a length of zero leaves the text unchanged.
TEST(EditText, RemovesExactlyTheSelection)
{
    const struct {
        const char* text;
        int start, length;
        const char* result;
    } cases[] = {
        {"abcabc", 3, 3, "abc"}, // the earlier occurrence stays
        {"abcabc", 0, 3, "abc"}, // the later one stays
        {"Trip 2009", 4, 0, "Trip 2009"},
        {"Trip", 2, 99, "Tr"}, // a selection past the end stops at it
    };
    for (const auto& c : cases)
        EXPECT_EQ(withoutSelection(QString::fromLatin1(c.text), c.start, c.length), c.result) << c.text;
}
