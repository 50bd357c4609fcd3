// Launching iPhoto, iMovie and iDVD with a library, against stub applications.
#include "LibraryFixture.h"
#include "StubBundles.h"
#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "core/WarningDlg.h"
#include "framework/KeyState.h"
#include "framework/PromptedFileDialog.h"
#include "library/LibraryEssentials.h"
#include "mainwindow/ListBox3.h"
#include "platform/Bundle.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QLabel>
#include <QTimer>

namespace {

// Swaps the creator codes for a unique one for the iPhoto stub and two that no application has,
// keeping the originals for TearDown. The program's own bundle is set to a stub whose essentials
// hold folders 800, 812 and 900, each with a marker file and a Data folder.
class Launches : public LibraryFixture {
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        using namespace MainModule;
        // Saved in this order; TearDown restores them by index.
        saved = {iPhotoCreatorCode, iMovieCreatorCode, iDVDCreatorCode};
        // Unique, so a launch finds this test's stub and no other application.
        iPhotoCreatorCode = uniqueCreatorCode();
        iMovieCreatorCode = QStringLiteral("xMov"); // no such application is made
        iDVDCreatorCode = QStringLiteral("xDVD");
        // Cleared so that every launch has to find its application again, rather than reuse one
        // found earlier.
        iPhotoApp = iMovieApp = iDVDApp = FolderItem();
        // Its version plist says 8.1.2, which SeedingByVersion maps to the "812" folder.
        iPhoto = makeStubBundle(home() + "/Applications",
                                {.name = "iPhoto", .creator = iPhotoCreatorCode, .versionPlistVersion = "8.1.2"});
        own = makeStubBundle(home() + "/Own", {.name = "Shelvana", .creator = "ShvK"});
        Bundle::setOwnBundle(own);
        // One subfolder per version, each named for the version it serves.
        essentials = own + "/Contents/Resources/Library Essentials";
        for (const QString& version : QStringList{"800", "812", "900"}) {
            QDir().mkpath(essentials + "/" + version + "/Data");
            QFile file(essentials + "/" + version + "/" + version + ".marker");
            // Opened for writing only to create an empty marker; nothing is written.
            file.open(QIODevice::WriteOnly);
        }
    }
    void TearDown() override
    {
        // Stops any stub processes still running, so none outlives the test.
        killStubs(iPhoto);
        // nullopt ends the fake, so later tests read the real keys.
        KeyState::setFake(std::nullopt);
        Bundle::setOwnBundle({});
        MainModule::iPhotoCreatorCode = saved[0];
        MainModule::iMovieCreatorCode = saved[1];
        MainModule::iDVDCreatorCode = saved[2];
        LibraryFixture::TearDown();
    }
    // Cancels the locate dialog that a missing application brings up.
    void cancelLocateDialog()
    {
        // Queued with a zero delay, so it runs once the event loop turns inside the dialog's modal
        // loop, and rejects the modal widget if it is that dialog. Each call handles a single
        // dialog, so it goes before every launch that may bring one up.
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<PromptedFileDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
    }

    QStringList saved;
    QString iPhoto, own, essentials;
};

} // namespace

TEST_F(Launches, LaunchOrRegisterOnly)
{
    entry(library("Lib"), "Lib");
    refresh("Lib");
    // Qt reports the Command key on macOS as ControlModifier, so these cases hold Command.
    const struct {
        const char* what;
        Qt::KeyboardModifiers keys;
        bool fromMenu;
        bool launched;
        const char* status;
    } cases[] = {
        {"launch", Qt::NoModifier, false, true, ""},
        {"Command registers only", Qt::ControlModifier, false, false, "Library Registered (iPhoto)."},
        {"from the menu Command is ignored", Qt::ControlModifier, true, true, ""},
    };
    for (const auto& c : cases) {
        KeyState::setFake(c.keys);
        window->menuCommandKeyDown = c.fromMenu;
        window->WarningST()->hide();
        // Counted before the launch, so each case checks for exactly one more launch or none.
        const int before = int(stubLaunches(iPhoto).size());
        window->LaunchiPhoto(2);
        // Waited for because the stub starts as a separate process.
        EXPECT_TRUE(waitUntil([&] { return int(stubLaunches(iPhoto).size()) == before + (c.launched ? 1 : 0); }))
            << c.what;
        // *c.status != 0 is true for a non-empty status, which must be shown.
        EXPECT_EQ(!window->WarningST()->isHidden(), *c.status != 0) << c.what;
        if (*c.status) {
            EXPECT_EQ(window->WarningST()->text(), c.status) << c.what;
        }
        // Killed after each case, so the next one starts with no stub running.
        killStubs(iPhoto);
    }
    // Reset so that a held menu command does not carry into what follows.
    window->menuCommandKeyDown = false;
    EXPECT_EQ(MainModule::iPhotoApp.posixPath(), iPhoto) << "the application found is kept";
}

// With Command held and the stub running, registering only asks whether to quit the running
// application, unless its tip is suppressed. The application is asked to quit only when the tip is
// suppressed or its button is pressed.
TEST_F(Launches, RegisterOnlyQuitsARunningIPhoto)
{
    entry(library("Lib"), "Lib");
    refresh("Lib");
    KeyState::setFake(Qt::ControlModifier);
    const struct {
        const char* what;
        int press; // -1: no question
        bool tick;
        bool suppressed;
        bool quitAsked;
    } cases[] = {
        {"Cancel", 0, false, false, false},
        {"Cancel, ticked", 0, true, false, false},
        {"suppressed: no question", -1, false, true, true},
        {"iPhoto", 3, false, false, true},
    };
    // Asserted, since without a running stub no quit question can come.
    for (const auto& c : cases) {
        ASSERT_TRUE(startStub(iPhoto, {}));
        MainModule::supressTipRegisterQuit = c.suppressed;
        // Reset per case, so the count is this launch's sheets alone.
        sheets = 0;
        // Queues the button index and the tick for the next sheet; with -1 nothing is queued, as
        // no sheet should appear.
        if (c.press >= 0)
            answerSheet(c.press, c.tick);
        window->WarningST()->hide();
        window->LaunchiPhoto(2);
        EXPECT_EQ(sheets, c.press >= 0 ? 1 : 0) << c.what;
        EXPECT_EQ(stubQuitRequests(iPhoto) > 0, c.quitAsked) << c.what;
        EXPECT_EQ(!window->WarningST()->isHidden(), c.quitAsked) << c.what;
        // The flag ends set when it started set or the box was ticked. "Cancel, ticked" sets it
        // even though nothing was quit.
        EXPECT_EQ(MainModule::supressTipRegisterQuit, c.suppressed || c.tick) << c.what;
        killStubs(iPhoto);
    }
}

TEST_F(Launches, AnIPhotoThatRefusesToQuitDoesNotHoldTheRegistration)
{
    entry(library("Lib"), "Lib");
    refresh("Lib");
    KeyState::setFake(Qt::ControlModifier);
    MainModule::supressTipRegisterQuit = true;
    // A quit delay of -1 stands for the stub that refuses to quit, as the test's name says.
    setStubQuitDelay(iPhoto, -1);
    ASSERT_TRUE(startStub(iPhoto, {}));
    // No sheet is queued: the tip is suppressed, so the launch asks nothing and must still report
    // the registration.
    window->LaunchiPhoto(2);
    EXPECT_EQ(window->WarningST()->text(), "Library Registered (iPhoto).");
    EXPECT_TRUE(!window->WarningST()->isHidden());
}

TEST_F(Launches, SeedingByVersion)
{
    const struct {
        const char* version;
        const char* folder;
    } cases[] = {
        {"8.1.2", "812"}, {"8.0", "800"}, {"8.1.3", "800"}, {"8.1.2.1", "800"}, {"9.4", "900"},
        {"7.1", ""},      {"10.0", ""},   {"", ""},         {"x9", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LibraryEssentials::folderFor(c.version), c.folder) << c.version;

    // Only the folder being launched is filled, and only while it is empty.
    const struct {
        const char* what;
        // The argument LaunchiPhoto takes; from the cases, 2 is the selected library, 0 one
        // registered by the caller and 1 the default library.
        int mode;
        bool seeded;
    } modes[] = {
        {"selected library", 2, true},
        {"registered by the caller", 0, true},
        {"default library", 1, false},
    };
    for (const auto& m : modes) {
        // A new library folder for each mode, so no earlier seeding carries over.
        const QString lib = library(QString("Empty %1").arg(m.mode));
        entry(lib, "Empty");
        refresh("Empty");
        ASSERT_EQ(window->LibraryList()->Cell(0, 2), "1");
        window->LaunchiPhoto(m.mode);
        // The 812 marker is expected because the stub reports version 8.1.2.
        EXPECT_EQ(QFileInfo::exists(lib + "/812.marker"), m.seeded) << m.what;
        EXPECT_EQ(QFileInfo(lib + "/Data").isDir(), m.seeded) << m.what;
        // The entry and its sidecar are removed, so the next mode's "Empty" entry is made anew.
        QFile::remove(listFolder() + "/Empty");
        QFile::remove(listFolder() + "/._Empty");
        killStubs(iPhoto);
    }
}

TEST_F(Launches, NotFoundAndAfterLaunch)
{
    entry(library("Lib"), "Lib");
    refresh("Lib");
    showAt({600, 300});
    // One cancel for each launch, because each queued cancel serves a single dialog.
    cancelLocateDialog();
    window->LaunchiMovie(false);
    cancelLocateDialog();
    window->LaunchiDVD(true);
    // messageBoxes records the boxes in the order shown.
    EXPECT_EQ(messageBoxes, QStringList({"iMovie Not Found.", "iDVD Not Found."}));
    EXPECT_TRUE(window->isVisible()) << "nothing launched, nothing hidden";

    // With Command held, the movie launch only registers, reports "other apps" and looks for no
    // application, so no third box appears.
    KeyState::setFake(Qt::ControlModifier);
    window->LaunchiMovie(false);
    EXPECT_EQ(window->WarningST()->text(), "Library Registered (other apps).");
    EXPECT_EQ(messageBoxes.size(), 2) << "registering only looks for no application";
    KeyState::setFake(Qt::NoModifier);

    const struct {
        int quitOnSelect;
        bool visible;
        bool minimised;
    } cases[] = {{0, true, false}, {1, false, false}, {2, true, true}};
    for (const auto& c : cases) {
        showAt({600, 300});
        // showNormal undoes a minimise left by the previous case.
        window->showNormal();
        MainModule::QuitOnSelect2 = c.quitOnSelect;
        window->LaunchiPhoto(2);
        EXPECT_EQ(window->isVisible(), c.visible) << c.quitOnSelect;
        EXPECT_EQ(window->isMinimized(), c.minimised) << c.quitOnSelect;
        killStubs(iPhoto);
    }
}

// A rename that changes only the letter case renames the entry: its row then leads to
// its own library, which a launch gives iPhoto, and a delete removes that entry.
TEST_F(Launches, ARowRenamedInLetterCaseActsOnItsOwnEntry)
{
    const QString lib = library("Family Photos", {"a", "b", "c"});
    entry(lib, "Family Photos");
    writeJpeg(listFolder() + "/TB_Family Photos.jpg", {40, 30});
    refresh("Family Photos");
    ListBox3* list = window->LibraryList();
    const int row = rowNamed("Family Photos");
    window->SaveLibraryName = "Family Photos";
    // Column 0 holds the name.
    list->setCell(row, 0, "FAMILY PHOTOS");
    window->RenameItem(row);
    // After the case-only rename only the new spelling is listed: the entry, its sidecar and its
    // thumbnail.
    EXPECT_EQ(listing(listFolder()), (QStringList{"._FAMILY PHOTOS", "FAMILY PHOTOS", "TB_FAMILY PHOTOS.jpg"}));
    ASSERT_EQ(list->Cell(list->ListIndex(), 0), "FAMILY PHOTOS");
    EXPECT_NE(list->Cell(list->ListIndex(), 1), "n/a") << "its library is found";
    EXPECT_EQ(window->selectedLibrary().posixPath(), lib);

    // The photo application's preferences file under the test's home.
    const QString domain = home() + "/Library/Preferences/com.apple.iPhoto.plist";
    // The stub keeps that file as it was when the stub started, so its RootDirectory shows which
    // library the launch handed over.
    readAtStart(iPhoto, domain);
    KeyState::setFake(Qt::NoModifier);
    window->LaunchiPhoto(2);
    // Read again on each poll, because the stub writes its copy after it starts.
    const auto rootSeen = [&] {
        return PropertyList::readFile(seenAtStart(iPhoto)).toMap().value("RootDirectory").toString();
    };
    EXPECT_TRUE(waitUntil([&] { return rootSeen() == lib; })) << qPrintable(rootSeen());
    EXPECT_TRUE(waitUntil([this] { return stubLaunches(iPhoto).size() == 1; }));

    // No question, so the delete acts at once.
    MainModule::ConfirmDelete = false;
    window->DeleteLibrary(list->ListIndex());
    // The entry, its sidecar and its thumbnail are all gone.
    EXPECT_EQ(listing(listFolder()), QStringList{});
    EXPECT_EQ(listing(lib).size(), 3) << "the library itself stays";
}
