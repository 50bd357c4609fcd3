/*
 * Colours and draws the lines above and below a selected row. rowGrounds gives the colours the row
 * stands among. edgeColour asks GroundColour::contrasting for a colour of the fill that is seen
 * against them. paintEdge draws that colour as two lines, each one device pixel deep.
 */
#include "framework/SelectedRow.h"

#include "framework/GroundColour.h"

#include <QAbstractItemView>
#include <QColor>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QTransform>

#include <cmath>

QList<QColor> SelectedRow::rowGrounds(const QAbstractItemView* list, const QPalette& palette)
{
    QList<QColor> grounds{palette.color(QPalette::Base)};
    if (list && list->alternatingRowColors())
        grounds << palette.color(QPalette::AlternateBase);
    return grounds;
}

QColor SelectedRow::edgeColour(const QColor& fill, const QList<QColor>& rows)
{
    const QColor seen = GroundColour::contrasting(fill, rows, GroundColour::seen);
    // An invalid QColor means the fill is seen as it is and no lines are drawn; paintEdge tests
    // for it.
    return seen == fill ? QColor() : seen;
}

void SelectedRow::paintEdge(QPainter& painter, const QRect& rect, const QColor& fill, const QList<QColor>& rows)
{
    const QColor edge = edgeColour(fill, rows);
    if (!edge.isValid() || rect.isEmpty())
        return;
    // On device pixels, the rows the fill covered at the top and the bottom.
    const QTransform toDevice = painter.deviceTransform();
    const QRectF onDevice = toDevice.mapRect(QRectF(rect));
    const int left = int(std::lround(onDevice.left())), right = int(std::lround(onDevice.right()));
    // QRectF's bottom is top plus height, so a fill from device row 10, 20 rows high, gives 30 and
    // the line goes on row 29, the fill's last.
    const int top = int(std::lround(onDevice.top())), bottom = int(std::lround(onDevice.bottom())) - 1;
    painter.save();
    // The new device transform is the identity, so the rectangles below are in device pixels;
    // save() and restore() give the caller its transform back.
    painter.setWorldTransform(toDevice.inverted() * painter.worldTransform());
    painter.fillRect(QRect(left, top, right - left, 1), edge);
    painter.fillRect(QRect(left, bottom, right - left, 1), edge);
    painter.restore();
}
