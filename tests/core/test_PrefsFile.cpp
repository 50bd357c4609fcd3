// "SV Prefs": the 48 lines, their read rules and the round trip through a quit and a start.
#include "TestHome.h"
#include "core/MainModulePrefs.h"
#include "core/PrefsFile.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <functional>
#include <limits>

using namespace MainModule;

namespace {

// Stands in for the system's application lookup: bundles are known by path with
// their creator codes, and a code finds the first known bundle that carries it.
class FakeLocator : public AppLocator {
public:
    // QMap iterates in key order, so validateApp's fallback returns the lexically first path with
    // a matching code, not the first one added.
    QMap<QString, QString> codes; // POSIX path -> creator code

    // The directory is created so the returned FolderItem names something on disk, and its code is
    // recorded for both lookups.
    FolderItem add(const QString& path, const QString& code)
    {
        QDir().mkpath(path);
        codes.insert(path, code);
        return FolderItem(path);
    }
    // The given app is kept when its recorded code matches, ignoring case. Otherwise the first
    // registered path carrying the code is returned, or an empty FolderItem if there is none. For
    // example, the Calculator bundle asked for "spls" fails the first check, and the loop then
    // finds the bundle registered with "spls".
    FolderItem validateApp(const FolderItem& app, const QString& creatorCode) const override
    {
        if (app && getCreatorCode(app).compare(creatorCode, Qt::CaseInsensitive) == 0)
            return app;
        for (auto it = codes.begin(); it != codes.end(); ++it)
            if (it.value().compare(creatorCode, Qt::CaseInsensitive) == 0)
                return FolderItem(it.key());
        return {};
    }
    // An empty item or an unregistered path yields an empty QString, which never equals a
    // non-empty code in validateApp.
    QString getCreatorCode(const FolderItem& app) const override
    {
        return app ? codes.value(app.posixPath()) : QString();
    }
};

const PrefsLimits limits{2, 3, 100, 400};

// Builds a full list of lineCount entries from 1-based keys. Lines not given stay as empty
// QStrings. A key outside 1..lineCount would index out of range.
QStringList fileWith(const QMap<int, QString>& lines)
{
    QStringList all(PrefsFile::lineCount);
    for (auto it = lines.begin(); it != lines.end(); ++it)
        all[it.key() - 1] = it.value();
    return all;
}

class PrefsFileTest : public TestHome {
protected:
    FakeLocator locator;
    // Every fixture read goes through the fake locator and the shared limits. Any line the map
    // does not name is read as empty.
    PrefsWindowState read(const QMap<int, QString>& lines) { return PrefsFile::read(fileWith(lines), limits, locator); }
};

// splitLines is expected to return exactly lineCount entries for any input. Short input is padded
// with empty lines, lines past the 48th are dropped, and a '\n' also ends a line. For example,
// "first\nsecond\r\nthird" gives "first" first and an empty 48th line.
TEST(PrefsFileLines, SplitAlwaysGivesFortyEightLines)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QString line1, line48;
    };
    // "first", then 46 "x" lines, then "last" makes exactly 48 lines, each ending in a carriage
    // return.
    const QByteArray full = QByteArray("first\r") + QByteArray("x\r").repeated(46) + "last\r";
    const Case cases[] = {
        {"empty file", "", "", ""},
        {"short file", "first\rsecond\r", "first", ""},
        {"exact file", full, "first", "last"},
        {"over-long file", full + "extra\rmore\r", "first", "last"},
        {"line feeds from an editor", "first\nsecond\r\nthird", "first", ""},
        {"binary bytes", QByteArray("\x00\xff\xfe\x01\r\x80", 6), QString::fromUtf8(QByteArray("\x00\xff\xfe\x01", 4)),
         ""},
    };
    // QStringList::value returns an empty string for a missing index, so the line checks still
    // report rather than crash if the size check fails.
    for (const auto& c : cases) {
        const QStringList lines = PrefsFile::splitLines(c.bytes);
        EXPECT_EQ(lines.size(), PrefsFile::lineCount) << c.name;
        EXPECT_EQ(lines.value(0), c.line1) << c.name;
        EXPECT_EQ(lines.value(47), c.line48) << c.name;
    }
}

TEST(PrefsFileLines, JoinEndsEveryLineWithACarriageReturn)
{
    QStringList lines(PrefsFile::lineCount, QStringLiteral("v"));
    lines[4] = QStringLiteral("two\rlines");
    // A non-ASCII value must survive, so joinLines' encoding and splitLines' decoding have to
    // agree.
    lines[46] = QStringLiteral("Blüten");
    const QByteArray bytes = PrefsFile::joinLines(lines);
    EXPECT_EQ(bytes.count('\r'), PrefsFile::lineCount);
    EXPECT_FALSE(bytes.contains('\n'));
    EXPECT_TRUE(bytes.endsWith('\r'));
    const QStringList back = PrefsFile::splitLines(bytes);
    EXPECT_EQ(back[4], QString()) << "a value holding a line end must not shift the lines after it";
    EXPECT_EQ(back[5], QStringLiteral("v"));
    EXPECT_EQ(back[46], QStringLiteral("Blüten"));
}

// Every line written at quit is read back at the next start to the same value.
TEST_F(PrefsFileTest, RoundTripOverEveryLine)
{
    // Each bundle is registered with its code so that reading can validate the written path
    // against the expected code and keep it.
    const FolderItem iphoto = locator.add(home() + "/Applications/iPhoto.app", "iPho");
    const FolderItem imovie = locator.add(home() + "/Applications/iMovie HD.app", "Hway");
    const FolderItem idvd = locator.add(home() + "/Applications/iDVD.app", "iDVD");
    const FolderItem iweb = locator.add(home() + "/Applications/iWeb.app", "iweb");
    const FolderItem aperture = locator.add(home() + "/Applications/Aperture.app", "fstp");
    // The comma operator chains the assignments, and each runs in order as its own statement.
    iPhotoApp = iphoto, iMovieApp = imovie, iDVDApp = idvd, iWebApp = iweb, apertureApp = aperture;
    pathMode = 0, whichPrefsPage = 4;
    ReturnKeySelect = false, EnterKeySelect = true, DoubleClickSelect = false, ConfirmDelete = false;
    ColorFeedback = false, HelpTags = false, QuitOnSelect = true, OnSelect = 2, OnStartup = 0;
    librarySortMode = {3, 1}, ResetDefault = true, DockMenuPrefs = 17, launchCount = 41;
    supressTipEmptyFolder = true, supressTipNonLibrary = false, supressTipWelcome = true;
    supressTipRegisterQuit = false, AttemptMountAtStartup = false, QuitOnSelect2 = 2;
    checkVersionAtStartup = false, searchList = "/srv/photos:/media/Blüten";
    saveIPhotoPrefs = true, supressTipAmpersands = true, ShvMMode = true, ShvMLogin = false;
    registerOnQuitLib = home() + "/Library/Preferences/Shelvana/SVList/Family";
    PrefsWindowState state;
    state.mainFrame = {20, 30, 640, 480};
    state.columnWidths = "4.333333*,1*";
    state.selectedEntry = "Family";
    state.drawerOpen = true;
    state.headingIndex = 1;
    state.sortDirection0 = -1, state.sortDirection1 = 1;
    state.listScroll = 7, state.infoListScroll = 3;
    state.thumbNailMode = true, state.libListRowHeight = 50;
    state.searchFrame = WindowFrame{60, 70, 500, 300};
    state.resultsColumnWidths = "200, 300", state.searchListColumnWidths = "*";
    state.searchTab = 2, state.drawerHeight = 250;

    // The lines go through joinLines and splitLines, so the read below sees them exactly as they
    // would come back from the stored bytes.
    const QStringList written = PrefsFile::splitLines(PrefsFile::joinLines(PrefsFile::write(state)));

    // Each row holds the line number, the text expected on that line, and a function that pulls
    // the read-back value out of the state or the globals. readBack is filled only where reading
    // changes the text.
    struct Line {
        int number;
        QString text;
        std::function<QString(const PrefsWindowState&)> value; // the value as read back
        QString readBack = {};                                 // when it differs from the text
    };
    // These render values in the file's own text forms, so every comparison in the table is a text
    // comparison.
    const auto b = [](bool v) { return bStr(v); };
    const auto n = [](int v) { return QString::number(v); };
    // Two rows differ from a plain copy. The column widths are read back joined by ", "
    // ("4.333333*, 1*"). LockiApps is written as "false", and the scramble below sets it true, yet
    // it still reads back false.
    const std::vector<Line> table = {
        {1, "20,30,640,480",
         [](auto& s) {
             return QString("%1,%2,%3,%4")
                 .arg(s.mainFrame.top)
                 .arg(s.mainFrame.left)
                 .arg(s.mainFrame.width)
                 .arg(s.mainFrame.height);
         }},
        {2, "4.333333*,1*", [](auto& s) { return s.columnWidths; }, "4.333333*, 1*"},
        {3, iphoto.posixPath(), [](auto&) { return iPhotoApp.posixPath(); }},
        {4, imovie.posixPath(), [](auto&) { return iMovieApp.posixPath(); }},
        {5, "Family", [](auto& s) { return s.selectedEntry; }},
        {6, "0", [&](auto&) { return n(pathMode); }},
        {7, "true", [&](auto& s) { return b(s.drawerOpen); }},
        {8, "4", [&](auto&) { return n(whichPrefsPage); }},
        {9, "false", [&](auto&) { return b(ReturnKeySelect); }},
        {10, "true", [&](auto&) { return b(EnterKeySelect); }},
        {11, "false", [&](auto&) { return b(DoubleClickSelect); }},
        {12, "false", [&](auto&) { return b(ConfirmDelete); }},
        {13, "false", [&](auto&) { return b(ColorFeedback); }},
        {14, "false", [&](auto&) { return b(HelpTags); }},
        {15, "true", [&](auto&) { return b(QuitOnSelect); }},
        {16, "2", [&](auto&) { return n(OnSelect); }},
        {17, "0", [&](auto&) { return n(OnStartup); }},
        {18, "1", [&](auto& s) { return n(s.headingIndex); }},
        {19, "-1,1", [&](auto& s) { return n(s.sortDirection0) + "," + n(s.sortDirection1); }},
        {20, "3,1", [&](auto&) { return n(librarySortMode[0]) + "," + n(librarySortMode[1]); }},
        {21, "true", [&](auto&) { return b(ResetDefault); }},
        {22, "17", [&](auto&) { return n(DockMenuPrefs); }},
        {23, "41", [&](auto&) { return n(launchCount - 1); }}, // each start counts one more
        {24, "true", [&](auto&) { return b(supressTipEmptyFolder); }},
        {25, "false", [&](auto&) { return b(supressTipNonLibrary); }},
        {26, "true", [&](auto&) { return b(supressTipWelcome); }},
        {27, "false", [&](auto&) { return b(supressTipRegisterQuit); }},
        {28, "false", [&](auto&) { return b(AttemptMountAtStartup); }},
        {29, "7;3", [&](auto& s) { return n(s.listScroll) + ";" + n(s.infoListScroll); }},
        {30, idvd.posixPath(), [](auto&) { return iDVDApp.posixPath(); }},
        {31, "true", [&](auto& s) { return b(s.thumbNailMode); }},
        {32, "50", [&](auto& s) { return n(s.libListRowHeight); }},
        {33, "2", [&](auto&) { return n(QuitOnSelect2); }},
        {34, "false", [&](auto&) { return b(LockiApps); }},
        {35, "false", [&](auto&) { return b(checkVersionAtStartup); }},
        {36, "/srv/photos:/media/Blüten", [](auto&) { return searchList; }},
        {37, "60,70,500,300",
         [](auto& s) {
             return QString("%1,%2,%3,%4")
                 .arg(s.searchFrame->top)
                 .arg(s.searchFrame->left)
                 .arg(s.searchFrame->width)
                 .arg(s.searchFrame->height);
         }},
        {38, "200, 300", [](auto& s) { return s.resultsColumnWidths; }},
        {39, "*", [](auto& s) { return s.searchListColumnWidths; }},
        {40, "2", [&](auto& s) { return n(*s.searchTab); }},
        {41, iweb.posixPath(), [](auto&) { return iWebApp.posixPath(); }},
        {42, "true", [&](auto&) { return b(saveIPhotoPrefs); }},
        {43, "250", [&](auto& s) { return n(s.drawerHeight); }},
        {44, "true", [&](auto&) { return b(supressTipAmpersands); }},
        {45, "true", [&](auto&) { return b(ShvMMode); }},
        {46, "false", [&](auto&) { return b(ShvMLogin); }},
        {47, registerOnQuitLib, [](auto&) { return registerOnQuitLib; }},
        {48, aperture.posixPath(), [](auto&) { return apertureApp.posixPath(); }},
    };
    // Only the size is checked. The rows are written in order 1..48 by hand, so a row left out or
    // doubled shows up here.
    ASSERT_EQ(table.size(), size_t(PrefsFile::lineCount));
    for (const auto& line : table)
        EXPECT_EQ(written[line.number - 1], line.text) << "written line " << line.number;

    // A start with every variable scrambled reads the same values back.
    iPhotoApp = iMovieApp = iDVDApp = iWebApp = apertureApp = FolderItem();
    // Each value below differs from the written one, so a line that reading skipped would leave a
    // mismatch. For example, pathMode 3 against "0" and LockiApps true against "false".
    pathMode = 3, whichPrefsPage = 0, ReturnKeySelect = true, EnterKeySelect = false;
    DoubleClickSelect = ConfirmDelete = ColorFeedback = HelpTags = true, QuitOnSelect = false;
    OnSelect = OnStartup = 9, librarySortMode = {0, 0}, ResetDefault = false, DockMenuPrefs = 0;
    launchCount = 0, supressTipEmptyFolder = supressTipWelcome = false, supressTipNonLibrary = true;
    supressTipRegisterQuit = AttemptMountAtStartup = checkVersionAtStartup = true, LockiApps = true;
    QuitOnSelect2 = 0, searchList.clear(), saveIPhotoPrefs = supressTipAmpersands = ShvMMode = false;
    ShvMLogin = true, registerOnQuitLib.clear();
    // The already split lines are passed straight to read, without a second join and split.
    const PrefsWindowState back = PrefsFile::read(written, limits, locator);
    // An empty readBack means the value is expected to read back as the written text itself.
    for (const auto& line : table)
        EXPECT_EQ(line.value(back), line.readBack.isEmpty() ? line.text : line.readBack) << "read line " << line.number;
}

TEST_F(PrefsFileTest, ReadRulesForEmptyAndOutOfRangeLines)
{
    // Fixed factory values make the empty version-check and search-list cases predictable,
    // whatever initDefaults produced.
    FDcheckVersionAtStartup = true;
    FDSearchList = home();
    struct Case {
        const char* name;
        QMap<int, QString> lines;
        std::function<bool(const PrefsWindowState&)> holds;
    };
    const std::vector<Case> cases = {
        {"a narrow main window is widened",
         {{1, "20,30,400,500"}},
         [](auto& s) {
             // Only the width is raised, from 400 to 550. Top, left and height are kept.
             return s.mainFrame == WindowFrame{20, 30, 550, 500};
         }},
        {"column widths take two fields and pad the rest",
         {{2, "3*,1*,9,9"}},
         [](auto& s) { return s.columnWidths == "3*, 1*"; }},
        {"a path mode past the last segment", {{6, "7"}}, [](auto&) { return pathMode == 1; }},
        {"a negative path mode", {{6, "-2"}}, [](auto&) { return pathMode == 1; }},
        {"a preferences page past the last", {{8, "17"}}, [](auto&) { return whichPrefsPage == 0; }},
        {"no sorted column ignores the directions",
         {{18, "-1"}, {19, "1,1"}},
         [](auto& s) { return s.headingIndex == -1 && s.sortDirection0 == 0 && s.sortDirection1 == 0; }},
        {"a sorted column past the last",
         {{18, "5"}, {19, "1,1"}},
         [](auto& s) { return s.headingIndex == -1 && s.sortDirection0 == 0; }},
        {"an empty register-default line", {{21, ""}}, [](auto&) { return !ResetDefault; }},
        {"the launch count grows by one", {{23, "41"}}, [](auto&) { return launchCount == 42; }},
        {"a launch count that cannot grow", {{23, "2147483647"}}, [](auto&) { return launchCount == 2147483647; }},
        {"a non-numeric launch count", {{23, "many"}}, [](auto&) { return launchCount == 1; }},
        {"a launch count after blanks and a plus, before words",
         {{23, " \t+41 starts"}},
         [](auto&) { return launchCount == 42; }},
        {"a sign alone", {{23, "-"}}, [](auto&) { return launchCount == 1; }},
        {"a launch count in digits other than ASCII's",
         {{23, QString::fromUtf8("\u0664\u0661")}},
         [](auto&) { return launchCount == 1; }},
        {"a huge negative number is held to 32 bits",
         {{22, "-99999999999999999999999"}},
         [](auto&) { return DockMenuPrefs == std::numeric_limits<int>::min(); }},
        {"a huge number is held to 32 bits",
         {{22, "99999999999999999999999"}},
         [](auto&) { return DockMenuPrefs == 2147483647; }},
        {"negative scroll positions",
         {{29, "-4;-9"}},
         [](auto& s) { return s.listScroll == 0 && s.infoListScroll == 0; }},
        {"row height under the floor of path mode 0",
         {{6, "0"}, {32, "10"}},
         [](auto& s) { return s.libListRowHeight == 21; }},
        {"row height under the floor of path mode 1",
         {{6, "1"}, {32, "10"}},
         [](auto& s) { return s.libListRowHeight == 36; }},
        {"row height over the ceiling", {{32, "100"}}, [](auto& s) { return s.libListRowHeight == 72; }},
        {"empty after-launch line follows the old form",
         {{15, "TRUE"}, {33, ""}},
         [](auto&) { return QuitOnSelect2 == 3; }},
        {"empty after-launch line without the old form",
         {{15, "yes"}, {33, ""}},
         [](auto&) { return QuitOnSelect2 == 0; }},
        {"the retired line", {{34, "true"}}, [](auto&) { return !LockiApps; }},
        {"an empty version-check line", {{35, ""}}, [](auto&) { return checkVersionAtStartup; }},
        {"an empty search list", {{36, ""}}, [&](auto&) { return searchList == home(); }},
        {"empty search window lines",
         {},
         [](auto& s) { return !s.searchFrame && s.resultsColumnWidths.isEmpty() && !s.searchTab; }},
        {"a search window frame keeps its size",
         {{37, "1,2,3,4"}},
         [](auto& s) {
             // Unlike the main window, the search window frame keeps a width of 3, so no minimum
             // is applied to it.
             return s.searchFrame == WindowFrame{1, 2, 3, 4};
         }},
        {"a tab past the last", {{40, "9"}}, [](auto& s) { return s.searchTab == 0; }},
        {"a drawer height out of range", {{43, "5000"}}, [](auto& s) { return s.drawerHeight == 100; }},
        {"a drawer height in range", {{43, "400"}}, [](auto& s) { return s.drawerHeight == 400; }},
    };
    // Every line a case does not name is empty, so each read also runs the empty-line rules of all
    // other lines. Cases that check globals rely on read setting them afresh.
    for (const auto& c : cases) {
        const PrefsWindowState state = read(c.lines);
        EXPECT_TRUE(c.holds(state)) << c.name;
    }
}

TEST_F(PrefsFileTest, ApplicationLines)
{
    // The ordinary iMovie bundle carries "spls" and the older one, kept under Other, carries
    // "Hway". The cases below rely on both being known to the locator.
    const FolderItem systemIMovie = locator.add(home() + "/Applications/iMovie.app", "spls");
    const FolderItem systemDVD = locator.add(home() + "/Applications/iDVD.app", "iDVD");
    const FolderItem other = locator.add(home() + "/Other/Calculator.app", "calc");
    const FolderItem oldIMovie = locator.add(home() + "/Other/iMovie HD.app", "Hway");
    // The empty iDVD line is expected to fall back to this factory location. The iWeb and Aperture
    // factory locations are emptied so those lines have nothing to fall back to.
    FDiDVDApp = systemDVD;
    FDiWebApp = FDapertureApp = FolderItem();
    struct Case {
        const char* name;
        QMap<int, QString> lines;
        std::function<bool()> holds;
    };
    // An application on the iMovie line is kept when its code is one of the two iMovie codes, and
    // iMovieCreatorCode takes the kept bundle's code. Otherwise, including a path that names
    // nothing, the lookup result replaces it, here the "spls" bundle. An iDVD line holding another
    // application is replaced by the factory iDVD bundle.
    const std::vector<Case> cases = {
        {"an iMovie bundle is kept with its own code",
         {{4, oldIMovie.posixPath()}},
         [&] { return iMovieApp == oldIMovie && iMovieCreatorCode == "Hway"; }},
        {"another application on the iMovie line is replaced",
         {{4, other.posixPath()}},
         [&] { return iMovieApp == systemIMovie && iMovieCreatorCode == "spls"; }},
        {"a path that names nothing on the iMovie line",
         {{4, home() + "/gone.app"}},
         [&] { return iMovieApp == systemIMovie; }},
        {"an empty iDVD line takes the factory location", {{30, ""}}, [&] { return iDVDApp == systemDVD; }},
        {"another application on the iDVD line",
         {{30, other.posixPath()}},
         [&] { return iDVDApp == systemDVD && iDVDCreatorCode == "iDVD"; }},
        {"no iWeb anywhere", {{41, ""}}, [&] { return !iWebApp && iWebCreatorCode == "iweb"; }},
    };
    for (const auto& c : cases) {
        read(c.lines);
        EXPECT_TRUE(c.holds()) << c.name;
    }

    // With both iMovie registrations removed, no bundle carries either code. The empty line then
    // gives an empty iMovieApp and the "Hway" code.
    locator.codes.remove(systemIMovie.posixPath());
    locator.codes.remove(oldIMovie.posixPath());
    read({{4, ""}});
    EXPECT_FALSE(iMovieApp);
    EXPECT_EQ(iMovieCreatorCode, "Hway") << "no iMovie anywhere: the code the factory reset gives too";
}

TEST_F(PrefsFileTest, EmptyApplicationIsWrittenAsItsFactoryLocation)
{
    iPhotoApp = FolderItem();
    FDiPhotoApp = FolderItem(home() + "/Applications/iPhoto.app");
    iWebApp = FDiWebApp = FolderItem();
    const QStringList lines = PrefsFile::write({});
    EXPECT_EQ(lines[2], FDiPhotoApp.posixPath());
    EXPECT_EQ(iPhotoApp, FDiPhotoApp);
    EXPECT_EQ(lines[40], QString());
}

// save is expected to create the file unreadable by group and others. It must replace a longer
// existing file entirely, leaving no tail of the 5000 old bytes, and it returns false when the
// folder does not exist.
TEST_F(PrefsFileTest, SaveReplacesTheFileWhole)
{
    const QString folder = makeDir("Library/Preferences/Shelvana");
    const FolderItem file(folder + "/SV Prefs");
    const QStringList lines(PrefsFile::lineCount, QStringLiteral("true"));
    ASSERT_TRUE(PrefsFile::save(file, lines));
    EXPECT_EQ(QFile::permissions(file.posixPath()) & (QFile::ReadGroup | QFile::ReadOther), 0)
        << "the settings stay the user's own";

    writeFile("Library/Preferences/Shelvana/SV Prefs", QByteArray(5000, 'x'));
    ASSERT_TRUE(PrefsFile::save(file, lines));
    // The read is capped at 1 MiB, far above the 48 short lines, so the whole file is compared.
    EXPECT_EQ(*file.readAll(1 << 20), PrefsFile::joinLines(lines));

    EXPECT_FALSE(PrefsFile::save(FolderItem(home() + "/missing/SV Prefs"), lines));
}

// Each carriage return in the body is followed by a tab, including the final one. For example,
// "a\rb\r" becomes "\ta\r\tb\r\t" after the heading and a blank line.
TEST(PrefsFileDump, IndentsEveryLine)
{
    EXPECT_EQ(PrefsFile::dumpText("Preferences at Quit:", "a\rb\r"), QString("Preferences at Quit:\r\r\ta\r\tb\r\t"));
}

} // namespace
