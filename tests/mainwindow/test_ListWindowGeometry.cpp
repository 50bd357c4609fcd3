// The arithmetic behind the main window's events and layout.
#include "framework/RuntimeException.h"
#include "mainwindow/ListWindowGeometry.h"
#include "mainwindow/ListWindowPlacements.h"

#include <gtest/gtest.h>

using namespace ListWindowGeometry;

// Four 60-pixel segments on width 600 start at 180 and follow edge to edge at 60-pixel steps.
// Width 601 gives the same lefts, so the odd pixel is dropped, and width 1000 starts at 380.
TEST(ListWindowGeometry, SegmentsAreCentredEdgeToEdge)
{
    struct Case {
        int width;
        std::array<int, 4> lefts;
    };
    // Every expected value fits a first left of half the width less twice the first segment's
    // width. For example, 300−2×60 = 180, and for the unequal case 300−2×50 = 200, then 200+50 =
    // 250, 250+70 = 320 and 320+60 = 380.
    const std::array<int, 4> sixty{60, 60, 60, 60};
    for (const Case& c :
         std::vector<Case>{{600, {180, 240, 300, 360}}, {601, {180, 240, 300, 360}}, {1000, {380, 440, 500, 560}}})
        EXPECT_EQ(segmentLefts(c.width, sixty), c.lefts) << c.width;
    // Unequal widths still sit edge to edge from the first segment on.
    EXPECT_EQ(segmentLefts(600, {50, 70, 60, 40}), (std::array<int, 4>{200, 250, 320, 380}));
}

// From the list rectangle (2,2,596,225), the 10.5 frame starts at (-1,-1) and is 3 pixels wider
// and 4 taller. The metal frame starts at (0,0) and is 3 wider and 3 taller.
TEST(ListWindowGeometry, ListFrameForEachLook)
{
    const QRect list(2, 2, 596, 225);
    EXPECT_EQ(listFrame(list, true), QRect(-1, -1, 599, 229));
    EXPECT_EQ(listFrame(list, false), QRect(0, 0, 599, 228));
}

// The window moves by the mouse's offset from where the drag began: (160,230)−(150,210) = (10,20)
// moves (100,200) to (110,220). Only the top is held, at the menu bar: mouse (90,0) would give y
// −10, which is raised to 25, while x still follows to 40. Nothing limits the right or bottom.
TEST(ListWindowGeometry, DragFollowsTheMouseBelowTheMenuBar)
{
    struct Case {
        QPoint mouse;
        QPoint expected;
        const char* what;
    };
    const QPoint startWindow(100, 200), startMouse(150, 210);
    const int menuBar = 25;
    for (const Case& c : std::vector<Case>{
             {{160, 230}, {110, 220}, "plain move"},
             {{150, 35}, {100, 25}, "top would reach the menu bar exactly"},
             {{90, 0}, {40, 25}, "top above the menu bar, left still follows"},
             {{5000, 3000}, {4950, 2990}, "off the screen sideways and downwards"},
         })
        EXPECT_EQ(draggedWindowPosition(startWindow, startMouse, c.mouse, menuBar), c.expected) << c.what;
    // The drawer sits 40 pixels right of the given left and is 80 pixels narrower than the given
    // width.
    EXPECT_EQ(drawerLeft(110), 150);
    EXPECT_EQ(drawerWidth(600), 520);
}

// With inset 19, the heading reaches down to y 21 (2+19), so rows start at y 22. The scroll bar
// column starts at x 582, 16 pixels in from the right edge at 598. The left edge column at x 2 and
// the bottom edge at y 227 count as outside. With inset 0, only the top edge row at y 2 is
// excluded.
TEST(ListWindowGeometry, WheelRegionOfAList)
{
    struct Case {
        QPoint mouse;
        int inset;
        bool over;
        const char* what;
    };
    const QRect list(2, 2, 596, 225); // right edge 598, bottom 227
    for (const Case& c : std::vector<Case>{
             {{100, 100}, 19, true, "over the rows"},
             {{100, 21}, 19, false, "heading row 19 below the top"},
             {{100, 22}, 19, true, "first pixel below the heading"},
             {{2, 100}, 19, false, "left edge column"},
             {{581, 100}, 19, true, "last pixel left of the scroll bar"},
             {{582, 100}, 19, false, "scroll bar column"},
             {{100, 227}, 19, false, "bottom edge"},
             {{100, 10}, 0, true, "the tree's top is not shifted"},
             {{100, 2}, 0, false, "the tree's top edge"},
         })
        EXPECT_EQ(overRows(list, c.mouse, c.inset), c.over) << c.what;
}

// Growing from 600x275 to 1000x900 adds 400 to the width and 625 to the height. A rectangle
// anchored on both sides grows by that amount (30→430, 40→665), while one anchored only at the
// right or bottom moves by it (10→410, 20→645).
TEST(ControlPlacement, FollowsTheAnchoredEdges)
{
    using P = ControlPlacement;
    const QSize from(600, 275), to(1000, 900);
    struct Case {
        int anchors;
        QRect expected;
        const char* what;
    };
    const QRect r(10, 20, 30, 40);
    for (const Case& c : std::vector<Case>{
             {P::Left | P::Top, {10, 20, 30, 40}, "top left stays"},
             {P::Left | P::Top | P::Right | P::Bottom, {10, 20, 430, 665}, "grows both ways"},
             {P::Right | P::Bottom, {410, 645, 30, 40}, "moves with the bottom right"},
             {P::Left | P::Right | P::Bottom, {10, 645, 430, 40}, "grows in width at the bottom"},
         })
        EXPECT_EQ(P::follow(r, c.anchors, from, to), c.expected) << c.what;
    // Shrinking back gives the rectangle it started from.
    const int all = P::Left | P::Top | P::Right | P::Bottom;
    EXPECT_EQ(P::follow(P::follow(r, all, from, to), all, to, from), r);
}

// Index 2 of ModeButton finds its table rectangle, while index 4 and an unknown name each throw
// NilObjectException.
TEST(ControlPlacement, TableLookup)
{
    EXPECT_EQ(ListWindowPlacements::find("ModeButton", 2).rect, QRect(302, 242, 60, 25));
    EXPECT_THROW(ListWindowPlacements::find("ModeButton", 4), NilObjectException);
    EXPECT_THROW(ListWindowPlacements::find("NoSuchControl"), NilObjectException);
}
