#pragma once

#include "framework/FocusFrame.h"

#include <QImage>
#include <QWidget>

// Whether the focus ring shows on a widget's left edge: a dashed line, so any pixel
// of the column in the ring's colour counts.
inline bool hasFocusRingOnLeftEdge(QWidget* widget)
{
    const QImage drawn = widget->grab().toImage();
    const QRgb ring = focusRingColor(widget->palette()).rgb();
    for (int y = 0; y < drawn.height(); ++y) {
        if (drawn.pixel(0, y) == ring)
            return true;
    }
    return false;
}
