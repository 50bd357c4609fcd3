// Which library iPhoto and iMovie are left with at quit, and the start-up's choice
// of the register-on-quit entry.
#include "TestHome.h"
#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "core/QuitRegistration.h"

#include <QFile>
#include <vector>

using namespace MainModule;

namespace {

class RecordingRegistrar : public LibraryRegistrar {
public:
    QMap<QString, FolderItem> current; // creator code -> library in use
    QStringList calls;                 // "<library name or default> <code>"

    void registerLibrary(const FolderItem& library, const QString& code) override
    {
        calls << (library ? library.name() : QStringLiteral("default")) + " " + code;
        current[code] = library;
    }
    FolderItem currentLibrary(const QString& code) override { return current.value(code); }
};

class QuitRegistrationTest : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        listFolder = FolderItem(makeDir("Library/Preferences/Shelvana/SVList"));
        iPhotoCreatorCode = "iPho";
        iMovieCreatorCode = "spls";
        ResetDefault = false;
        registerOnQuitLib.clear();
    }
    // A library folder and its entry in the list folder.
    FolderItem library(const QString& name, const QString& entry)
    {
        const QString folder = makeDir("Libraries/" + name);
        QFile::link(folder, listFolder.child(entry).posixPath());
        return FolderItem(folder);
    }

    FolderItem listFolder;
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
    const std::vector<Case> cases = {
        {"iPhoto on a locked library", false, true, false, {"default iPho"}},
        {"both on a locked library", false, true, true, {"default iPho", "default spls"}},
        {"both on an open library", false, false, false, {}},
        {"reset default registers the default first", true, true, false, {"default iPho", "default spls"}},
    };
    const FolderItem locked = library("Locked", "Locked");
    const FolderItem open = library("Open", "Open");
    const QList<LibraryRowRef> rows{{"Open", ""}, {"Locked", "01xyz"}, {"Gone", "01abc"}};
    for (const auto& c : cases) {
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
    ASSERT_TRUE(FolderItem(home() + "/Libraries/Family").remove());
    QuitRegistration::registerOnQuitLibrary({{"Family", ""}}, listFolder, registrar);
    EXPECT_TRUE(registrar.calls.isEmpty()) << "a library whose folder is gone is not registered";
}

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
