// Creating a new, empty library.
#include "QtPrinters.h"
#include "RegistrationFixture.h"
#include "StubBundles.h"
#include "WarningAnswers.h"

#include "core/MainModulePrefs.h"
#include "framework/SaveDialog.h"
#include "framework/Timer.h"
#include "library/RegistrationTargets.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"
#include "mainwindow/MetalButton.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <sys/stat.h>

using namespace MainModule;

namespace {

// Fixture that adds a stub iPhoto bundle and replaces the Save dialog with a hook: each request is
// appended to asked and answered with answer, so a test sets answer before it calls
// makeNewLibrary.
class NewLibrary : public LibraryWindowFixture {
protected:
    void SetUp() override
    {
        LibraryWindowFixture::SetUp();
        // iPhoto is there to be started, so that no one is asked to locate it.
        iPhotoCreatorCode = uniqueCreatorCode();
        // The stub gets a fresh creator code each run, and registered() looks the library up under
        // that same code.
        iPhoto = makeStubBundle(home() + "/Applications", {"iPhoto", iPhotoCreatorCode, "com.apple.iPhoto"});
        // setHook hands back the hook it replaces, and keeping it lets TearDown put it back; the
        // lambda captures this, so it has to be gone before the fixture is.
        m_oldDialog = SaveDialog::setHook([this](const SaveDialog::Options& options) {
            asked.append(options);
            return answer;
        });
    }
    void TearDown() override
    {
        // SetUp is undone in reverse order, with the base fixture last.
        SaveDialog::setHook(m_oldDialog);
        killStubs(iPhoto);
        iPhotoApp = FolderItem();
        LibraryWindowFixture::TearDown();
    }
    // An empty string stands for no registered library, which is what the case tables put in
    // library for none.
    QString registered() const
    {
        const FolderItem f = RegistrationValues::currentLibrary(iPhotoCreatorCode);
        return f ? f.posixPath() : QString();
    }

    QString iPhoto;    // the stub iPhoto bundle
    FolderItem answer; // what the Save dialog answers
    // Every Options the dialog was opened with, in call order; only a new fixture clears it.
    QList<SaveDialog::Options> asked;

private:
    std::function<FolderItem(const SaveDialog::Options&)> m_oldDialog;
};

TEST_F(NewLibrary, MakesTheFolderAndRegistersIt)
{
    // Taken is an existing folder with a file in it and "A file" is a plain file. Existing and
    // Existing 2 take the first two names, so a unique folder for Existing has to be Existing 3.
    makeDir("Pictures/Taken");
    writeFile("Pictures/Taken/photo.jpg", "x");
    writeFile("Pictures/A file", "x");
    makeDir("Pictures/Existing");
    makeDir("Pictures/Existing 2");
    const QString p = home() + "/Pictures/";
    // given is passed straight to makeNewLibrary. Where it is nil, answer is what the hooked
    // dialog returns, and the "cancelled" row gives a nil answer.
    const struct {
        const char* what;
        FolderItem given;
        bool makeUnique;
        FolderItem answer; // of the Save dialog
        bool result;
        QString library;       // registered afterwards ("" none)
        const char* told = ""; // the failure the user is told of
    } cases[] = {
        {"named in the dialog", {}, false, FolderItem(p + "Fresh"), true, p + "Fresh"},
        {"cancelled", {}, false, {}, false, ""},
        {"an existing folder chosen", {}, false, FolderItem(p + "Taken"), true, p + "Taken"},
        {"a file chosen", {}, false, FolderItem(p + "A file"), false, ""},
        {"a folder not there yet", FolderItem(p + "Given"), false, {}, true, p + "Given"},
        {"an existing folder, unique", FolderItem(p + "Existing"), true, {}, true, p + "Existing 3"},
        {"an existing folder, not unique", FolderItem(p + "Existing"), false, {}, false, ""},
        {"nowhere to make it",
         FolderItem(p + "A file/inside"),
         false,
         {},
         false,
         "",
         "Shelvana could not create \"inside\": Not a directory."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing iPhoto's domain file before each case means registered() sees only what this
        // case wrote.
        QFile::remove(domainFile("com.apple.iPhoto"));
        answer = c.answer;
        // Collects the messages shown while it lives, so each case starts with none.
        WarningAnswers answers;
        EXPECT_EQ(window->makeNewLibrary(c.given, false, c.makeUnique), c.result);
        // An empty told means no message is expected at all.
        EXPECT_EQ(answers.messages, *c.told ? QStringList{c.told} : QStringList{});
        EXPECT_EQ(registered(), c.library);
        // A registered library must also exist as a folder on disk.
        if (!c.library.isEmpty()) {
            EXPECT_TRUE(QFileInfo(c.library).isDir());
        }
    }
    // Checked after the loop: choosing an existing folder left its contents in place.
    EXPECT_TRUE(QFile::exists(p + "Taken/photo.jpg")) << "an existing folder is used as it is";
    // No case adds a row to the list.
    EXPECT_EQ(window->libraryCount(), 0) << "nothing was added to the list";
}

// A new library's folder is made as the folders beside it are: 0777 less the umask.
TEST_F(NewLibrary, TheFolderFollowsTheUmask)
{
    // Expected modes are 0777 with the umask's bits cleared: 0777 & ~022 = 0755, and 0777 & ~077 =
    // 0700.
    const struct {
        const char* name;
        mode_t umask;
        mode_t mode;
    } cases[] = {
        {"Shared", 022, 0755},
        {"Private", 077, 0700},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = home() + "/Pictures/" + c.name;
        // umask returns the mask it replaces. That mask is put back straight after the call and
        // before any ASSERT can return early, so no later test inherits the changed mask.
        const mode_t before = ::umask(c.umask);
        const bool made = window->makeNewLibrary(FolderItem(folder), false, false);
        ::umask(before);
        ASSERT_TRUE(made);
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &status), 0);
        // Masking with 07777 drops the file-type bits of st_mode and keeps the permission, setuid,
        // setgid and sticky bits.
        EXPECT_EQ(status.st_mode & 07777, c.mode) << std::oct << "made " << (status.st_mode & 07777);
    }
}

TEST_F(NewLibrary, TheDialogAsksInPicturesWhenThereIsOne)
{
    // A nil answer is given, so neither call makes a library and only the dialog's options are
    // checked.
    answer = FolderItem();
    window->makeNewLibrary(FolderItem(), true, false);
    // With Pictures gone, the second request has no initial folder.
    QDir(home() + "/Pictures").removeRecursively();
    window->makeNewLibrary(FolderItem(), true, false);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].title, "Create A New iPhoto Library");
    EXPECT_EQ(asked[0].prompt, "Choose a name and location for the new iPhoto Library.");
    EXPECT_EQ(asked[0].suggestedName, "New iPhoto Library");
    EXPECT_EQ(asked[0].actionCaption, "Create");
    EXPECT_EQ(asked[0].initialFolder.posixPath(), home() + "/Pictures");
    EXPECT_TRUE(asked[1].initialFolder.isNil());
}

TEST_F(NewLibrary, AFolderTheListRefusesLaunchesNothing)
{
    // A selected row gives the launcher a library to act on, had the add gone ahead.
    addRows({"Selected"});
    window->LibraryList()->setListIndex(0);
    writeFile("Pictures/Documents/letter.txt", "x"); // no library, and not empty
    answer = FolderItem(home() + "/Pictures/Documents");
    // The two tip flags start out different, so the test can tell that makeNewLibrary leaves
    // supressTipEmptyFolder as it found it.
    supressTipEmptyFolder = false;
    supressTipNonLibrary = true;
    EXPECT_FALSE(window->makeNewLibrary(FolderItem(), true, false));
    supressTipNonLibrary = false;
    // ANewLibraryIsLaunchedByOnePress also expects Mode 0 once nothing is waiting to launch.
    EXPECT_EQ(window->launcher()->Mode(), 0);
    EXPECT_FALSE(supressTipEmptyFolder) << "put back after the add";
    EXPECT_EQ(registered(), "");
}

// A new library is launched by one press of the launch button: at once when the
// button takes presses, else by the launcher timer once it does; never both.
TEST_F(NewLibrary, ANewLibraryIsLaunchedByOnePress)
{
    // The button's own action is kept so the wrapper can forward to it and the guard can restore
    // it. The scope guard puts the action and ColorFeedback back even when an ASSERT leaves the
    // test early.
    const std::function<void()> press = window->SelectMB()->Action;
    const auto restore = qScopeGuard([this, press, feedback = ColorFeedback] {
        window->SelectMB()->Action = press;
        ColorFeedback = feedback;
    });
    ColorFeedback = true; // without it the button is never disabled
    int presses = 0;
    // Counts each press, then does what the button itself would.
    window->SelectMB()->Action = [&] {
        ++presses;
        press();
    };
    // timerMode is the launcher's Mode right after makeNewLibrary: 0 when the press came at once,
    // 2 when the timer is waiting for the button.
    const struct {
        const char* what;
        bool activeWindow; // an inactive window's launch button takes no presses
        int pressesAtOnce;
        int timerMode;
    } cases[] = {
        {"the button takes presses", true, 1, 0},
        {"the button is disabled", false, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Killing the stub and counting its launches first lets each case count only its own
        // launch.
        killStubs(iPhoto);
        const qsizetype starts = stubLaunches(iPhoto).size();
        presses = 0;
        window->isActiveWindow = c.activeWindow;
        // Applies isActiveWindow to the button, which decides whether the button takes presses.
        window->setLaunchButtonAppearance();
        // Each case names its folder after its description, so both cases make a fresh library.
        const QString folder = home() + "/Pictures/" + c.what;
        answer = FolderItem(folder);
        ASSERT_TRUE(window->makeNewLibrary(FolderItem(), true, false));
        EXPECT_EQ(presses, c.pressesAtOnce);
        EXPECT_EQ(window->launcher()->Mode(), c.timerMode);

        // The window becomes active: a waiting timer now presses; nothing presses twice.
        window->isActiveWindow = true;
        window->setLaunchButtonAppearance();
        // Polls until both a press and a new launch of the stub have been seen.
        EXPECT_TRUE(waitUntil([&] { return presses > 0 && stubLaunches(iPhoto).size() > starts; }));
        // A second press would come from the timer (its period is 200 ms) within its next turns.
        waitForTurns(200, 3);
        EXPECT_EQ(presses, 1);
        EXPECT_EQ(window->launcher()->Mode(), 0);
        // The single press led to exactly one launch of the stub.
        EXPECT_EQ(stubLaunches(iPhoto).size() - starts, 1);
        EXPECT_EQ(registered(), folder);
    }
}

TEST_F(NewLibrary, TheCountLeavesOutThePlaceholderRow)
{
    EXPECT_EQ(window->libraryCount(), 0);
    // This row's first column is a single space. The count leaves it out, and DeleteAllRows clears
    // it before real rows go in.
    window->LibraryList()->AddRow(QStringList{" ", "", "0", {}, "false", {}, {}});
    EXPECT_EQ(window->libraryCount(), 0);
    window->LibraryList()->DeleteAllRows();
    addRows({"One"});
    EXPECT_EQ(window->libraryCount(), 1);
    addRows({"Two"});
    EXPECT_EQ(window->libraryCount(), 2);
}

} // namespace
