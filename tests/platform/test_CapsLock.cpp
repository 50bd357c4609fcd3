// Caps Lock as the X server's keyboard has it, asked on the toolkit's own connection
// (run under Xvfb; xdotool presses the key).
#include "WaitUntil.h"
#include "platform/CapsLockState.h"

#include <QGuiApplication>
#include <QProcess>
#include <gtest/gtest.h>

TEST(CapsLock, FollowsTheKeyOnTheToolkitsConnection)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const auto pressCapsLock = [] { return QProcess::execute("xdotool", {"key", "Caps_Lock"}) == 0; };
    const bool before = CapsLockState::isOn();
    ASSERT_TRUE(pressCapsLock());
    EXPECT_TRUE(waitUntil([&] { return CapsLockState::isOn() != before; })) << "the lock taken";
    ASSERT_TRUE(pressCapsLock());
    EXPECT_TRUE(waitUntil([&] { return CapsLockState::isOn() == before; })) << "the lock released";
}
