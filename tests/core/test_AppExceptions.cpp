/*
 * Tests App::UnhandledException's report. The message-box hook collects each shown text, and the
 * window-closer hook records "closed", so the order of closing and telling can be checked.
 * TearDown restores the previous box hook and resets the log mode, log file and emergency level,
 * which the tests change. A last test checks that qWarning text reaches the log only while logging
 * is on.
 */
#include "TestHome.h"
#include "core/App.h"
#include "core/AppExceptions.h"
#include "core/MainModuleLog.h"
#include "core/excetptionTracker.h"
#include "framework/MessageBox.h"

namespace {

class UnhandledExceptionTest : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        // setHook returns the hook it replaces, which TearDown puts back.
        previousHook = MessageBox::setHook([this](const QString& text) { shown << text; });
        AppExceptions::setMainWindowCloser([this] { shown << "closed"; });
    }
    void TearDown() override
    {
        MessageBox::setHook(previousHook);
        AppExceptions::setMainWindowCloser({});
        MainModule::logMode = 0;
        MainModule::logFile = FolderItem();
        App()->emergencyLevel = 0;
        TestHome::TearDown();
    }
    QStringList shown;
    std::function<void(const QString&)> previousHook;
};

TEST_F(UnhandledExceptionTest, ReportsKindLevelAndTrail)
{
    RegExSearchPatternException e;
    // The trail is a CR-separated list of frames; the report prints it after "Stack:" with its
    // leading CR serving as the line break.
    excetptionTracker::setAppStack(e, "\rListWindow.RefreshList\r  App.Open");
    EXPECT_FALSE(App()->UnhandledException(e));
    ASSERT_EQ(shown.size(), 2);
    // The main window is closed before the report box is shown.
    EXPECT_EQ(shown[0], "closed");
    EXPECT_EQ(shown[1], "Shelvana encountered an error and must shut down.\r\r"
                        "Type: RegExSearchPatternException\rLevel: 1\r\r"
                        "Stack:\rListWindow.RefreshList\r  App.Open");
    // Each unhandled exception raises emergencyLevel by one, and the report's "Level" shows the
    // new value, here 0 to 1.
    EXPECT_EQ(App()->emergencyLevel, 1);
}

TEST_F(UnhandledExceptionTest, LogsTheReportWhenLoggingAndCountsLevels)
{
    MainModule::logFile = FolderItem(makeDir("Shelvana") + "/SV Log");
    MainModule::logMode = 2;
    // Starting from 1, this report reads "Level: 2", and its empty trail leaves "Stack:" last.
    App()->emergencyLevel = 1;
    RuntimeException e;
    App()->UnhandledException(e);
    EXPECT_TRUE(shown.last().endsWith("Type: Unknown exception type (possibly from a plugin)\r"
                                      "Level: 2\r\rStack:"));
    // A rule of 54 hyphens frames the logged report.
    const QString rule = QString(54, u'-');
    const QString log = QString::fromUtf8(MainModule::logFile.readAll(1 << 20).value_or(""));
    // The entry ends with two CRs, the rule, a "Runtime Exception" line, the report, the rule, and
    // three CRs.
    EXPECT_TRUE(log.endsWith(": \r\r" + rule
                             + "\rRuntime Exception\rType: "
                               "Unknown exception type (possibly from a plugin)\rLevel: 2\r\rStack:\r"
                             + rule + "\r\r\r"))
        << log.toStdString();
}

} // namespace

// A failure nobody sees still says why in "SV Log" while the log is on.
TEST_F(UnhandledExceptionTest, WarningsReachTheActivityLogWhileItIsOn)
{
    MainModule::logFile = FolderItem(makeDir("Shelvana") + "/SV Log");
    MainModule::logMode = 0;
    // With log mode 0, warnings are dropped; with mode 2, each is written with a "Warning: "
    // prefix and a trailing CR.
    qWarning("not logged while off");
    MainModule::logMode = 2;
    qWarning("Preferences x.plist not written: the file is locked");
    const QString log = QString::fromUtf8(MainModule::logFile.readAll(1 << 20).value_or(""));
    EXPECT_FALSE(log.contains("not logged while off"));
    EXPECT_TRUE(log.contains("Warning: Preferences x.plist not written: the file is locked\r")) << log.toStdString();
}
