#include "framework/FocusFrame.h"

#include <QPainter>
#include <QPen>
#include <QWidget>

namespace {
constexpr int frameWidth = 2;
}

void paintFocusFrame(QPainter& painter, const QRect& area, const QWidget* control)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(control->palette().color(QPalette::Active, QPalette::Highlight), frameWidth));
    const qreal inset = frameWidth / 2.0;
    painter.drawRect(QRectF(area).adjusted(inset, inset, -inset, -inset));
    painter.restore();
}
