#include "framework/FocusFrame.h"

#include "framework/ControlEdge.h"
#include "framework/GroundColour.h"
#include "framework/SelectedRow.h"

#include <QAbstractItemView>
#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QTransform>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// The dashes of a ring along one side, as a tile of device pixels: deep across, a dash and a gap
// of twice that along.
QBrush dashes(const QColor& colour, int deep, Qt::Orientation along)
{
    const QSize tile = along == Qt::Horizontal ? QSize(4 * deep, deep) : QSize(deep, 4 * deep);
    QImage image(tile, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int k = 0; k < 2 * deep; ++k) {
        for (int across = 0; across < deep; ++across)
            image.setPixelColor(along == Qt::Horizontal ? QPoint(k, across) : QPoint(across, k), colour);
    }
    return QBrush(image);
}

// A thin dashed ring along the inside of rect, on whole device pixels: a few fills where a dashed
// line would cost the painter many times more.
void drawRing(QPainter& painter, const QRect& rect, const QColor& colour)
{
    const QTransform toDevice = painter.deviceTransform();
    const QRect ring = ControlEdge::onDevice(toDevice, QRectF(rect));
    const int deep = std::max(1, int(std::lround(toDevice.m11())));
    if (ring.width() <= 2 * deep || ring.height() <= 2 * deep)
        return;
    const QBrush across = dashes(colour, deep, Qt::Horizontal);
    const QBrush down = dashes(colour, deep, Qt::Vertical);
    painter.save();
    painter.setWorldTransform(toDevice.inverted() * painter.worldTransform());
    painter.setBrushOrigin(ring.topLeft());
    painter.fillRect(QRect(ring.left(), ring.top(), ring.width(), deep), across);
    painter.fillRect(QRect(ring.left(), ring.bottom() - deep + 1, ring.width(), deep), across);
    painter.fillRect(QRect(ring.left(), ring.top(), deep, ring.height()), down);
    painter.fillRect(QRect(ring.right() - deep + 1, ring.top(), deep, ring.height()), down);
    painter.restore();
}

} // namespace

QColor focusRingShade(const QPalette& palette)
{
    return palette.color(QPalette::Active, QPalette::Highlight).darker(130);
}

QColor focusRingColor(const QPalette& palette, const QList<QColor>& grounds)
{
    return GroundColour::contrasting(focusRingShade(palette), grounds, GroundColour::seen);
}

void paintFocusRing(QPainter& painter, const QRect& rect, const QPalette& palette, const QList<QColor>& grounds)
{
    drawRing(painter, rect, focusRingColor(palette, grounds));
}

QColor focusFrameColor(const QWidget* control)
{
    const QPalette& palette = control->palette();
    QList<QColor> grounds{palette.color(control->backgroundRole())};
    if (const auto* list = qobject_cast<const QAbstractItemView*>(control)) {
        const QList<QColor> rows = SelectedRow::rowGrounds(list, palette);
        const QColor selected = palette.color(QPalette::Highlight);
        grounds << rows << selected;
        if (const QColor edge = SelectedRow::edgeColour(selected, rows); edge.isValid())
            grounds << edge;
    }
    return focusRingColor(palette, grounds);
}

void paintFocusFrame(QPainter& painter, const QRect& area, const QWidget* control)
{
    drawRing(painter, area, focusFrameColor(control));
}
