// The thumbnail preview's geometry and its rounded rectangle.
#include "companions/menu/PreviewLayout.h"
#include "companions/menu/RoundedRect.h"

#include <gtest/gtest.h>

namespace {

// Each expected y is written as bh minus an offset, so each case reads as that offset.
constexpr qreal bh = 180;

// When shown, the row spacing is max(height, 18) + 3, giving 39, 21 and 28 for heights 36, 16 and
// 25. With thumbnails off the spacing is 21. textX, panel width and icon x each grow by 1.5 ×
// height over 33, 230 and 168 (36 gives 87, 284 and 222). Panel height is 200 + 3 × height, and
// panel y rises by 3 × (spacing − 21).
TEST(PreviewLayout, PlacesTheRowsByTheHeight)
{
    const struct {
        const char* what;
        int rowHeight;
        bool show;
        QRectF panel;
        qreal textX;
        qreal thumbY[3], textY[3];
        QPointF icons;
    } cases[] = {
        {"thumbnails of 36",
         36,
         true,
         {10.5, bh - 148.5, 284, 308},
         87,
         {bh - 63, bh - 102, bh - 141},
         {bh - 52, bh - 91, bh - 130},
         {222, bh - 91}},
        {"thumbnails off",
         36,
         false,
         {10.5, bh - 94.5, 230, 200},
         33,
         {bh - 27, bh - 48, bh - 69},
         {bh - 45, bh - 66, bh - 87},
         {168, bh - 66}},
        {"below 18 the rows stay 21 apart",
         16,
         true,
         {10.5, bh - 94.5, 254, 248},
         57,
         {bh - 43, bh - 64, bh - 85},
         {bh - 42, bh - 63, bh - 84},
         {192, bh - 63}},
        {"an odd height halves downwards",
         25,
         true,
         {10.5, bh - 115.5, 267.5, 275},
         70.5,
         {bh - 52, bh - 80, bh - 108},
         {bh - 47, bh - 75, bh - 103},
         {205.5, bh - 75}},
    };
    // For shown rows, the text sits (height − 14) / 2 above the thumbnail: 11 for 36, 1 for 16,
    // and 5 for 25, where 5.5 is rounded down.
    for (const auto& c : cases) {
        const PreviewLayout l(bh, c.rowHeight, c.show);
        EXPECT_EQ(l.panel, c.panel) << c.what;
        // The thumbnail's x is 25 in every case, whatever the height.
        EXPECT_EQ(l.thumbX, 25) << c.what;
        EXPECT_EQ(l.textX, c.textX) << c.what;
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(l.thumbY[row], c.thumbY[row]) << c.what << " row " << row;
            EXPECT_EQ(l.textY[row], c.textY[row]) << c.what << " row " << row;
        }
        EXPECT_EQ(l.iAppsIcons, c.icons) << c.what;
    }
}

TEST(RoundedRect, RadiusIsClampedToHalfTheShorterSide)
{
    const QRectF r(10, 20, 100, 40);
    const struct {
        const char* what;
        qreal radius;
        bool cornerInside;    // the very corner point
        bool endMiddleInside; // the middle of the left end, just inside
    } cases[] = {
        {"no radius: a plain rectangle", 0, true, true},
        {"negative radius: a plain rectangle", -3, true, true},
        {"small radius", 5, false, true},
        {"radius beyond half the height: round ends", 500, false, true},
    };
    for (const auto& c : cases) {
        const QPainterPath path = roundedRectPath(r, c.radius);
        // No radius changes the bounding box; only the corners are cut.
        EXPECT_EQ(path.boundingRect(), r) << c.what;
        // The point (10.2, 20.2) lies 0.2 inside the corner, so any positive radius cuts it off.
        EXPECT_EQ(path.contains(QPointF(10.2, 20.2)), c.cornerInside) << c.what;
        // The point (10.5, 40) is the middle of the left end, since y runs 20…60, and stays inside
        // even for fully round ends.
        EXPECT_EQ(path.contains(QPointF(10.5, 40)), c.endMiddleInside) << c.what;
    }
    // Fully round ends: a point a quarter of the way in along the end's diagonal is outside.
    EXPECT_FALSE(roundedRectPath(r, 500).contains(QPointF(13, 23)));
    EXPECT_TRUE(roundedRectPath(r, 5).contains(QPointF(13, 23)));
    // A rectangle of zero width yields an empty path.
    EXPECT_TRUE(roundedRectPath(QRectF(0, 0, 0, 10), 3).isEmpty());
}

} // namespace
