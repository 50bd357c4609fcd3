/*
 * Builds rounded-rectangle paths by hand from four quarter arcs, either appended to a given path
 * or in a new one.
 */
#include "companions/menu/RoundedRect.h"

#include <algorithm>

void appendRoundedRect(QPainterPath& path, const QRectF& rect, qreal radius)
{
    if (rect.isEmpty())
        return;
    if (radius <= 0) {
        path.addRect(rect);
        return;
    }
    // The radius is capped at half the shorter side: a 40×20 rectangle with radius 15 gets
    // 10-point corners, a pill shape.
    const qreal r = std::min(radius, std::min(rect.width(), rect.height()) / 2);
    const qreal d = 2 * r;
    const qreal x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    // Angles as Qt counts them: 0° points right, 90° towards smaller y.
    path.moveTo(x + w / 2, y);
    // Each arcTo first draws a straight line from the current point, which fills in the edges
    // between the corners.
    path.arcTo(QRectF(x, y, d, d), 90, 90);
    path.arcTo(QRectF(x, y + h - d, d, d), 180, 90);
    path.arcTo(QRectF(x + w - d, y + h - d, d, d), 270, 90);
    path.arcTo(QRectF(x + w - d, y, d, d), 0, 90);
    path.closeSubpath();
}

QPainterPath roundedRectPath(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    appendRoundedRect(path, rect, radius);
    return path;
}
