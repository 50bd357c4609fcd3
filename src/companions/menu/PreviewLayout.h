#pragma once

#include <QPointF>
#include <QRectF>

// Where the thumbnail preview puts its parts, in the view's own coordinates with
// the origin at the bottom left and y growing upwards, for a view of height bh.
// rh is the thumbnail height while thumbnails are shown, else 0.
struct PreviewLayout {
    PreviewLayout(qreal bh, int rowHeight, bool showThumbnails);

    int rh = 0;
    QRectF panel; // the menu panel (reaches above the view's top)
    qreal thumbX = 25;
    qreal textX = 0;
    qreal thumbY[3] = {}; // lower edge of each row's thumbnail
    qreal textY[3] = {};  // origin of each row's text
    QPointF iAppsIcons;   // lower left of the icon row beside the second text
};
