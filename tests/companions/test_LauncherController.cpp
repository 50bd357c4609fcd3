// The launcher's decisions and its password window, in process, with a stub iPhoto.
#include "../locking/Version1Record.h"
#include "CompanionFixture.h"
#include "DomainFaults.h"
#include "StubBundles.h"
#include "companions/core/AppControl.h"
#include "companions/core/CurrentLibraries.h"
#include "companions/launcher/LauncherController.h"
#include "companions/launcher/PasswordWindow.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "framework/FolderItem.h"
#include "framework/MessageBox.h"
#include "framework/Sound.h"
#include "locking/PasswordRecord.h"
#include "platform/Bundle.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <cerrno>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Drives LauncherController in process against a stub iPhoto bundle, checking what it does at
// start-up for each mix of library password, library presence and iPhoto state, and what its
// password window and message boxes show and do. SetUp makes the iPhoto bundle and the
// Pictures/Trip library, collects each Sound played by name, and sets iPhoto's current library to
// /old so a test can see whether the launcher switched it. launcher() builds a Trip.app bundle
// whose Library alias points at that library, with an optional password record. Messages are
// caught through MessageBox::setHook and file errors forced through FileCalls::setFault; each test
// that sets a MessageBox hook restores or clears it.
class LauncherControllerTest : public CompanionFixture {
protected:
    void SetUp() override
    {
        CompanionFixture::SetUp();
        makeIPhoto();
        libraryPath = makeDir("Pictures/Trip");
        // The hook records each sound's name instead of playing it; TearDown clears it because the
        // lambda holds this fixture, which is gone after the test.
        Sound::setPlayHook([this](const Sound& sound) { played << sound.name(); });
        // /old is a path the tests never create, so reading anything else later shows the launcher
        // changed iPhoto's library.
        setRootDirectory("/old");
    }
    void TearDown() override
    {
        Sound::setPlayHook({});
        CompanionFixture::TearDown();
    }

    // A launcher bundle whose "Library" points at the library, with this record.
    LauncherBundle launcher(const QByteArray& record = {})
    {
        const QString resources = makeDir("Launchers/Trip.app/Contents/Resources");
        // The launcher's own sound is copied into the bundle, which the wrong-password test
        // expects to hear as buzzthruloud.
        QFile::copy(QStringLiteral(SHV_LAUNCHER_RESOURCES "/buzzthruloud.wav"), resources + "/buzzthruloud.wav");
        // The alias is made inside Resources and renamed Library, so the bundle holds an alias
        // named Library pointing at libraryPath.
        FolderItem alias(aliasTo(libraryPath, resources));
        alias.rename("Library");
        // An empty record leaves the library with no password at all.
        if (!record.isEmpty())
            protect(alias.posixPath(), record);
        return LauncherBundle(home() + "/Launchers/Trip.app");
    }
    QString libraryPath;
    QStringList played;
};

} // namespace

// Runs the same dialogue for a record made by PasswordRecord::make and one made by version1Record,
// so both kinds must refuse the same wrong passwords and open with the same right one.
TEST_F(LauncherControllerTest, PasswordTriesTable)
{
    const struct {
        const char* what;
        QByteArray record;
    } records[] = {
        {"hashed record", PasswordRecord::make("Secret").toLatin1()},
        {"older record", version1Record("Secret", 2).toLatin1()},
    };
    for (const auto& r : records) {
        SCOPED_TRACE(r.what);
        // Each pass starts with no launchers, no running stub, no launch log and no sounds, so the
        // launch count and the played list hold only this pass.
        QDir(home() + "/Launchers").removeRecursively();
        killStubs(iPhoto);
        QFile::remove(iPhoto + "/Contents/Resources/launches.log");
        played.clear();
        setRootDirectory("/old");
        LauncherController controller(launcher(r.record));
        QSignalSpy quit(&controller, &LauncherController::quitRequested);
        controller.applicationDidFinishLaunching();
        PasswordWindow* window = controller.passwordWindow();
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle(), "Unlock Library");
        EXPECT_EQ(window->message(), LauncherController::lockedMessage);
        EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_FALSE(window->isModal());
        // The frame's centre is compared with the centre of the primary screen's usable area; a
        // Manhattan distance of at most 2 is allowed, so an offset of (1,1) passes and (2,1)
        // fails.
        const QPoint off = window->frameGeometry().center()
                         - QGuiApplication::primaryScreen()->availableGeometry().center();
        EXPECT_LE(off.manhattanLength(), 2) << "centred on the screen";

        // The wrong tries include a case change, a trailing blank and an empty field, so the check
        // is exact and an empty password is refused; each must keep the window open, show the
        // invalid message and empty the field.
        for (const char* wrong : {"nope", "secret", "Secret ", ""}) {
            window->passwordField()->setText(wrong);
            window->unlockButton()->click();
            EXPECT_EQ(window->message(), LauncherController::invalidMessage) << wrong;
            EXPECT_EQ(window->typed(), "") << wrong << ": the field is emptied";
            EXPECT_TRUE(window->isVisible()) << wrong;
        }
        // The window keeps one size with no minimise or maximise buttons, and it must still be at
        // least as tall as its size hint once the invalid message has replaced the locked one.
        EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "one size, no maximising";
        EXPECT_GE(window->height(), window->sizeHint().height()) << "the longer message fits";
        EXPECT_FALSE(window->windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
        // Four refusals give four buzzthruloud sounds, one for each, while nothing ends the
        // launcher or touches iPhoto's library.
        EXPECT_EQ(played, QStringList(4, "buzzthruloud"));
        EXPECT_TRUE(quit.isEmpty());
        EXPECT_EQ(CurrentLibraries::getCurrentiPhotoLibrary(), "/old");

        // The right password hides the window, emits quitRequested once, switches the library and
        // starts iPhoto; the launch is waited for because it may land after the click returns.
        window->passwordField()->setText("Secret");
        window->unlockButton()->click();
        EXPECT_EQ(quit.size(), 1);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(CurrentLibraries::getCurrentiPhotoLibrary(), libraryPath);
        EXPECT_TRUE(waitUntil([&] { return iPhotoLaunches() == 1; }));
    }
}

// Both ways are tried with the right password already typed, to show that typing it without
// pressing Unlock opens nothing.
TEST_F(LauncherControllerTest, CancelAndTheCloseBoxChangeNothing)
{
    for (bool closeBox : {false, true}) {
        QDir(home() + "/Launchers").removeRecursively();
        LauncherController controller(launcher(PasswordRecord::make("Secret").toLatin1()));
        QSignalSpy quit(&controller, &LauncherController::quitRequested);
        controller.applicationDidFinishLaunching();
        ASSERT_TRUE(controller.passwordWindow());
        controller.passwordWindow()->passwordField()->setText("Secret");
        if (closeBox)
            controller.passwordWindow()->close();
        else
            controller.passwordWindow()->cancelButton()->click();
        // Either way ends the launcher with one quitRequested, leaves /old as iPhoto's library and
        // starts no iPhoto.
        EXPECT_EQ(quit.size(), 1) << closeBox;
        EXPECT_FALSE(controller.passwordWindow()->isVisible());
        EXPECT_EQ(CurrentLibraries::getCurrentiPhotoLibrary(), "/old") << closeBox;
        EXPECT_EQ(iPhotoLaunches(), 0) << closeBox;
    }
}

// What the start-up decision does, by the library's password and iPhoto's state.
TEST_F(LauncherControllerTest, StartupDecisionTable)
{
    const QString other = makeDir("Pictures/Other");
    const QByteArray hashed = PasswordRecord::make("Secret").toLatin1();
    const struct {
        const char* what;
        QByteArray record;
        QString runningWith; // "" iPhoto not running
        bool passwordWindow;
        QString rootAfter; // "" the library
        int launchesAfter; // the stub's starts, the test's own included
    } cases[] = {
        {"no password, iPhoto not running", {}, "", false, "", 1},
        {"no password, iPhoto on another library: quit, then launched", {}, other, false, "", 2},
        {"no password, iPhoto on this library: front only", {}, "this", false, "this", 1},
        {"protected, iPhoto on this library: no password asked", hashed, "this", false, "this", 1},
        {"protected, iPhoto on another library: quit before the window", hashed, other, true, other, 1},
        {"damaged record: the window, which nothing opens", "02garbage", "", true, "/old", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(home() + "/Launchers").removeRecursively();
        killStubs(iPhoto);
        QFile::remove(iPhoto + "/Contents/Resources/launches.log");
        // "this" is replaced by libraryPath, known only at run time; a non-empty value becomes
        // iPhoto's library and starts the stub before the launcher, and that start counts as one
        // launch. For example, in the row with no password and iPhoto on another library, the stub
        // starts (1), the launcher quits it and starts it again on Trip (2), and the library
        // becomes libraryPath.
        const QString runningWith = c.runningWith == "this" ? libraryPath : c.runningWith;
        setRootDirectory(runningWith.isEmpty() ? "/old" : runningWith);
        if (!runningWith.isEmpty()) {
            ASSERT_TRUE(startStub(iPhoto, {}));
        }
        LauncherController controller(launcher(c.record));
        QSignalSpy quit(&controller, &LauncherController::quitRequested);
        controller.applicationDidFinishLaunching();

        EXPECT_EQ(controller.passwordWindow() != nullptr, c.passwordWindow);
        EXPECT_EQ(quit.size(), c.passwordWindow ? 0 : 1);
        const QString root = c.rootAfter.isEmpty() || c.rootAfter == "this" ? libraryPath : c.rootAfter;
        // With no running iPhoto and a window up, the library stays /old; otherwise root is
        // expected, so the protected row with iPhoto on another library expects other, since
        // iPhoto was quit but the library not yet switched.
        EXPECT_EQ(CurrentLibraries::getCurrentiPhotoLibrary(),
                  c.runningWith.isEmpty() && c.passwordWindow ? "/old" : root);
        // The wait's result is not asserted; the exact count checked next also catches one launch
        // too many, which >= alone would let pass.
        waitUntil([&] { return iPhotoLaunches() >= c.launchesAfter; });
        EXPECT_EQ(iPhotoLaunches(), c.launchesAfter);
        if (c.passwordWindow && !runningWith.isEmpty()) {
            EXPECT_FALSE(AppControl::isAppRunning(iPhotoName)) << "iPhoto was quit before the password was asked";
        }
        // The right password then tells the rows apart: a hashed record ends the launcher, while
        // the damaged record does not.
        if (controller.passwordWindow()) {
            controller.passwordWindow()->passwordField()->setText("Secret");
            controller.passwordWindow()->unlockButton()->click();
            EXPECT_EQ(quit.size(), c.record == hashed ? 1 : 0);
            // The unlocked library is launched; that launch must land before the next case counts.
            if (c.record == hashed) {
                EXPECT_TRUE(waitUntil([&] { return iPhotoLaunches() > c.launchesAfter; }));
            }
        }
    }
}

// A launcher whose library has gone says so and does nothing else: iPhoto is left
// as it is, no password is asked, nothing is written or launched.
TEST_F(LauncherControllerTest, ALibraryThatIsNotFound)
{
    const QString other = makeDir("Pictures/Other");
    const QString text = "The Library 'Trip' could not be found.  If it was moved, Re-Link it in Shelvana, then "
                         "create a new Library Launcher.";
    for (const bool locked : {false, true}) {
        for (const bool running : {false, true}) {
            SCOPED_TRACE(std::string(locked ? "locked" : "no password")
                         + (running ? ", iPhoto on another library" : ""));
            QDir(home() + "/Launchers").removeRecursively();
            killStubs(iPhoto);
            QFile::remove(iPhoto + "/Contents/Resources/launches.log");
            // The library is made again so the alias can point at it, then removed, so the
            // bundle's alias names a folder that no longer exists.
            makeDir("Pictures/Trip");
            const LauncherBundle bundle = launcher(locked ? PasswordRecord::make("Secret").toLatin1() : QByteArray());
            QDir(libraryPath).removeRecursively();
            setRootDirectory(running ? other : "/old");
            if (running) {
                ASSERT_TRUE(startStub(iPhoto, {}));
            }

            LauncherController controller(bundle);
            QSignalSpy quit(&controller, &LauncherController::quitRequested);
            controller.applicationDidFinishLaunching();
            QMessageBox* box = controller.libraryNotFoundWindow();
            ASSERT_TRUE(box);
            EXPECT_TRUE(box->isVisible());
            EXPECT_EQ(box->windowTitle(), "Library Not Found");
            EXPECT_EQ(box->text(), text);
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
            EXPECT_EQ(box->buttons().size(), 1);
            EXPECT_FALSE(controller.passwordWindow()) << "no password asked";
            EXPECT_TRUE(quit.isEmpty()) << "the window stays until it is closed";
            // A running stub stays running with no quit request and its one launch is the test's
            // own start; with none running, the count stays 0.
            EXPECT_EQ(AppControl::isAppRunning(iPhotoName), running);
            EXPECT_EQ(stubQuitRequests(iPhoto), 0);
            EXPECT_EQ(CurrentLibraries::getCurrentiPhotoLibrary(), running ? other : "/old");
            EXPECT_EQ(iPhotoLaunches(), running ? 1 : 0);

            // Only the single Ok button, not the launch itself, ends the launcher here.
            box->button(QMessageBox::Ok)->click();
            EXPECT_EQ(quit.size(), 1) << "closing it ends the launcher";
        }
    }
}

// A library whose path cannot be written as text: the launcher says why and
// leaves iPhoto running, its domain byte for byte as it was, and asks no password.
TEST_F(LauncherControllerTest, ALibraryWhosePathIsNoText)
{
    // The name holds raw bytes that are not valid text, so the folder is made with ::mkdir on the
    // encoded home path instead of through QString.
    const QByteArray folder = QFile::encodeName(home()) + "/Pictures/Bad\xFF\xFEName";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    // FileName::decode gives a QString for the folder so launcher() can alias it through
    // libraryPath.
    libraryPath = FileName::decode(folder);
    const QString other = makeDir("Pictures/Other");
    QStringList messages;
    const auto oldHook = MessageBox::setHook([&messages](const QString& text) { messages << text; });
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "no password");
        QDir(home() + "/Launchers").removeRecursively();
        killStubs(iPhoto);
        QFile::remove(iPhoto + "/Contents/Resources/launches.log");
        messages.clear();
        const LauncherBundle bundle = launcher(locked ? PasswordRecord::make("Secret").toLatin1() : QByteArray());
        setRootDirectory(other);
        ASSERT_TRUE(startStub(iPhoto, {}));
        // Read before the launch so the comparison below shows the launcher left the domain
        // untouched.
        const QByteArray before = contentsOf(home() + "/Library/Preferences/com.apple.iPhoto.plist");

        LauncherController controller(bundle);
        QSignalSpy quit(&controller, &LauncherController::quitRequested);
        controller.applicationDidFinishLaunching();

        // The expected text carries the two bad bytes as literal backslash escapes.
        EXPECT_EQ(messages, QStringList{"iPhoto cannot be given \"Bad\\xFF\\xFEName\": its path is not valid text. "
                                        "Rename the folder, then try again."});
        EXPECT_EQ(quit.size(), 1);
        EXPECT_FALSE(controller.passwordWindow()) << "no password asked";
        EXPECT_TRUE(AppControl::isAppRunning(iPhotoName));
        EXPECT_EQ(stubQuitRequests(iPhoto), 0);
        EXPECT_EQ(contentsOf(home() + "/Library/Preferences/com.apple.iPhoto.plist"), before);
        EXPECT_EQ(iPhotoLaunches(), 1);
    }
    MessageBox::setHook(oldHook);
    ::rmdir(folder.constData());
}

// A domain that cannot take the library starts nothing and says why, and every
// cause is found before the running iPhoto is asked to quit.
TEST_F(LauncherControllerTest, ADomainThatCannotBeWrittenStartsNothing)
{
    const QString preferences = home() + "/Library/Preferences";
    const QString file = preferences + "/com.apple.iPhoto.plist";
    const QString other = makeDir("Pictures/Other");
    QStringList messages;
    const auto oldHook = MessageBox::setHook([&messages](const QString& text) { messages << text; });
    // Each fault from domainFaults has a label, a make step that puts it in place, and the reason
    // text the message must end with.
    for (const DomainFault& c : domainFaults(file)) {
        SCOPED_TRACE(c.what);
        QDir(home() + "/Launchers").removeRecursively();
        killStubs(iPhoto);
        QFile::remove(iPhoto + "/Contents/Resources/launches.log");
        messages.clear();
        const LauncherBundle bundle = launcher();
        ::chmod(QFile::encodeName(file).constData(), 0600);
        setRootDirectory(other);
        ASSERT_TRUE(startStub(iPhoto, {}));
        // The fault is put in place only after the bundle is built and the stub started, so only
        // the launcher meets it.
        c.make();
        const QByteArray before = contentsOf(file);
        // The folder listing is taken too, so any file a failed write left beside the domain shows
        // as a difference.
        const QStringList beside = listing(preferences);

        LauncherController controller(bundle);
        QSignalSpy quit(&controller, &LauncherController::quitRequested);
        controller.applicationDidFinishLaunching();
        // Cleared before the checks so they, and the next pass's setup, run without the fault.
        FileCalls::setFault({});

        EXPECT_EQ(messages, QStringList{QString("iPhoto cannot be given \"Trip\": \"%1\" could not be written: %2.")
                                            .arg(file, c.reason)});
        EXPECT_EQ(quit.size(), 1);
        EXPECT_EQ(stubQuitRequests(iPhoto), 0) << "the running iPhoto is left alone";
        EXPECT_EQ(contentsOf(file), before);
        EXPECT_EQ(listing(preferences), beside) << "nothing left beside the domain";
        EXPECT_EQ(iPhotoLaunches(), 1) << "only the test's own start";
    }
    ::chmod(QFile::encodeName(file).constData(), 0600);
    MessageBox::setHook(oldHook);
}

// An iPhoto that locks its domain as it quits is left quit on its old library, and
// the box says so, also when the password was asked after the quit.
TEST_F(LauncherControllerTest, AnIPhotoThatLocksItsDomainAsItQuitsIsToldQuit)
{
    const QString file = home() + "/Library/Preferences/com.apple.iPhoto.plist";
    const QString other = makeDir("Pictures/Other");
    QStringList messages;
    const auto oldHook = MessageBox::setHook([&messages](const QString& text) { messages << text; });
    for (const bool protectedLibrary : {false, true}) {
        SCOPED_TRACE(protectedLibrary ? "with a password" : "without a password");
        QDir(home() + "/Launchers").removeRecursively();
        killStubs(iPhoto);
        QFile::remove(iPhoto + "/Contents/Resources/launches.log");
        messages.clear();
        const LauncherBundle bundle = launcher(protectedLibrary ? PasswordRecord::make("Secret").toLatin1()
                                                                : QByteArray());
        ::chmod(QFile::encodeName(file).constData(), 0600);
        setRootDirectory(other);
        ASSERT_TRUE(startStub(iPhoto, {}));
        // The stub is set to lock the domain file when told to quit, so the write that follows the
        // quit is the one that fails.
        lockAtQuit(iPhoto, file);

        LauncherController controller(bundle);
        controller.applicationDidFinishLaunching();
        // With a password, iPhoto is quit before the window opens, so the locked file is met only
        // after Unlock is clicked.
        if (protectedLibrary) {
            ASSERT_TRUE(controller.passwordWindow());
            controller.passwordWindow()->passwordField()->setText("Secret");
            controller.passwordWindow()->unlockButton()->click();
        }

        EXPECT_EQ(messages, QStringList{QString("iPhoto cannot be given \"Trip\": \"%1\" could not be written: the "
                                                "file is locked. iPhoto was quit and is not started again.")
                                            .arg(file)});
        // One quit request and no new launch: iPhoto stays quit and its library stays other.
        EXPECT_EQ(stubQuitRequests(iPhoto), 1);
        EXPECT_EQ(iPhotoLaunches(), 1) << "only the test's own start";
        EXPECT_EQ(CurrentLibraries::getCurrentiPhotoLibrary(), other);
    }
    // Turned off after the loop so the stub no longer locks the file at quit, and the chmod sets
    // the file back to 0600 for later tests.
    lockAtQuit(iPhoto, {});
    ::chmod(QFile::encodeName(file).constData(), 0600);
    MessageBox::setHook(oldHook);
}

// An iPhoto that cannot be started is told; the library stays iPhoto's.
TEST_F(LauncherControllerTest, AnIPhotoThatCannotStartIsTold)
{
    QStringList messages;
    const auto oldHook = MessageBox::setHook([&messages](const QString& text) { messages << text; });
    const QString program = Bundle::executable(iPhoto);
    // 0644 clears the execute bits, so the program is present but cannot run; 0755 puts them back
    // before any assertion can stop the test.
    ASSERT_EQ(::chmod(QFile::encodeName(program).constData(), 0644), 0);
    LauncherController controller(launcher());
    controller.applicationDidFinishLaunching();
    ::chmod(QFile::encodeName(program).constData(), 0755);
    MessageBox::setHook(oldHook);

    ASSERT_EQ(messages.size(), 1);
    // Only the start and end of the message are checked; its middle is not fixed here.
    EXPECT_TRUE(messages[0].startsWith("iPhoto could not be started: ")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith(". \"Trip\" is its library now.")) << messages[0].toStdString();
    // The library is switched even though iPhoto failed to start, as the message says.
    EXPECT_EQ(CurrentLibraries::getCurrentiPhotoLibrary(), libraryPath);
}

// The library goes while the password window is open: the right password then
// opens nothing and the launcher says why.
TEST_F(LauncherControllerTest, ALibraryGoneWhileThePasswordIsAsked)
{
    LauncherController controller(launcher(PasswordRecord::make("Secret").toLatin1()));
    QSignalSpy quit(&controller, &LauncherController::quitRequested);
    controller.applicationDidFinishLaunching();
    ASSERT_TRUE(controller.passwordWindow());
    // The library is removed and iPhoto started only after the window is up, so start-up has
    // already found the library and only the unlock step can see it gone.
    QDir(libraryPath).removeRecursively();
    ASSERT_TRUE(startStub(iPhoto, {}));
    controller.passwordWindow()->passwordField()->setText("Secret");
    controller.passwordWindow()->unlockButton()->click();
    EXPECT_FALSE(controller.passwordWindow()->isVisible());
    ASSERT_TRUE(controller.libraryNotFoundWindow());
    EXPECT_TRUE(controller.libraryNotFoundWindow()->isVisible());
    EXPECT_TRUE(quit.isEmpty());
    // iPhoto keeps running with no quit request and /old remains, so nothing was quit or written
    // once the library was found gone.
    EXPECT_TRUE(AppControl::isAppRunning(iPhotoName));
    EXPECT_EQ(stubQuitRequests(iPhoto), 0);
    EXPECT_EQ(CurrentLibraries::getCurrentiPhotoLibrary(), "/old");
    // Closing the box with close() instead of Ok also ends the launcher.
    controller.libraryNotFoundWindow()->close();
    EXPECT_EQ(quit.size(), 1);
}

// A thumbnail that is not a JPEG is neither deleted nor turned into the icon, and the start goes
// on as usual.
TEST_F(LauncherControllerTest, AThumbnailThatIsNoPictureIsLeftAlone)
{
    const LauncherBundle bundle = launcher();
    QFile thumb(bundle.thumbIcon());
    ASSERT_TRUE(thumb.open(QIODevice::WriteOnly));
    thumb.write("not a JPEG");
    thumb.close();
    LauncherController controller(bundle);
    QSignalSpy quit(&controller, &LauncherController::quitRequested);
    controller.applicationDidFinishLaunching();
    EXPECT_EQ(quit.size(), 1);
    EXPECT_TRUE(QFile::exists(bundle.thumbIcon()));
    EXPECT_FALSE(QFile::exists(bundle.iconFile()));
    EXPECT_EQ(CurrentLibraries::getCurrentiPhotoLibrary(), libraryPath) << "a normal start: the library opens";
}

// A picture that cannot become the icon is told with the system's reason.
TEST_F(LauncherControllerTest, AnIconThatCannotBeWrittenIsTold)
{
    using Call = FileCalls::Call;
    QStringList told;
    MessageBox::setHook([&told](const QString& text) { told << text; });
    const struct {
        const char* what;
        bool dropped;
    } cases[] = {{"a dropped picture", true}, {"the first run's thumbnail", false}};
    for (const auto& c : cases) {
        QDir(home() + "/Launchers").removeRecursively();
        const LauncherBundle bundle = launcher();
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString path = c.dropped ? home() + "/picture.png" : bundle.thumbIcon();
        ASSERT_TRUE(picture.save(path, c.dropped ? "PNG" : "JPEG")) << c.what;
        told.clear();
        // Every Create call fails with EACCES and other calls succeed, so the message must carry
        // EACCES's system text, Permission denied, and no icon file may be left.
        FileCalls::setFault([](Call call, const QString&) { return call == Call::Create ? EACCES : 0; });
        LauncherController controller(bundle);
        if (c.dropped)
            EXPECT_TRUE(controller.openFiles({path})) << c.what;
        else
            controller.applicationDidFinishLaunching();
        FileCalls::setFault({});
        EXPECT_EQ(told, QStringList{"Shelvana could not change the icon of \"Trip\": Permission denied."}) << c.what;
        EXPECT_FALSE(QFile::exists(bundle.iconFile())) << c.what;
    }
    MessageBox::setHook({});
}

// The window as it looks when it opens and after a wrong password, for a look by eye.
TEST_F(LauncherControllerTest, PasswordWindowPictures)
{
    LauncherController controller(launcher(PasswordRecord::make("Secret").toLatin1()));
    controller.applicationDidFinishLaunching();
    PasswordWindow* window = controller.passwordWindow();
    ASSERT_TRUE(window);
    // The pictures go to SHV_SCREENSHOT_DIR, made if absent; only that the saves succeed is
    // checked, not the pixels.
    const QString shots = QStringLiteral(SHV_SCREENSHOT_DIR);
    QDir().mkpath(shots);
    EXPECT_TRUE(window->grab().save(shots + "/password-window.png"));
    window->passwordField()->setText("wrong");
    window->unlockButton()->click();
    EXPECT_TRUE(window->grab().save(shots + "/password-window-wrong.png"));
}
