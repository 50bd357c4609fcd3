#include "framework/FocusFrame.h"

#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QWidget>

QColor focusRingColor(const QPalette& palette)
{
    return palette.color(QPalette::Active, QPalette::Highlight).darker(130);
}

void paintFocusRing(QPainter& painter, const QRect& rect, const QPalette& palette)
{
    painter.save();
    QPen pen(focusRingColor(palette), 1, Qt::CustomDashLine);
    pen.setDashPattern({2, 2});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

void paintFocusFrame(QPainter& painter, const QRect& area, const QWidget* control)
{
    paintFocusRing(painter, area, control->palette());
}
