#pragma once

#include <QPainterPath>
#include <QRectF>

// A rectangle with rounded corners: from the middle of one long side, four corner
// arcs of the radius, which is kept to at most half the shorter side (so a large
// radius gives fully rounded ends). An empty rectangle gives an empty path, a
// radius of 0 or less a plain rectangle.
QPainterPath roundedRectPath(const QRectF& rect, qreal radius);
void appendRoundedRect(QPainterPath& path, const QRectF& rect, qreal radius);
