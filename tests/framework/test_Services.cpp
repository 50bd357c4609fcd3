/*
 * Tests of the key, clock and beep services, each run through a fake or a hook the test sets and
 * then clears or restores, so that later tests meet the real service again.
 */
#include "framework/Beep.h"
#include "framework/Clock.h"
#include "framework/KeyState.h"

#include <QTimer>
#include <gtest/gtest.h>

TEST(Services, KeyStateMapsTheMacKeys)
{
    // Control with Alt reads as Command with Option, and Meta alone as Control.
    KeyState::setFake(Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(KeyState::commandKey());
    EXPECT_TRUE(KeyState::optionKey());
    EXPECT_FALSE(KeyState::controlKey());
    EXPECT_FALSE(KeyState::shiftKey());
    KeyState::setFake(Qt::MetaModifier);
    EXPECT_TRUE(KeyState::controlKey());
    EXPECT_FALSE(KeyState::commandKey());
    KeyState::setFake(std::nullopt);
}

TEST(Services, CapsLockIsSetByTestsAndOffWithoutADisplay)
{
    for (const bool on : {true, false}) {
        KeyState::setFakeCapsLock(on);
        EXPECT_EQ(KeyState::capsLockKey(), on);
    }
    KeyState::setFakeCapsLock(std::nullopt);
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "an X11 display answers for itself";
    EXPECT_FALSE(KeyState::capsLockKey());
}

TEST(Services, ClockInTicksAndMicroseconds)
{
    Clock::setFakeMicroseconds(2500000);
    EXPECT_EQ(Clock::microseconds(), 2500000);
    // 2,500,000 microseconds is 2.5 seconds, and 150 ticks over 2.5 seconds is 60 ticks a second.
    EXPECT_EQ(Clock::ticks(), 150);
    Clock::setFakeMicroseconds(std::nullopt);
    const qint64 first = Clock::microseconds();
    EXPECT_GE(Clock::microseconds(), first);
}

TEST(Services, ClockDelayKeepsTimersGoing)
{
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    // The delay must keep the event loop turning: the zero-time timer queued just before fires
    // within it.
    Clock::delay(0.05);
    EXPECT_TRUE(fired);
}

TEST(Services, BeepHookCounts)
{
    int beeps = 0;
    // The hook in place before is kept and put back at the end.
    const auto previous = Beep::setHook([&] { ++beeps; });
    Beep::beep();
    Beep::beep();
    EXPECT_EQ(beeps, 2);
    Beep::setHook(previous);
}
