#pragma once

#include "framework/ControlEdge.h"

class QPalette;
class QRect;
class QStyle;

// The shape a desktop's style gives the parts of a control whose outermost line is its edge,
// and the colours it draws that line and what lies just inside it in. The shapes of the
// styles the program knows are its own (where the style draws its outline, how round its
// corners are); for any other style the edge lies on the outermost line of the rectangle
// the style is given, where it is whole and seen whatever the style draws within it.
namespace ControlShape {

enum class Part {
    Field, // a text field, a spin box's or a pop-up's that can be typed in
    SpinBox,
    Button, // a push button's bevel, a tool button's panel
    PopUp,
    Page,  // the page under a row of tabs
    Frame, // a list's frame, a text area's
    Tab,   // a tab above its page, not the current one
    CurrentTab,
    Box,         // a box's mark
    Radio,       // a radio button's mark
    Groove,      // a slider's groove
    Handle,      // a slider's handle
    Highlighted, // a menu's highlighted item
};

// Whether desktop is a style the program knows the shapes of. Such a style draws a part alike
// for alike options: it animates none of them from its widget.
bool drawsAlike(const QStyle* desktop);

// Where the edge of part, drawn at rect by desktop, lies.
ControlEdge::Shape of(const QStyle* desktop, Part part, const QRect& rect);

// The colour desktop's edge of part is drawn in, and the ones just inside it: its fill,
// shaded a little lighter and darker as a style shades it (a button's face).
QColor edgeColour(Part part, const QPalette& palette);
QList<QColor> insideColours(Part part, const QPalette& palette);

} // namespace ControlShape
