#pragma once

#include "framework/WindowPlacement.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where a menu opened at the pointer goes, as menus open: its corner at the pointer,
// down and to the right, up or to the left where the screen ends first, and always
// wholly inside the usable area of the screen under the pointer.
namespace MenuPlacement {

// The usable area of the screen under `pointer`, or of the screen nearest to it;
// empty without screens.
QRect area(const QList<WindowPlacement::Screen>& screens, QPoint pointer);

// The menu's geometry: `menu` made no larger than area(), which a taller menu fills
// from top to bottom (it scrolls). Where the menu fits below or above the pointer it
// lies there, so that a click at the pointer chooses no item.
QRect place(const QList<WindowPlacement::Screen>& screens, QPoint pointer, QSize menu);

} // namespace MenuPlacement
