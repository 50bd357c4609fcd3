/*
 * Tests launching, finding, quitting and bringing to the front a stub application bundle made
 * under the test home. Each fixture gets a creator code unique to it, so no other test's stub can
 * match. SetUp makes the bundle; TearDown kills any stub still running and clears any script
 * runner a test installed, so a failed test leaves no process behind.
 */
#include "FakeWindowSystem.h"
#include "StubBundles.h"
#include "TestHome.h"
#include "core/MainModuleProcesses.h"
#include "platform/ProcessList.h"
#include "platform/ScriptRunner.h"

#include <QTimer>

namespace {

constexpr double limit = 5000000.0; // what every caller passes

class MainModuleProcesses : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        bundle = makeStubBundle(home() + "/Applications", {.name = "iPhoto", .creator = code});
    }
    void TearDown() override
    {
        killStubs(bundle);
        ScriptRunner::setInstance(nullptr);
        TestHome::TearDown();
    }
    // ASSERT inside this helper returns only from the helper, so a test that calls it keeps
    // running after a failed launch.
    void start() { ASSERT_TRUE(startStub(bundle, {"first document", "second"})); }
    const QString code = uniqueCreatorCode();
    QString bundle;
};

} // namespace

TEST_F(MainModuleProcesses, LaunchedStubRunsWithItsDocumentsUntilQuit)
{
    EXPECT_FALSE(MainModule::isAppRunning(code));
    start();
    EXPECT_EQ(stubLaunches(bundle), QList<QStringList>{QStringList({"first document", "second"})});
    // The running check finds the stub with its creator code in upper case too.
    EXPECT_TRUE(MainModule::isAppRunning(code.toUpper()));
    EXPECT_TRUE(MainModule::quitApp(code, limit));
    EXPECT_FALSE(MainModule::isAppRunning(code));
    // One quitApp call sends exactly one quit request.
    EXPECT_EQ(stubQuitRequests(bundle), 1);
}

TEST_F(MainModuleProcesses, AnApplicationSlowerThanTheLimitOrRefusingGivesFalse)
{
    // 6000 ms is a delay past the limit; -1 is the stub set up to refuse.
    for (const int delayMs : {6000, -1}) {
        SCOPED_TRACE(delayMs);
        setStubQuitDelay(bundle, delayMs);
        start();
        int ticks = 0; // the event loop goes on during the wait
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(100);
        EXPECT_FALSE(MainModule::quitApp(code, limit));
        // Ticks counted during quitApp show that the event loop keeps running while it waits.
        EXPECT_GT(ticks, 0);
        EXPECT_GE(stubQuitRequests(bundle), 1);
        // The stub is killed between rounds so the second round launches a fresh one.
        killStubs(bundle);
        ASSERT_TRUE(waitUntil([&] { return !MainModule::isAppRunning(code); }));
    }
}

TEST_F(MainModuleProcesses, TheQuitScriptDecidesWhetherToWait)
{
    EXPECT_TRUE(MainModule::quitApp(code, limit)); // nothing runs: asked, and gone at once

    RecordingScriptRunner scripts;
    ScriptRunner::setInstance(&scripts);
    start();
    // Any answer but "true", a failed script included, means no request was sent.
    for (const std::optional<QString>& answer : {std::optional<QString>("false"), std::optional<QString>()}) {
        // The script runner is asked for "ASQuitApp"; an empty optional stands for a script that
        // failed.
        scripts.answers["ASQuitApp"] = answer;
        EXPECT_FALSE(MainModule::quitApp(code, limit));
        // No request was sent, so the stub is still running after each false answer.
        EXPECT_TRUE(MainModule::isAppRunning(code));
    }
    ASSERT_FALSE(scripts.calls.isEmpty());
    EXPECT_EQ(scripts.calls.first().script, "ASQuitApp");
    // The quit script gets the creator code as its only value.
    EXPECT_EQ(scripts.calls.first().values, QVariantList{code});
}

TEST_F(MainModuleProcesses, FrontApplicationAndBringingToFront)
{
    FakeWindowSystem windows;
    start();
    // The stub's pid is what the fake window system records when a window is activated.
    const qint64 pid = ProcessList::processesOfCreator(code).first().pid;

    // The fake window system starts with no active window, so no front application is found.
    EXPECT_EQ(MainModule::GetFrontApp(), QString());
    MainModule::BringAppToFront(code);
    EXPECT_EQ(windows.activated, QList<qint64>{pid});

    windows.activated.clear();
    // Marking the stub's pid active makes it the front application.
    windows.active = pid;
    EXPECT_EQ(MainModule::GetFrontApp(), code);
    MainModule::BringAppToFront(code.toUpper()); // in front already: nothing changes
    EXPECT_TRUE(windows.activated.isEmpty());
}
