// The one quit path: whatever asks for the quit, the clean-up sees the windows as
// the user left them, then the windows close and the event loop ends.
#include "ModalCloser.h"
#include "RecordedWarnings.h"
#include "StubBundles.h"
#include "TestHome.h"
#include "WaitUntil.h"
#include "core/App.h"
#include "core/AppEvents.h"
#include "core/AppQuit.h"
#include "core/PrefsFile.h"
#include "core/WarningDlg.h"
#include "framework/Beep.h"
#include "framework/FileCalls.h"
#include "framework/KeyState.h"
#include "framework/MessageBox.h"
#include "framework/ResourceFork.h"
#include "libinfo/AlbumDataLoad.h"
#include "locking/PasswordRecord.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"
#include "mainwindow/MetalButton.h"
#include "platform/QuitSignals.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <functional>
#include <sys/stat.h>

namespace {

class QuitTest : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        static const bool connected = [] {
            connectQuitSequence(*App());
            QuitSignals::install([](const QString& why) { quitApplicationUnasked(why); });
            return true;
        }();
        (void)connected;
        MessageBox::setHook([this](const QString& text) {
            messages << text;
            mainWindowBehindBox << ListWindow()->isVisible();
        });
        Beep::setHook([] {});
        KeyState::setFake(Qt::NoModifier);
        App()->QuittingNow = false;
        const ModalCloser closer; // the sheets of a first start
        App()->Open();
    }
    void TearDown() override
    {
        MessageBox::setHook({});
        Beep::setHook({});
        KeyState::setFake(std::nullopt);
        App()->QuittingNow = false;
        TestHome::TearDown();
    }

    QString prefsPath() const { return home() + "/Library/Preferences/Shelvana/SV Prefs"; }

    // Selects the entry and opens the drawer on it, its album data loaded.
    static void showAlbumDataOf(const QString& entry)
    {
        ListBox3* list = ListWindow()->LibraryList();
        for (int row = 0; row < list->ListCount(); ++row)
            if (list->Cell(row, 0) == entry)
                list->setListIndex(row);
        ListWindow()->InfoMB()->value = true; // the drawer's button, pressed
        ListWindow()->ShowInfo(true);
        ASSERT_TRUE(waitUntil([] { return !AlbumDataLoad::instance().isLoading(); }));
        ASSERT_FALSE(ListWindow()->rootDictionary.isNil());
    }

    // Runs the event loop with `step` as its first event; 7 when nothing ended it.
    static int runLoop(const std::function<void()>& step, int waitMs = waitBoundMs)
    {
        QTimer::singleShot(0, App(), step);
        QTimer::singleShot(waitMs, App(), [] { QCoreApplication::exit(7); });
        return QCoreApplication::exec();
    }

    QStringList messages;
    QList<bool> mainWindowBehindBox;
};

TEST_F(QuitTest, EveryQuitRunsTheCleanUpWithTheWindowsAsTheUserLeftThem)
{
    const struct {
        const char* what;
        std::function<void()> ask;
        const char* signal; // the quit no user asked for
    } quits[] = {
        {"Quit menu item", [] { App()->FileQuit(); }, nullptr},
        {"main window closed", [] { ListWindow()->close(); }, nullptr},
        {"termination signal", [] { std::raise(SIGTERM); }, "SIGTERM"},
        {"hang-up signal", [] { std::raise(SIGHUP); }, "SIGHUP"},
        {"quit request of the desktop", [] { QCoreApplication::quit(); }, nullptr},
    };
    for (const auto& quit : quits) {
        App()->QuittingNow = false;
        {
            const ModalCloser closer; // each start here is a first start
            App()->Open();
        }
        const QString notSaved = "Preferences could not be saved: "
                               + makeDir("Library/Preferences/Shelvana/SV Prefs") // so a box shows
                               + " is a folder.";
        messages.clear();
        mainWindowBehindBox.clear();
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
        EXPECT_EQ(runLoop(quit.ask), 0) << quit.what;
        qInstallMessageHandler(previous);
        if (quit.signal) {
            EXPECT_EQ(messages, QStringList()) << quit.what << ": nobody may be there to answer a box";
            EXPECT_EQ(
                warnings.filter(notSaved + " (the system asked for the quit (" + QString(quit.signal) + "))").size(), 1)
                << quit.what << qPrintable(warnings.join('\n'));
        } else {
            EXPECT_EQ(messages, QStringList{notSaved}) << quit.what;
            EXPECT_EQ(mainWindowBehindBox, QList<bool>{true}) << quit.what;
        }
        EXPECT_TRUE(App()->QuittingNow) << quit.what;
        EXPECT_FALSE(ListWindow()->isVisible()) << quit.what << ": the windows close after the clean-up";
        QDir(prefsPath()).removeRecursively();
    }
}

// A locked "SV Prefs" (its user-write bit cleared) stays as the user left it: the
// quit says why the preferences were not saved and goes on.
TEST_F(QuitTest, ALockedPreferencesFileKeepsItsBytesAndTheQuitTells)
{
    const QByteArray locked = "the user's own settings\r";
    const QString prefs = writeFile("Library/Preferences/Shelvana/SV Prefs", locked);
    ASSERT_TRUE(FileCalls::setMode(prefs, 0444));
    messages.clear();
    EXPECT_EQ(runLoop([] { App()->FileQuit(); }), 0);
    EXPECT_EQ(messages, QStringList{"Preferences could not be saved: " + prefs + " is locked (read-only)."});
    EXPECT_EQ(contentsOf(prefs), locked);
    EXPECT_EQ(FileCalls::statusOf(prefs).mode & 0777, 0444u);
    EXPECT_TRUE(App()->QuittingNow);
    EXPECT_FALSE(ListWindow()->isVisible()) << "the quit goes on";
}

// The desktop announces a logout and then ends the program: that quit shows no box.
// The desktop says nothing when the logout is cancelled; the user's next key or
// click in the program shows someone is there, and the user's quit shows its boxes.
TEST_F(QuitTest, ALogoutQuitsWithoutABoxUnlessTheUserCameBackFirst)
{
    const struct {
        const char* what;
        std::function<void()> afterLogout;
        std::function<void()> quit;
        bool box;
    } cases[] = {
        {"the logout goes on", [] {}, [] { QCoreApplication::quit(); }, false},
        {"cancelled, then a key", [] { QTest::keyClick(ListWindow()->LibraryList(), Qt::Key_Down); },
         [] { App()->FileQuit(); }, true},
        {"cancelled, then a click", [] { QTest::mouseClick(ListWindow()->LibraryList()->viewport(), Qt::LeftButton); },
         [] { App()->FileQuit(); }, true},
    };
    for (const auto& c : cases) {
        App()->QuittingNow = false;
        {
            const ModalCloser closer;
            App()->Open();
        }
        const QString notSaved = "Preferences could not be saved: "
                               + makeDir("Library/Preferences/Shelvana/SV Prefs") // the save fails
                               + " is a folder.";
        messages.clear();
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
        EXPECT_EQ(runLoop([&] {
                      logoutRequested();
                      c.afterLogout();
                      c.quit();
                  }),
                  0)
            << c.what;
        qInstallMessageHandler(previous);
        const QStringList logged = warnings.filter(notSaved + " (the desktop is logging out)");
        EXPECT_EQ(messages, c.box ? QStringList{notSaved} : QStringList()) << c.what;
        EXPECT_EQ(logged.size(), c.box ? 0 : 1) << c.what << qPrintable(warnings.join('\n'));
        QDir(prefsPath()).removeRecursively();
    }
}

// A password-protected library that is still iPhoto's is taken off at the quit;
// when iPhoto's domain cannot take the default library, the quit's own box says
// so, as it says that the preferences could not be saved.
TEST_F(QuitTest, ARegistrationThatFailsAtTheQuitIsTold)
{
    const QString file = home() + "/Library/Preferences/com.apple.iPhoto.plist";
    makeDir("Pictures/iPhoto Library");
    const QString secret = makeDir("Libraries/Secret");
    const FolderItem entry = App()->MakeAlias(FolderItem(secret), App()->ListFolder);
    ASSERT_EQ(entry.name(), "Secret");
    entry.createResourceFork()->addResource(PasswordRecord::make("Secret").toUtf8(), "ShvK", 1500);
    const struct {
        const char* what;
        QByteArray domain;
        mode_t mode;
        const char* reason;
    } cases[] = {
        {"locked", "<plist><dict><key>RootDirectory</key><string>" + secret.toUtf8() + "</string></dict></plist>", 0444,
         "the file is locked"},
        {"another key holds what XML cannot carry",
         "<plist><dict><key>RootDirectory</key><string>" + secret.toUtf8()
             + "</string><key>Note</key><string>a&#1;b</string></dict></plist>",
         0600, "a string holds a character an XML property list cannot carry"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        App()->QuittingNow = false;
        ::chmod(QFile::encodeName(file).constData(), 0600);
        writeFile("Library/Preferences/com.apple.iPhoto.plist", c.domain);
        ::chmod(QFile::encodeName(file).constData(), c.mode);
        {
            const ModalCloser closer;
            App()->Open();
        }
        ListWindow()->RefreshList("", false, false);
        const ListBox3* rows = ListWindow()->LibraryList();
        ASSERT_EQ(rows->ListCount(), 1);
        ASSERT_NE(rows->Cell(0, 3), "") << "the row has its password";
        messages.clear();
        EXPECT_EQ(runLoop([] { App()->FileQuit(); }), 0);
        EXPECT_EQ(messages, QStringList{QString("iPhoto cannot be given \"iPhoto Library\": \"%1\" could not be "
                                                "written: %2.")
                                            .arg(file, c.reason)});
        EXPECT_EQ(contentsOf(file), c.domain);
    }
    ::chmod(QFile::encodeName(file).constData(), 0600);
}

// A quit request while a warning dialog waits for an answer ends the dialog with
// its cancel button, lets its caller finish, and then quits.
TEST_F(QuitTest, TerminationWithAWarningDialogOpenQuitsAndSavesTheSettings)
{
    int answer = -2;
    bool callerFinished = false;
    const int result = runLoop([&] {
        class WarningDlg dlg;
        dlg.setControls("Delete,Cancel");
        dlg.setCancel(1);
        QTimer::singleShot(50, App(), [] { std::raise(SIGTERM); });
        dlg.ShowModal();
        answer = dlg.result;
        callerFinished = true;
    });
    EXPECT_EQ(result, 0) << "the request was not lost";
    EXPECT_EQ(answer, 1) << "the dialog ended with Cancel";
    EXPECT_TRUE(callerFinished);
    QFile file(prefsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(PrefsFile::splitLines(file.readAll()).value(22), "2")
        << "this run's settings were written (the first start's About window counted it)";
}

// A second start is told its items are taken while the program runs, and not from
// the moment a quit is asked for: neither while the quit waits for a dialog to end
// nor while a box of the quit is up. That start then waits for this run to end.
TEST_F(QuitTest, HandOversAreNotTakenOnceAQuitIsAskedFor)
{
    using Answer = HandOverMessage::Answer;
    EXPECT_EQ(handOverAnswer(), Answer::Taken);
    makeDir("Library/Preferences/Shelvana/SV Prefs"); // the save fails, so a box shows
    QList<Answer> answers;
    MessageBox::setHook([&](const QString&) { answers << handOverAnswer(); });
    const int result = runLoop([&] {
        class WarningDlg dlg;
        dlg.setControls("Delete,Cancel");
        dlg.setCancel(1);
        QTimer::singleShot(50, App(), [&] {
            App()->FileQuit();
            answers << handOverAnswer();
        });
        dlg.ShowModal();
        answers << handOverAnswer();
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(answers, (QList<Answer>{Answer::Quitting, Answer::Quitting, Answer::Quitting}))
        << "while the dialog ends, after it, and under the quit's box";
    EXPECT_EQ(handOverAnswer(), Answer::Taken) << "the run is over: a next one takes them again";
    QDir(prefsPath()).removeRecursively();
}

// Only a quit ends the program: with the main window hidden, closing another
// window or a message box is no reason to end.
TEST_F(QuitTest, ClosingOtherWindowsWithTheMainWindowHiddenKeepsRunning)
{
    ListWindow()->hide();
    QMainWindow other;
    QMessageBox box(QMessageBox::NoIcon, {}, "Done.", QMessageBox::Ok);
    bool quitRan = true;
    // The program must go on running: the loop is given a while in which nothing may end it.
    const int result = runLoop(
        [&] {
            other.show();
            box.show();
            QTimer::singleShot(20, App(), [&] { other.close(); });
            QTimer::singleShot(40, App(), [&] { box.close(); });
            QTimer::singleShot(400, App(), [&] { quitRan = QFile::exists(prefsPath()); });
        },
        500);
    EXPECT_EQ(result, 7);
    EXPECT_FALSE(quitRan);
}

// A quit no user asked for shows no box, not even the report of an exception in
// it: the report goes to the log, and the program ends.
TEST_F(QuitTest, AnExceptionInAQuitNoUserAskedForIsLoggedAndTheProgramEnds)
{
    App()->prefsFolder = FolderItem(); // the clean-up meets a nil object and throws
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    EXPECT_EQ(runLoop([] { std::raise(SIGTERM); }), 0);
    qInstallMessageHandler(previous);
    App()->emergencyLevel = 0;
    EXPECT_EQ(messages, QStringList());
    const QStringList reports = warnings.filter("Shelvana encountered an error and must shut down.");
    ASSERT_FALSE(reports.isEmpty());
    for (const QString& report : reports)
        EXPECT_TRUE(report.contains("NilObjectException")
                    && report.endsWith("(the system asked for the quit (SIGTERM))"))
            << qPrintable(report);
}

// A quit with a library's album data loaded in the drawer writes the positions only
// where they differ from what the entry holds: an entry with a position stored
// (here "4;2", left by a run that did not end cleanly) is emptied once, and no
// other entry's file is touched.
TEST_F(QuitTest, TheQuitEmptiesOnlyTheStoredPositions)
{
    for (const char* name : {"Alpha", "Beta", "Gamma"})
        App()->MakeAlias(FolderItem(makeDir(QString("Pictures/") + name)), App()->ListFolder);
    writeFile("Pictures/Alpha/AlbumData.xml", "<plist version=\"1.0\"><dict><key>Application Version</key>"
                                              "<string>6.0</string></dict></plist>");
    makeDir("Pictures/Alpha/Data"), makeDir("Pictures/Alpha/Originals"); // a library, not an empty folder
    const FolderItem beta = App()->ListFolder.child("Beta");
    ASSERT_TRUE(beta.createResourceFork()->addResource("4;2", "ShvK", 1502, "Info List Row Data"));
    App()->QuittingNow = false;
    {
        const ModalCloser closer;
        App()->Open();
    }
    showAlbumDataOf("Alpha");
    const auto inode = [](const QString& name) {
        struct stat info {};
        return ::stat(QFile::encodeName(App()->ListFolder.posixPath() + "/._" + name).constData(), &info) == 0
                 ? info.st_ino
                 : ino_t(0);
    };
    const ino_t alpha = inode("Alpha"), gamma = inode("Gamma"), betaBefore = inode("Beta");
    EXPECT_EQ(runLoop([] { App()->FileQuit(); }), 0);
    EXPECT_EQ(inode("Alpha"), alpha);
    EXPECT_EQ(inode("Gamma"), gamma);
    EXPECT_NE(inode("Beta"), betaBefore);
    EXPECT_EQ(beta.openResourceFork()->getResource("ShvK", 1502), "") << "the closing window wrote nothing back";
    const ino_t betaAfter = inode("Beta");
    App()->Deactivate();
    EXPECT_EQ(inode("Beta"), betaAfter) << "after the quit's pass nothing writes positions";
}

} // namespace
