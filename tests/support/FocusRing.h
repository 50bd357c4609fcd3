#pragma once

#include "framework/FocusFrame.h"

#include <QAbstractScrollArea>
#include <QImage>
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
