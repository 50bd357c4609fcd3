/*
 * Checks that WindowPlacement::place turns a stored position and client size into a client
 * rectangle that is reachable on one of the given screens. The rectangle keeps the window
 * manager's frame inside the screen's available area, and the size is kept at least at a given
 * least size. The tests also cover choosing the primary screen by index and the case with no
 * screens at all.
 */
#include "framework/WindowPlacement.h"

#include <QList>
#include <climits>
#include <gtest/gtest.h>

namespace {

using WindowPlacement::Screen;

// A 1920 x 1080 main screen with a 24-pixel panel at its top, a 1280 x 1024 screen
// on its right, and a screen smaller than the least window.
const Screen mainScreen{{0, 0, 1920, 1080}, {0, 24, 1920, 1056}};
// No panel here, so the whole and available areas match and a window may start at its left edge,
// 1920.
const Screen rightScreen{{1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}};
// At 500 x 250, it is smaller than leastSize in both directions, so the least size wins over
// fitting the screen.
const Screen tinyScreen{{0, 0, 500, 250}, {0, 24, 500, 226}};
const QList<Screen> bothScreens{mainScreen, rightScreen};

// A window manager's frame: a 20-pixel title bar, 1-pixel sides, a 4-pixel bottom.
const QMargins decorated(1, 20, 1, 4);
const QSize leastSize(600, 275);

// Worked numbers for the main screen: the left edge is 0 + 1 = 1 and the top is 24 + 20 = 44. The
// right limit is 1920 - 1 - 600 = 1319, and the bottom limit is 1080 - 4 - 325 = 751. The largest
// size is 1920 - 2 = 1918 by 1056 - 24 = 1032.
TEST(WindowPlacement, StoredFramesComeOutReachable)
{
    const struct {
        const char* what;
        QPoint at;
        QSize size;
        QList<Screen> screens;
        QMargins frame;
        QRect placed;
    } cases[] = {
        {"inside the usable area: as stored", {100, 200}, {600, 325}, bothScreens, decorated, {100, 200, 600, 325}},
        {"0,0: title bar under the panel", {0, 0}, {600, 325}, bothScreens, decorated, {1, 44, 600, 325}},
        {"negative", {-500, -300}, {600, 325}, bothScreens, decorated, {1, 44, 600, 325}},
        {"partly beyond the right edge", {1500, 100}, {600, 325}, {mainScreen}, decorated, {1319, 100, 600, 325}},
        {"beyond the bottom edge", {100, 2000}, {600, 325}, bothScreens, decorated, {100, 751, 600, 325}},
        {"mostly on the right screen: stays there",
         {1900, 100},
         {600, 325},
         bothScreens,
         decorated,
         {1921, 100, 600, 325}},
        {"on a screen that is gone: the main screen",
         {2500, 100},
         {600, 325},
         {mainScreen},
         decorated,
         {1319, 100, 600, 325}},
        {"beyond every screen: the main screen", {9000, 9000}, {600, 325}, bothScreens, decorated, {1319, 751, 600, 325}},
        {"larger than the screen: shrunk to it", {0, 0}, {3000, 2000}, bothScreens, decorated, {1, 44, 1918, 1032}},
        {"larger than a tiny screen: the least size, title bar on it",
         {50, 50},
         {3000, 2000},
         {tinyScreen},
         decorated,
         {1, 44, 600, 275}},
        {"zero and negative size: the least size", {100, 200}, {0, -5}, bothScreens, decorated, {100, 200, 600, 275}},
        {"extreme numbers", {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}, bothScreens, decorated, {1, 44, 1918, 1032}},
        {"no frame: the client area may touch the panel", {30, 24}, {650, 500}, bothScreens, {}, {30, 24, 650, 500}},
    };
    // Index 0 makes the first listed screen, mainScreen, the primary one that unreachable frames
    // fall back to.
    for (const auto& c : cases)
        EXPECT_EQ(WindowPlacement::place(c.at, c.size, c.frame, c.screens, 0, leastSize), c.placed) << c.what;
}

// The list is reversed, so index 1 names mainScreen, and a frame far to the left still lands at 1,
// 44 on it.
TEST(WindowPlacement, ThePrimaryScreenNeedNotBeTheFirst)
{
    const QList<Screen> screens{rightScreen, mainScreen};
    EXPECT_EQ(WindowPlacement::place({-5000, 0}, {600, 325}, decorated, screens, 1, leastSize), QRect(1, 44, 600, 325));
}

// With an empty screen list the position is kept as given, and only a zero width is raised to the
// least width, 600.
TEST(WindowPlacement, WithoutScreensOnlyTheSizeIsMadeValid)
{
    EXPECT_EQ(WindowPlacement::place({-7, -9}, {0, 400}, decorated, {}, 0, leastSize), QRect(-7, -9, 600, 400));
    // With an empty least size too, a 0 x 0 size still comes out as 1 x 1.
    EXPECT_EQ(WindowPlacement::place({0, 0}, {0, 0}, {}, {}, 0, {}), QRect(0, 0, 1, 1));
}

} // namespace
