// Titles and enabling of the status menu's items by tag.
#include "companions/menu/FixedItems.h"
#include "companions/menu/LibraryMenu.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace FixedItems;

namespace {

// The test world for FixedItems. context() returns a Context whose isRunning lambda captures this
// World. The Context must not outlive it, and changes to running made after context() show in
// later state() calls.
struct World {
    QSet<QString> running;
    // With allFound false, the five iApp and Aperture bundle paths stay empty. Shelvana's path is
    // set in every case, so "not found" cases never cover Shelvana.
    Context context(bool pwMode, bool allFound = true) const
    {
        Context c;
        if (allFound) {
            c.iPhoto = "/Applications/iPhoto.app";
            c.iMovie = "/Applications/iMovie HD.app";
            c.iDVD = "/Applications/iDVD.app";
            c.iWeb = "/Applications/iWeb.app";
            c.aperture = "/Applications/Aperture.app";
        }
        c.shelvana = "/Applications/Shelvana.app";
        c.pwMode = pwMode;
        // This captures this rather than a copy of running. TitleAndActionTestOneName relies on
        // that: it changes w.running after building the Context.
        c.isRunning = [this](const QString& name) { return running.contains(name); };
        return c;
    }
};

TEST(FixedItems, TitlesAndEnabling)
{
    // In each case, title "" means the tag gets no title from state(), as with the library and
    // Always tags. The expectations show that iPhoto and iDVD keep their names when their bundles
    // are not found, while iMovie's title becomes "Launch ". A running iDVD is enabled even when
    // not found. With the password window open, application items are disabled, except Shelvana.
    // Running names match case-sensitively.
    const struct {
        const char* what;
        int tag;
        QSet<QString> running;
        bool pwMode, allFound;
        QString title;
        bool enabled;
    } cases[] = {
        {"library item", LibraryMenu::ResolvedLibrary, {}, false, true, "", true},
        {"library item, iPhoto not found", LibraryMenu::ResolvedLibrary, {}, false, false, "", false},
        {"library item, password window open", LibraryMenu::ResolvedLibrary, {}, true, true, "", false},
        {"not found item", LibraryMenu::Unresolved, {}, false, true, "", false},
        {"About and the like", Always, {}, true, true, "", true},
        {"iPhoto stopped", IPhoto, {}, false, true, "Launch iPhoto", true},
        {"iPhoto running", IPhoto, {"iPhoto"}, false, true, "Quit iPhoto", true},
        {"iPhoto running, window open", IPhoto, {"iPhoto"}, true, true, "Quit iPhoto", false},
        {"iPhoto not found", IPhoto, {}, false, false, "Launch iPhoto", false},
        {"iMovie by its bundle's name", IMovie, {}, false, true, "Launch iMovie HD", true},
        {"iMovie running", IMovie, {"iMovie HD"}, false, true, "Quit iMovie HD", true},
        {"iMovie not found", IMovie, {"iMovie"}, false, false, "Launch ", false},
        {"iDVD stopped", IDVD, {}, false, true, "Launch iDVD", true},
        {"iDVD not found", IDVD, {}, false, false, "Launch iDVD", false},
        {"iDVD not found but running", IDVD, {"iDVD"}, false, false, "Quit iDVD", true},
        {"iWeb, window open", IWeb, {}, true, true, "Launch iWeb", false},
        {"Aperture running", Aperture, {"Aperture"}, false, true, "Quit Aperture", true},
        {"Shelvana stopped", Shelvana, {}, false, true, "Launch Shelvana", true},
        {"Shelvana running, window open", Shelvana, {"Shelvana"}, true, true, "Quit Shelvana", true},
        {"names are exact", IPhoto, {"iphoto"}, false, true, "Launch iPhoto", true},
    };
    // Each case gets a fresh World, so one case's running set never carries into the next.
    for (const auto& c : cases) {
        World w;
        w.running = c.running;
        // The Context points into w, which lives through the whole loop body, so the lambda never
        // outlives it.
        const State s = state(c.tag, w.context(c.pwMode, c.allFound));
        EXPECT_EQ(s.title, c.title) << c.what;
        EXPECT_EQ(s.enabled, c.enabled) << c.what;
    }
}

// A renamed bundle: the title and the action test the same name.
TEST(FixedItems, TitleAndActionTestOneName)
{
    World w;
    Context c = w.context(false);
    // The name comes from the bundle path without folder or ".app". "/Applications/iPhoto 8.app"
    // gives "iPhoto 8".
    c.iPhoto = "/Applications/iPhoto 8.app";
    EXPECT_EQ(appName(IPhoto, c), "iPhoto 8");
    // Only "iPhoto" runs, which is not the bundle's name "iPhoto 8", so the item still offers to
    // launch.
    w.running = {"iPhoto"};
    EXPECT_EQ(state(IPhoto, c).title, "Launch iPhoto 8");
    w.running = {"iPhoto 8"};
    EXPECT_EQ(state(IPhoto, c).title, "Quit iPhoto 8");
    // Shelvana's name and bundle come from c.shelvana, which context() always sets.
    EXPECT_EQ(appName(Shelvana, c), "Shelvana");
    EXPECT_EQ(bundleOf(Shelvana, c), "/Applications/Shelvana.app");
}

TEST(FixedItems, LayoutHoldsEveryApplicationOnce)
{
    QList<int> tags;
    QList<Command> commands;
    for (const Item& item : layout()) {
        // Only tags above Always are collected. The expected list shows these are exactly the six
        // application tags, each once, in menu order.
        if (item.tag > Always)
            tags << item.tag;
        if (item.command != Command::None)
            commands << item.command;
    }
    EXPECT_EQ(tags, (QList<int>{IPhoto, IMovie, IDVD, IWeb, Aperture, Shelvana}));
    EXPECT_EQ(commands, (QList<Command>{Command::About, Command::Preferences, Command::Quit}));
    // The layout must not both begin and end with a separator.
    EXPECT_FALSE(layout().first().isSeparator() && layout().last().isSeparator());
}

} // namespace
