// The help-tag tables and the Edit menu's removal of a selection.
#include "commands/EditText.h"
#include "commands/HelpTags.h"

#include <gtest/gtest.h>

TEST(HelpTags, TablesOnAndOff)
{
    const HelpTags::Tags on = HelpTags::mainWindow(true, true, true);
    ASSERT_EQ(on.size(), 13);
    EXPECT_EQ(on[3].second, "Hide additional Library information");
    EXPECT_EQ(on[5].second, "Hide thumbnails");
    EXPECT_EQ(on[7].second, "Show only the Library names in the Libary List");
    EXPECT_EQ(HelpTags::mainWindow(true, false, false)[3].second, "Show additional Library information");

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
