// Launching iWeb and Aperture from the main window, and revealing items.
#include "RegistrationFixture.h"
#include "StubBundles.h"

#include "core/MainModulePrefs.h"
#include "framework/FileCalls.h"
#include "framework/KeyState.h"
#include "framework/MessageBox.h"
#include "framework/Timer.h"
#include "library/RegistrationTargets.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QUrl>
#include <cerrno>
#include <functional>

using namespace MainModule;

namespace {

// Adds to the library-window fixture a reset of the globals these tests set, so that a quit mode,
// a suppressed tip, an injected file fault or a found application cannot carry over into the next
// test.
class ListWindowLaunch : public LibraryWindowFixture {
protected:
    void TearDown() override
    {
        // These are shared globals rather than fixture members, so they are put back to their
        // resting values before the base teardown runs.
        QuitOnSelect2 = 0;
        supressTipRegisterQuit = false;
        FileCalls::setFault({});
        // Forgets the application bundles that a launch records. A later test that checks iWebApp
        // or apertureApp then sees only what its own launch found.
        iWebApp = apertureApp = FolderItem();
        LibraryWindowFixture::TearDown();
    }
    // The library the iApps domain names now.
    QString iAppsLibrary() const
    {
        // Looks up the library through iWebCreatorCode. An item that tests false gives the empty
        // string, so the EXPECT_EQ below compares strings whether or not anything is registered.
        const FolderItem f = RegistrationValues::currentLibrary(iWebCreatorCode);
        return f ? f.posixPath() : QString();
    }
};

// Runs six launches through one window. Each case sets Command, the selected row and
// QuitOnSelect2, then checks the registered path, whether the stub started, and whether the window
// is visible or minimised.
TEST_F(ListWindowLaunch, IWebIsRegisteredThenStartedOrOnlyRegistered)
{
    // A fresh creator code per test ties the stub bundle made next to this test's registrations
    // only.
    iWebCreatorCode = uniqueCreatorCode();
    const QString bundle = makeStubBundle(home() + "/Applications", {"iWeb", iWebCreatorCode, "com.apple.iWeb"});
    const FolderItem chosen = library("Pictures/Chosen", "Chosen");
    library("Pictures/iPhoto Library");
    addRows({"Other", "Chosen"});
    // This is the path of the "iPhoto Library" made above. Both the useDefault case and the case
    // with no selected row (-1) expect it to be registered in place of the chosen row.
    const QString defaultPath = home() + "/Pictures/iPhoto Library";
    // quitOnSelect 0 leaves the window as it is, 1 hides it and 2 minimises it. With Command held,
    // nothing starts, so even with 1 the window stays visible: compare "Command registers only"
    // with "then hidden".
    const struct {
        const char* what;
        bool command;
        bool useDefault;
        int selectedRow;
        int quitOnSelect;
        QString registered;
        bool started;
        bool visible;
        bool minimised;
    } cases[] = {
        {"Command registers only", true, false, 1, 1, chosen.posixPath(), false, true, false},
        {"selected library", false, false, 1, 0, chosen.posixPath(), true, true, false},
        {"default library", false, true, 1, 0, defaultPath, true, true, false},
        {"no selection", false, false, -1, 0, defaultPath, true, true, false},
        {"then hidden", false, false, 1, 1, chosen.posixPath(), true, false, false},
        {"then minimised", false, false, 1, 2, chosen.posixPath(), true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a normal, shown window with the warning hidden and the timer in
        // mode 0. An earlier case may have hidden or minimised the window, or shown the warning.
        window->showNormal();
        window->WarningST()->hide();
        window->HideTextTimer()->setMode(0);
        KeyState::setFake(c.command ? Qt::ControlModifier : Qt::NoModifier);
        window->LibraryList()->setListIndex(c.selectedRow);
        QuitOnSelect2 = c.quitOnSelect;

        window->LaunchiWeb(c.useDefault);

        EXPECT_EQ(iAppsLibrary(), c.registered);
        // Only a register-only (Command) launch shows the warning and puts the hide timer in mode
        // 1. Other launches leave both exactly as reset.
        EXPECT_EQ(window->WarningST()->isVisibleTo(window), c.command);
        EXPECT_EQ(window->HideTextTimer()->Mode(), c.command ? 1 : 0);
        if (c.command) {
            EXPECT_EQ(window->WarningST()->text(), "Library Registered (other apps).");
        }
        if (c.started) {
            // The stub records its launches in a log written after it starts, so the count is
            // polled rather than read once.
            EXPECT_TRUE(waitUntil([&] { return stubLaunches(bundle).size() == 1; }));
        } else {
            EXPECT_TRUE(stubLaunches(bundle).isEmpty());
        }
        EXPECT_EQ(window->isVisible(), c.visible);
        EXPECT_EQ(window->isMinimized(), c.minimised);
        // Killing the stub and deleting its launch log makes the next case count from zero. The
        // "exactly one launch" check depends on this.
        killStubs(bundle);
        QFile::remove(bundle + "/Contents/Resources/launches.log");
    }
    // After every case, iWebApp holds the bundle that the launches located.
    EXPECT_EQ(iWebApp.posixPath(), bundle);
    EXPECT_TRUE(messages.isEmpty());
}

// Aperture has no bundle here. The user's cancel must be reported, but the library registered
// before the lookup stays registered.
TEST_F(ListWindowLaunch, MissingApertureIsReportedAndTheLibraryStaysRegistered)
{
    apertureCreatorCode = uniqueCreatorCode();
    const FolderItem chosen = library("Pictures/Chosen", "Chosen");
    addRows({"Chosen"});
    window->LibraryList()->setListIndex(0);
    window->show();
    KeyState::setFake(Qt::NoModifier);
    QuitOnSelect2 = 1;
    // The user is asked to locate Aperture and cancels.
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    cancel.start(50);

    window->LaunchAperture(false);

    EXPECT_EQ(messages, QStringList{"Aperture Not Found."});
    EXPECT_EQ(RegistrationValues::currentLibrary(apertureCreatorCode), chosen);
    // QuitOnSelect2 is 1, yet the window must stay, because hiding follows only a launch.
    EXPECT_TRUE(window->isVisible()) << "nothing was launched, so the window stays";
    EXPECT_TRUE(apertureApp.isNil());

    // With Command held, LaunchAperture(true) registers the default iPhoto Library and looks for
    // no application. The message count therefore stays at the one "not found".
    KeyState::setFake(Qt::ControlModifier);
    window->LaunchAperture(true);
    EXPECT_EQ(window->WarningST()->text(), "Library Registered (Aperture).");
    EXPECT_EQ(RegistrationValues::currentLibrary(apertureCreatorCode).posixPath(), home() + "/Pictures/iPhoto Library");
    EXPECT_EQ(messages.size(), 1);
}

// A library whose path cannot be written as text is refused before iPhoto is
// asked to quit, any domain or saved copy is written or anything is started, and
// the user is told why.
TEST_F(ListWindowLaunch, ALibraryWhosePathIsNoTextIsRefusedWithAReason)
{
    // Saving iPhoto preferences is switched on, so the refusal must also stop a saved copy from
    // being written.
    saveIPhotoPrefs = true;
    iPhotoCreatorCode = uniqueCreatorCode();
    const QString iPhoto = makeStubBundle(home() + "/Applications", {"iPhoto", iPhotoCreatorCode, "com.apple.iPhoto"});
    const QString aperture = makeStubBundle(home() + "/Applications",
                                            {"Aperture", apertureCreatorCode, "com.apple.Aperture"});
    const FolderItem other = library("Pictures/Other", "Other");
    // Other is registered for iPhoto and Aperture and its iPhoto preferences are saved. Together
    // with the third domain counted below, this gives the four-entry baseline.
    LibraryRegistration registrar = registration({"Other", "Odd"});
    registrar.registerLibrary(other, iPhotoCreatorCode);
    registrar.registerLibrary(other, apertureCreatorCode);
    registrar.saveIPhotoPrefs(other, true);
    // Turns "Odd" into a library whose path is not valid text. It is the row that gets selected.
    badByteLibrary("Odd");
    addRows({"Other", "Odd"});
    window->LibraryList()->setListIndex(1);
    window->WarningST()->hide();
    const QMap<QString, QByteArray> before = domainsAndCopies();
    ASSERT_EQ(before.size(), 4) << "three domains and Other's saved copy";

    // %1 takes the application name. The folder name appears in the message escaped, exactly as
    // written here.
    const QString refused = "%1 cannot be given \"Bad\\xFF\\xFEName\": its path is not valid text. "
                            "Rename the folder, then try again.";
    const struct {
        const char* what;
        bool command;
        std::function<void()> launch;
        QString message;
    } cases[] = {
        {"iPhoto", false, [this] { window->LaunchiPhoto(2); }, refused.arg("iPhoto")},
        {"iPhoto, registering only", true, [this] { window->LaunchiPhoto(2); }, refused.arg("iPhoto")},
        {"Aperture", false, [this] { window->LaunchAperture(false); }, refused.arg("Aperture")},
        {"Aperture, registering only", true, [this] { window->LaunchAperture(false); }, refused.arg("Aperture")},
    };
    // Each application is tried both as a full launch and as a register-only (Command) request.
    // The same message is expected in both, and every domain and copy is compared against the
    // baseline.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        KeyState::setFake(c.command ? Qt::ControlModifier : Qt::NoModifier);
        c.launch();
        EXPECT_EQ(messages, QStringList{c.message});
        EXPECT_EQ(domainsAndCopies(), before) << "every domain and saved copy byte for byte as it was";
        EXPECT_FALSE(window->WarningST()->isVisibleTo(window)) << "nothing is said to be registered";
    }
    // Across all four cases neither stub started, and iPhoto was never asked to quit.
    EXPECT_TRUE(stubLaunches(iPhoto).isEmpty());
    EXPECT_TRUE(stubLaunches(aperture).isEmpty());
    EXPECT_EQ(stubQuitRequests(iPhoto), 0);
}

// An application whose domain cannot be written is neither quit nor started, and
// the user is told the application, the file and the system's reason. A folder
// that refuses new files and a full disk are both found before a register-only
// request asks iPhoto to quit (the launch button's own quit: LaunchPresses).
TEST_F(ListWindowLaunch, ADomainThatCannotBeWrittenQuitsAndStartsNothing)
{
    supressTipRegisterQuit = true;
    iPhotoCreatorCode = uniqueCreatorCode();
    const QString iPhoto = makeStubBundle(home() + "/Applications", {"iPhoto", iPhotoCreatorCode, "com.apple.iPhoto"});
    const QString aperture = makeStubBundle(home() + "/Applications",
                                            {"Aperture", apertureCreatorCode, "com.apple.Aperture"});
    const FolderItem other = library("Pictures/Other", "Other");
    library("Pictures/Chosen", "Chosen");
    LibraryRegistration registrar = registration({"Other", "Chosen"});
    registrar.registerLibrary(other, iPhotoCreatorCode);
    registrar.registerLibrary(other, apertureCreatorCode);
    addRows({"Other", "Chosen"});
    window->LibraryList()->setListIndex(1);
    // Faults are aimed only at files in this folder, where the domain plists live.
    const QString preferences = home() + "/Library/Preferences";
    const QMap<QString, QByteArray> before = domainsAndCopies();

    // Each fault fails the listed file calls with its errno. EACCES strikes on creating or
    // writing, ENOSPC on writing or syncing.
    const struct {
        const char* what;
        int error;
        QList<FileCalls::Call> calls;
    } faults[] = {
        {"read-only folder", EACCES, {FileCalls::Call::Create, FileCalls::Call::Write}},
        {"disk full", ENOSPC, {FileCalls::Call::Write, FileCalls::Call::Sync}},
    };
    const struct {
        const char* what;
        bool command;
        QString bundle;
        std::function<void()> launch;
        const char* application;
        const char* domain;
    } launches[] = {
        {"iPhoto", false, iPhoto, [this] { window->LaunchiPhoto(2); }, "iPhoto", "com.apple.iPhoto"},
        {"iPhoto, registering only", true, iPhoto, [this] { window->LaunchiPhoto(2); }, "iPhoto", "com.apple.iPhoto"},
        {"Aperture", false, aperture, [this] { window->LaunchAperture(false); }, "Aperture", "com.apple.Aperture"},
        {"Aperture, registering only", true, aperture, [this] { window->LaunchAperture(false); }, "Aperture",
         "com.apple.Aperture"},
    };
    // Both faults are crossed with all four launches, giving eight runs. Each must leave domains,
    // stubs and the warning untouched.
    for (const auto& fault : faults) {
        for (const auto& l : launches) {
            SCOPED_TRACE(std::string(fault.what) + ", " + l.what);
            // The stub is already running, so a quit request would be seen and counted. Its
            // launches so far become the baseline for "nothing started".
            ASSERT_TRUE(startStub(l.bundle, {}));
            const int started = int(stubLaunches(l.bundle).size());
            messages.clear();
            window->WarningST()->hide();
            KeyState::setFake(l.command ? Qt::ControlModifier : Qt::NoModifier);
            // The fault applies only to the listed calls inside the preferences folder. It is
            // cleared right after the launch so the checks below can read files normally.
            FileCalls::setFault([&](FileCalls::Call call, const QString& path) {
                return fault.calls.contains(call) && FileCalls::folderOf(path) == preferences ? fault.error : 0;
            });
            l.launch();
            FileCalls::setFault({});

            const QString file = preferences + "/" + l.domain + ".plist";
            // A file the folder refuses to make names the folder.
            const QString refusing = fault.calls.contains(FileCalls::Call::Create)
                                       ? FileCalls::realPath(preferences) + ": "
                                       : QString();
            EXPECT_EQ(messages, QStringList{QString("%1 cannot be given \"Chosen\": \"%2\" could not be written: %3.")
                                                .arg(l.application, file, refusing + qt_error_string(fault.error))});
            EXPECT_EQ(domainsAndCopies(), before);
            EXPECT_FALSE(window->WarningST()->isVisibleTo(window)) << "nothing is said to be registered";
            EXPECT_EQ(stubLaunches(l.bundle).size(), started) << "nothing started";
            EXPECT_EQ(stubQuitRequests(l.bundle), 0) << "nothing quit";
            killStubs(l.bundle);
        }
    }
}

// The library is iPhoto's once RootDirectory is written: a write beside it that
// fails as it is put in place (here the auto-import path, after iPhoto's own file)
// is told once, and iPhoto starts all the same.
TEST_F(ListWindowLaunch, AFailedWriteBesideTheDomainIsToldAndTheLaunchGoesOn)
{
    iPhotoCreatorCode = uniqueCreatorCode();
    const QString iPhoto = makeStubBundle(home() + "/Applications", {"iPhoto", iPhotoCreatorCode, "com.apple.iPhoto"});
    const FolderItem chosen = library("Pictures/Chosen", "Chosen");
    addRows({"Chosen"});
    window->LibraryList()->setListIndex(0);
    KeyState::setFake(Qt::NoModifier);
    const QString iApps = domainFile("com.apple.iApps");
    // Counts renames into the folder that holds the iApps domain. The first goes through; the
    // second fails with EIO.
    int renames = 0;
    FileCalls::setFault([&](FileCalls::Call call, const QString& path) {
        const bool beside = call == FileCalls::Call::Rename && FileCalls::folderOf(path) == FileCalls::folderOf(iApps);
        return beside && ++renames == 2 ? EIO : 0;
    });
    window->LaunchiPhoto(2);
    FileCalls::setFault({});
    // The message says the library was still registered, names the file that failed and gives the
    // system's reason. The launch then continues below.
    EXPECT_EQ(messages, QStringList{"\"Chosen\" is iPhoto's library now, but \"" + iApps
                                    + "\" could not be written: " + qt_error_string(EIO) + "."});
    EXPECT_EQ(RegistrationValues::currentLibrary(iPhotoCreatorCode), chosen);
    EXPECT_TRUE(waitUntil([&] { return stubLaunches(iPhoto).size() == 1; }));
    killStubs(iPhoto);
}

// Exercises the window's thin wrappers over registration and domain access, with rows First and
// Second.
TEST_F(ListWindowLaunch, WindowMethodsWorkOnTheRowsOfTheList)
{
    const FolderItem first = library("Pictures/First", "First");
    const FolderItem second = library("Pictures/Second", "Second");
    addRows({"First", "Second"});
    // Gives iPhoto's domain an existing, empty dictionary before anything is registered.
    writeFile("Library/Preferences/com.apple.iPhoto.plist", "<plist><dict/></plist>");

    window->registerLibrary(second, iPhotoCreatorCode);
    EXPECT_EQ(window->GetCurrentLibrary(iPhotoCreatorCode), second);
    EXPECT_EQ(window->GetCurrentLibraryIndex(iPhotoCreatorCode), 1);
    EXPECT_EQ(window->getAppPrefsString("com.apple.iPhoto", "RootDirectory"), second.posixPath());

    // One copy is saved by row index (0 is First) and one by item (Second). Each lands in
    // listFolder as <name>.plist; the first two values read back are their RootDirectory entries.
    window->saveIPhotoPrefsForLibraryAtIndex(0, false);
    window->saveIPhotoPrefsForLibrary(second, false);
    EXPECT_EQ(plistlib({{listFolder.child("First.plist").posixPath(), "RootDirectory"},
                        {listFolder.child("Second.plist").posixPath(), "RootDirectory"}})
                  .mid(0, 2),
              (QStringList{json(first.posixPath()), json(second.posixPath())}));

    // iMovie's library is read from iApps' iPhotoRecentDatabases. That array then holds exactly
    // registerLibraryString for First.
    window->registerLibrary(first, iMovieCreatorCode);
    EXPECT_EQ(window->getAppPrefsArray("com.apple.iApps", "iPhotoRecentDatabases"),
              QStringList{window->registerLibraryString(first, iMovieCreatorCode)});
    // Emptying the array leaves iMovie with no current library, so an empty FolderItem comes back.
    EXPECT_TRUE(window->setAppPrefsArray("com.apple.iApps", "iPhotoRecentDatabases", {}));
    EXPECT_EQ(window->GetCurrentLibrary(iMovieCreatorCode), FolderItem());
    // A LibraryPath starting with "~" is read relative to home, so Aperture's current library is
    // Second.
    EXPECT_TRUE(window->setAppPrefsString("com.apple.Aperture", "LibraryPath", "~/Pictures/Second"));
    EXPECT_EQ(window->GetCurrentLibrary(apertureCreatorCode), second);
}

// A null item and a deleted folder open nothing. An existing library opens its parent folder, not
// the library itself.
TEST_F(ListWindowLaunch, RevealShowsOnlyItemsThatExist)
{
    FolderCatcher catcher;
    const FolderItem kept = library("Pictures/Kept");
    const FolderItem deleted = library("Pictures/Deleted");
    QDir(deleted.posixPath()).removeRecursively();
    window->RevealFolderItem(FolderItem());
    window->RevealFolderItem(deleted);
    EXPECT_TRUE(catcher.opened.isEmpty());
    window->RevealFolderItem(kept);
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(home() + "/Pictures")});
}

} // namespace
