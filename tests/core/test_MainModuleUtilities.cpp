#include "core/MainModuleUtilities.h"
#include "platform/OSVersion.h"

#include <QFont>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

TEST(MainModuleUtilities, RepeatsAndRanges)
{
    EXPECT_EQ(MainModule::CR(2), "\r\r");
    EXPECT_EQ(MainModule::CR(0), "");
    EXPECT_EQ(MainModule::stringOfChars("  ", 0), "");
    EXPECT_EQ(MainModule::stringOfChars("ab", 3), "ababab");
    EXPECT_EQ(MainModule::stringOfChars("ab", -1), "");
    EXPECT_TRUE(MainModule::isInRange(5, 5, 5));
    EXPECT_FALSE(MainModule::isInRange(-1, 0, -1));
    EXPECT_TRUE(MainModule::isInRange(0, 0, 3));
    EXPECT_FALSE(MainModule::isInRange(4, 0, 3));
}

TEST(MainModuleUtilities, OSVersionAsNumber)
{
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"Mac OS X 10.4.11", 10.411},
        {"Mac OS X 10.5", 10.5},
        {"Mac OS X 10.3.9", 10.39},
        {"Mac OS X 10.10.5", 10.97},
        {"Mac OS X 10.11.6", 10.97},
        {"Mac OS X 10.6.8", 10.68},
        {"Linux 6.1", 0},
        {"Mac OS X 10.5.8 (9L31a)", 10.58},
    };
    for (const Case& c : cases) {
        OSVersion::setVersionString(c.text);
        EXPECT_DOUBLE_EQ(MainModule::dOSVersion(), c.expected) << c.text;
    }
    OSVersion::setVersionString("");
    EXPECT_GE(MainModule::dOSVersion(), 10.5);
}

TEST(MainModuleUtilities, EllipsisShortensToFit)
{
    const QFontMetrics g(QFont("DejaVu Sans", 12));
    const QString text = "A rather long library name for testing";
    EXPECT_EQ(MainModule::ellipsisString(text, 0, true, g), "");
    EXPECT_EQ(MainModule::ellipsisString(text, 10000, false, g), text);
    EXPECT_EQ(MainModule::ellipsisString(text, 1, true, g), "");

    const int width = g.horizontalAdvance(text) / 2;
    const QString tail = MainModule::ellipsisString(text, width, true, g);
    EXPECT_TRUE(tail.endsWith("... ")) << tail.toStdString();
    EXPECT_TRUE(text.startsWith(tail.chopped(4).trimmed()));
    EXPECT_LE(g.horizontalAdvance(tail), width);
    EXPECT_GT(g.horizontalAdvance(MainModule::ellipsisString(text, width + 30, true, g)), g.horizontalAdvance(tail));

    const QString middle = MainModule::ellipsisString(text, width, false, g);
    const qsizetype at = middle.indexOf(" ... ");
    ASSERT_GT(at, 0) << middle.toStdString();
    EXPECT_TRUE(text.startsWith(middle.left(at)));
    EXPECT_TRUE(text.endsWith(middle.mid(at + 5)));
    EXPECT_LE(g.horizontalAdvance(middle), width);
}

} // namespace
