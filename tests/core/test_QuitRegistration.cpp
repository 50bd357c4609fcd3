// Which library iPhoto and iMovie are left with at quit, and the start-up's choice
// of the register-on-quit entry.
#include "RecordingRegistrar.h"
#include "TestHome.h"
#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "core/QuitRegistration.h"

#include <QFile>
#include <functional>
#include <vector>

using namespace MainModule;

namespace {

class QuitRegistrationTest : public TestHome {
protected:
    void SetUp() override
    {
        // The base setup runs first because makeDir works inside the test home.
        TestHome::SetUp();
        listFolder = FolderItem(makeDir("Library/Preferences/Shelvana/SVList"));
        // The registrar logs each call as "<library> <code>", so these codes fix the expected
        // strings "default iPho" and "default spls".
        iPhotoCreatorCode = "iPho";
        iMovieCreatorCode = "spls";
        // Both quit paths read ResetDefault and registerOnQuitLib, so each test starts with them
        // off and empty.
        ResetDefault = false;
        registerOnQuitLib.clear();
    }
    // A library folder and its entry in the list folder.
    FolderItem library(const QString& name, const QString& entry)
    {
        const QString folder = makeDir("Libraries/" + name);
        // The list entry is a symbolic link to the library folder. If the link already exists
        // QFile::link fails, and that result is ignored here.
        QFile::link(folder, listFolder.child(entry).posixPath());
        return FolderItem(folder);
    }

    FolderItem listFolder;
    // The case loops declare their own registrar, which shadows this one. Only the dangling-link
    // check at the end of RegisterOnQuitLibraryOnlyWhenListedPresentAndOpen uses it.
    RecordingRegistrar registrar;
};

TEST_F(QuitRegistrationTest, MenuQuitReplacesProtectedCurrentLibraries)
{
    struct Case {
        const char* name;
        bool resetDefault;
        bool iPhotoOnLocked, iMovieOnLocked;
        QStringList expected;
    };
    // A row whose second field is non-empty counts as protected. A protected current library is
    // replaced by the default for its code. With ResetDefault on, the default is registered for
    // both codes even when only iPho sat on the locked library.
    const std::vector<Case> cases = {
        {"iPhoto on a locked library", false, true, false, {"default iPho"}},
        {"both on a locked library", false, true, true, {"default iPho", "default spls"}},
        {"both on an open library", false, false, false, {}},
        {"reset default registers the default first", true, true, false, {"default iPho", "default spls"}},
    };
    const FolderItem locked = library("Locked", "Locked");
    const FolderItem open = library("Open", "Open");
    // "Gone" is protected but has no entry in the list folder, so no case may reach it.
    const QList<LibraryRowRef> rows{{"Open", ""}, {"Locked", "01xyz"}, {"Gone", "01abc"}};
    for (const auto& c : cases) {
        // A fresh registrar per case keeps calls to this case's registrations only.
        RecordingRegistrar registrar;
        ResetDefault = c.resetDefault;
        registrar.current["iPho"] = c.iPhotoOnLocked ? locked : open;
        registrar.current["spls"] = c.iMovieOnLocked ? locked : open;
        QuitRegistration::replaceProtectedLibraries(rows, listFolder, registrar);
        EXPECT_EQ(registrar.calls, c.expected) << c.name;
    }
}

TEST_F(QuitRegistrationTest, RegisterOnQuitLibraryOnlyWhenListedPresentAndOpen)
{
    library("Family", "Family");
    library("Work", "Work");
    const QString familyEntry = listFolder.child("Family").posixPath();
    struct Case {
        const char* name;
        bool resetDefault;
        QString registerOnQuit;
        QList<LibraryRowRef> rows;
        QStringList expected;
    };
    // A registration happens only when ResetDefault is on, registerOnQuitLib is set, its entry is
    // among the rows, and that row is unprotected. Then both codes are registered, iPho first.
    const std::vector<Case> cases = {
        {"listed and open", true, familyEntry, {{"Work", ""}, {"Family", ""}}, {"Family iPho", "Family spls"}},
        {"reset default off", false, familyEntry, {{"Family", ""}}, {}},
        {"protected", true, familyEntry, {{"Family", "01secret"}}, {}},
        {"not listed", true, familyEntry, {{"Work", ""}}, {}},
        {"no register-on-quit entry", true, "", {{"Family", ""}}, {}},
    };
    for (const auto& c : cases) {
        RecordingRegistrar registrar;
        ResetDefault = c.resetDefault;
        registerOnQuitLib = c.registerOnQuit;
        QuitRegistration::registerOnQuitLibrary(c.rows, listFolder, registrar);
        EXPECT_EQ(registrar.calls, c.expected) << c.name;
    }

    ResetDefault = true;
    registerOnQuitLib = familyEntry;
    // Removing the folder leaves the Family entry as a link to nothing, while its row and settings
    // still qualify.
    ASSERT_TRUE(FolderItem(home() + "/Libraries/Family").remove());
    QuitRegistration::registerOnQuitLibrary({{"Family", ""}}, listFolder, registrar);
    EXPECT_TRUE(registrar.calls.isEmpty()) << "a library whose folder is gone is not registered";
}

// A registration that fails at quit is answered, not passed over: the others are
// still made, and the first failure is what the log is given.
TEST_F(QuitRegistrationTest, AFailedRegistrationIsAnsweredAndTheOthersStillMade)
{
    const FolderItem locked = library("Locked", "Locked");
    library("Family", "Family");
    registerOnQuitLib = listFolder.child("Family").posixPath();
    // Each quit path runs twice: once succeeding, and once with the iPho domain made unwritable.
    const struct {
        const char* name;
        std::function<bool(RecordingRegistrar&, QString*)> quit;
        QStringList expected;
    } cases[] = {
        {"menu quit",
         [&](RecordingRegistrar& r, QString* error) {
             return QuitRegistration::replaceProtectedLibraries({{"Locked", "01xyz"}}, listFolder, r, error);
         },
         {"default iPho", "default spls"}},
        {"register-on-quit library",
         [&](RecordingRegistrar& r, QString* error) {
             return QuitRegistration::registerOnQuitLibrary({{"Family", ""}}, listFolder, r, error);
         },
         {"Family iPho", "Family spls"}},
    };
    ResetDefault = true;
    for (const auto& c : cases) {
        for (const bool failing : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (failing ? ", iPhoto's domain unwritable" : ""));
            RecordingRegistrar registrar;
            registrar.current["iPho"] = registrar.current["spls"] = locked;
            if (failing)
                registrar.unwritable = "iPho";
            // Starting from "untouched" shows that a successful call clears the error to empty
            // rather than leaving it alone.
            QString error = "untouched";
            EXPECT_EQ(c.quit(registrar, &error), !failing);
            EXPECT_EQ(error, failing ? "iPho not written" : "");
            // The first two calls are compared. Even with iPho failing, its call is recorded and
            // the spls call still follows.
            EXPECT_EQ(registrar.calls.mid(0, 2), c.expected);
        }
    }
}

// Both "iPhoto Library" and "Same Library" link to the default library. The last matching row
// wins, so "Same Library" is expected. An empty string is expected when no row matches, when the
// default is empty, or when it names nothing on disk.
TEST_F(QuitRegistrationTest, DefaultSearchTakesTheLastMatchingRow)
{
    const FolderItem defaultLibrary = library("iPhoto Library", "iPhoto Library");
    QFile::link(defaultLibrary.posixPath(), listFolder.child("Same Library").posixPath());
    library("Other", "Other");
    const QList<LibraryRowRef> rows{{"iPhoto Library", ""}, {"Same Library", ""}, {"Other", ""}};

    EXPECT_EQ(QuitRegistration::defaultLibraryEntry(rows, listFolder, defaultLibrary),
              listFolder.child("Same Library").absolutePath());
    EXPECT_EQ(QuitRegistration::defaultLibraryEntry({{"Other", ""}}, listFolder, defaultLibrary), "");
    EXPECT_EQ(QuitRegistration::defaultLibraryEntry(rows, listFolder, FolderItem()), "");
    EXPECT_EQ(QuitRegistration::defaultLibraryEntry(rows, listFolder, FolderItem(home() + "/none")), "");
}

} // namespace
