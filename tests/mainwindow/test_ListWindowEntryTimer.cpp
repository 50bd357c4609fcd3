// Repeating timers that act for one library entry give up when it loses the selection.
#include "WaitUntil.h"
#include "mainwindow/EntryBoundTimer.h"

#include <gtest/gtest.h>

namespace {
struct EntryBoundTimerTest : ::testing::Test {
    QString selection = "Family";
    EntryBoundTimer timer{[this] { return selection; }};
    int actions = 0;

    void SetUp() override
    {
        timer.setPeriod(1);
        QObject::connect(&timer, &Timer::Action, [this] { ++actions; });
    }
    // Lets the event loop run until the timer is off or has acted `count` times.
    void runUntilOffOr(int count)
    {
        waitUntil([this, count] { return timer.Mode() == 0 || actions >= count; });
    }
};
}

TEST_F(EntryBoundTimerTest, ActsWhileItsEntryStaysSelected)
{
    timer.setMode(2);
    EXPECT_EQ(timer.armedFor(), "Family");
    runUntilOffOr(3);
    EXPECT_EQ(actions, 3);
    EXPECT_EQ(timer.Mode(), 2);
}

// An entry whose name differs only in letter case is another entry.
TEST_F(EntryBoundTimerTest, GivesUpWhenAnotherEntryIsSelected)
{
    for (const QString other : {"Work", "FAMILY"}) {
        selection = "Family";
        actions = 0;
        timer.setMode(2);
        selection = other;
        runUntilOffOr(1);
        EXPECT_EQ(actions, 0) << qPrintable(other);
        EXPECT_EQ(timer.Mode(), 0) << qPrintable(other);
    }
}

TEST_F(EntryBoundTimerTest, GivesUpWhenTheSelectionIsCleared)
{
    timer.setMode(2);
    selection.clear();
    runUntilOffOr(1);
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(timer.Mode(), 0);
}

TEST_F(EntryBoundTimerTest, ArmingAgainBindsToTheNewSelection)
{
    timer.setMode(2);
    timer.setMode(0);
    selection = "Work";
    timer.setMode(2);
    EXPECT_EQ(timer.armedFor(), "Work");
    runUntilOffOr(1);
    EXPECT_EQ(actions, 1);
}
