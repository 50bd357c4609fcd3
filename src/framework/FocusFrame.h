#pragma once

class QColor;
class QPainter;
class QPalette;
class QRect;
class QWidget;

// The keyboard focus, drawn alike on every control: a thin dashed ring in the
// highlight colour, darkened so that it shows on the default button's tint as well.
// It is never taken for the default button's emphasis, a tint inside a thick border.
QColor focusRingColor(const QPalette& palette);
void paintFocusRing(QPainter& painter, const QRect& rect, const QPalette& palette);

// The ring round an area of a control that draws itself (a list, a picture that is
// pressed like a button), inside the area so that nothing around it covers it.
void paintFocusFrame(QPainter& painter, const QRect& area, const QWidget* control);
