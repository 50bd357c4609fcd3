#pragma once

#include <QList>

class QColor;
class QPainter;
class QPalette;
class QRect;
class QWidget;

// The keyboard focus, drawn alike on every control: a thin dashed ring in a shade of
// the highlight colour a little darker than the default button's border, made darker
// still on light grounds or lighter on dark ones as far as it takes to be seen
// (GroundColour::seen) on every ground it crosses, in any palette: a button's face and
// the default button's tint, a window's ground, a list's rows. It is never taken for
// the default button's emphasis, a tint inside a thick border.
QColor focusRingShade(const QPalette& palette); // before it is made darker or lighter
QColor focusRingColor(const QPalette& palette, const QList<QColor>& grounds);
void paintFocusRing(QPainter& painter, const QRect& rect, const QPalette& palette, const QList<QColor>& grounds);

// The ring round an area of a control that draws itself (a list, a picture that is
// pressed like a button), inside the area so that nothing around it covers it, on the
// control's ground; a list's on its rows, selected or not.
QColor focusFrameColor(const QWidget* control);
void paintFocusFrame(QPainter& painter, const QRect& area, const QWidget* control);

// The band round a control that draws itself and is pressed like a button (a picture), as the
// style draws it round a button's edge: two device pixels deep along the inside of area, apart
// from the control's ground and from the ground of the widget it lies in (ControlEdge).
void paintFocusBand(QPainter& painter, const QRect& area, const QWidget* control);
