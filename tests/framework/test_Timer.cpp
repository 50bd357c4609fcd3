// The timer's mode rule: 0 off, 1 fire once and turn off, 2 fire until set to 0.
#include "WaitUntil.h"
#include "framework/RuntimeException.h"
#include "framework/Timer.h"

#include <gtest/gtest.h>

namespace {
// Runs the loop for a few turns of the timer in which nothing else is expected to happen.
void runAWhile(const Timer& timer)
{
    // The span is scaled from the timer's period, so a timer with a longer period gets as many
    // chances to fire wrongly.
    waitForTurns(timer.Period() * 5, 2);
}
}

TEST(Timer, CreatedOff)
{
    Timer timer;
    EXPECT_EQ(timer.Mode(), 0);
    int fired = 0;
    QObject::connect(&timer, &Timer::Action, [&] { ++fired; });
    // Giving a period does not start the timer; mode stays 0, so nothing fires.
    timer.setPeriod(1);
    runAWhile(timer);
    EXPECT_EQ(fired, 0);
}

TEST(Timer, ModeOneFiresOnceAndIsOffDuringItsAction)
{
    Timer timer;
    timer.setPeriod(1);
    int fired = 0;
    int modeInAction = -1;
    QObject::connect(&timer, &Timer::Action, [&] {
        ++fired;
        // Reading the mode inside the slot shows that mode 1 has already turned off by the time
        // Action is emitted.
        modeInAction = timer.Mode();
    });
    timer.setMode(1);
    ASSERT_TRUE(waitUntil([&] { return fired == 1; }));
    runAWhile(timer);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(modeInAction, 0);
    EXPECT_EQ(timer.Mode(), 0);
}

TEST(Timer, ModeOneActionMayArmAgain)
{
    Timer timer;
    timer.setPeriod(1);
    int fired = 0;
    QObject::connect(&timer, &Timer::Action, [&] {
        // Setting mode 1 from inside the action arms one more firing; the third firing does not
        // rearm, so the count stops at 3.
        if (++fired < 3)
            timer.setMode(1);
    });
    timer.setMode(1);
    ASSERT_TRUE(waitUntil([&] { return fired == 3; }));
    runAWhile(timer);
    EXPECT_EQ(fired, 3);
}

TEST(Timer, ModeTwoRepeatsUntilSetToZero)
{
    Timer timer;
    timer.setPeriod(1);
    int fired = 0;
    QObject::connect(&timer, &Timer::Action, [&] {
        // Setting mode 0 from inside a mode-2 action ends the repeats after exactly four firings.
        if (++fired == 4)
            timer.setMode(0);
    });
    timer.setMode(2);
    ASSERT_TRUE(waitUntil([&] { return fired == 4; }));
    runAWhile(timer);
    EXPECT_EQ(fired, 4);
    EXPECT_EQ(timer.Mode(), 0);
}

TEST(Timer, SettingModeZeroBeforeThePeriodCancels)
{
    Timer timer;
    // A longer period leaves room for the cancel below to land before the first firing.
    timer.setPeriod(5);
    int fired = 0;
    QObject::connect(&timer, &Timer::Action, [&] { ++fired; });
    timer.setMode(1);
    timer.setMode(0);
    runAWhile(timer);
    EXPECT_EQ(fired, 0);
}

TEST(Timer, RejectsModesAndPeriodsOutOfRange)
{
    Timer timer;
    // Both ends of the mode range and a negative period throw, and the rejected calls leave the
    // mode at 0.
    EXPECT_THROW(timer.setMode(3), OutOfBoundsException);
    EXPECT_THROW(timer.setMode(-1), OutOfBoundsException);
    EXPECT_THROW(timer.setPeriod(-5), OutOfBoundsException);
    EXPECT_EQ(timer.Mode(), 0);
}
