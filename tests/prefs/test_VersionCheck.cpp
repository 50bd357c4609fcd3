// The version check against a web server on this machine: which report each answer
// gets, the indicators, the start-up setting written back, "Yes" opening the home
// page, the windows working meanwhile, and the report waiting for the About sheet.
#include "PrefsFixture.h"
#include "Python.h"
#include "StubBundles.h"
#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "core/WarningDlg.h"
#include "mainwindow/ListWindow.h"
#include "prefs/AboutWindow.h"
#include "prefs/ChasingArrows.h"
#include "prefs/PrefsWindow.h"
#include "prefs/VersionCurler.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <functional>

using namespace MainModule;

namespace {

// Takes the addresses the program asks the desktop to open.
// What a report dialog showed, and which button the test pressed.
struct Seen {
    // The report's text as plain text, compared whole against the expected message.
    QString message;
    // Stays -1 when no report appears; the cases expect 1 for the "newer" and "up to date" reports
    // and 2 for failures.
    int iconMode = -1;
    QStringList buttons;
    // The checkbox as the report showed it, read before the test sets it; the About-sheet test
    // reuses it to hold whether the About window was visible.
    bool checkbox = false;
    // The event-loop nesting at the moment the report was up, which tells whether another modal
    // loop was still running.
    int loopLevel = 0;
    bool sheetShown = false;
    bool mainWindowShown = false;
};

// Listening on port 0 lets the system pick a free port, and the probe closes it on return, so a
// check aimed there finds nothing listening until serve repoints the host.
int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

class VersionCheckTest : public PrefsFixture {
protected:
    void SetUp() override
    {
        PrefsFixture::SetUp();
        pointVersionHostAt(freePort());
        // Version 1.3.8, build 138: a reply of 139 counts as newer and 138 as up to date in the
        // cases below.
        AboutWindow()->setVersionTexts("1.3.8", 138);
        App()->numericVersion = 138;
        // Starts true so the write-back test can see the report clear the setting.
        checkVersionAtStartup = true;
    }
    void TearDown() override
    {
        // Killed before the fixture tears down, so the server process does not outlive the test.
        stopServer();
        PrefsFixture::TearDown();
    }

    // Serves $HOME/site over HTTP on a port the server picks; a reply of nullptr
    // serves no file (404).
    void serve(const char* reply)
    {
        makeDir("site/TempImages");
        // Removing the last reply first makes a nullptr reply a 404 rather than the previous
        // case's file.
        QFile::remove(home() + "/site/TempImages/cv");
        if (reply)
            writeFile("site/TempImages/cv", reply);
        // A running server is kept: only the served file changes, and the version host still
        // points at its port.
        if (server.state() == QProcess::Running)
            return;
        // Port 0 lets http.server pick its own port; -u unbuffers Python's output, so the line
        // announcing "port N" arrives without delay.
        server.start(python3(),
                     {"-u", "-m", "http.server", "--bind", "127.0.0.1", "--directory", home() + "/site", "0"});
        static const QRegularExpression serving("port (\\d+)");
        QString announced;
        // Output may arrive in pieces, so it is collected until the port shows up; waiting also
        // ends if the process exits, and the assertion then prints whatever it said.
        waitUntil([&] {
            announced += QString::fromUtf8(server.readAllStandardOutput());
            return serving.match(announced).hasMatch() || server.state() == QProcess::NotRunning;
        });
        const QRegularExpressionMatch match = serving.match(announced);
        ASSERT_TRUE(match.hasMatch()) << announced.toStdString();
        pointVersionHostAt(match.captured(1).toInt());
    }
    void stopServer()
    {
        // Once killed, the server is NotRunning, so the next serve starts a new one and repoints
        // the host at its new port.
        server.kill();
        server.waitForFinished();
    }

    // Runs a check; a report that shows is recorded and answered with `press`
    // (its checkbox set to `keepChecking` first). Answers whether one showed.
    bool check(bool verbose, int press = 0, bool keepChecking = true, const std::function<void()>& start = {})
    {
        // Cleared so that a case without a report compares the defaults, such as an empty message.
        seen = {};
        bool reported = false;
        // The report runs its own modal loop, so this timer keeps firing inside it, records what
        // the report shows and closes it with a button press.
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            auto* report = qobject_cast<class WarningDlg*>(QApplication::activeModalWidget());
            if (!report || !report->isVisible())
                return;
            // Stopped first so the click, which spins events, cannot run this handler a second
            // time on a closing report.
            watcher.stop();
            reported = true;
            seen.message = report->WarningMsgST->toPlainText();
            seen.iconMode = report->iconMode;
            for (WarningDlgPB* button : report->PB)
                if (button->isVisibleTo(report))
                    seen.buttons << button->text();
            seen.checkbox = report->dontAskCB->isChecked();
            seen.loopLevel = QThread::currentThread()->loopLevel();
            seen.sheetShown = sheet->isVisible();
            seen.mainWindowShown = ListWindow()->isVisible();
            // The box is set before the press, so whatever the report writes back is the test's
            // value.
            report->dontAskCB->setChecked(keepChecking);
            report->PB[press]->click();
        });
        watcher.start(10);
        if (start)
            start();
        else
            App()->versionCheck(verbose);
        // Checked straight after the start: the check runs in the background, so the busy state is
        // visible before it ends.
        EXPECT_TRUE(sheet->PushButton1->isHidden()) << "the button makes way while the check runs";
        EXPECT_FALSE(AboutWindow()->CheckingST->isHidden());
        // The bound lies beyond curl's own limit of 10 s.
        EXPECT_TRUE(waitUntil([this] { return !App()->verShell->isRunning() && !sheet->PushButton1->isHidden(); }))
            << "the check ends and its button comes back";
        // Handles work queued as the check ended before the caller asserts on its results.
        QApplication::processEvents();
        return reported;
    }

    QProcess server;
    AddressRecorder recorder;
    Seen seen;
};

} // namespace

TEST_F(VersionCheckTest, EachAnswerGetsItsReport)
{
    const QString upToDate = "You are already using the latest version of Shelvana:\n\n  Version 1.3.8 (Build 138)";
    const QString failure = "An error occurred attempting to contact the Shelvana website.  Check your Internet "
                            "connection and try again later.";
    const QString newer = "A newer version of Shelvana is now available.  Would you like to visit the Shelvana "
                          "Website now to check it out?";
    const struct {
        const char* what;
        bool serverUp;
        const char* reply; // nullptr: no file, the server answers 404
        bool verbose;
        QString message; // empty: no report
        int iconMode;
    } cases[] = {
        {"139, asked", true, "Shelvana~139~", true, newer, 1},
        {"139, at start-up", true, "Shelvana~139~", false, newer, 1},
        {"138, asked", true, "Shelvana~138~", true, upToDate, 1},
        {"138, at start-up", true, "Shelvana~138~", false, {}, 0},
        {"1.4.0, asked", true, "Shelvana~1.4.0~", true, upToDate, 1},
        {"no ~, asked", true, "139", true, upToDate, 1},
        {"404, asked", true, nullptr, true, failure, 2},
        {"404, at start-up", true, nullptr, false, {}, 0},
        {"no server, asked", false, "", true, failure, 2},
        {"no server, at start-up", false, "", false, {}, 0},
    };
    // All cases share one server, and stopServer leaves the host pointing at its closed port; that
    // is why the "no server" cases come last.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.serverUp)
            serve(c.reply);
        else
            stopServer();
        // Only the "newer" report has two buttons, "Yes" then "No thanks"; the others show "OK" at
        // index 0. Pressing "No thanks" keeps the final check that nothing was opened valid.
        const int newerButton = 1; // "No thanks": nothing opens
        const bool reported = check(c.verbose, c.message == newer ? newerButton : 0);
        // A start-up check stays silent unless a newer version exists: "138, at start-up" and both
        // failures at start-up show nothing.
        EXPECT_EQ(reported, !c.message.isEmpty());
        EXPECT_EQ(seen.message, c.message);
        if (reported) {
            EXPECT_EQ(seen.iconMode, c.iconMode);
            const QStringList buttons = c.message == newer ? QStringList{"Yes", "No thanks"} : QStringList{"OK"};
            EXPECT_EQ(seen.buttons, buttons);
        }
        // After every case, reported or not, the button is back and the arrows and status text are
        // hidden.
        EXPECT_FALSE(AboutWindow()->versonCheckPB->isHidden());
        EXPECT_TRUE(AboutWindow()->VersionArrows->isHidden());
        EXPECT_TRUE(sheet->CheckingST->isHidden());
    }
    EXPECT_TRUE(recorder.opened.isEmpty());
}

TEST_F(VersionCheckTest, ReportPresetsAndWritesTheStartupSettingAndYesOpensTheHomePage)
{
    // 200 is above build 138, so both checks in this test get the "newer" report.
    serve("Shelvana~200~");
    checkVersionAtStartup = true;
    // Asked check, "Yes" pressed with the box unticked: the box showed ticked because the setting
    // was true, the setting is written back false, and the home page opens.
    ASSERT_TRUE(check(true, 0, false));
    EXPECT_TRUE(seen.checkbox);
    EXPECT_FALSE(checkVersionAtStartup) << "unticked in the report";
    EXPECT_EQ(recorder.opened, QStringList{"https://www.shelvana.org/"});

    // A start-up check still reports a newer version even with the setting now false; the box
    // shows unticked, ticking it writes true, and "No thanks" opens nothing.
    ASSERT_TRUE(check(false, 1, true));
    EXPECT_FALSE(seen.checkbox);
    EXPECT_TRUE(checkVersionAtStartup);
    EXPECT_EQ(recorder.opened.size(), 1) << "No thanks opens nothing";
}

TEST_F(VersionCheckTest, CheckNowStoresTheBoxHidesTheSheetUnsavedAndShowsTheReportOnTheMainWindow)
{
    serve("Shelvana~138~");
    AttemptMountAtStartup = true;
    checkVersionAtStartup = true;
    // Opens the preferences sheet; both boxes are then unticked on the sheet without storing.
    App()->FilePreferences();
    sheet->AttemptMountAtStartupCB->setChecked(false);
    sheet->newerCheckCB->setChecked(false);
    // Check Now stores only the version box: the report shows it unticked while
    // AttemptMountAtStartup keeps its stored true, and the report sits on the main window with the
    // sheet hidden.
    ASSERT_TRUE(check(true, 0, false, [this] { sheet->PushButton1->click(); }));
    EXPECT_FALSE(seen.checkbox) << "Check Now stored the box before the check";
    EXPECT_FALSE(seen.sheetShown);
    EXPECT_TRUE(seen.mainWindowShown);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(AttemptMountAtStartup) << "the pages were not stored";
}

TEST_F(VersionCheckTest, TheProgramKeepsWorkingWhileCurlWaits)
{
    // The check's connection is accepted here but never answered, so curl waits and the check
    // keeps running.
    QTcpServer silent; // accepts and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    pointVersionHostAt(silent.serverPort());
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    App()->versionCheck(false);
    // More than ten 10 ms ticks while the check is pending shows the event loop is not blocked by
    // curl.
    EXPECT_TRUE(waitUntil([&] { return ticks > 10; }));
    EXPECT_TRUE(App()->verShell->isRunning());
    ASSERT_TRUE(waitUntil([&] { return silent.hasPendingConnections(); }));
    // Deleting the accepted socket closes the connection, so curl fails; a start-up check reports
    // nothing.
    delete silent.nextPendingConnection(); // an empty answer: curl fails, silently
    EXPECT_TRUE(waitUntil([&] { return !App()->verShell->isRunning() && !sheet->PushButton1->isHidden(); }));
}

TEST_F(VersionCheckTest, AMissingCurlIsAFailure)
{
    const QByteArray path = qgetenv("PATH");
    // An empty directory as PATH leaves no curl to run; PATH is restored before any assertion.
    qputenv("PATH", QFile::encodeName(makeDir("empty")));
    const bool reported = check(true);
    qputenv("PATH", path);
    EXPECT_TRUE(reported);
    // A missing curl gets the same icon mode as a failed contact.
    EXPECT_EQ(seen.iconMode, 2);
}

TEST_F(VersionCheckTest, AReportWaitsForTheAboutSheetsModalLoop)
{
    serve("Shelvana~300~");
    const int baseLevel = QThread::currentThread()->loopLevel();
    // Posted with delay 0, so the click runs once the About sheet's own modal loop has started.
    QTimer::singleShot(0, [] { AboutWindow()->versonCheckPB->click(); });
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* report = qobject_cast<class WarningDlg*>(QApplication::activeModalWidget());
        if (!report)
            return;
        seen.loopLevel = QThread::currentThread()->loopLevel();
        seen.checkbox = AboutWindow()->isVisible();
        // Build 300 is newer, so the report has two buttons; index 1 is "No thanks" and opens
        // nothing.
        report->PB[1]->click();
    });
    watcher.start(10);
    AboutWindow()->ShowModal();
    // The report waits until the About sheet has left its loop, so only one level sits above the
    // base when it shows.
    EXPECT_EQ(seen.loopLevel, baseLevel + 1) << "only the report's own loop runs";
    EXPECT_FALSE(seen.checkbox) << "the About sheet is hidden";
}
