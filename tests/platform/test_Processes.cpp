#include "FakeWindowSystem.h"
#include "StubBundles.h"
#include "TestHome.h"
#include "platform/Bundle.h"
#include "platform/ProcessList.h"
#include "platform/ScriptRunner.h"
#include "platform/TerminationWatcher.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <cerrno>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class Processes : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        bundle = makeStubBundle(home() + "/Applications",
                                {.name = "iPhoto", .creator = code, .identifier = "com.apple.iPhoto"});
    }
    void TearDown() override
    {
        killStubs(bundle);
        TestHome::TearDown();
    }
    void start() { ASSERT_TRUE(startStub(bundle, {"x"})); }

    // What may pass between a look at the processes and the question it answers
    // (no snapshot living meanwhile), and whether it voids the look.
    struct Between {
        const char* what;
        std::function<void()> happen;
        bool voids;
    };
    std::vector<Between> betweens()
    {
        launchedBundle = makeStubBundle(home() + "/Applications",
                                        {.name = "iMovie", .creator = "hook", .identifier = "com.apple.iMovie"});
        return {
            {"nothing", [] {}, false},
            {"an event loop run", [] { QCoreApplication::processEvents(); }, false},
            {"a launch", [this] { ASSERT_TRUE(Bundle::launch(launchedBundle, {"x"}, false)); }, true},
            {"a quit request", [] { ProcessList::requestQuit({}); }, true},
        };
    }

    const QString code = uniqueCreatorCode();
    QString bundle;
    QString launchedBundle; // the one betweens() launches
};

} // namespace

TEST_F(Processes, ARunningStubIsListedWithItsBundleCodeAndName)
{
    EXPECT_FALSE(ProcessList::isRunning(code));
    start();
    const QList<RunningProcess> found = ProcessList::processesOfCreator(code.toUpper());
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].bundle, bundle);
    EXPECT_EQ(found[0].name, "iPhoto");
    const auto hasOurs = [&](const QList<RunningProcess>& list) {
        return std::any_of(list.cbegin(), list.cend(), [&](const RunningProcess& p) { return p.bundle == bundle; });
    };
    EXPECT_TRUE(hasOurs(ProcessList::processesNamed("iPhoto")));
    EXPECT_FALSE(hasOurs(ProcessList::processesNamed("iphoto"))); // names keep their letter case
    EXPECT_TRUE(ProcessList::isBundleRunning(bundle));
}

// One look serves a run of questions; the program's own launch or quit request, or
// an event loop run, makes the next question look again.
TEST_F(Processes, ASnapshotAnswersFromOneLookUntilSomethingMayHaveChanged)
{
    // Another application's launch: its code differs from the one asked about.
    const QString other = makeStubBundle(home() + "/Applications",
                                         {.name = "iMovie", .creator = "hook", .identifier = "com.apple.iMovie"});
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"a launch", [&] { ASSERT_TRUE(Bundle::launch(other, {"x"}, false)); }},
        {"a quit request", [] { ProcessList::requestQuit({}); }},
        {"an event loop run", [] { QCoreApplication::processEvents(); }},
    };
    for (const auto& c : cases) {
        killStubs(bundle);
        ASSERT_TRUE(waitUntil([this] { return !ProcessList::isRunning(code); }));
        const ProcessList::Snapshot snapshot;
        EXPECT_FALSE(ProcessList::isRunning(code)) << c.what;
        ASSERT_TRUE(startStubUnseen(bundle));
        EXPECT_FALSE(ProcessList::isRunning(code)) << c.what << ": the first look still answers";
        c.change();
        EXPECT_TRUE(ProcessList::isRunning(code)) << c.what;
    }
    killStubs(other);
}

// What the program itself starts or stops through its own paths is what the next
// answer shows, even inside a snapshot that answered before and with no event loop
// run between: nobody has to tell the process layer.
TEST_F(Processes, TheProgramsOwnStartsAndStopsShowInTheNextAnswer)
{
    const struct {
        const char* what;
        bool runsBefore;
        std::function<void(qint64 pid)> act; // pid: the stub's before, 0 when none runs
    } cases[] = {
        {"a launch", false,
         [this](qint64) {
             const qsizetype before = stubLaunches(bundle).size();
             ASSERT_TRUE(Bundle::launch(bundle, {}, false));
             ASSERT_TRUE(waitQuietlyUntil([&] { return stubLaunches(bundle).size() > before; }));
         }},
        {"the quit script", true,
         [this](qint64 pid) {
             ASSERT_EQ(SystemScriptRunner().run("ASQuitApp", {code}), QString("true"));
             const QByteArray exe = "/proc/" + QByteArray::number(pid) + "/exe";
             ASSERT_TRUE(waitQuietlyUntil([&exe] { return ::access(exe.constData(), F_OK) != 0; }));
         }},
    };
    for (const auto& c : cases) {
        killStubs(bundle);
        ASSERT_TRUE(waitUntil([this] { return !ProcessList::isRunning(code); }));
        if (c.runsBefore)
            start();
        const ProcessList::Snapshot snapshot;
        const QList<RunningProcess> before = ProcessList::processesOfCreator(code);
        ASSERT_EQ(before.size(), c.runsBefore ? 1 : 0) << c.what;
        c.act(c.runsBefore ? before[0].pid : 0);
        EXPECT_EQ(ProcessList::isRunning(code), !c.runsBefore) << c.what;
    }
}

// A snapshot's look handed on answers a later snapshot's first questions, even with
// an event loop run between; the program's own launch or quit request voids it.
TEST_F(Processes, AHandedOnLookAnswersUntilTheProgramLaunchesOrAsksToQuit)
{
    for (const Between& c : betweens()) {
        killStubs(bundle);
        ASSERT_TRUE(waitUntil([this] { return !ProcessList::isRunning(code); }));
        ProcessList::Look handed;
        {
            const ProcessList::Snapshot first;
            EXPECT_FALSE(ProcessList::isRunning(code)) << c.what;
            handed = first.look();
        }
        ASSERT_TRUE(startStubUnseen(bundle));
        c.happen();
        const ProcessList::Snapshot later(handed);
        EXPECT_EQ(ProcessList::isRunning(code), c.voids) << c.what;
        QCoreApplication::processEvents();
        EXPECT_TRUE(ProcessList::isRunning(code)) << c.what << ": then it reads as any snapshot does";
    }
    killStubs(launchedBundle);
    ProcessList::Look none;
    const ProcessList::Snapshot unseeded(none);
    EXPECT_TRUE(ProcessList::isRunning(code)) << "no look handed on";
}

// A look begun ahead is what a snapshot made from it answers from, unless the
// program launched or asked to quit a process since the look began: then the
// snapshot reads afresh.
TEST_F(Processes, ALookBegunAheadAnswersUnlessTheProgramLaunchedOrAskedToQuit)
{
    start();
    for (const Between& c : betweens()) {
        ProcessList::Look ahead = ProcessList::Look::begin();
        c.happen();
        const std::optional<QList<RunningProcess>> look = ahead.take();
        EXPECT_EQ(look.has_value(), !c.voids) << c.what;
        if (look) {
            EXPECT_TRUE(
                std::any_of(look->begin(), look->end(), [&](const RunningProcess& p) { return p.creator == code; }))
                << c.what << ": the look saw what ran throughout";
        }
        EXPECT_FALSE(ahead.take()) << c.what << ": a look is taken once";
    }
    killStubs(launchedBundle);

    killStubs(bundle);
    ASSERT_TRUE(waitUntil([this] { return !ProcessList::isRunning(code); }));
    {
        ProcessList::Look voided = ProcessList::Look::begin();
        ProcessList::requestQuit({});
        ASSERT_TRUE(startStubUnseen(bundle));
        const ProcessList::Snapshot afresh(voided);
        EXPECT_TRUE(ProcessList::isRunning(code)) << "a void look leaves the snapshot to read afresh";
    }

    ProcessList::Look valid = ProcessList::Look::begin();
    const ProcessList::Snapshot fromAhead(valid);
    EXPECT_TRUE(ProcessList::isRunning(code));
    EXPECT_FALSE(valid.take()) << "the snapshot took the look";
}

TEST_F(Processes, QuitRequestEndsAWillingStubAndNotARefusingOne)
{
    setStubQuitDelay(bundle, -1);
    start();
    EXPECT_TRUE(ProcessList::requestQuit(ProcessList::processesOfCreator(code)));
    ASSERT_TRUE(waitUntil([&] { return stubQuitRequests(bundle) == 1; }));
    EXPECT_TRUE(ProcessList::isRunning(code));

    setStubQuitDelay(bundle, 0);
    EXPECT_TRUE(ProcessList::requestQuit(ProcessList::processesOfCreator(code)));
    EXPECT_TRUE(waitUntil([&] { return !ProcessList::isRunning(code); }));
}

TEST_F(Processes, QuitScriptAsksByCreatorCode)
{
    SystemScriptRunner runner;
    EXPECT_EQ(runner.run("ASQuitApp", {code}), QString("true")); // none running: nothing to ask
    EXPECT_EQ(runner.run("ASQuitApp", {}), QString("false"));
    start();
    EXPECT_EQ(runner.run("ASQuitApp", {code}), QString("true"));
    EXPECT_TRUE(waitUntil([&] { return !ProcessList::isRunning(code); }));
    for (const char* album : {"SelectDeAlbum4", "SelectDeAlbum5", "SelectDeAlbum6", "NoSuchScript"})
        EXPECT_EQ(runner.run(album, {"Album"}), std::nullopt) << album;
}

TEST_F(Processes, WatcherReportsTheEndOfAWatchedApplicationOnce)
{
    TerminationWatcher watcher(nullptr, 50);
    QSignalSpy ended(&watcher, &TerminationWatcher::terminated);
    start();
    watcher.watch(bundle);
    ProcessList::requestQuit(ProcessList::processesOfBundle(bundle));
    ASSERT_TRUE(waitUntil([&] { return ended.size() == 1; }));
    EXPECT_EQ(ended.first().first().toString(), bundle);
    ASSERT_TRUE(waitForTurns(50, 4)); // four more looks, in which a second report must not come
    EXPECT_EQ(ended.size(), 1);
}

TEST_F(Processes, FrontProcessAndBringToFrontGoThroughTheWindowSystem)
{
    FakeWindowSystem windows;
    start();
    const qint64 pid = ProcessList::processesOfCreator(code).first().pid;
    EXPECT_EQ(ProcessList::frontProcess().pid, 0);
    windows.active = pid;
    EXPECT_EQ(ProcessList::frontProcess().creator, code);
    windows.active = ::getpid(); // the test program is in no bundle
    EXPECT_EQ(ProcessList::frontProcess().pid, 0);
    ProcessList::bringToFront(bundle);
    EXPECT_EQ(windows.activated, QList<qint64>{pid});
}

// A program that cannot be started is refused with the system's reason alone.
TEST_F(Processes, AStartThatCannotRunSaysTheSystemsReason)
{
    const QString notExecutable = writeFile("Programs/plain", "#!/bin/sh\n");
    const QString noProgram = writeFile("Programs/garbage", QByteArray("\x7f\x01\x02garbage", 10));
    ::chmod(QFile::encodeName(noProgram).constData(), 0755);
    const struct {
        const char* what;
        QString program;
        int error;
    } cases[] = {
        {"not executable", notExecutable, EACCES},
        {"missing", home() + "/Programs/missing", ENOENT},
        {"no program the system can run", noProgram, ENOEXEC},
    };
    for (const auto& c : cases) {
        QString why;
        EXPECT_FALSE(ProcessList::startDetached(c.program, {}, &why)) << c.what;
        EXPECT_EQ(why, qt_error_string(c.error)) << c.what;
    }
}

TEST(WindowSystemWithoutX11, OnlyThisProgramIsKnownAndOnlyWhileItsWindowIsActive)
{
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "an X display is set";
    EXPECT_EQ(WindowSystem::instance().activeProcess(), 0);
    EXPECT_FALSE(WindowSystem::instance().activateProcess(1));
}
