// The one quit path: whatever asks for the quit, the clean-up sees the windows as
// the user left them, then the windows close and the event loop ends.
#include "ModalCloser.h"
#include "TestHome.h"
#include "core/App.h"
#include "core/AppQuit.h"
#include "core/PrefsFile.h"
#include "core/WarningDlg.h"
#include "framework/Beep.h"
#include "framework/KeyState.h"
#include "framework/MessageBox.h"
#include "mainwindow/ListWindow.h"
#include "platform/QuitSignals.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>
#include <csignal>
#include <functional>

namespace {

class QuitTest : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        static const bool connected = [] {
            connectQuitSequence(*App());
            QuitSignals::install();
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
        const ModalCloser closer;   // the sheets of a first start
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

    // Runs the event loop with `step` as its first event; 7 when nothing ended it.
    static int runLoop(const std::function<void()>& step, int waitMs = 3000)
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
    } quits[] = {
        {"Quit menu item", [] { App()->FileQuit(); }},
        {"main window closed", [] { ListWindow()->close(); }},
        {"termination signal", [] { std::raise(SIGTERM); }},
        {"hang-up signal", [] { std::raise(SIGHUP); }},
        {"quit request of the desktop", [] { QCoreApplication::quit(); }},
    };
    for (const auto& quit : quits) {
        App()->QuittingNow = false;
        {
            const ModalCloser closer;   // each start here is a first start
            App()->Open();
        }
        makeDir("Library/Preferences/Shelvana/SV Prefs");   // the save fails, so a box shows
        messages.clear();
        mainWindowBehindBox.clear();
        EXPECT_EQ(runLoop(quit.ask), 0) << quit.what;
        EXPECT_EQ(messages, QStringList{"Preferences could not be saved."}) << quit.what;
        EXPECT_EQ(mainWindowBehindBox, QList<bool>{true}) << quit.what;
        EXPECT_TRUE(App()->QuittingNow) << quit.what;
        EXPECT_FALSE(ListWindow()->isVisible()) << quit.what << ": the windows close after the clean-up";
        QDir(prefsPath()).removeRecursively();
    }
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
    EXPECT_EQ(PrefsFile::splitLines(file.readAll()).value(22), "2") << "this run's settings were written (the first start's About window counted it)";
}

// Only a quit ends the program: with the main window hidden, closing another
// window or a message box is no reason to end.
TEST_F(QuitTest, ClosingOtherWindowsWithTheMainWindowHiddenKeepsRunning)
{
    ListWindow()->hide();
    QMainWindow other;
    QMessageBox box(QMessageBox::NoIcon, {}, "Done.", QMessageBox::Ok);
    bool quitRan = true;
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

} // namespace
