/*
 * Tests the main module's small helpers: repeated strings, inclusive range checks, the OS version
 * read as a number, and shortening a name with an ellipsis to fit a pixel width. The version cases
 * set the version string through OSVersion and empty it at the end. The ellipsis cases measure
 * with one fixed font, so widths are the same between runs.
 */
#include "core/MainModuleUtilities.h"
#include "platform/OSVersion.h"

#include <QFont>
#include <QFontMetrics>
#include <QSet>
#include <QTextBoundaryFinder>
#include <gtest/gtest.h>

namespace {

TEST(MainModuleUtilities, RepeatsAndRanges)
{
    EXPECT_EQ(MainModule::CR(2), "\r\r");
    EXPECT_EQ(MainModule::CR(0), "");
    EXPECT_EQ(MainModule::stringOfChars("  ", 0), "");
    EXPECT_EQ(MainModule::stringOfChars("ab", 3), "ababab");
    // A negative count gives an empty string, as zero does.
    EXPECT_EQ(MainModule::stringOfChars("ab", -1), "");
    // The first argument is the value and the other two bound it inclusively; in the -1 case the
    // top is below the bottom, so nothing is in range.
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
    // Patch digits follow the minor digits: "10.4.11" gives 10.411 and "10.3.9" gives 10.39. Minor
    // versions of 10 and above both give 10.97. A string not naming Mac OS X gives 0, and a build
    // in parentheses is ignored.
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
    // With the version string emptied, the result is at least 10.5.
    EXPECT_GE(MainModule::dOSVersion(), 10.5);
}

TEST(MainModuleUtilities, EllipsisShortensToFit)
{
    // A fixed font and size keep the pixel widths below stable.
    const QFontMetrics g(QFont("DejaVu Sans", 12));
    const QString text = "A rather long library name for testing";
    // Widths of 0 and 1 are too narrow for any text with a marker, so the result is empty; a wide
    // enough width returns the text unchanged.
    EXPECT_EQ(MainModule::ellipsisString(text, 0, true, g), "");
    EXPECT_EQ(MainModule::ellipsisString(text, 10000, false, g), text);
    EXPECT_EQ(MainModule::ellipsisString(text, 1, true, g), "");

    // Half the full width forces a cut in both modes.
    const int width = g.horizontalAdvance(text) / 2;
    const QString tail = MainModule::ellipsisString(text, width, true, g);
    EXPECT_TRUE(tail.endsWith("... ")) << tail.toStdString();
    // chopped(4) removes the "... " marker, and trimmed drops a space that may end the kept head.
    EXPECT_TRUE(text.startsWith(tail.chopped(4).trimmed()));
    EXPECT_LE(g.horizontalAdvance(tail), width);
    // Thirty more pixels let at least some more of the text in.
    EXPECT_GT(g.horizontalAdvance(MainModule::ellipsisString(text, width + 30, true, g)), g.horizontalAdvance(tail));

    const QString middle = MainModule::ellipsisString(text, width, false, g);
    // The middle marker is " ... ", five characters, hence the offset of 5 below.
    const qsizetype at = middle.indexOf(" ... ");
    ASSERT_GT(at, 0) << middle.toStdString();
    EXPECT_TRUE(text.startsWith(middle.left(at)));
    EXPECT_TRUE(text.endsWith(middle.mid(at + 5)));
    EXPECT_LE(g.horizontalAdvance(middle), width);
}

// A shortened name keeps whole characters as the user sees them: no emoji, flag or
// letter with its marks is cut in two, at any width, from either end.
TEST(MainModuleUtilities, EllipsisKeepsWholeCharacters)
{
    const QFontMetrics g(QFont("DejaVu Sans", 12));
    // Collects every grapheme boundary, 0 and the text's length included; toNextBoundary gives -1
    // after the last one, which ends the loop.
    const auto clusterEnds = [](const QString& text) {
        QSet<qsizetype> ends;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        for (qsizetype at = 0; at >= 0; at = finder.toNextBoundary())
            ends.insert(at);
        return ends;
    };
    const struct {
        const char* what;
        QString name;
    } cases[] = {
        {"emoji", QString::fromUtf8("Trip \U0001F3D6\U0001F30A\U0001F3C4 summer \U0001F31E\U0001F334 2009")},
        {"joined emoji", QString::fromUtf8("Family \U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466 "
                                           "\U0001F468\u200D\U0001F469\u200D\U0001F467 photos")},
        {"flags", QString::fromUtf8("\U0001F1EB\U0001F1F7\U0001F1EE\U0001F1F9\U0001F1EF\U0001F1F5 and "
                                    "\U0001F1F3\U0001F1F4\U0001F1E8\U0001F1ED")},
        {"combining marks", QString::fromUtf8("Cafe\u0301 Ame\u0301lie\u0300 n\u0303o\u0308 Zu\u0308rich")},
        {"right-to-left letters", QString::fromUtf8("\u05E1\u05E4\u05E8\u05D9\u05D9\u05EA "
                                                    "\u05D4\u05EA\u05DE\u05D5\u05E0\u05D5\u05EA "
                                                    "\u0627\u0644\u0635\u0651\u064F\u0648\u0631")},
    };
    for (const auto& c : cases) {
        const QSet<qsizetype> ends = clusterEnds(c.name);
        for (const bool tailMode : {true, false}) {
            const QString marker = tailMode ? "... " : " ... ";
            // Every width from 1 pixel to the full width is tried, so each possible cut point is
            // reached.
            for (int width = 1; width <= g.horizontalAdvance(c.name); ++width) {
                const QString shown = MainModule::ellipsisString(c.name, width, tailMode, g);
                // An empty result or the unchanged name has no cut to check.
                if (shown.isEmpty() || shown == c.name)
                    continue;
                // In tail mode the marker must close the string; in middle mode its first
                // occurrence splits head from end.
                const qsizetype at = tailMode ? shown.size() - marker.size() : shown.indexOf(marker);
                ASSERT_TRUE(at >= 0 && shown.mid(at, marker.size()) == marker) << c.what << " at " << width;
                const QString left = shown.left(at);
                const QString right = shown.mid(at + marker.size());
                // The head must end on a grapheme boundary, and the end must start on one,
                // measured from the back of the name.
                EXPECT_TRUE(c.name.startsWith(left) && ends.contains(left.size()))
                    << c.what << (tailMode ? " tail" : " middle") << " at " << width << ": " << qPrintable(shown);
                EXPECT_TRUE(c.name.endsWith(right) && ends.contains(c.name.size() - right.size()))
                    << c.what << (tailMode ? " tail" : " middle") << " at " << width << ": " << qPrintable(shown);
            }
        }
    }
}

} // namespace
