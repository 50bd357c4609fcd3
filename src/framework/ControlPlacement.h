#pragma once

#include <QRect>
#include <QSize>
#include <QString>

// Where a control of a window sits and which window edges it keeps its distance to
// when the window is resized. Anchored to both left and right (or top and bottom),
// a control grows with the window; anchored to one side, it moves with that side.
struct ControlPlacement {
    enum Anchor { Left = 1, Top = 2, Right = 4, Bottom = 8 };

    QString name;
    int index = -1; // -1: not part of a control array
    QRect rect;     // left, top, width, height in the window as designed
    int anchors = Left | Top;

    // The control's rectangle after the window went from oldSize to newSize.
    static QRect follow(const QRect& rect, int anchors, QSize oldSize, QSize newSize);
};
