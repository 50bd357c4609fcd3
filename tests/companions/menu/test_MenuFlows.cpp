// Shelvana Menu's actions with a stub iPhoto in a private home: opening a library
// (already current, switching, a refusing iPhoto, passwords) and putting the
// default library back when iPhoto quits.
#include "DomainFaults.h"
#include "StubBundles.h"
#include "TestHome.h"
#include "companions/core/CurrentLibraries.h"
#include "companions/launcher/PasswordWindow.h"
#include "companions/menu/FollowedEntry.h"
#include "companions/menu/LibraryItemAction.h"
#include "companions/menu/MenuAboutWindow.h"
#include "companions/menu/MenuDefaults.h"
#include "companions/menu/PasswordPrompt.h"
#include "companions/menu/ShvMenuController.h"
#include "framework/FileCalls.h"
#include "framework/MessageBox.h"
#include "framework/ResourceFork.h"
#include "locking/PasswordRecord.h"
#include "platform/Bundle.h"
#include "platform/CFPreferencesMBS.h"
#include "platform/ProcessList.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QUrl>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString iPhotoDomain = QStringLiteral("com.apple.iPhoto");
const QString iAppsDomain = QStringLiteral("com.apple.iApps");

class MenuFlowTest : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        Bundle::setOwnBundle(QStringLiteral(SHV_MENU_BUNDLE));
        list = makeDir("Library/Preferences/Shelvana/SVList");
        defaultLibrary = makeDir("Pictures/iPhoto Library");
        locked = library("Locked");
        open = library("Open");
        other = library("Other");
        ASSERT_TRUE(ResourceFork(list + "/Locked").addResource(PasswordRecord::make("Secret").toUtf8(), "ShvK", 1500));
        // A name of this test process alone: the running test goes by name.
        iPhoto = makeStubBundle(makeDir("Applications"),
                                {QStringLiteral("iPhoto%1").arg(QCoreApplication::applicationPid()),
                                 uniqueCreatorCode(), iPhotoDomain});
        controller = std::make_unique<ShvMenuController>();
        controller->awakeFromNib();
        controller->setQuitWaitLimit(3000);
    }
    void TearDown() override
    {
        controller.reset();
        killStubs(iPhoto);
        Bundle::setOwnBundle({});
        TestHome::TearDown();
    }

    QString library(const QString& name)
    {
        const QString folder = makeDir("Libraries/" + name);
        EXPECT_TRUE(QFile::link(folder, list + "/" + name));
        return folder;
    }
    // Chooses the library item and waits until its opening is over.
    void openLibrary(int k) const
    {
        controller->openLibrary(k);
        ASSERT_TRUE(waitUntil([this] { return !controller->isOpening(); }));
    }
    int indexOf(const QString& name) const
    {
        controller->menuNeedsUpdate();
        return int(controller->aliasPaths().indexOf(list + "/" + name));
    }
    static void setRoot(const QString& library)
    {
        CFPreferencesMBS::SetAppValue("RootDirectory", library, iPhotoDomain);
        CFPreferencesMBS::SetAppValue("iPhotoRecentDatabases",
                                      QVariantList{
                                          QUrl::fromLocalFile(library + "/AlbumData.xml").toString(QUrl::FullyEncoded)},
                                      iAppsDomain);
        ASSERT_TRUE(CFPreferencesMBS::AppSynchronize(iPhotoDomain));
        ASSERT_TRUE(CFPreferencesMBS::AppSynchronize(iAppsDomain));
    }
    static QString root() { return CFPreferencesMBS::CopyAppValue("RootDirectory", iPhotoDomain).toString(); }
    static QString iApps() { return CurrentLibraries::getCurrentiAppsLibrary(); }
    bool running() const { return ProcessList::isBundleRunning(iPhoto); }
    void startIPhoto() { ASSERT_TRUE(startStub(iPhoto, {})); }
    void quitIPhoto() { ProcessList::requestQuit(ProcessList::processesOfBundle(iPhoto)); }
    // Lets the termination watch see what happened (it looks twice a second).
    static void settle() { ASSERT_TRUE(waitForTurns(500, 3)); }
    // Runs `act` on the password prompt once the library's opening shows it.
    void whilePasswordWindow(const std::function<void(PasswordPrompt*)>& act)
    {
        QTimer::singleShot(0, [this, act] {
            ASSERT_TRUE(waitUntil([this] { return controller->passwordPrompt() != nullptr; }));
            act(controller->passwordPrompt());
        });
    }

    QString list, defaultLibrary, locked, open, other, iPhoto;
    std::unique_ptr<ShvMenuController> controller;
};

TEST_F(MenuFlowTest, TheCurrentLibraryOnlyBringsIPhotoForward)
{
    for (const QString& name : {QStringLiteral("Open"), QStringLiteral("Locked")}) {
        setRoot(home() + "/Libraries/" + name);
        startIPhoto();
        openLibrary(indexOf(name));
        EXPECT_EQ(stubQuitRequests(iPhoto), 0) << qPrintable(name);
        EXPECT_EQ(stubLaunches(iPhoto).size(), 1) << qPrintable(name) << ": no password asked, nothing launched";
        killStubs(iPhoto);
        QFile::remove(iPhoto + "/Contents/Resources/launches.log");
    }
}

// The item's action returns while iPhoto is still quitting: what the user does
// meanwhile runs outside it, and a second choice starts no second opening.
TEST_F(MenuFlowTest, SwitchingWritesTheLibraryOnlyAfterIPhotoHasGone)
{
    setRoot(other);
    startIPhoto();
    // Asked to quit, iPhoto stays until the test lets it go.
    const QString letItQuit = home() + "/iPhoto may quit";
    setStubQuitGate(iPhoto, letItQuit);
    const int k = indexOf("Open");
    const QList<QAction*> items = controller->theMenu()->actions();
    controller->openLibrary(k);
    ASSERT_TRUE(controller->isOpening());
    ASSERT_TRUE(waitUntil([this] { return stubQuitRequests(iPhoto) == 1; }));
    EXPECT_TRUE(running());
    EXPECT_TRUE(holdsFor(300, [this] { return root() == other; })) << "written while the old iPhoto still ran";

    // The menu opened while the opening waits: the same items, no second opening.
    controller->menuNeedsUpdate();
    EXPECT_EQ(controller->theMenu()->actions(), items);
    for (QAction* action : items) {
        const int tag = action->data().toInt();
        if (!action->isSeparator()) {
            EXPECT_EQ(action->isEnabled(), tag == 1 || tag == 7) << qPrintable(action->text());
        }
    }
    controller->openLibrary(indexOf("Other"));
    writeFile("iPhoto may quit", {});
    ASSERT_TRUE(waitUntil([this] { return !controller->isOpening(); }));
    EXPECT_EQ(root(), open);
    EXPECT_TRUE(waitUntil([this] { return stubLaunches(iPhoto).size() == 2; }));
    EXPECT_TRUE(waitUntil([this] { return running(); })) << "the new iPhoto runs";
    EXPECT_TRUE(holdsFor(1000, [this] { return stubQuitRequests(iPhoto) == 1 && stubLaunches(iPhoto).size() == 2; }))
        << "the new iPhoto is asked to quit, or launched again";
}

// Where the desktop shows no tray (none here) the start says so once, and goes on
// looking for one.
TEST_F(MenuFlowTest, AStartWithNoTraySaysSoOnce)
{
    ShvMenuController started;
    int told = 0;
    QObject::connect(&started, &ShvMenuController::noTrayYet, [&told] { ++told; });
    started.awakeFromNib();
    ASSERT_TRUE(waitUntil([&told] { return told == 1; }));
    EXPECT_TRUE(holdsFor(5000, [&told] { return told == 1; }));
}

TEST_F(MenuFlowTest, StoppedIPhotoIsLaunchedWithTheLibrary)
{
    setRoot(other);
    openLibrary(indexOf("Open"));
    EXPECT_EQ(root(), open);
    EXPECT_TRUE(waitUntil([this] { return stubLaunches(iPhoto).size() == 1; }));
}

TEST_F(MenuFlowTest, PasswordTries)
{
    setRoot(other);
    startIPhoto();
    bool onlyFixedItemsEnabled = false;
    QStringList messages;
    whilePasswordWindow([&](PasswordPrompt* prompt) {
        PasswordWindow* window = prompt->window();
        EXPECT_EQ(window->windowTitle(), "Library Locked: Locked");
        EXPECT_TRUE(window->isModal());
        EXPECT_TRUE(controller->pwMode());
        controller->menuNeedsUpdate();
        onlyFixedItemsEnabled = true;
        for (QAction* action : controller->theMenu()->actions()) {
            const int tag = action->data().toInt();
            if (!action->isSeparator() && action->isEnabled() != (tag == 1 || tag == 7))
                onlyFixedItemsEnabled = false;
        }
        for (const char* typed : {"wrong", "secret", "Secret"}) {
            window->passwordField()->setText(typed);
            emit window->unlockClicked();
            messages << (window->isVisible() ? window->message() : QString("closed"));
        }
    });
    openLibrary(indexOf("Locked"));
    EXPECT_TRUE(onlyFixedItemsEnabled);
    EXPECT_EQ(messages, (QStringList{PasswordPrompt::invalidMessage, PasswordPrompt::invalidMessage, "closed"}));
    EXPECT_FALSE(controller->pwMode());
    EXPECT_EQ(root(), locked);
    EXPECT_TRUE(waitUntil([this] { return stubLaunches(iPhoto).size() == 2; }));
}

// The library goes while its password is asked: iPhoto is left running with its
// own library, nothing is written or launched, and the user is told.
TEST_F(MenuFlowTest, ALibraryGoneWhileThePasswordIsAsked)
{
    QStringList messages;
    const auto oldHook = MessageBox::setHook([&messages](const QString& text) { messages << text; });
    setRoot(other);
    startIPhoto();
    whilePasswordWindow([&](PasswordPrompt* prompt) {
        QDir(locked).removeRecursively();
        prompt->window()->passwordField()->setText("Secret");
        emit prompt->window()->unlockClicked();
    });
    openLibrary(indexOf("Locked"));
    MessageBox::setHook(oldHook);
    EXPECT_FALSE(controller->pwMode());
    EXPECT_TRUE(running());
    EXPECT_EQ(stubQuitRequests(iPhoto), 0);
    EXPECT_EQ(root(), other);
    EXPECT_EQ(stubLaunches(iPhoto).size(), 1);
    EXPECT_EQ(messages, QStringList{"The Library 'Locked' could not be found.  If it was moved, Re-Link it in "
                                    "Shelvana."});
}

// Shelvana renames or deletes an entry while the menu still holds it, after the menu
// opened or while the password is asked: the renamed entry is opened under its new
// name; a deleted one is told; an entry given its name since is the item now.
TEST_F(MenuFlowTest, AnEntryChangedMeanwhileIsFollowedOrTold)
{
    // As Shelvana does it: the entry with its sidecar, when it has one.
    const auto renameEntry = [this](const QString& from, const QString& to) {
        ASSERT_TRUE(QFile::rename(list + "/" + from, list + "/" + to));
        QFile::rename(list + "/._" + from, list + "/._" + to);
    };
    const auto deleteEntry = [this](const QString& name) {
        ASSERT_TRUE(QFile::remove(list + "/" + name));
        QFile::remove(list + "/._" + name);
    };
    const auto gone = [](const QString& name) {
        return QStringList{"The Library '" + name + "' is no longer in Shelvana's list of libraries."};
    };
    enum When { AfterTheMenuOpened, WhileThePasswordIsAsked };
    const struct {
        const char* what;
        QString entry;
        When when;
        std::function<void()> change;
        QString opened; // "": nothing opened
        QStringList told;
    } cases[] = {
        {"renamed while its password is asked",
         "Locked",
         WhileThePasswordIsAsked,
         [&] { renameEntry("Locked", "Locked Too"); },
         locked,
         {}},
        {"deleted while its password is asked", "Locked", WhileThePasswordIsAsked, [&] { deleteEntry("Locked"); }, "",
         gone("Locked")},
        {"deleted, and another entry given its name",
         "Locked",
         WhileThePasswordIsAsked,
         [&] {
             deleteEntry("Locked");
             ASSERT_TRUE(QFile::link(open, list + "/Locked"));
         },
         open,
         {}},
        {"renamed after the menu opened", "Open", AfterTheMenuOpened, [&] { renameEntry("Open", "Opened"); }, open, {}},
        {"deleted after the menu opened", "Open", AfterTheMenuOpened, [&] { deleteEntry("Open"); }, "", gone("Open")},
        {"deleted after the menu opened, and another entry given its name",
         "Open",
         AfterTheMenuOpened,
         [&] {
             deleteEntry("Open");
             ASSERT_TRUE(QFile::link(locked, list + "/Open"));
         },
         locked,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(list).removeRecursively();
        makeDir("Library/Preferences/Shelvana/SVList");
        ASSERT_TRUE(QFile::link(home() + "/Libraries/" + c.entry, list + "/" + c.entry));
        if (c.entry == "Locked") {
            ASSERT_TRUE(
                ResourceFork(list + "/Locked").addResource(PasswordRecord::make("Secret").toUtf8(), "ShvK", 1500));
        }
        QStringList messages;
        const auto oldHook = MessageBox::setHook([&messages](const QString& text) { messages << text; });
        setRoot(other);
        startIPhoto();
        const int k = indexOf(c.entry);
        if (c.when == AfterTheMenuOpened) {
            c.change();
        } else {
            whilePasswordWindow([&](PasswordPrompt* prompt) {
                c.change();
                prompt->window()->passwordField()->setText("Secret");
                emit prompt->window()->unlockClicked();
            });
        }
        openLibrary(k);
        MessageBox::setHook(oldHook);
        EXPECT_EQ(messages, c.told);
        EXPECT_EQ(root(), c.opened.isEmpty() ? other : c.opened);
        EXPECT_EQ(stubQuitRequests(iPhoto), c.opened.isEmpty() ? 0 : 1);
        if (!c.opened.isEmpty()) {
            EXPECT_TRUE(waitUntil([this] { return stubLaunches(iPhoto).size() == 2; }));
        }
        killStubs(iPhoto);
        QFile::remove(iPhoto + "/Contents/Resources/launches.log");
    }
}

// An entry deleted and listed again under the item's name while the item's password
// is asked is opened only with its own password: the one just given does not open it.
TEST_F(MenuFlowTest, AnEntryListedAgainUnderTheNameAsksItsOwnPassword)
{
    QStringList messages;
    const auto oldHook = MessageBox::setHook([&messages](const QString& text) { messages << text; });
    setRoot(other);
    startIPhoto();
    QStringList prompts; // the password each prompt was answered with
    const auto answer = [&](PasswordPrompt* prompt, const QString& typed) {
        prompts << typed;
        prompt->window()->passwordField()->setText(typed);
        emit prompt->window()->unlockClicked();
    };
    // The second prompt is answered once it shows, by a look that never blocks.
    QTimer second;
    whilePasswordWindow([&](PasswordPrompt* first) {
        ASSERT_TRUE(QFile::remove(list + "/Locked"));
        QFile::remove(list + "/._Locked");
        ASSERT_TRUE(QFile::link(open, list + "/Locked"));
        ASSERT_TRUE(ResourceFork(list + "/Locked").addResource(PasswordRecord::make("Other").toUtf8(), "ShvK", 1500));
        QObject::connect(&second, &QTimer::timeout, [&, first] {
            if (PasswordPrompt* now = controller->passwordPrompt(); now && now != first && prompts.size() == 1)
                answer(now, "Other");
        });
        second.start(10);
        answer(first, "Secret");
    });
    openLibrary(indexOf("Locked"));
    second.stop();
    MessageBox::setHook(oldHook);
    EXPECT_EQ(prompts, (QStringList{"Secret", "Other"}));
    EXPECT_EQ(messages, QStringList());
    EXPECT_FALSE(controller->pwMode());
    EXPECT_EQ(root(), open);
}

// The password window names the entry it asks for as the menu would name it now: an
// entry renamed since the menu opened by its new name, and one listed again under the
// item's name (here for the default library) with that library's mark, whether that
// happened before the window opened or while it asked for the entry before.
TEST_F(MenuFlowTest, ThePasswordWindowNamesTheEntryAsItIsNow)
{
    const auto rename = [this] {
        ASSERT_TRUE(QFile::rename(list + "/Locked", list + "/Locked Too"));
        QFile::rename(list + "/._Locked", list + "/._Locked Too");
    };
    const auto listAgain = [this] {
        ASSERT_TRUE(QFile::remove(list + "/Locked"));
        QFile::remove(list + "/._Locked");
        ASSERT_TRUE(QFile::link(defaultLibrary, list + "/Locked"));
        ASSERT_TRUE(ResourceFork(list + "/Locked").addResource(PasswordRecord::make("Other").toUtf8(), "ShvK", 1500));
    };
    enum When { AfterTheMenuOpened, WhileThePasswordIsAsked };
    const struct {
        const char* what;
        When when;
        std::function<void()> change;
        QStringList typed; // one text for each window, in order
        QStringList titles;
        QString opened;
    } cases[] = {
        {"renamed after the menu opened", AfterTheMenuOpened, rename, {"Secret"}, {"Library Locked: Locked Too"}, locked},
        {"listed again after the menu opened",
         AfterTheMenuOpened,
         listAgain,
         {"Other"},
         {"Library Locked: Locked (Default Library)"},
         defaultLibrary},
        {"listed again while its password is asked",
         WhileThePasswordIsAsked,
         listAgain,
         {"Secret", "Other"},
         {"Library Locked: Locked", "Library Locked: Locked (Default Library)"},
         defaultLibrary},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(list).removeRecursively();
        makeDir("Library/Preferences/Shelvana/SVList");
        ASSERT_TRUE(QFile::link(locked, list + "/Locked"));
        ASSERT_TRUE(ResourceFork(list + "/Locked").addResource(PasswordRecord::make("Secret").toUtf8(), "ShvK", 1500));
        setRoot(other);
        startIPhoto();
        const int k = indexOf("Locked");
        if (c.when == AfterTheMenuOpened)
            c.change();
        QStringList titles;
        const PasswordPrompt* answered = nullptr;
        QTimer answering; // a look that never blocks, so that a second window is answered too
        QObject::connect(&answering, &QTimer::timeout, [&] {
            PasswordPrompt* prompt = controller->passwordPrompt();
            if (!prompt || prompt == answered || titles.size() == c.typed.size())
                return;
            answered = prompt;
            titles << prompt->window()->windowTitle();
            if (c.when == WhileThePasswordIsAsked && titles.size() == 1)
                c.change();
            prompt->window()->passwordField()->setText(c.typed[titles.size() - 1]);
            emit prompt->window()->unlockClicked();
        });
        answering.start(10);
        openLibrary(k);
        answering.stop();
        EXPECT_EQ(titles, c.titles);
        EXPECT_FALSE(controller->pwMode());
        EXPECT_EQ(root(), c.opened);
        killStubs(iPhoto);
        QFile::remove(iPhoto + "/Contents/Resources/launches.log");
    }
}

// Where the file system keeps no birth time, a file made after the noted one was
// deleted may get its device and inode: its modification time tells it apart, and a
// noted time too close to the note to be settled proves nothing.
TEST(FollowedEntryNotes, AFileIsTheNotedOneOnlyWhereItCanBeTold)
{
    constexpr qint64 second = 1000000000;
    const qint64 notedAt = 100 * second;
    const auto note = [](quint64 inode, qint64 bornNs, qint64 modifiedNs, qint64 notedNs) {
        return FollowedEntry::Note{FileCalls::Identity{7, inode, bornNs}, modifiedNs, notedNs};
    };
    const struct {
        const char* what;
        FollowedEntry::Note noted, found;
        bool same;
    } cases[] = {
        {"birth times equal", note(5, 10 * second, 20 * second, notedAt), note(5, 10 * second, 90 * second, 0), true},
        {"birth times differ", note(5, 10 * second, 20 * second, notedAt), note(5, 11 * second, 20 * second, 0), false},
        {"another inode", note(5, -1, 20 * second, notedAt), note(6, -1, 20 * second, 0), false},
        {"no birth time, renamed", note(5, -1, 20 * second, notedAt), note(5, -1, 20 * second, 0), true},
        {"no birth time, made anew", note(5, -1, 20 * second, notedAt), note(5, -1, 101 * second, 0), false},
        {"no birth time, changed just before the note", note(5, -1, 99 * second, notedAt), note(5, -1, 99 * second, 0),
         false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FollowedEntry::isNotedFile(c.noted, c.found), c.same) << c.what;
}

// The register-on-quit mark goes to the entry line 47 names; one written before the
// home folder moved names the entry of that name that came along.
TEST_F(MenuFlowTest, TheRegisterOnQuitMarkFollowsItsEntryIntoAMovedHome)
{
    const QString movedFrom = "/home/before-the-move/Library/Preferences/Shelvana/SVList";
    const struct {
        const char* what;
        QString line47;
        QString marked; // the library marked, "" for none
    } cases[] = {
        {"an entry of the list", list + "/Open", open},
        {"an entry of the list before the home folder moved", movedFrom + "/Open", open},
        {"no entry of the list before the home folder moved", movedFrom + "/Gone", ""},
        {"none", "", ""},
    };
    for (const auto& c : cases) {
        QStringList lines(47);
        lines[46] = c.line47;
        writeFile("Library/Preferences/Shelvana/SV Prefs", lines.join('\r').toUtf8());
        EXPECT_EQ(controller->menuInputs(ShvMenuController::runningNow()).registerOnQuitLibrary, c.marked) << c.what;
    }
}

// The About window names the bundle's CFBundleVersion.
TEST_F(MenuFlowTest, TheAboutTexts)
{
    controller->showAboutWindow();
    MenuAboutWindow* about = controller->aboutWindow();
    EXPECT_NE(Bundle::buildVersion(SHV_MAIN_BUNDLE), "");
    EXPECT_EQ(about->aboutVersionString()->text(), "Version " + Bundle::buildVersion(SHV_MAIN_BUNDLE));
    about->close();
}

TEST_F(MenuFlowTest, CancelChangesNothing)
{
    setRoot(other);
    startIPhoto();
    whilePasswordWindow([](PasswordPrompt* prompt) { prompt->window()->close(); });
    openLibrary(indexOf("Locked"));
    EXPECT_FALSE(controller->pwMode());
    EXPECT_EQ(root(), other);
    EXPECT_EQ(stubQuitRequests(iPhoto), 0);
    EXPECT_EQ(stubLaunches(iPhoto).size(), 1);
}

TEST_F(MenuFlowTest, DefaultLibraryComesBackWhenIPhotoQuitsWithAProtectedOne)
{
    const struct {
        const char* what;
        QString current;
        bool restored;
    } cases[] = {
        {"protected library", locked, true},
        {"unprotected library", open, false},
    };
    for (const auto& c : cases) {
        setRoot(c.current);
        startIPhoto();
        controller->menuNeedsUpdate();
        settle();
        quitIPhoto();
        if (c.restored) {
            EXPECT_TRUE(waitUntil([this] { return root() == defaultLibrary; })) << c.what;
            EXPECT_EQ(iApps(), defaultLibrary) << c.what;
        } else {
            settle();
            EXPECT_EQ(root(), c.current) << c.what;
        }
    }
}

TEST_F(MenuFlowTest, NoRestoreWhileTheWindowIsOpenOrForOtherApplications)
{
    const QString iDVD = makeStubBundle(home() + "/Applications",
                                        {QStringLiteral("iDVD%1").arg(QCoreApplication::applicationPid()),
                                         uniqueCreatorCode(), "com.apple.iDVD"});
    library("Vault");
    ASSERT_TRUE(ResourceFork(list + "/Vault").addResource(PasswordRecord::make("Other1").toUtf8(), "ShvK", 1500));
    setRoot(locked);
    ASSERT_TRUE(startStub(iDVD, {}));
    controller->menuNeedsUpdate();
    settle();
    ProcessList::requestQuit(ProcessList::processesOfBundle(iDVD));
    settle();
    EXPECT_EQ(root(), locked) << "another application quit";
    killStubs(iDVD);

    startIPhoto();
    settle();
    whilePasswordWindow([this](PasswordPrompt* prompt) {
        quitIPhoto();
        waitUntil([this] { return !running(); });
        settle();
        EXPECT_EQ(root(), locked) << "iPhoto quit while the password window was open";
        prompt->pwCancel();
    });
    openLibrary(indexOf("Vault"));
}

// Switching away from a protected library quits iPhoto: that quit is not the user's,
// and puts nothing back. (The opening writes iPhoto's library alone, so the iApps
// library would show a restore.)
TEST_F(MenuFlowTest, ItsOwnQuitRestoresNothing)
{
    setRoot(locked);
    startIPhoto();
    setStubQuitDelay(iPhoto, 300);
    controller->menuNeedsUpdate();
    settle();
    openLibrary(indexOf("Open"));
    EXPECT_EQ(stubQuitRequests(iPhoto), 1);
    settle();
    EXPECT_EQ(root(), open);
    EXPECT_EQ(iApps(), locked);
}

// A library whose path cannot be written as text is refused with the reason
// before a password is asked or iPhoto quit; no domain changes.
TEST_F(MenuFlowTest, ALibraryWhosePathIsNoTextIsRefusedWithAReason)
{
    const QByteArray folder = QFile::encodeName(home()) + "/Libraries/Bad\xFF\xFEName";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    ASSERT_EQ(::symlink(folder.constData(), QFile::encodeName(list + "/Odd").constData()), 0);
    ResourceFork(list + "/Odd").addResource(PasswordRecord::make("Secret").toUtf8(), "ShvK", 1500);
    QStringList messages;
    const auto oldHook = MessageBox::setHook([&messages](const QString& text) { messages << text; });
    setRoot(other);
    startIPhoto();
    const QString preferences = home() + "/Library/Preferences/";
    const QByteArray iPhotoBefore = contentsOf(preferences + "com.apple.iPhoto.plist");
    const QByteArray iAppsBefore = contentsOf(preferences + "com.apple.iApps.plist");

    openLibrary(indexOf("Odd"));

    EXPECT_EQ(messages, QStringList{"iPhoto cannot be given \"Bad\\xFF\\xFEName\": its path is not valid text. "
                                    "Rename the folder, then try again."});
    EXPECT_FALSE(controller->passwordPrompt()) << "no password asked";
    EXPECT_EQ(stubQuitRequests(iPhoto), 0);
    EXPECT_TRUE(running());
    EXPECT_EQ(stubLaunches(iPhoto).size(), 1);
    EXPECT_EQ(contentsOf(preferences + "com.apple.iPhoto.plist"), iPhotoBefore);
    EXPECT_EQ(contentsOf(preferences + "com.apple.iApps.plist"), iAppsBefore);
    MessageBox::setHook(oldHook);
    QFile::remove(list + "/Odd");
    QFile::remove(list + "/._Odd");
    ::rmdir(folder.constData());
}

// A domain that cannot take the library: an opening quits and starts nothing, and
// the restore after the user's quit of iPhoto leaves the protected library
// current; each says so once.
TEST_F(MenuFlowTest, ADomainThatCannotBeWrittenIsTold)
{
    const QString preferences = home() + "/Library/Preferences";
    const QString file = preferences + "/com.apple.iPhoto.plist";
    const QString failure = "iPhoto cannot be given \"%1\": \"" + file + "\" could not be written: %2.";
    const struct {
        const char* what;
        QString current;
        std::function<void()> act;
        const char* library;
    } acts[] = {
        {"opening a library", other, [this] { openLibrary(indexOf("Open")); }, "Open"},
        {"the default library after iPhoto's quit", locked,
         [this] {
             quitIPhoto();
             waitUntil([this] { return !running(); });
             settle();
         },
         "iPhoto Library"},
    };
    for (const DomainFault& fault : domainFaults(file)) {
        for (const auto& c : acts) {
            SCOPED_TRACE(std::string(fault.what) + ", " + c.what);
            QFile::remove(file); // as the last fault left it
            setRoot(c.current);
            startIPhoto();
            controller->menuNeedsUpdate();
            settle();
            const int quits = stubQuitRequests(iPhoto);
            const qsizetype launches = stubLaunches(iPhoto).size();
            QStringList messages;
            const auto oldHook = MessageBox::setHook([&messages](const QString& text) { messages << text; });
            fault.make();
            const QByteArray before = contentsOf(file);
            c.act();
            FileCalls::setFault({});
            MessageBox::setHook(oldHook);
            EXPECT_EQ(messages, QStringList{failure.arg(c.library, fault.reason)});
            EXPECT_EQ(contentsOf(file), before);
            EXPECT_EQ(stubLaunches(iPhoto).size(), launches) << "nothing started";
            if (c.current == other) {
                EXPECT_EQ(stubQuitRequests(iPhoto), quits) << "nothing quit";
            }
            killStubs(iPhoto);
        }
    }
    ::chmod(QFile::encodeName(file).constData(), 0600);
}

// An iPhoto that cannot be started is told; the library stays iPhoto's.
TEST_F(MenuFlowTest, AnIPhotoThatCannotStartIsTold)
{
    setRoot(other);
    const QString program = Bundle::executable(iPhoto);
    ASSERT_EQ(::chmod(QFile::encodeName(program).constData(), 0644), 0);
    QStringList messages;
    const auto oldHook = MessageBox::setHook([&messages](const QString& text) { messages << text; });
    openLibrary(indexOf("Open"));
    MessageBox::setHook(oldHook);
    ::chmod(QFile::encodeName(program).constData(), 0755);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("iPhoto could not be started: ")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith(". \"Open\" is its library now.")) << messages[0].toStdString();
    EXPECT_EQ(root(), home() + "/Libraries/Open");
}

TEST_F(MenuFlowTest, RefusingIPhotoGetsNothingWrittenOrLaunched)
{
    setRoot(other);
    startIPhoto();
    setStubQuitDelay(iPhoto, -1);
    openLibrary(indexOf("Open"));
    EXPECT_EQ(root(), other);
    EXPECT_EQ(stubLaunches(iPhoto).size(), 1);
}

} // namespace

// The menu keeps its framed thumbnails from one opening to the next, and its
// entries' records are read once per opening: a thumbnail or record changed in
// between shows at the next opening.
TEST_F(MenuFlowTest, AThumbnailOrRecordChangedBetweenOpeningsIsReadAnew)
{
    MenuDefaults::setShowThumbs(true);
    ShvMenuController menu;
    menu.awakeFromNib();
    const QString thumbnail = list + "/TB_Open.jpg";
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1700000000);
    // An uncompressed picture: every colour gives a file of the same size.
    const auto write = [when](const QString& path, QColor colour) {
        QImage picture(60, 40, QImage::Format_RGB32);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(path, "BMP"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    };
    const auto openRow = [&]() -> LibraryItemAction* {
        menu.menuNeedsUpdate();
        for (QAction* action : menu.theMenu()->actions()) {
            auto* row = qobject_cast<LibraryItemAction*>(action);
            if (row && row->shownTitle().startsWith("Open"))
                return row;
        }
        ADD_FAILURE() << "no row for Open";
        return nullptr;
    };
    const auto centre = [](const LibraryItemAction* row) {
        const QImage picture = row->thumbnail();
        return picture.pixelColor(picture.width() / 2, picture.height() / 2);
    };
    write(thumbnail, Qt::red);
    LibraryItemAction* row = openRow();
    ASSERT_TRUE(row);
    EXPECT_EQ(centre(row), QColor(Qt::red));

    const struct {
        const char* what;
        QColor colour;
        std::function<void(QColor)> change;
    } cases[] = {
        {"written over in place, a second later", Qt::blue,
         [&](QColor colour) {
             write(thumbnail, colour);
             QFile file(thumbnail);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             ASSERT_TRUE(file.setFileTime(when.addSecs(1), QFileDevice::FileModificationTime));
         }},
        {"replaced by another file of the same size and time", Qt::green,
         [&](QColor colour) {
             write(thumbnail + ".new", colour);
             ASSERT_TRUE(QFile::remove(thumbnail));
             ASSERT_TRUE(QFile::rename(thumbnail + ".new", thumbnail));
         }},
    };
    for (const auto& c : cases) {
        c.change(c.colour);
        row = openRow();
        ASSERT_TRUE(row) << c.what;
        EXPECT_EQ(centre(row), c.colour) << c.what;
    }

    EXPECT_TRUE(openRow()->pictures().isEmpty());
    ASSERT_TRUE(ResourceFork(list + "/Open").addResource(PasswordRecord::make("Secret").toUtf8(), "ShvK", 1500));
    EXPECT_EQ(openRow()->pictures().size(), 1) << "the padlock of the new record";
    ASSERT_TRUE(ResourceFork(list + "/Open").removeResource("ShvK", 1500));
    EXPECT_TRUE(openRow()->pictures().isEmpty()) << "the record is gone";
    MenuDefaults::setShowThumbs(false);
}
