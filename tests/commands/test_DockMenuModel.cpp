// The tray menu's model over the preference bits, the list and the applications.
#include "commands/DockMenuModel.h"
#include "core/MainModulePrefs.h"
#include "framework/FileName.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace DockMenu;

namespace {
// Collects the item texts in order, so a whole model compares against one string list.
QStringList texts(const Model& m)
{
    QStringList t;
    for (const Item& item : m.items)
        t << item.text;
    return t;
}

// Stands in for the running system; the State's callbacks capture this Fixture, so it has to
// outlive every State and Model built from it.
struct Fixture {
    QString front = QStringLiteral("ShvK");
    QSet<LaunchApp> running;
    bool aperture = false;
    // Counts calls to apertureFound, for the check that a build asks it once.
    int apertureAsked = 0;

    // The three callbacks read the Fixture's fields when build calls them, not when the State is
    // made, so fields set after this call still count.
    State state(int prefs, QList<Row> rows, std::optional<SelectedRow> selected, bool defaultLibrary = true)
    {
        State s;
        s.prefs = prefs;
        s.rows = rows;
        s.selected = selected;
        s.defaultLibraryExists = defaultLibrary;
        s.frontApp = [this] { return front; };
        s.running = [this](LaunchApp app) { return running.contains(app); };
        s.apertureFound = [this] {
            ++apertureAsked;
            return aperture;
        };
        return s;
    }
};
} // namespace

TEST(DockMenuModel, GroupsBySettingsListAndApplications)
{
    // Creator codes are globals; iPhoto's becomes "iPho", which the "iPhoto in front" case below
    // sets as the front application.
    MainModule::iPhotoCreatorCode = QStringLiteral("iPho");
    MainModule::iMovieCreatorCode = QStringLiteral("spls");
    MainModule::iDVDCreatorCode = QStringLiteral("iDVD");
    MainModule::iWebCreatorCode = QStringLiteral("iweb");
    MainModule::apertureCreatorCode = QStringLiteral("fstp");
    // Trip has its second field true and "Old & Gone" false; with bit 2 clear the false row is
    // left out of the items but still counted in libCount.
    const QList<Row> rows{{QStringLiteral("Trip"), true}, {QStringLiteral("Old & Gone"), false}};
    const SelectedRow found{true, false}, emptyFolder{true, true}, missing{false, false};
    // 253 is 1+4+8+16+32+64+128, so bit 2 is clear; traced through the first case it gives the
    // shown rows, Default Library, the four applications and a quit item for running iDVD, each
    // group split by a separator, with no Aperture item because bit 256 is off.
    const struct {
        const char* what;
        int prefs;
        QList<Row> rows;
        std::optional<SelectedRow> selected;
        bool defaultLibrary;
        QSet<LaunchApp> running;
        QString front;
        bool aperture;
        QStringList items;
        int libCount;
    } cases[] = {
        {"factory 253",
         253,
         rows,
         found,
         true,
         {LaunchApp::iDVD},
         "ShvK",
         true,
         {"Trip", "-", "Default Library", "-", "iPhoto", "iMovie", "iDVD", "iWeb", "-", "Quit iDVD"},
         2},
        {"placeholder row only",
         253,
         {},
         found,
         true,
         {},
         "ShvK",
         false,
         {"Default Library", "-", "iPhoto", "iMovie", "iDVD", "iWeb"},
         0},
        {"unmounted shown, no default library",
         1 | 2,
         rows,
         missing,
         false,
         {},
         "ShvK",
         false,
         {"Trip", "Old & Gone"},
         2},
        {"every row missing, bit 2 clear",
         1 | 4 | 8,
         {{QStringLiteral("A"), false}},
         missing,
         true,
         {},
         "ShvK",
         false,
         {"-", "Default Library"},
         1},
        {"selected library missing: quit follows with no separator",
         253,
         rows,
         missing,
         false,
         {LaunchApp::iPhoto},
         "ShvK",
         false,
         {"Trip", "Quit iPhoto"},
         2},
        {"empty folder: iPhoto only", 253 | 256, rows, emptyFolder, false, {}, "ShvK", true, {"Trip", "-", "iPhoto"}, 2},
        {"no row selected: no applications", 253, rows, std::nullopt, false, {}, "ShvK", false, {"Trip"}, 2},
        {"iPhoto in front",
         8 | 32,
         {},
         found,
         false,
         {LaunchApp::iPhoto, LaunchApp::Aperture},
         "iPho",
         false,
         {"Quit iPhoto", "Quit Aperture"},
         0},
        {"Aperture bit with Aperture found", 256, {}, found, false, {}, "ShvK", true, {"Aperture"}, 0},
    };
    // Each case gets a fresh Fixture, so running applications and the Aperture answer never carry
    // over.
    for (const auto& c : cases) {
        Fixture f;
        f.running = c.running;
        f.front = c.front;
        f.aperture = c.aperture;
        const Model m = build(f.state(c.prefs, c.rows, c.selected, c.defaultLibrary));
        EXPECT_EQ(texts(m), c.items) << c.what;
        EXPECT_EQ(m.libCount, c.libCount) << c.what;
    }
}

TEST(DockMenuModel, ItemsCarryTheirActions)
{
    Fixture f;
    // iWeb running makes the last item its quit action.
    f.running = {LaunchApp::iWeb};
    // Rows named like an application and like the Default Library item, one with its second field
    // false, and one whose name is not valid UTF-8.
    const QList<Row> rows{{QStringLiteral("iPhoto"), true},
                          {QStringLiteral("Default Library"), true},
                          {QStringLiteral("Fotos ÆØÅ"), false},
                          {FileName::decode("Bad\xFF"), true}};
    // Bit 2 added to 253 keeps the unavailable row, so the four rows take items 0 to 3, a
    // separator item 4 and Default Library item 5.
    const Model m = build(f.state(253 | 2, rows, SelectedRow{true, false}));
    // Library names that read like commands still launch themselves.
    EXPECT_EQ(m.items[0].action, (Action{Action::Library, LaunchApp::iPhoto, QStringLiteral("iPhoto")}));
    EXPECT_EQ(m.items[1].action, (Action{Action::Library, LaunchApp::iPhoto, QStringLiteral("Default Library")}));
    EXPECT_EQ(m.items[2].text, QStringLiteral("Fotos ÆØÅ"));
    // An unavailable row stays listed, but disabled and in italics.
    EXPECT_FALSE(m.items[2].enabled);
    EXPECT_TRUE(m.items[2].italic);
    // A name that is not UTF-8 shows its bad byte escaped and launches by its own bytes.
    EXPECT_EQ(m.items[3].text, QStringLiteral("Bad\\xFF"));
    EXPECT_EQ(m.items[3].action.entryName, FileName::decode("Bad\xFF"));
    EXPECT_EQ(m.items[5].action.kind, Action::DefaultLibrary);
    EXPECT_EQ(m.items.last().action, (Action{Action::Quit, LaunchApp::iWeb, {}}));
    EXPECT_EQ(f.apertureAsked, 1); // asked even while its bit is off
    // Qt menus read a single & as a mnemonic marker, so shownText doubles it to show the character
    // itself.
    EXPECT_EQ(shownText(QStringLiteral("Tom & Jerry")), QStringLiteral("Tom && Jerry"));
}
