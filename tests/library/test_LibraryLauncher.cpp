// Making a library launcher from a row of the main window's list.
#include "RecordedWarnings.h"
#include "RegistrationFixture.h"
#include "StubBundles.h"
#include "WarningAnswers.h"

#include "core/App.h"
#include "core/Menu.h"
#include "framework/Beep.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "framework/ResourceFork.h"
#include "framework/SaveDialog.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"
#include "platform/Bundle.h"
#include "platform/BundleEntry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTest>

#include <cerrno>
#include <cstring>

namespace {

// Fixture for making library launchers without real dialogs or sounds. It gives the program its
// own bundle holding a stub launcher template and a lock picture. It hooks the save dialog and the
// beep so tests can set the answer and count beeps. It also gives a list entry "Trip" that is an
// alias carrying a resource.
class LibraryLauncherTest : public LibraryWindowFixture {
protected:
    void SetUp() override
    {
        // The base setup runs first, since home(), library(), listFolder and window come from it.
        LibraryWindowFixture::SetUp();
        const QString resources = home() + "/Own.app/Contents/Resources";
        // launcherTemplate keeps the template's path, so tests can later put a "Library" folder
        // inside it and make copying the entry into a launcher fail.
        launcherTemplate = makeStubBundle(resources, {"ShvLauncher", uniqueCreatorCode(), "org.shelvana.launcher"});
        // This picture is the icon a protected entry gets, whether or not the entry has a
        // thumbnail.
        writeFile("Own.app/Contents/Resources/Locked-Library.jpg", "locked picture");
        Bundle::setOwnBundle(home() + "/Own.app");
        // Each dialog call is recorded in asked and answered with answer; an empty FolderItem acts
        // as a cancel. The previous hook is kept so TearDown can restore it.
        m_oldDialog = SaveDialog::setHook([this](const SaveDialog::Options& options) {
            asked.append(options);
            return answer;
        });
        m_oldBeep = Beep::setHook([this] { ++beeps; });
        // The entry points at Pictures/Trip, and the resource added next must survive the copy
        // into the launcher's Resources.
        entry = App()->MakeAlias(library("Pictures/Trip"), listFolder);
        entry.openResourceFork()->addResource("password record", "ShvK", 1500);
        // With Desktop as the previous launcher folder, the first dialog opens there unless a test
        // changes it.
        window->launcherFolder = FolderItem(makeDir("Desktop"));
    }
    void TearDown() override
    {
        // Only launchers that create() recorded are stopped, so cancelled attempts and paths never
        // answered are skipped.
        for (const QString& made : launchers)
            killStubs(made);
        // The hooks and the own bundle are undone in the reverse of the order SetUp set them,
        // before the base fixture tears down.
        Beep::setHook(m_oldBeep);
        SaveDialog::setHook(m_oldDialog);
        Bundle::setOwnBundle({});
        LibraryWindowFixture::TearDown();
    }
    // The row of entry "Trip" with this password cell.
    void tripRow(const QString& password)
    {
        // Clearing first keeps exactly one row, so row 0 is always "Trip" with the given password
        // in the fourth cell.
        window->LibraryList()->DeleteAllRows();
        window->LibraryList()->AddRow(QStringList{"Trip", "3/14/09", "2", password, "false", {}, {}});
        window->LibraryList()->setListIndex(0);
    }
    // Makes a launcher at the path, answering the dialog with it.
    void create(const QString& path)
    {
        // An empty path gives an empty answer, which cancels the dialog. Such a path is not
        // recorded, since there is nothing to stop later.
        answer = path.isEmpty() ? FolderItem() : FolderItem(path);
        if (!path.isEmpty())
            launchers << path;
        // Row 0 is the row selected in tripRow.
        window->CreateLibraryLauncher(0);
    }

    QString launcherTemplate;
    FolderItem entry;
    FolderItem answer;
    QList<SaveDialog::Options> asked;
    QStringList launchers;
    int beeps = 0;
    // catcher.opened collects the URLs that revealing a launcher opens; the first test indexes it
    // per launcher.
    FolderCatcher catcher;

private:
    // These are the hooks in place before SetUp, restored in TearDown.
    std::function<FolderItem(const SaveDialog::Options&)> m_oldDialog;
    std::function<void()> m_oldBeep;
};

TEST_F(LibraryLauncherTest, TheLauncherHoldsTheEntryAndThePictureForItsIcon)
{
    const QStringList templateItems = listing(launcherTemplate + "/Contents/Resources");
    const struct {
        const char* what;
        bool thumbMode;
        QString password;
        bool thumbnail;  // the row has a thumbnail file
        QByteArray icon; // "thumbIcon.jpg"'s content; empty: none placed, not started
    } cases[] = {
        {"list mode", false, "", true, ""},
        {"thumbnail mode", true, "", true, "trip picture"},
        {"thumbnail mode, no thumbnail", true, "", false, ""},
        {"thumbnail mode, protected", true, "02$argon2id$record", true, "locked picture"},
        {"thumbnail mode, protected without thumbnail", true, "02$argon2id$record", false, "locked picture"},
    };
    // n numbers each case's launcher and also indexes catcher.opened, one reveal per launcher.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window->thumbNailMode = c.thumbMode;
        tripRow(c.password);
        // Removing the thumbnail keeps a previous case's file from leaking into a case that has no
        // thumbnail.
        QFile::remove(listFolder.posixPath() + "/TB_Trip.jpg");
        if (c.thumbnail)
            writeFile("Library/Preferences/Shelvana/SVList/TB_Trip.jpg", "trip picture");
        const QString path = home() + "/Desktop/Launcher " + QString::number(++n) + ".app";
        create(path);

        EXPECT_EQ(beeps, 0);
        const QString resources = path + "/Contents/Resources";
        // The launcher holds the template's items plus the alias "Library" and its "._Library"
        // companion. It gets "thumbIcon.jpg" only when an icon is expected. Sorting matches the
        // order of listing().
        QStringList expected = templateItems;
        expected << "._Library"
                 << "Library";
        if (!c.icon.isEmpty())
            expected << "thumbIcon.jpg";
        expected.sort();
        if (!c.icon.isEmpty()) {
            // Placing an icon starts the launcher once, and that start is waited for before the
            // folder is listed. For example, the "thumbnail mode" case waits for one start and
            // then finds "trip picture" in thumbIcon.jpg.
            EXPECT_TRUE(waitUntil([&] { return stubLaunches(path).size() == 1; })) << "started once for its icon";
        }
        QStringList items = listing(resources);
        // launches.log is the stub's record of its starts, not part of the made launcher.
        items.removeAll("launches.log");
        EXPECT_EQ(items, expected);
        if (!c.icon.isEmpty())
            EXPECT_EQ(FolderItem(resources + "/thumbIcon.jpg").readAll(1 << 20).value_or(""), c.icon);
        else
            EXPECT_TRUE(stubLaunches(path).isEmpty()) << "no picture, no start";
        const FolderItem copied(resources + "/Library");
        EXPECT_TRUE(copied.isAlias());
        EXPECT_EQ(App()->resolveAlias(copied, false).posixPath(), home() + "/Pictures/Trip");
        EXPECT_EQ(copied.openResourceFork()->getResource("ShvK", 1500), "password record");
        // Case n's reveal is the nth open, so it sits at index n - 1 and must be the launcher's
        // folder, Desktop.
        EXPECT_EQ(catcher.opened.value(n - 1), QUrl::fromLocalFile(home() + "/Desktop")) << "revealed";
    }
    // Launchers are built under names containing ".shv-"; once complete or failed, none may
    // remain.
    EXPECT_EQ(listing(home() + "/Desktop").filter(".shv-").size(), 0) << "nothing left under a working name";
}

// The command's key, Ctrl+L, makes the launcher of the selected row from the main
// window, as the menu item does.
TEST_F(LibraryLauncherTest, TheMenuKeyMakesALauncher)
{
    // The shortcut only works once the menu bar exists, the window is active and the list has
    // focus.
    window->setMenuBar(Menu()->createMenuBar(window));
    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(waitUntilActive(window));
    window->thumbNailMode = false;
    tripRow("");
    window->LibraryList()->setFocus();
    const QString path = home() + "/Desktop/By Key.app";
    answer = FolderItem(path);
    launchers << path;
    QTest::keyClick(window, Qt::Key_L, Qt::ControlModifier);
    ASSERT_EQ(asked.size(), 1);
    // The suggestion is the row's name with ".app" added.
    EXPECT_EQ(asked[0].suggestedName, "Trip.app");
    EXPECT_TRUE(FolderItem(path).child("Contents").child("Resources").child("Library").isAlias());
}

TEST_F(LibraryLauncherTest, FailuresBeepAndTouchNothingOfTheUsers)
{
    tripRow("");
    const QString desktop = home() + "/Desktop";
    // An item named like the template in the target folder must be neither used nor changed.
    makeDir("Desktop/ShvLauncher.app/Mine"); // the user's own item of the template's name
    writeFile("Desktop/Taken.app/keep", "the user's");
    writeFile("A file", "x");
    // "Plain" is an ordinary file, so setting it as the row's name gives an entry that is no
    // alias.
    const FolderItem plainEntry(writeFile("Library/Preferences/Shelvana/SVList/Plain", "not an alias"));

    const struct {
        const char* what;
        QString entryName;
        bool withTemplate;
        QString answer; // "" cancels the dialog
        int beeps;
        bool asked;
        QString made; // the launcher that must stand afterwards ("" none)
    } cases[] = {
        {"the entry is no alias file", "Plain", true, desktop + "/A.app", 1, false, ""},
        {"no launcher template", "Trip", false, desktop + "/A.app", 1, false, ""},
        {"cancelled", "Trip", true, "", 0, true, ""},
        {"a file as the folder", "Trip", true, home() + "/A file/A.app", 1, true, ""},
        {"a missing folder", "Trip", true, home() + "/Gone/A.app", 1, true, ""},
        {"the template's name is taken", "Trip", true, desktop + "/B.app", 0, true, desktop + "/B.app"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window->LibraryList()->setCell(0, 0, c.entryName);
        // Elsewhere.app holds no Resources, so the template cannot be found.
        Bundle::setOwnBundle(c.withTemplate ? home() + "/Own.app" : home() + "/Elsewhere.app");
        const QStringList desktopBefore = listing(desktop);
        // asked and beeps are reset because the cases run one after another in the same fixture.
        asked.clear();
        beeps = 0;
        create(c.answer);
        EXPECT_EQ(beeps, c.beeps);
        // Failures found before the dialog beep without asking, while a cancel neither asks twice
        // nor beeps.
        EXPECT_EQ(!asked.isEmpty(), c.asked);
        QStringList expected = desktopBefore;
        // A made launcher also leaves a desktop entry of its base name. For example, B.app adds
        // B.desktop.
        if (!c.made.isEmpty())
            expected << QFileInfo(c.made).fileName() << QFileInfo(c.made).completeBaseName() + ".desktop";
        expected.sort();
        EXPECT_EQ(listing(desktop), expected);
    }
    EXPECT_EQ(listing(desktop + "/ShvLauncher.app"), QStringList{"Mine"});
    // A missing folder is not created to hold the launcher.
    EXPECT_FALSE(QFileInfo::exists(home() + "/Gone"));
}

TEST_F(LibraryLauncherTest, ReplacingAnItemHappensOnlyOnceTheLauncherIsComplete)
{
    tripRow("");
    // The existing Trip.app and Trip.desktop are replaced only after the new launcher is complete.
    writeFile("Desktop/Trip.app/keep", "the user's");
    writeFile("Desktop/Trip.desktop", "the old launcher's entry");
    create(home() + "/Desktop/Trip.app");
    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(FolderItem(home() + "/Desktop/Trip.app/Contents/Resources/Library").isAlias());
    EXPECT_FALSE(QFileInfo::exists(home() + "/Desktop/Trip.app/keep"));
    const QByteArray entryText = FolderItem(home() + "/Desktop/Trip.desktop").readAll(1 << 20).value_or("");
    // The new entry points into the launcher's Contents/MacOS.
    EXPECT_TRUE(entryText.contains("Trip.app/Contents/MacOS/")) << "the entry is replaced with the launcher";
    EXPECT_EQ(listing(home() + "/Desktop"), (QStringList{"Trip.app", "Trip.desktop"}));

    // A failure keeps the item of the chosen name and its entry as they were: the
    // launcher's library entry cannot be copied (its place is taken), or its
    // desktop entry cannot be written (a folder has that name).
    writeFile("Desktop/Other.app/keep", "the user's");
    writeFile("Desktop/Other.desktop", "the user's entry");
    // A folder named Folder.desktop keeps the entry from being written.
    makeDir("Desktop/Folder.desktop/inside");
    writeFile("Desktop/Folder.app/keep", "the user's");
    const QStringList before = listing(home() + "/Desktop");
    // This attempt runs before the template is spoiled, so it fails only because of its desktop
    // entry.
    create(home() + "/Desktop/Folder.app");
    // A "Library" folder in the template takes the place the entry's alias is copied to, so the
    // next launcher cannot be completed.
    QDir().mkpath(launcherTemplate + "/Contents/Resources/Library");
    create(home() + "/Desktop/Other.app");
    // beeps counts both failures; the first launcher made no beep.
    EXPECT_EQ(beeps, 2);
    for (const char* kept : {"Other.app", "Folder.app"})
        EXPECT_EQ(listing(home() + "/Desktop/" + kept), QStringList{"keep"}) << kept;
    EXPECT_EQ(FolderItem(home() + "/Desktop/Other.desktop").readAll(1 << 20).value_or(""), "the user's entry");
    EXPECT_EQ(listing(home() + "/Desktop/Folder.desktop"), QStringList{"inside"});
    EXPECT_EQ(listing(home() + "/Desktop"), before) << "nothing made is left";
}

// A launcher whose path no desktop entry can hold is made without one: a warning
// says why, and nothing is written that a file manager would misread.
TEST_F(LibraryLauncherTest, APathNoEntryCanHoldGivesALauncherWithoutOne)
{
    const struct {
        const char* what;
        QByteArray name;    // the launcher's name, as bytes
        const char* reason; // in the warning
    } cases[] = {
        {"U+0001", "Lib\x01rary", "the control character U+0001"},
        {"a byte that is not UTF-8", "Lib\xFFrary", "not UTF-8"},
        {"'%' and '=' for env", "50%=half", "both '%' and '='"},
    };
    tripRow("");
    const QString desktop = home() + "/Desktop";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // FileName::decode turns the raw bytes into a path QString, so names that are not UTF-8
        // can still be used.
        const QString path = desktop + u'/' + FileName::decode(c.name + ".app");
        warnings.clear();
        // Warnings are recorded only during create(), and the old handler is put back at once.
        const QtMessageHandler old = qInstallMessageHandler(recordWarning);
        create(path);
        qInstallMessageHandler(old);
        EXPECT_EQ(beeps, 0);
        EXPECT_TRUE(FolderItem(path).child("Contents").child("Resources").child("Library").isAlias());
        // No entry may stand at the path BundleEntry gives for the launcher.
        EXPECT_EQ(FileCalls::kindOf(BundleEntry::pathFor(path)), FileCalls::Kind::Missing);
        EXPECT_EQ(warnings.filter("gets no desktop entry").filter(c.reason).size(), 1)
            << qPrintable(warnings.join('\n'));
    }
    // Across all cases, not one desktop entry may be left in the folder.
    EXPECT_TRUE(FileCalls::names(desktop).filter(".desktop").isEmpty());
}

// An entry of the launcher's name without its launcher is another program's: the
// dialog suggests no name that would take it, and choosing one fails.
TEST_F(LibraryLauncherTest, AnEntryWithoutItsLauncherIsNotTaken)
{
    tripRow("");
    writeFile("Desktop/Trip.desktop", "someone else's entry");
    // The dialog is cancelled and create() is bypassed, so only the suggestion is checked and
    // nothing is recorded for stopping.
    answer = FolderItem();
    window->CreateLibraryLauncher(0);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].suggestedName, "Trip 2.app");

    // Asking for the taken name anyway beeps. The other program's entry keeps its text, and no
    // Trip.app is left.
    create(home() + "/Desktop/Trip.app");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(FolderItem(home() + "/Desktop/Trip.desktop").readAll(1 << 20).value_or(""), "someone else's entry");
    EXPECT_EQ(listing(home() + "/Desktop"), QStringList{"Trip.desktop"});
}

TEST_F(LibraryLauncherTest, TheDialogSuggestsAFreeNameInThePreviousLaunchersFolder)
{
    tripRow("");
    makeDir("Desktop/Trip.app");
    // "Trip 2" counts as taken even though its entry differs in letter case, so the next free name
    // is "Trip 3".
    writeFile("Desktop/trip 2.DESKTOP", "an entry of another letter case");
    const QString folder = makeDir("Launchers");
    QDir().mkpath(launcherTemplate + "/Contents/Resources/Library"); // the launcher cannot be completed
    // This attempt fails, but its folder still becomes the previous launcher folder.
    create(folder + "/Mine.app");
    EXPECT_EQ(beeps, 1);
    answer = FolderItem();
    window->CreateLibraryLauncher(0);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].title, "Create a Library Launcher");
    EXPECT_EQ(asked[0].prompt, "Choose a name and location for your new Library Launcher");
    // asked[0] is the failed attempt's dialog, opened in Desktop where Trip.app and "trip 2" are
    // taken.
    EXPECT_EQ(asked[0].suggestedName, "Trip 3.app");
    EXPECT_EQ(asked[0].initialFolder.posixPath(), home() + "/Desktop");
    // Launchers has no Trip items, so the plain name is free there.
    EXPECT_EQ(asked[1].suggestedName, "Trip.app");
    EXPECT_EQ(asked[1].initialFolder.posixPath(), folder) << "also after a failure";
}

} // namespace

TEST_F(LibraryLauncherTest, AFailedWriteIsToldWithItsReasonAndLeavesNothing)
{
    using Call = FileCalls::Call;
    tripRow("");
    const QString desktop = home() + "/Desktop";
    writeFile("Desktop/Trip.app/keep", "the user's");
    const QStringList before = listing(desktop);
    const struct {
        const char* what;
        Call call;
        int error;
    } cases[] = {
        {"no space", Call::Write, ENOSPC},
        {"read-only", Call::Create, EROFS},
        {"permission", Call::Rename, EACCES},
        {"I/O error", Call::Sync, EIO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fault gives the case's errno only for its kind of call on paths under Desktop, and 0
        // for every other call.
        FileCalls::setFault([&c, desktop](Call call, const QString& path) {
            return call == c.call && path.startsWith(desktop + '/') ? c.error : 0;
        });
        // WarningAnswers collects the warning messages shown during this attempt.
        WarningAnswers answers;
        beeps = 0;
        create(desktop + "/Trip.app");
        // Faults are cleared before checking, so listing Desktop is not affected by them.
        FileCalls::setFault({});
        // The message names the entry and the system's text for the error.
        EXPECT_EQ(answers.messages, QStringList{QString("Shelvana could not create a launcher for \"Trip\": %1.")
                                                    .arg(QString::fromLocal8Bit(std::strerror(c.error)))});
        // A failed write is told by a warning alone, without a beep, and neither the folder nor
        // the existing Trip.app changes.
        EXPECT_EQ(beeps, 0);
        EXPECT_EQ(listing(desktop), before);
        EXPECT_EQ(listing(desktop + "/Trip.app"), QStringList{"keep"});
    }
}
