/*
 * Computes the preview's geometry bottom-up from the view height and the thumbnail height, which
 * is 0 while thumbnails are off.
 */
#include "companions/menu/PreviewLayout.h"

#include <algorithm>

PreviewLayout::PreviewLayout(qreal bh, int rowHeight, bool showThumbnails) : rh(showThumbnails ? rowHeight : 0)
{
    constexpr int minimumRow = 18;
    // Rows are never closer than 18 points, so text stays apart with thumbnails off; rh 36 gives a
    // step of 39.
    const int g = std::max(rh, minimumRow);
    panel = QRectF(10.5, bh - 3 * g - 40.5, 1.5 * rh + 230, 3 * rh + 200);
    textX = 25 + 1.5 * rh + 8;
    const qreal step = g + 3;
    thumbY[0] = bh - rh - 27;
    textY[0] = showThumbnails ? thumbY[0] + rh / 2 - 7 : thumbY[0] - 18;
    for (int row = 1; row < 3; ++row) {
        thumbY[row] = thumbY[row - 1] - step;
        textY[row] = textY[row - 1] - step;
    }
    iAppsIcons = QPointF(textX + 135, textY[1]);
}
