// One look at the keyboard serving every question while it lives (run under Xvfb;
// xdotool holds and lets go of Alt, the Option key).
#include "WaitUntil.h"
#include "framework/KeyState.h"

#include <QGuiApplication>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
bool altOnTheServer()
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}

bool xdotool(const char* action)
{
    return QProcess::execute("xdotool", {action, "Alt_L"}) == 0;
}
} // namespace

TEST(KeyLook, AnswersFromItsFirstReadingUntilTheOutermostEnds)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_TRUE(xdotool("keydown"));
    ASSERT_TRUE(waitUntil(altOnTheServer));
    {
        const KeyState::OneLook keys;
        EXPECT_TRUE(KeyState::optionKey());
        ASSERT_TRUE(xdotool("keyup"));
        ASSERT_TRUE(waitUntil([] { return !altOnTheServer(); }));
        EXPECT_TRUE(KeyState::optionKey()) << "the first reading serves";
        {
            const KeyState::OneLook inner;
            EXPECT_TRUE(KeyState::optionKey()) << "an inner look takes the outer's reading";
        }
        EXPECT_TRUE(KeyState::optionKey()) << "the inner look's end leaves the outer's";
    }
    EXPECT_FALSE(KeyState::optionKey()) << "after the look, the keyboard is asked again";
}
