/*
 * Checks App's small helpers: file and folder validity, greater and lesser of two ints, entity
 * unescaping and reading a string value for a key from property-list text.
 */
#include "TestHome.h"
#include "core/App.h"

namespace {

class HelperTest : public TestHome {};

TEST_F(HelperTest, ValidFileAndFolder)
{
    const FolderItem folder(makeDir("f"));
    const FolderItem file(writeFile("f/x", "x"));
    // Only an existing folder is a valid folder and only an existing file a valid file; nil and
    // missing items are neither.
    EXPECT_TRUE(App()->validFolder(folder));
    EXPECT_FALSE(App()->validFolder(file));
    EXPECT_TRUE(App()->validFile(file));
    EXPECT_FALSE(App()->validFile(folder));
    EXPECT_FALSE(App()->validFile(FolderItem()));
    EXPECT_FALSE(App()->validFolder(FolderItem()));
    EXPECT_FALSE(App()->validFile(folder.child("missing")));
}

TEST(Helpers, GreaterAndLesser)
{
    EXPECT_EQ(App()->greaterOf(-5, 3), 3);
    EXPECT_EQ(App()->lesserOf(-5, 3), -5);
    EXPECT_EQ(App()->lesserOf(7, 7), 7);
    // The two extremes of int compare correctly.
    EXPECT_EQ(App()->greaterOf(INT_MIN, INT_MAX), INT_MAX);
}

TEST(Helpers, CleanText)
{
    EXPECT_EQ(App()->cleanText("plain"), "plain");
    EXPECT_EQ(App()->cleanText("Fun &amp; Games &lt;1&gt;"), "Fun & Games <1>");
    // An entity produced by unescaping "&amp;" is unescaped again, so "&amp;lt;" ends as "<". In
    // "&lt;gt;" the leftover "gt;" has no ampersand and stays.
    EXPECT_EQ(App()->cleanText("&amp;lt;"), "<");
    EXPECT_EQ(App()->cleanText("&lt;gt;"), "<gt;");
}

TEST(Helpers, ExtractValueForKey)
{
    const QString plist = "<dict>\n\t<key>Names</key>\n\t<string>Long</string>\n"
                          "\t<key>Name</key>\n\t<string>Trip</string>\n"
                          "\t<key>Empty</key>\n\t<string></string>\n"
                          "\t<key>CR</key>\r\t<string>x</string>\n"
                          "\t<key>Broken</key>\n\t<string";
    struct Case {
        int start;
        const char* key;
        const char* expected;
    };
    // The whole key must match: "Name" does not hit the earlier "Names", and "name" fails on
    // letter case. An empty string, a CR after the key and an unterminated string each give "".
    // Start 70 lies past the Names entry, and start 0 behaves like 1.
    const Case cases[] = {
        {1, "Name", "Trip"}, {1, "Names", "Long"}, {1, "Empty", ""},  {1, "CR", ""},
        {1, "name", ""},     {1, "Broken", ""},    {70, "Names", ""}, {0, "Name", "Trip"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(App()->extractValueForKey(c.start, plist, c.key), c.expected) << c.key;
    // The overload without a start searches the whole text.
    EXPECT_EQ(App()->extractValueForKey(plist, "Name"), "Trip");
}

} // namespace
