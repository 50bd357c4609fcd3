// Factory values and the page-by-page reset of the preference variables.
#include "TestHome.h"
#include "core/MainModulePrefs.h"

#include <functional>
#include <vector>

using namespace MainModule;

namespace {

// One row per preference that a page reset covers: scramble moves the global away from its factory
// value and atFactory compares it with that value. Boolean rows negate the FD constant, so they
// differ whatever the factory value is. Integer rows write fixed numbers (7, 3, 1), which differ
// from the factory values FactoryValues checks (1, 1, 0, 253). The iMovieCreatorCode row compares
// with the literal "Hway" because it has no FD constant here.
struct Variable {
    const char* name;
    std::function<void()> scramble; // away from its factory value
    std::function<bool()> atFactory;
};

// A function-local static is built once, on the first call. The lambdas hold no state and only
// touch the globals, so every test shares the same rows.
const std::vector<Variable>& variables()
{
    static const std::vector<Variable> all = {
        {"ReturnKeySelect", [] { ReturnKeySelect = !FDReturnKeySelect; },
         [] { return ReturnKeySelect == FDReturnKeySelect; }},
        {"EnterKeySelect", [] { EnterKeySelect = !FDEnterKeySelect; },
         [] { return EnterKeySelect == FDEnterKeySelect; }},
        {"DoubleClickSelect", [] { DoubleClickSelect = !FDDoubleClickSelect; },
         [] { return DoubleClickSelect == FDDoubleClickSelect; }},
        {"ConfirmDelete", [] { ConfirmDelete = !FDConfirmDelete; }, [] { return ConfirmDelete == FDConfirmDelete; }},
        {"ColorFeedback", [] { ColorFeedback = !FDColorFeedback; }, [] { return ColorFeedback == FDColorFeedback; }},
        {"HelpTags", [] { HelpTags = !FDHelpTags; }, [] { return HelpTags == FDHelpTags; }},
        {"QuitOnSelect", [] { QuitOnSelect = !FDQuitOnSelect; }, [] { return QuitOnSelect == FDQuitOnSelect; }},
        {"ResetDefault", [] { ResetDefault = !FDResetDefault; }, [] { return ResetDefault == FDResetDefault; }},
        {"saveIPhotoPrefs", [] { saveIPhotoPrefs = !FDsaveIPhotoPrefs; },
         [] { return saveIPhotoPrefs == FDsaveIPhotoPrefs; }},
        {"OnStartup", [] { OnStartup = 7; }, [] { return OnStartup == FDOnStartup; }},
        {"AttemptMountAtStartup", [] { AttemptMountAtStartup = !FDAttemptMountAtStartup; },
         [] { return AttemptMountAtStartup == FDAttemptMountAtStartup; }},
        {"checkVersionAtStartup", [] { checkVersionAtStartup = !FDcheckVersionAtStartup; },
         [] { return checkVersionAtStartup == FDcheckVersionAtStartup; }},
        {"OnSelect", [] { OnSelect = 7; }, [] { return OnSelect == FDOnSelect; }},
        {"QuitOnSelect2", [] { QuitOnSelect2 = 3; }, [] { return QuitOnSelect2 == FDQuitOnSelect2; }},
        {"DockMenuPrefs", [] { DockMenuPrefs = 1; }, [] { return DockMenuPrefs == FDDockMenuPrefs; }},
        {"iMovieCreatorCode", [] { iMovieCreatorCode = "xxxx"; }, [] { return iMovieCreatorCode == "Hway"; }},
        {"ShvMMode", [] { ShvMMode = !FDShvMMode; }, [] { return ShvMMode == FDShvMMode; }},
        {"ShvMLogin", [] { ShvMLogin = !FDShvMLogin; }, [] { return ShvMLogin == FDShvMLogin; }},
    };
    return all;
}

class PrefsDefaultsTest : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        // This runs after TestHome::SetUp, because FactoryValues expects FDSearchList to equal
        // home(), which the base setup provides.
        initDefaults();
    }
};

// Checks the FD constants that initDefaults leaves. It also checks two run-time values that start
// empty: launchCount at 0 and registerOnQuitLib empty.
TEST_F(PrefsDefaultsTest, FactoryValues)
{
    EXPECT_TRUE(FDReturnKeySelect);
    EXPECT_FALSE(FDEnterKeySelect);
    EXPECT_TRUE(FDQuitOnSelect);
    EXPECT_EQ(FDQuitOnSelect2, 0);
    EXPECT_EQ(FDOnSelect, 1);
    EXPECT_EQ(FDOnStartup, 1);
    EXPECT_EQ(FDDockMenuPrefs, 253);
    EXPECT_TRUE(FDcheckVersionAtStartup);
    EXPECT_EQ(FDSearchList, home());
    EXPECT_EQ(FDiPhotoApp.posixPath(), "/Applications/iPhoto.app");
    EXPECT_EQ(FDapertureApp.posixPath(), "/Applications/Aperture.app");
    EXPECT_TRUE(FDShvMApp.posixPath().endsWith("/Resources/Shelvana Menu.app"));
    EXPECT_EQ(FDShvMCreatorCode, "ShvM");
    EXPECT_EQ(launchCount, 0);
    EXPECT_TRUE(registerOnQuitLib.isEmpty());
}

// Each page resets its own settings and nothing else.
TEST_F(PrefsDefaultsTest, ResetTouchesOnlyItsPage)
{
    // Maps each page to the variables expected back at factory after resetPrefs(page). Pages 6 and
    // -2 are expected to reset none of them. Page -1 is checked after the loop, because it resets
    // every page.
    const std::map<int, std::set<QString>> pages = {
        {0,
         {"ReturnKeySelect", "EnterKeySelect", "DoubleClickSelect", "ConfirmDelete", "ColorFeedback", "HelpTags",
          "QuitOnSelect", "ResetDefault", "saveIPhotoPrefs"}},
        {1, {"OnStartup", "AttemptMountAtStartup", "checkVersionAtStartup"}},
        {2, {"OnSelect", "QuitOnSelect2"}},
        {3, {"DockMenuPrefs"}},
        {4, {"iMovieCreatorCode"}},
        {5, {"ShvMMode", "ShvMLogin"}},
        {6, {}},
        {-2, {}},
    };
    // Every page starts from a fully scrambled state, so a variable left at factory by an earlier
    // page cannot pass by accident. Comparing atFactory with membership fails both a missed
    // variable and one reset by the wrong page. For example, with page 2 only OnSelect and
    // QuitOnSelect2 must be at factory, while DockMenuPrefs must still read 1.
    for (const auto& [page, names] : pages) {
        for (const auto& v : variables())
            v.scramble();
        resetPrefs(page);
        for (const auto& v : variables())
            EXPECT_EQ(v.atFactory(), names.count(v.name) == 1) << "page " << page << ": " << v.name;
    }
    for (const auto& v : variables())
        v.scramble();
    resetPrefs(-1);
    for (const auto& v : variables())
        EXPECT_TRUE(v.atFactory()) << "all pages: " << v.name;
}

// Both application variables start on the home folder. The test expects the page 4 reset to leave
// them empty, while the three creator codes still come out as fixed strings.
TEST_F(PrefsDefaultsTest, NoApplicationsInstalled)
{
    iPhotoApp = iMovieApp = FolderItem(home());
    resetPrefs(4);
    EXPECT_FALSE(iPhotoApp);
    EXPECT_FALSE(iMovieApp);
    EXPECT_EQ(iMovieCreatorCode, "Hway");
    EXPECT_EQ(iPhotoCreatorCode, "iPho");
    EXPECT_EQ(apertureCreatorCode, "fstp");
}

// bVal is expected to accept "true" in any letter case and nothing else. It does no trimming, so "
// true" is false. There is no prefix match, so "truex" is false. "yes" and "1" are false, and the
// empty string is false.
TEST(PrefsBooleans, TextForms)
{
    EXPECT_EQ(bStr(true), "true");
    EXPECT_EQ(bStr(false), "false");
    for (const char* yes : {"true", "TRUE", "True"})
        EXPECT_TRUE(bVal(yes)) << yes;
    for (const char* no : {"false", "yes", "1", "", " true", "truex"})
        EXPECT_FALSE(bVal(no)) << no;
}

} // namespace
