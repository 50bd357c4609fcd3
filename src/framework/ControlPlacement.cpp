#include "framework/ControlPlacement.h"

namespace {
// One axis: the control's start and length after the window's extent changed by delta.
void followAxis(int& start, int& length, bool nearAnchor, bool farAnchor, int delta)
{
    if (nearAnchor && farAnchor)
        length += delta;
    else if (farAnchor)
        start += delta;
}
}

QRect ControlPlacement::follow(const QRect& rect, int anchors, QSize oldSize, QSize newSize)
{
    int left = rect.left(), width = rect.width(), top = rect.top(), height = rect.height();
    followAxis(left, width, anchors & Left, anchors & Right, newSize.width() - oldSize.width());
    followAxis(top, height, anchors & Top, anchors & Bottom, newSize.height() - oldSize.height());
    return QRect(left, top, width, height);
}
