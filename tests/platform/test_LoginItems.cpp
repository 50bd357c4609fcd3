/*
 * Checks LoginItems against a private test home, where entries live as .desktop files in
 * ~/.config/autostart. Each test writes through one LoginItems and counts or reads through a fresh
 * one, so what is checked is the state on disk, not the writer's memory. Other entries are written
 * by hand to cover other programs' files, deleted bundles and entries the desktop switched off.
 */
#include "StubBundles.h"
#include "TestHome.h"
#include "platform/LoginItems.h"

#include <QDir>
#include <QFile>

namespace {

class LoginItemsTest : public TestHome {
protected:
    // The autostart folder in the test home; the last test clears it between its cases.
    QString autostart() const { return home() + "/.config/autostart"; }
};

} // namespace

TEST_F(LoginItemsTest, AddedItemIsFoundByBundlePathAndRemovedAlone)
{
    const QString menu = makeStubBundle(home() + "/My Apps", {.name = "Shelvana Menu", .creator = "ShvM"});
    LoginItems items;
    EXPECT_EQ(items.Count(), 0);
    ASSERT_TRUE(items.AddFile(menu, false));
    ASSERT_TRUE(items.AddFile(menu, false)); // a second entry for the same bundle

    // A new LoginItems reads the folder again, so a count of 2 shows that both entries reached the
    // disk.
    LoginItems reread;
    ASSERT_EQ(reread.Count(), 2);
    EXPECT_EQ(reread.File(0), menu);
    EXPECT_EQ(reread.File(1), menu);
    // An index past the end gives an empty path rather than failing.
    EXPECT_EQ(reread.File(2), QString());
    EXPECT_TRUE(reread.Remove(0));
    EXPECT_EQ(LoginItems().Count(), 1);
    // An out-of-range index removes nothing and returns false.
    EXPECT_FALSE(reread.Remove(5));
}

TEST_F(LoginItemsTest, EntriesOfOtherProgramsAndDeletedBundlesHaveNoFile)
{
    const QString gone = makeStubBundle(home() + "/Apps", {.name = "Gone", .creator = "gone"});
    ASSERT_TRUE(LoginItems().AddFile(gone, false));
    QDir(gone).removeRecursively();
    writeFile(".config/autostart/other.desktop", "[Desktop Entry]\nType=Application\nExec=/usr/bin/true\n");
    const QString hidden = makeStubBundle(home() + "/Apps", {.name = "Hidden", .creator = "hddn"});
    writeFile(".config/autostart/hidden.desktop",
              ("[Desktop Entry]\nExec=\"" + hidden + "/Contents/MacOS/Hidden\"\nHidden=true\n").toUtf8());

    LoginItems items;
    // All three entries count, yet none yields a bundle path: the bundle is gone, the Exec names
    // no bundle, or the entry is hidden.
    ASSERT_EQ(items.Count(), 3);
    for (int i = 0; i < items.Count(); ++i)
        EXPECT_EQ(items.File(i), QString()) << i;
}

TEST_F(LoginItemsTest, BundleWithoutExecutableIsNotAdded)
{
    EXPECT_FALSE(LoginItems().AddFile(home() + "/Nothing.app", false));
    // QDir's count includes "." and "..", so more than 2 would mean a real entry was written.
    EXPECT_FALSE(QDir(autostart()).exists() && QDir(autostart()).count() > 2);
}

// An entry the desktop switched off is no login item; adding the bundle again
// switches that entry back on rather than adding a second one.
TEST_F(LoginItemsTest, SwitchedOffEntryCountsAsAbsentAndAddingSwitchesItOn)
{
    const QString menu = makeStubBundle(home() + "/Apps", {.name = "Shelvana Menu", .creator = "ShvM"});
    const struct {
        const char* what;
        const char* line;
    } cases[] = {
        {"desktop switch", "X-GNOME-Autostart-enabled=false"},
        {"hidden", "Hidden=true"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(autostart()).removeRecursively();
        writeFile(".config/autostart/menu.desktop", ("[Desktop Entry]\nType=Application\nExec=\"" + menu
                                                     + "/Contents/MacOS/Shelvana Menu\"\n" + c.line + "\n")
                                                        .toUtf8());
        LoginItems items;
        ASSERT_EQ(items.Count(), 1);
        EXPECT_EQ(items.File(0), QString());
        // Adding the bundle rewrites the switched-off entry: the count stays 1, and the entry now
        // yields the bundle path.
        ASSERT_TRUE(items.AddFile(menu, false));
        LoginItems reread;
        ASSERT_EQ(reread.Count(), 1);
        EXPECT_EQ(reread.File(0), menu);
    }
}
