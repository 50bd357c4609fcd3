#pragma once

#include <QPoint>
#include <QRect>
#include <array>

// The arithmetic of the main window's events, kept apart from the widgets.
namespace ListWindowGeometry {

// Lefts of the four path-mode segments, edge to edge, the second starting at the
// middle of the window (the half width, fraction dropped).
std::array<int, 4> segmentLefts(int windowWidth, const std::array<int, 4>& widths);

// The etched frame around the library list: x, y, width, height for drawBox.
QRect listFrame(const QRect& list, bool leopardLook);

// The window's new top-left while its background is dragged: it follows the mouse,
// but its top stays below the menu bar.
QPoint draggedWindowPosition(QPoint startWindow, QPoint startMouse, QPoint mouse, int menuBarHeight);

// Where a window of `size` sits when centred in `area` (the screen's usable part).
QPoint centred(const QRect& area, QSize size);

// The drawer's left and width for a main window at `left` that is `width` wide.
int drawerLeft(int windowLeft);
int drawerWidth(int windowWidth);

// Whether a wheel turn at `mouse` is over the rows of a list at `list` (same
// coordinates): strictly inside, left of the scroll bar's 16 pixels and more than
// `topInset` pixels below the list's top.
bool overRows(const QRect& list, QPoint mouse, int topInset);

}
