#include "framework/FocusFrame.h"

#include "framework/ControlEdge.h"
#include "framework/ControlShape.h"
#include "framework/GroundColour.h"
#include "framework/SelectedRow.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPalette>
#include <QTransform>
#include <QVarLengthArray>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// A thin dashed ring along the inside of rect, on whole device pixels, as deep as a pixel is
// wide, its dashes and gaps twice that long: filled in one go, where a dashed line would cost
// the painter many times more.
void drawRing(QPainter& painter, const QRect& rect, const QColor& colour)
{
    const QTransform toDevice = painter.deviceTransform();
    const QRect ring = ControlEdge::onDevice(toDevice, QRectF(rect));
    const int deep = std::max(1, int(std::lround(toDevice.m11())));
    const int dash = 2 * deep;
    QVarLengthArray<QRect, 256> dashes;
    for (int x = ring.left(); x <= ring.right(); x += 2 * dash) {
        const int length = std::min(dash, ring.right() - x + 1);
        dashes << QRect(x, ring.top(), length, deep) << QRect(x, ring.bottom() - deep + 1, length, deep);
    }
    for (int y = ring.top(); y <= ring.bottom(); y += 2 * dash) {
        const int length = std::min(dash, ring.bottom() - y + 1);
        dashes << QRect(ring.left(), y, deep, length) << QRect(ring.right() - deep + 1, y, deep, length);
    }
    painter.save();
    painter.setWorldTransform(toDevice.inverted() * painter.worldTransform());
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRects(dashes.constData(), int(dashes.size()));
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

void paintFocusBand(QPainter& painter, const QRect& area, const QWidget* control)
{
    const QPalette& palette = control->palette();
    const QWidget* around = control->parentWidget() ? control->parentWidget() : control;
    const ControlEdge::Colours colours =
        ControlEdge::colours(ControlShape::edgeColour(ControlShape::Part::Button, palette),
                             {palette.color(control->backgroundRole())},
                             {around->palette().color(around->backgroundRole())}, focusRingShade(palette));
    ControlEdge::draw(painter, {QRectF(area)}, colours, true);
}
