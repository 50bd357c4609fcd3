/*
 * Integer arithmetic for the main window's events, kept free of widgets so each result depends
 * only on its arguments: segment lefts, the list's frame, drag clamping, centring, drawer size and
 * the wheel hit-test.
 */
#include "mainwindow/ListWindowGeometry.h"

namespace ListWindowGeometry {

std::array<int, 4> segmentLefts(int windowWidth, const std::array<int, 4>& widths)
{
    std::array<int, 4> lefts{};
    // With a width of 500 and four segments 60 wide, the lefts are 250 - 120 = 130, then 190, 250
    // and 310.
    lefts[0] = windowWidth / 2 - 2 * widths[0];
    for (int k = 1; k < 4; ++k)
        lefts[k] = lefts[k - 1] + widths[k - 1];
    return lefts;
}

QRect listFrame(const QRect& list, bool leopardLook)
{
    if (leopardLook)
        return {list.left() - 3, list.top() - 3, list.width() + 3, list.height() + 4};
    return {0, 0, list.width() + 3, list.height() + 3};
}

QPoint draggedWindowPosition(QPoint startWindow, QPoint startMouse, QPoint mouse, int menuBarHeight)
{
    const QPoint moved = startWindow + (mouse - startMouse);
    // A y at or above menuBarHeight is replaced by it; x is never clamped.
    return {moved.x(), moved.y() > menuBarHeight ? moved.y() : menuBarHeight};
}

QPoint centred(const QRect& area, QSize size)
{
    return {area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2};
}

int drawerLeft(int windowLeft)
{
    return windowLeft + 40;
}

int drawerWidth(int windowWidth)
{
    return windowWidth - 80;
}

bool overRows(const QRect& list, QPoint mouse, int topInset)
{
    const int l = list.left(), t = list.top(), w = list.width(), h = list.height();
    return l < mouse.x() && mouse.x() < l + w - 16 && t + topInset < mouse.y() && mouse.y() < t + h;
}

}
