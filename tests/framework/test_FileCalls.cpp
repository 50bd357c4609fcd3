// Where a link points, as the system reads it.
#include "QtPrinters.h"
#include "TestHome.h"
#include "framework/FileCalls.h"

using FileCallsTest = TestHome;

// A link's text is read against the real folder that holds the link, so a ".."
// after a linked folder leaves the folder that link leads to, never the one its
// name stands in.
TEST_F(FileCallsTest, ALinkPointsWhereTheSystemReadsIt)
{
    const QString real = FileCalls::realPath(home());
    makeDir("Sync/Prefs");
    makeDir("Sync/dotfiles");
    makeDir("Library");
    FileCalls::makeLink("../Sync/Prefs", home() + "/Library/Preferences");
    const struct {
        const char* what;
        QString link; // in $HOME
        QString says;
        QString target;
    } cases[] = {
        {"absolute", "Library/abs", home() + "/Sync/Prefs/x.plist", real + "/Sync/Prefs/x.plist"},
        {"relative", "Library/rel", "../Sync/x.plist", real + "/Sync/x.plist"},
        {"relative, in a linked folder", "Library/Preferences/up", "../dotfiles/x.plist",
         real + "/Sync/dotfiles/x.plist"},
        {"to a folder", "Library/Preferences/folder", "..", real + "/Sync"},
        {"into a missing folder, as it reads", "Library/Preferences/gone", "../Missing/x.plist",
         real + "/Sync/Prefs/../Missing/x.plist"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(FileCalls::makeLink(c.says, home() + "/" + c.link)) << c.what;
        EXPECT_EQ(FileCalls::linkTarget(home() + "/" + c.link), c.target) << c.what;
    }
    EXPECT_EQ(FileCalls::linkTarget(home() + "/Sync"), QString()) << "no link";
}
