#include "framework/FocusFrame.h"

#include "framework/GroundColour.h"
#include "framework/SelectedRow.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QWidget>

namespace {

void drawRing(QPainter& painter, const QRect& rect, const QColor& colour)
{
    painter.save();
    QPen pen(colour, 1, Qt::CustomDashLine);
    pen.setDashPattern({2, 2});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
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
