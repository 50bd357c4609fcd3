#pragma once

#include "framework/FocusFrame.h"
#include "framework/GroundColour.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QWidget>

// Whether the focus frame shows on a widget's left edge: a dashed line, so any pixel
// of the column in the frame's colour counts. A scroll area's viewport shows its
// area's frame.
inline bool hasFocusRingOnLeftEdge(QWidget* widget)
{
    const QWidget* control = widget;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget->parentWidget()); area && area->viewport() == widget)
        control = area;
    const QImage drawn = widget->grab().toImage();
    const QRgb ring = focusFrameColor(control).rgb();
    for (int y = 0; y < drawn.height(); ++y) {
        if (drawn.pixel(0, y) == ring)
            return true;
    }
    return false;
}

// The places along area's sides (short of the corners, and but its bottom where it opens
// below onto a page, whose line its sides end on) where no pixel within a few of the side differs between the two pictures by the
// contrast a mark needs: where a control's focus would not be seen all round it, as the
// focus is measured on the web (the same pixels focused and not, 3:1 apart).
inline QStringList unchangedAlong(const QImage& first, const QImage& second, const QRect& area, bool openBelow)
{
    constexpr int depth = 3, corner = 4;
    const auto changedNear = [&](QPoint at, QPoint inwards) {
        for (int k = 0; k < depth; ++k, at += inwards)
            if (GroundColour::contrast(first.pixelColor(at), second.pixelColor(at)) >= GroundColour::seen)
                return true;
        return false;
    };
    QStringList unchanged;
    const QRect& r = area;
    for (int x = r.left() + corner; x <= r.right() - corner; ++x) {
        if (!changedNear({x, r.top()}, {0, 1}))
            unchanged << QStringLiteral("top at %1").arg(x);
        if (!openBelow && !changedNear({x, r.bottom()}, {0, -1}))
            unchanged << QStringLiteral("bottom at %1").arg(x);
    }
    for (int y = r.top() + corner; y <= r.bottom() - corner; ++y) {
        if (!changedNear({r.left(), y}, {1, 0}))
            unchanged << QStringLiteral("left at %1").arg(y);
        if (!changedNear({r.right(), y}, {-1, 0}))
            unchanged << QStringLiteral("right at %1").arg(y);
    }
    return unchanged;
}
