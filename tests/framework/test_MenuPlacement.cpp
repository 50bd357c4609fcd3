/*
 * Checks where MenuPlacement::place puts a pop-up menu of a given size for a pointer position. The
 * screens are given as a whole rectangle plus a usable area, and there can be none, one or two
 * side by side. Each table row names its case and the exact rectangle expected, so one run covers
 * the edges, the panels, menus too large for the area and pointers beyond every screen.
 */
#include "framework/MenuPlacement.h"

#include <gtest/gtest.h>

namespace {

using WindowPlacement::Screen;

// A 1280 x 1024 screen with a 24-pixel tray panel at its bottom, and on its right a
// 1920 x 1080 screen with a 30-pixel panel at its top.
const Screen left{{0, 0, 1280, 1024}, {0, 0, 1280, 1000}};
// The usable area here starts at y 30 and is 1050 high, so its last row is 1079, the screen's own
// last row.
const Screen right{{1280, 0, 1920, 1080}, {1280, 30, 1920, 1050}};
const QList<Screen> both{left, right};

// Worked rows: at (100, 100) a 200 x 300 menu starts one pixel under the pointer, at (100, 101).
// At (100, 900) it would pass the left area's last row, 999, so it goes above and ends at row 899,
// giving a top of 600. From (4000, 2000) the nearest screen is the right one, and the menu is
// pushed in to x 3000 (3200 - 200) and y 780 (1080 - 300).
TEST(MenuPlacement, InsideTheUsableAreaOfThePointersScreen)
{
    const struct {
        const char* what;
        QList<Screen> screens;
        QPoint pointer;
        QSize menu;
        QRect placed;
    } cases[] = {
        {"room below: down and right, off the pointer", both, {100, 100}, {200, 300}, {100, 101, 200, 300}},
        {"at the bottom edge: above the pointer", both, {100, 900}, {200, 300}, {100, 600, 200, 300}},
        {"at the right edge: to the left", {left}, {1200, 100}, {200, 300}, {1000, 101, 200, 300}},
        {"at the top edge", both, {100, 0}, {200, 300}, {100, 1, 200, 300}},
        {"at the left edge", both, {0, 500}, {200, 300}, {0, 501, 200, 300}},
        {"on the bottom panel: its bottom on the panel's top", both, {20, 1012}, {200, 300}, {20, 700, 200, 300}},
        {"on the top panel: its top under the panel", both, {1300, 10}, {200, 300}, {1300, 30, 200, 300}},
        {"taller than the area: as tall as the area, from its top", both, {20, 1012}, {200, 7000}, {20, 0, 200, 1000}},
        {"taller than the space above and below: moved in", both, {100, 500}, {200, 800}, {100, 200, 200, 800}},
        {"wider than the area: as wide", {left}, {600, 100}, {3000, 300}, {0, 101, 1280, 300}},
        {"on the right screen: stays on it", both, {1290, 500}, {200, 300}, {1290, 501, 200, 300}},
        {"at the left screen's right edge: not across to the other",
         both,
         {1270, 500},
         {200, 300},
         {1070, 501, 200, 300}},
        {"taller than the right screen's area", both, {3000, 1079}, {200, 5000}, {3000, 30, 200, 1050}},
        {"beyond every screen: the nearest one", both, {4000, 2000}, {200, 300}, {3000, 780, 200, 300}},
        {"no screens: at the pointer", {}, {50, 60}, {200, 300}, {50, 61, 200, 300}},
    };
    // The row's name is streamed so a failure says which case broke.
    for (const auto& c : cases)
        EXPECT_EQ(MenuPlacement::place(c.screens, c.pointer, c.menu), c.placed) << c.what;
}

} // namespace
