#pragma once

class QPainter;
class QRect;
class QWidget;

// The keyboard focus drawn round an area of a control that draws itself (a list, a
// picture that is pressed like a button), in the desktop's highlight colour, inside
// the area so that nothing around it covers it.
void paintFocusFrame(QPainter& painter, const QRect& area, const QWidget* control);
