// A press of the launch button, against a recording host.
#include "commands/LaunchCommand.h"
#include "core/MainModulePrefs.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A list of one row ("Trip", at /libs/Trip) and one running application at most.
class FakeHost : public LaunchHost {
public:
    // Every host call is recorded in order; the tests compare whole sequences, so an extra or
    // reordered call fails.
    QStringList calls;
    // Cells by column: 0 is the name the refresh reselects, 3 the password record and 4 the locked
    // flag, which the locked-row test overwrites.
    QStringList row{QStringLiteral("Trip"),
                    QStringLiteral("3/14/09"),
                    QStringLiteral("2"),
                    QString(),
                    QStringLiteral("false"),
                    QString(),
                    QString()};
    bool hasRow = true;
    QString running;           // creator code of the running application
    QString inUse;             // its library
    // When set, quitApp reports success but leaves running as it was, so the press made again
    // still finds the target running.
    bool stillRunning = false; // it comes back after a quit
    bool quits = true;
    Answer answer{true, false};
    // 0 is the selected row itself; another value stands for the row renumbered while the sheet
    // was up.
    int unlockedRow = 0; // the unlock sheet's answer: the row unlocked, or -1
    int rowSet = -1;     // the row of the last cell written
    bool removesPassword = false;
    bool libraryGone = false; // the selected library goes while a question is up
    bool throwOnLaunch = false;
    bool infoFocus = false;
    bool registrable = true; // the library can be registered for the target
    // pressAgain dereferences this, so every test whose press quits the target sets it after
    // building a fresh host.
    LaunchFields* fields = nullptr;
    LaunchKeys keys;

    int selectedRow() override { return hasRow ? 0 : -1; }
    // QStringList::value gives an empty string for a column past the end.
    QString cell(int, int column) override { return row.value(column); }
    void setCell(int at, int column, const QString& text) override
    {
        rowSet = at;
        row[column] = text;
    }
    int unlockSelectedRow() override
    {
        calls << QStringLiteral("unlock sheet");
        // Clears the record as a sheet that removes the password would.
        if (removesPassword)
            row[3].clear();
        return unlockedRow;
    }
    void showUnlocked() override { calls << QStringLiteral("unlocked"); }
    void noteSelectedLibrary() override { noted = true; }
    // Checks that noteSelectedLibrary came first; with libraryGone it beeps and returns false,
    // which is to stop the press made again.
    bool selectNotedLibraryAgain() override
    {
        EXPECT_TRUE(noted);
        if (libraryGone)
            calls << QStringLiteral("beep");
        return !libraryGone;
    }
    bool noted = false;
    bool apertureFound() override { return true; }
    bool isAppRunning(const QString& code) override { return code == running; }
    QString wantedLibrary(bool useDefault, int) override
    {
        // The two paths the host compares with currentLibrary; /libs/Trip matches the "same
        // library" case.
        return useDefault ? QStringLiteral("/home/Pictures/iPhoto Library") : QStringLiteral("/libs/Trip");
    }
    QString currentLibrary(const QString&) override { return inUse; }
    bool mayRegister(LaunchApp, bool) override
    {
        if (!registrable)
            calls << QStringLiteral("refused");
        return registrable;
    }
    void bringToFront(const QString& code) override { calls << "front " + code; }
    Answer ask(const QString& question) override
    {
        calls << "ask " + question;
        return answer;
    }
    bool quitApp(const QString& code) override
    {
        calls << "quit " + code;
        if (quits && !stillRunning)
            running.clear();
        return quits;
    }
    void beep() override { calls << QStringLiteral("beep"); }
    void showReadyFace() override { calls << QStringLiteral("ready"); }
    // Runs a new LaunchCommand with its third argument true on the same fields and keys, so the
    // second press's calls land after "press" in the one list.
    void pressAgain() override
    {
        calls << QStringLiteral("press");
        LaunchCommand(*this, *fields, true).run(keys);
    }
    void launch(LaunchApp app, bool useDefault) override
    {
        // Lets the flag-restoring test make the launch fail by throwing.
        if (throwOnLaunch)
            throw std::runtime_error("launch failed");
        // Writes, for example, "launch iPhoto default" when the default library was asked for.
        calls << QStringLiteral("launch %1%2").arg(applicationName(app), useDefault ? " default" : "");
    }
    bool infoListHasFocus() override { return infoFocus; }
    void showAlbumInIPhoto() override { calls << QStringLiteral("album"); }
    void refreshList(const QString& select) override { calls << "refresh " + select; }
    void stopLauncherTimer() override { calls << QStringLiteral("stop timer"); }
};

class LaunchCommandTest : public ::testing::Test {
protected:
    // The creator codes and OnSelect are globals shared by every test, so each test starts from
    // the same values.
    void SetUp() override
    {
        MainModule::iPhotoCreatorCode = QStringLiteral("iPho");
        MainModule::iMovieCreatorCode = QStringLiteral("spls");
        MainModule::iDVDCreatorCode = QStringLiteral("iDVD");
        MainModule::iWebCreatorCode = QStringLiteral("iweb");
        MainModule::apertureCreatorCode = QStringLiteral("fstp");
        MainModule::OnSelect = 1;
        host.fields = &fields;
    }

    // Stores the keys for pressAgain and returns the host's whole call list, which is never
    // cleared here; tests clear it between presses.
    QStringList press(const LaunchKeys& keys = {})
    {
        host.keys = keys;
        LaunchCommand(host, fields, false).run(keys);
        return host.calls;
    }

    // The test reads these four after a press to check each ends false; they are declared before
    // fields, which is built from them.
    bool withOption = false, withControl = false, withShift = false, launchFromCM = false;
    LaunchFields fields{withOption, withControl, withShift, launchFromCM};
    FakeHost host;
};

// The exact question text the fake's ask records for an iPhoto target.
const QString iPhotoQuestion = QStringLiteral(
    "iPhoto is already running.  Would you like to quit iPhoto now and re-launch it with the selected Library?");

} // namespace

TEST_F(LaunchCommandTest, TargetIdleOrWithTheSameLibrary)
{
    // Nothing running: no question, a launch, then a refresh reselecting the row's name.
    EXPECT_EQ(press(), (QStringList{"stop timer", "launch iPhoto", "refresh Trip"}));
    host.calls.clear();
    host.running = QStringLiteral("spls");
    host.inUse = QStringLiteral("/libs/Trip");
    // With the second key the target is iMovie; running on the same library, it is brought to the
    // front before the launch.
    EXPECT_EQ(press({false, true, false, false}),
              (QStringList{"stop timer", "front spls", "launch iMovie", "refresh Trip"}));
    EXPECT_FALSE(withOption);
    // Paths compare exactly: another folder whose name differs only in case is
    // another library (OnSelect 0 here: nothing happens).
    host.calls.clear();
    // With OnSelect 0 another library leads to nothing at all after the timer stops.
    MainModule::OnSelect = 0;
    host.inUse = QStringLiteral("/LIBS/trip");
    EXPECT_EQ(press({false, true, false, false}), QStringList{"stop timer"});
}

TEST_F(LaunchCommandTest, TargetRunsWithAnotherLibraryByOnSelect)
{
    // Answer is {OK, Don't Ask Again}; onSelectAfter is OnSelect after the press.
    const struct {
        const char* what;
        int onSelect;
        LaunchHost::Answer answer;
        bool quits;
        QStringList calls;
        int onSelectAfter;
        bool registrable = true;
    } cases[] = {
        {"0: nothing", 0, {}, true, {"stop timer"}, 0},
        {"1, OK",
         1,
         {true, false},
         true,
         {"stop timer", "ask " + iPhotoQuestion, "quit iPho", "ready", "press", "stop timer", "launch iPhoto",
          "refresh Trip"},
         1},
        {"1, Cancel with Don't Ask This Again", 1, {false, true}, true, {"stop timer", "ask " + iPhotoQuestion}, 2},
        {"1, OK, quit refused", 1, {true, false}, false, {"stop timer", "ask " + iPhotoQuestion, "quit iPho", "beep"}, 1},
        {"2: quit without asking",
         2,
         {},
         true,
         {"stop timer", "quit iPho", "ready", "press", "stop timer", "launch iPhoto", "refresh Trip"},
         2},
        {"2, quit refused", 2, {}, false, {"stop timer", "quit iPho", "beep"}, 2},
        {"a library that cannot be registered: nothing asked or quit",
         1,
         {true, false},
         true,
         {"stop timer", "refused"},
         1,
         false},
    };
    for (const auto& c : cases) {
        // A fresh host resets fields to null, so the pointer is set again just after.
        host = FakeHost();
        host.fields = &fields;
        host.running = QStringLiteral("iPho");
        host.inUse = QStringLiteral("/libs/Other");
        host.answer = c.answer;
        host.quits = c.quits;
        host.registrable = c.registrable;
        MainModule::OnSelect = c.onSelect;
        EXPECT_EQ(press(), c.calls) << c.what;
        EXPECT_EQ(MainModule::OnSelect, c.onSelectAfter) << c.what;
        // Each case leaves launchFromCM false, including the ones that press again.
        EXPECT_FALSE(launchFromCM) << c.what;
    }
}

TEST_F(LaunchCommandTest, PressAgainKeepsTheTargetAndStopsWhenTheTargetStays)
{
    host.running = QStringLiteral("iweb");
    host.inUse = QStringLiteral("/libs/Other");
    // The second and third keys target iWeb; only the last two calls are checked, after which
    // every flag is back to false.
    const QStringList calls = press({false, true, true, false});
    EXPECT_EQ(calls.mid(calls.size() - 2), (QStringList{"launch iWeb", "refresh Trip"}));
    EXPECT_FALSE(withOption || withControl || withShift || launchFromCM);

    // A target that is back at once: the press made after the quit beeps and stops.
    host = FakeHost();
    host.fields = &fields;
    host.running = QStringLiteral("iPho");
    host.inUse = QStringLiteral("/libs/Other");
    // The press made after the quit finds iPhoto still there and beeps instead of asking again.
    host.stillRunning = true;
    EXPECT_EQ(press(), (QStringList{"stop timer", "ask " + iPhotoQuestion, "quit iPho", "ready", "press", "stop timer",
                                    "beep"}));
}

TEST_F(LaunchCommandTest, UnknownLibraryInUseCountsAsAnother)
{
    host.running = QStringLiteral("iPho");
    // An unknown library in use counts as another, so the question still comes.
    host.inUse.clear();
    EXPECT_TRUE(press().contains("ask " + iPhotoQuestion));
}

TEST_F(LaunchCommandTest, CommandRegistersOnlyWithoutQuestionOrAlbum)
{
    host.running = QStringLiteral("iPho");
    host.inUse = QStringLiteral("/libs/Other");
    host.infoFocus = true;
    // The first key skips the question and quit even with another library in use, and shows no
    // album despite the focus.
    EXPECT_EQ(press({true, false, false, false}), (QStringList{"stop timer", "launch iPhoto", "refresh Trip"}));
    host.calls.clear();
    host.running.clear();
    // Without keys and with the info list focused, the album is shown after the launch and before
    // the refresh.
    EXPECT_EQ(press(), (QStringList{"stop timer", "launch iPhoto", "album", "refresh Trip"}));
    host.calls.clear();
    EXPECT_EQ(press({false, true, false, false}), (QStringList{"stop timer", "launch iMovie", "refresh Trip"}));
}

TEST_F(LaunchCommandTest, ShiftWithOptionLaunchesNothingButRefreshes)
{
    EXPECT_EQ(press({false, true, false, true}), (QStringList{"stop timer", "refresh Trip"}));
}

TEST_F(LaunchCommandTest, DefaultLibraryWithoutARow)
{
    // No row selected: the default path equals the one in use, so iPhoto comes to the front and
    // the refresh reselects an empty name.
    host.hasRow = false;
    fields.useDefaultLibrary = true;
    host.running = QStringLiteral("iPho");
    host.inUse = QStringLiteral("/home/Pictures/iPhoto Library");
    EXPECT_EQ(press(), (QStringList{"stop timer", "front iPho", "launch iPhoto default", "refresh "}));
}

TEST_F(LaunchCommandTest, LockedRowAsksForItsPassword)
{
    // unlockedRow is the sheet's answer; goesOn tells whether iPhoto is launched, and lockedAfter
    // is the flag's text afterwards.
    const struct {
        const char* what;
        int unlockedRow;
        bool removes;
        bool goesOn;
        QString lockedAfter;
    } cases[] = {
        {"right password", 0, false, true, QStringLiteral("False")},
        {"right password, the row renumbered while the sheet was up", 2, false, true, QStringLiteral("False")},
        {"cancelled, or the library gone", -1, false, false, QStringLiteral("true")},
        {"password removed in the sheet", 0, true, true, QStringLiteral("False")},
    };
    for (const auto& c : cases) {
        host = FakeHost();
        host.fields = &fields;
        host.row[3] = QStringLiteral("recsecret");
        host.row[4] = QStringLiteral("true");
        host.unlockedRow = c.unlockedRow;
        host.removesPassword = c.removes;
        const QStringList calls = press();
        EXPECT_TRUE(calls.contains("unlock sheet")) << c.what;
        EXPECT_EQ(calls.contains("launch iPhoto"), c.goesOn) << c.what;
        EXPECT_EQ(host.row[4], c.lockedAfter) << c.what;
        if (c.goesOn) {
            // "False" is written to the row the sheet returns, not to the selected row 0.
            EXPECT_EQ(host.rowSet, c.unlockedRow) << c.what << ": the flag goes to the row the sheet's library holds";
        }
    }
    // An unlocked row asks nothing.
    host = FakeHost();
    host.row[3] = QStringLiteral("recsecret");
    // Locked "false" with a record opens no sheet.
    EXPECT_FALSE(press().contains("unlock sheet"));
}

// While the question is up or the target quits, the list may be rebuilt: the press
// made again goes ahead only when the chosen library is still listed.
TEST_F(LaunchCommandTest, ALibraryGoneDuringTheQuestionStopsThePress)
{
    // With OnSelect 1 (answered OK) or 2, the library gone after the quit ends the press with a
    // beep and no press made again.
    for (const int onSelect : {1, 2}) {
        host = FakeHost();
        host.fields = &fields;
        host.running = QStringLiteral("iPho");
        host.inUse = QStringLiteral("/libs/Other");
        host.libraryGone = true;
        MainModule::OnSelect = onSelect;
        const QStringList calls = press();
        EXPECT_EQ(calls.mid(calls.size() - 2), (QStringList{"quit iPho", "beep"})) << onSelect;
        EXPECT_FALSE(calls.contains("press")) << onSelect;
    }
    // The default library needs no row.
    host = FakeHost();
    host.fields = &fields;
    host.running = QStringLiteral("iPho");
    host.inUse = QStringLiteral("/libs/Other");
    host.libraryGone = true;
    fields.useDefaultLibrary = true;
    EXPECT_TRUE(press().contains("press"));
    EXPECT_FALSE(host.noted);
}

TEST_F(LaunchCommandTest, FlagsComeBackAfterAFailedLaunch)
{
    host.running = QStringLiteral("iweb");
    host.inUse = QStringLiteral("/libs/Other");
    host.throwOnLaunch = true;
    // The exception escapes from the second press's launch, yet every flag is back to false.
    EXPECT_THROW(press({false, true, true, false}), std::runtime_error);
    EXPECT_FALSE(launchFromCM);
    EXPECT_FALSE(withOption || withControl);
}

TEST(LaunchQuestions, TextsPerTarget)
{
    // The texts for Aperture and iDVD are worded differently from the iPhoto question.
    EXPECT_EQ(LaunchCommand::questionFor(LaunchApp::Aperture),
              "Aperture is already running.  Quit Aperture and re-launch with selected iPhoto Library?");
    EXPECT_EQ(LaunchCommand::questionFor(LaunchApp::iDVD),
              "iDVD is already running.  Quit iDVD and re-launch with selected iPhoto Library?");
}
