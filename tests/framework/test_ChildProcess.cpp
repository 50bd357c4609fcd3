/*
 * Tests a child-process wrapper that runs a program from start, feeds it input set beforehand,
 * keeps its output up to a limit while streaming all of it through outputReady, and reports the
 * exit code through finished only after start has returned. A missing program reports -1. Killing
 * a run, or starting another over it, ends it without any report. Reports arrive only while the
 * event loop runs, so each test waits through waitForFinish or letEventsRunFor.
 */
#include "WaitUntil.h"
#include "framework/ChildProcess.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Runs the event loop until the process reports; nullopt when it never does.
std::optional<int> waitForFinish(ChildProcess& child)
{
    std::optional<int> code;
    // The connection is kept so it can be dropped before returning; the lambda captures the local
    // code by reference, and a later finished signal, as in the tests that run events after
    // waiting, would otherwise write to it after it is gone.
    const auto connection = QObject::connect(&child, &ChildProcess::finished, [&](int exitCode) { code = exitCode; });
    // The result of waitUntil is not checked; a code left unset is how a run that never reports
    // shows.
    waitUntil([&] { return code.has_value(); });
    QObject::disconnect(connection);
    return code;
}

} // namespace

TEST(ChildProcess, RunsTheProgramWithItsArgumentsInputAndEnvironment)
{
    // Quotes, shell signs, a backslash and a newline together: printf printing it back unchanged
    // shows that none of them was interpreted on the way to the program.
    const QString unusual = QStringLiteral("a b \"q\" 'x' $HOME `id` \\ ; | > *\nline");
    const struct {
        const char* name;
        QString program;
        QStringList arguments;
        QByteArray input;
        QStringList environment;
        int exitCode;
        QByteArray output;
    } cases[] = {
        {"arguments reach it as they are", "printf", {"%s", unusual}, {}, {}, 0, unusual.toUtf8()},
        {"input", "cat", {}, QByteArray("one\0two\n", 8), {}, 0, QByteArray("one\0two\n", 8)},
        {"no input reads as empty", "cat", {}, {}, {}, 0, ""},
        {"variables set", "printenv", {"SHV_CHILD_TEST"}, {}, {"SHV_CHILD_TEST=x=1"}, 0, "x=1\n"},
        {"exit code", "false", {}, {}, {}, 1, ""},
        {"missing program", "/nonexistent/program", {}, {}, {}, -1, ""},
    };
    for (const auto& c : cases) {
        ChildProcess child;
        QByteArray streamed;
        QObject::connect(&child, &ChildProcess::outputReady, [&](const QByteArray& chunk) { streamed += chunk; });
        child.setInput(c.input);
        child.setEnvironment(c.environment);
        bool finishedInStart = false;
        // Connected only around start, so a report sent from inside start is caught; the later
        // report is left to waitForFinish.
        const auto early = QObject::connect(&child, &ChildProcess::finished, [&] { finishedInStart = true; });
        child.start(c.program, c.arguments);
        QObject::disconnect(early);
        EXPECT_FALSE(finishedInStart) << c.name << ": reported inside start";
        EXPECT_EQ(waitForFinish(child), c.exitCode) << c.name;
        EXPECT_EQ(child.exitCode(), c.exitCode) << c.name;
        EXPECT_EQ(child.output(), c.output) << c.name;
        EXPECT_EQ(streamed, c.output) << c.name;
        EXPECT_FALSE(child.isRunning()) << c.name;
    }
}

TEST(ChildProcess, KeepsOutputUpToItsLimitAndStreamsAll)
{
    ChildProcess child;
    QByteArray streamed;
    QObject::connect(&child, &ChildProcess::outputReady, [&](const QByteArray& chunk) { streamed += chunk; });
    // Of the ten bytes printed, output keeps the first five, "01234", while outputReady still
    // delivers all ten.
    child.setOutputLimit(5);
    child.start("printf", {"%s", "0123456789"});
    EXPECT_EQ(waitForFinish(child), 0);
    EXPECT_EQ(child.output(), "01234");
    EXPECT_EQ(streamed, "0123456789");
}

TEST(ChildProcess, KillingEndsTheRunWithoutAReport)
{
    ChildProcess child;
    QList<int> reports;
    QObject::connect(&child, &ChildProcess::finished, [&](int code) { reports << code; });
    child.start("sleep", {"30"});
    ASSERT_TRUE(child.isRunning());
    child.kill();
    EXPECT_FALSE(child.isRunning());
    // Events run for 300 ms so that a finished signal queued before the kill would have time to
    // arrive.
    letEventsRunFor(300);
    EXPECT_TRUE(reports.isEmpty());
}

TEST(ChildProcess, StartingAgainEndsTheRunningOneUnreported)
{
    ChildProcess child;
    QList<int> reports;
    QObject::connect(&child, &ChildProcess::finished, [&](int code) { reports << code; });
    child.start("sleep", {"30"});
    // Starting again ends the sleep, so reports holds only the 0 from printf.
    child.start("printf", {"second"});
    ASSERT_TRUE(waitForFinish(child).has_value());
    letEventsRunFor(300);
    EXPECT_EQ(reports, QList<int>{0});
    EXPECT_EQ(child.output(), "second");
}

TEST(ChildProcess, AFailureKilledBeforeItsReportIsNotReported)
{
    ChildProcess child;
    bool reported = false;
    QObject::connect(&child, &ChildProcess::finished, [&] { reported = true; });
    child.start("/nonexistent/program", {});
    // The kill comes before the event loop runs, so the -1 the missing program would report is
    // dropped.
    child.kill();
    letEventsRunFor(100);
    EXPECT_FALSE(reported);
}
