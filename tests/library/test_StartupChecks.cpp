// The start-up checks: first launch, the welcome tip, an iPhoto that runs already,
// the version check and the list's focus.
#include "RegistrationFixture.h"
#include "StubBundles.h"

#include "core/App.h"
#include "core/MainModuleLog.h"
#include "core/MainModulePrefs.h"
#include "core/MainModuleProcesses.h"
#include "core/MainModuleUtilities.h"
#include "core/WarningDlg.h"
#include "framework/Beep.h"
#include "library/StartupChecks.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"
#include "prefs/AboutWindow.h"
#include "prefs/VersionCurler.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <functional>

using namespace MainModule;

namespace {

// What a shown warning sheet held.
struct Shown {
    QString text;
    QStringList buttons; // the visible ones, by index
    QString checkbox;
    int iconMode = 0;
    QSize size;
};

class StartupChecksTest : public LibraryWindowFixture {
protected:
    void SetUp() override
    {
        LibraryWindowFixture::SetUp();
        // Gives the stub iPhoto a creator code of its own, which isAppRunning is then asked about,
        // so the checks see this test's stub and nothing else.
        iPhotoCreatorCode = uniqueCreatorCode();
        // A count of 2 makes the launch not the first; the first-launch tests set 1 themselves.
        launchCount = 2;
        // With these four settings a plain run of startupChecks shows no tip, leaves a running
        // iPhoto alone and starts no version check; each test turns on only what it looks at.
        supressTipWelcome = true;
        OnStartup = 0;
        checkVersionAtStartup = false;
        // Beeps are counted, not sounded; the hook that was in place is kept and put back in
        // TearDown.
        m_oldBeep = Beep::setHook([this] { ++beeps; });
        // startupChecks shows modal windows and waits in their loops, so the answers must come
        // from a timer firing inside those loops, every 20 ms; the timer is parented to the
        // window.
        m_answerer = new QTimer(window);
        QObject::connect(m_answerer, &QTimer::timeout, [this] { answerModal(); });
        m_answerer->start(20);
    }
    void TearDown() override
    {
        // Deleted first, so no answer fires while the rest is torn down.
        delete m_answerer;
        if (!iPhoto.isEmpty())
            killStubs(iPhoto);
        // Ends a version check that a test started.
        delete App()->verShell;
        Beep::setHook(m_oldBeep);
        // Puts the globals back to their defaults so the next test starts as SetUp expects, with
        // no log file and no tab indent left over.
        launchCount = 0;
        supressTipWelcome = false;
        OnStartup = 0;
        logMode = 0;
        logFile = FolderItem();
        tabLevel.clear();
        LibraryWindowFixture::TearDown();
    }
    // Starts a stub iPhoto that answers a quit request after delayMs, or refuses (< 0).
    void runIPhoto(int delayMs)
    {
        // The bundle is made once in ~/Applications and reused by later calls.
        if (iPhoto.isEmpty())
            iPhoto = makeStubBundle(home() + "/Applications", {"iPhoto", iPhotoCreatorCode, "com.apple.iPhoto"});
        // Set on every call, so each case decides how the running stub answers a quit request.
        setStubQuitDelay(iPhoto, delayMs);
        // Starts it only when not running: a stub that quit in an earlier case comes back, one
        // that refused keeps running.
        if (!isAppRunning(iPhotoCreatorCode)) {
            ASSERT_TRUE(startStub(iPhoto, {}));
        }
    }

    // Makes the list folder hold these symbolic links alone ("name=target"), and
    // builds the rows from it.
    void listLinks(const QStringList& links)
    {
        // Emptying the folder first leaves exactly the given links, so entries of an earlier case
        // never survive into the next.
        QDir(listFolder.posixPath()).removeRecursively();
        QDir().mkpath(listFolder.posixPath());
        for (const QString& link : links)
            ASSERT_TRUE(QFile::link(link.section('=', 1), listFolder.child(link.section('=', 0, 0)).posixPath()));
        window->RefreshList(QString(), false, false);
    }

    // An index into the warning sheet's PB array, so 0 is the first button and 3 the last.
    int press = 0;     // the sheet's button to press
    bool tick = false; // its checkbox
    // Each warning sheet answered, in the order it appeared.
    QList<Shown> shown;
    int aboutShown = 0;
    int beeps = 0;
    // Path of the stub bundle; empty until runIPhoto has made it, and TearDown kills stubs only
    // when it is set.
    QString iPhoto;

private:
    // An About window is counted and closed with OK. A warning sheet is recorded, its checkbox set
    // to tick, then button press is clicked. Any other modal widget is left open.
    void answerModal()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* about = qobject_cast<class AboutWindow*>(modal)) {
            ++aboutShown;
            about->OKPB->click();
        } else if (auto* dialog = qobject_cast<class WarningDlg*>(modal)) {
            Shown s{dialog->WarningMsgST->toPlainText(), {}, {}, dialog->iconMode, dialog->size()};
            for (const WarningDlgPB* button : dialog->PB)
                s.buttons << (button->isVisible() ? button->text() : QString());
            s.checkbox = dialog->dontAskCB->isVisible() ? dialog->dontAskCB->text() : QString();
            shown << s;
            dialog->dontAskCB->setChecked(tick);
            dialog->PB[press]->click();
        }
    }
    QTimer* m_answerer = nullptr;
    std::function<void()> m_oldBeep;
};

// The sheet's plain text reads line breaks as "\n", so the expected message is converted the same
// way before comparing.
QString shownText(bool listed)
{
    return StartupChecks::welcomeMessage(listed).replace("\r", "\n");
}

// On a first launch the About window shows once and the welcome tip's text says whether the
// default library is among the rows.
TEST_F(StartupChecksTest, FirstLaunchDecidesFromTheRowsAndTheTipSaysSo)
{
    const FolderItem defaultLibrary = library("Pictures/iPhoto Library");
    library("Pictures/Other");
    library("Pictures/Same Name");
    const struct {
        const char* what;
        FolderItem defaultLibrary;
        QStringList entries; // "name=folder under Pictures", as links
        bool listed;         // the tip's third paragraph says the default library is listed
    } cases[] = {
        {"no default library", {}, {"Other=Other"}, false},
        {"listed by a row", defaultLibrary, {"Other=Other", "Default=iPhoto Library"}, true},
        // an entry of that name elsewhere is not it
        {"a row of its name that is another library, none present", {}, {"iPhoto Library=Same Name"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList links;
        for (const QString& entry : c.entries)
            links << entry.section('=', 0, 0) + "=" + home() + "/Pictures/" + entry.section('=', 1);
        listLinks(links);
        launchCount = 1;
        supressTipWelcome = false;
        window->defaultLibrary = c.defaultLibrary;
        window->defaultLibraryInList = !c.listed; // whatever painting left there does not decide
        shown.clear();
        aboutShown = 0;
        window->startupChecks();
        EXPECT_EQ(aboutShown, 1);
        // In the first and third cases the default library is nil, so no row is added; in the
        // second it is already listed.
        EXPECT_EQ(window->LibraryList()->ListCount(), c.entries.size()) << "a listed library is not added again";
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].text, shownText(c.listed));
    }
}

// The rows a refresh built answer whether the default library is listed, as
// resolving every row's entry again answers it.
TEST_F(StartupChecksTest, TheDefaultLibraryIsListedAsTheRowsResolve)
{
    // For each case, listsLibrary over window->shownLibraries must agree with resolving every
    // row's entry again through LibraryRegistration.
    const QString pictures = home() + "/Pictures";
    const FolderItem defaultLibrary = library("Pictures/iPhoto Library");
    library("Pictures/Other");
    library("Pictures/Moved Away");
    library("Pictures/Removed");
    // A linked Pictures folder gives a second path to the same library, used by the two "through a
    // linked folder" cases.
    ASSERT_TRUE(QFile::link(pictures, home() + "/Pictures Link"));
    const QString throughLink = home() + "/Pictures Link/iPhoto Library";
    const struct {
        const char* what;
        QStringList aliases;         // entries made by the program, "name=target"
        QStringList links;           // symbolic links, "name=target"
        std::function<void()> after; // what changes between making the entries and the refresh
        FolderItem library;
        bool listed;
    } cases[] = {
        {"by an alias entry",
         {"Default=" + defaultLibrary.posixPath(), "Other=" + pictures + "/Other"},
         {},
         {},
         defaultLibrary,
         true},
        {"by a link entry",
         {"Other=" + pictures + "/Other"},
         {"Default=" + defaultLibrary.posixPath()},
         {},
         defaultLibrary,
         true},
        {"an empty list, after one that listed it", {}, {}, {}, defaultLibrary, false},
        {"not listed", {"Other=" + pictures + "/Other"}, {"Same=" + pictures + "/Other"}, {}, defaultLibrary, false},
        {"an entry of its name that is another library",
         {"iPhoto Library=" + pictures + "/Other"},
         {},
         {},
         defaultLibrary,
         false},
        {"by a link through a linked folder", {}, {"Default=" + throughLink}, {}, defaultLibrary, true},
        {"by an alias made through a linked folder", {"Default=" + throughLink}, {}, {}, defaultLibrary, false},
        {"an alias whose library moved to its place",
         {"Moved=" + pictures + "/Moved Away"},
         {},
         [&] {
             // Puts the "Moved Away" library at the default library's path. The alias entry still
             // must not count as listing the default library.
             QDir(defaultLibrary.posixPath()).removeRecursively();
             QDir().rename(pictures + "/Moved Away", defaultLibrary.posixPath());
         },
         defaultLibrary,
         false},
        {"an alias whose library is missing",
         {"Removed=" + pictures + "/Removed"},
         {},
         [&] { QDir(pictures + "/Removed").removeRecursively(); },
         FolderItem(pictures + "/Removed"),
         false},
        {"a damaged entry",
         {},
         {},
         [&] {
             // An empty entry file with a sidecar holding text of no sidecar form.
             writeFile("Library/Preferences/Shelvana/SVList/Damaged", {});
             writeFile("Library/Preferences/Shelvana/SVList/._Damaged", "not a sidecar");
         },
         defaultLibrary,
         false},
        {"no library asked for", {"Default=" + defaultLibrary.posixPath()}, {}, {}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        listLinks(c.links);
        for (const QString& alias : c.aliases) {
            // The alias is made in the list folder, then renamed to the name before '='.
            FolderItem made = App()->MakeAlias(FolderItem(alias.section('=', 1)), listFolder);
            ASSERT_FALSE(made.isNil());
            ASSERT_TRUE(made.rename(alias.section('=', 0, 0)));
        }
        // Runs after the entries exist and before the refresh reads them.
        if (c.after)
            c.after();
        window->RefreshList(QString(), false, false);
        bool resolvedAgain = false; // as every row's entry resolves now
        const LibraryRegistration rows = LibraryRegistration::ofLibraryList(*window->LibraryList());
        for (int row = 0; row < window->LibraryList()->ListCount(); ++row) {
            const FolderItem listed = rows.libraryOfRow(row);
            // True once any row's library has the same POSIX path as the asked one; a nil library
            // or a row with no library never matches.
            resolvedAgain = resolvedAgain || (c.library && listed && listed.posixPath() == c.library.posixPath());
        }
        EXPECT_EQ(StartupChecks::listsLibrary(window->shownLibraries, c.library), c.listed);
        EXPECT_EQ(resolvedAgain, c.listed);
        // Recreates the libraries an "after" step removed or moved, so the next case starts with
        // all of them present.
        for (const char* folder : {"Pictures/iPhoto Library", "Pictures/Moved Away", "Pictures/Removed"})
            library(folder);
    }
}

// Runs twice, first leaving the checkbox clear and then ticking it; the second pass's tick is what
// keeps the last call from showing the tip.
TEST_F(StartupChecksTest, TheWelcomeTipIsWiderFittedToItsTextAndCanBeTurnedOff)
{
    for (const bool ticked : {false, true}) {
        SCOPED_TRACE(ticked);
        supressTipWelcome = false;
        tick = ticked;
        shown.clear();
        window->startupChecks();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].buttons, (QStringList{"OK", "", "", ""}));
        EXPECT_EQ(shown[0].checkbox, "Don't Show This Tip Again");
        EXPECT_EQ(shown[0].iconMode, 1);
        // The tip is 50 wider than a plain sheet, while its height grows past the base with the
        // text.
        EXPECT_EQ(shown[0].size.width(), WarningDlg::baseWidth + 50);
        EXPECT_GT(shown[0].size.height(), WarningDlg::baseHeight) << "grown with its seven paragraphs";
        // The setting follows the checkbox as answered.
        EXPECT_EQ(supressTipWelcome, ticked);
    }
    shown.clear();
    window->startupChecks();
    EXPECT_TRUE(shown.isEmpty()) << "not shown again";
}

// OnStartup 0 leaves iPhoto running, 2 quits it without asking, 1 asks, and 7 acts as 0. A refused
// quit beeps once. Pressing "iPhoto" with the box ticked quits it and sets OnStartup to 0.
// Pressing "Shelvana" stops the checks before the version check and the focus.
TEST_F(StartupChecksTest, ARunningIPhotoIsLeftQuitOrAskedAbout)
{
    const QString question =
        "iPhoto is already running.  What would you like to do: Continue, Quit iPhoto now, or quit Shelvana now?";
    const struct {
        const char* what;
        int onStartup;
        int press;
        bool tick;
        int quitDelayMs; // of the stub; < 0 refuses
        bool asked;
        bool quitAsked; // iPhoto received a quit request
        int beeps;
        int onStartupAfter;
        bool goesOn; // version check started and focus given
    } cases[] = {
        {"ignored", 0, 0, false, 0, false, false, 0, 0, true},
        {"an unknown setting", 7, 0, false, 0, false, false, 0, 7, true},
        {"quit without asking", 2, 0, false, 0, false, true, 0, 2, true},
        {"quit refused", 2, 0, false, -1, false, true, 1, 2, true},
        {"asked: Continue", 1, 0, false, 0, true, false, 0, 1, true},
        {"asked: iPhoto, don't ask again", 1, 1, true, 0, true, true, 0, 0, true},
        {"asked: Shelvana", 1, 3, false, 0, true, false, 0, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Restarts the stub if an earlier case made it quit, with this case's quit delay.
        runIPhoto(c.quitDelayMs);
        // Only requests made by this case's startupChecks are counted.
        const int requestsBefore = stubQuitRequests(iPhoto);
        OnStartup = c.onStartup;
        press = c.press;
        tick = c.tick;
        // The version check is enabled, its shell deleted and the focus cleared, so both show only
        // whether this run went on past the iPhoto step.
        checkVersionAtStartup = true;
        delete App()->verShell;
        window->LibraryList()->hasFocus = false;
        shown.clear();
        beeps = 0;
        window->startupChecks();
        ASSERT_EQ(shown.size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(shown[0].text, question);
            EXPECT_EQ(shown[0].buttons, (QStringList{"Continue", "iPhoto", "", "Shelvana"}));
            EXPECT_EQ(shown[0].checkbox, "Don't Ask This Again");
            EXPECT_EQ(shown[0].iconMode, 2);
        }
        EXPECT_EQ(stubQuitRequests(iPhoto) > requestsBefore, c.quitAsked);
        EXPECT_EQ(beeps, c.beeps);
        EXPECT_EQ(OnStartup, c.onStartupAfter);
        EXPECT_EQ(!App()->verShell.isNull(), c.goesOn) << "version check";
        EXPECT_EQ(window->LibraryList()->hasFocus, c.goesOn);
    }
}

TEST_F(StartupChecksTest, TheListTakesTheFocusUnlessItShowsItsMessage)
{
    for (const bool disabled : {false, true}) {
        SCOPED_TRACE(disabled);
        // A disabled list shows its message and must not take the focus.
        window->LibraryList()->disabledNow = disabled;
        window->LibraryList()->hasFocus = false;
        window->startupChecks();
        EXPECT_EQ(window->LibraryList()->hasFocus, !disabled);
    }
}

// Turns on the log, a first launch, the tip, a running iPhoto with OnStartup 1 (the sheet is
// answered with press 0, Continue) and the version check, so every step writes its line.
TEST_F(StartupChecksTest, EachStepIsLogged)
{
    const QString log = home() + "/SV Log";
    logFile = FolderItem(log);
    logMode = 2;
    launchCount = 1;
    supressTipWelcome = false;
    checkVersionAtStartup = true;
    runIPhoto(0);
    OnStartup = 1;
    window->startupChecks();
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList entries;
    // The offscreen platform's own warnings reach the log too; only the steps count here.
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\r', Qt::SkipEmptyParts)) {
        // Keeps what follows the first ": " on each line. A line holding no ": " loses only its
        // first character, since indexOf gives -1.
        const QString entry = line.mid(line.indexOf(": ") + 2);
        if (!entry.startsWith(QStringLiteral("\tWarning: ")))
            entries << entry;
    }
    EXPECT_EQ(entries, (QStringList{
                           "Entering startupChecks",
                           "\tFirst launch.",
                           "\tChecking for Default Library.",
                           "\tDisplay About Shelvana Window.",
                           "\tAbout Shelvana Window closed.",
                           "\tDisplay Welcome window.",
                           "\tWelcome window closed.",
                           "\tiPhoto is already running.",
                           "\t  Display Warning Dialog.",
                           "\tChecking to see if this is the most current version of Shelvana.",
                           "Exiting startupChecks",
                       }));
}

} // namespace
