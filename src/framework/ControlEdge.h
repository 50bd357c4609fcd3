#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QRectF>

class QPainter;
class QTransform;

// A control stands out from the ground around it on any palette: the style draws it as the
// desktop's style does, then draws its edge itself, in place, on the shape the desktop's
// style gives it: one device pixel on the outermost line of that shape, in a colour at
// least GroundColour::seen from the ground it stands on. A control that holds the keyboard
// focus has a band of two device pixels there instead, in a colour that stands apart from
// the edge it replaces, from what lies inside it and from the ground, or where one colour
// cannot, its outer pixel apart from the edge (and the ground where it can be) and its inner
// one apart from what lies inside. Both lie on whole device pixels at any scale, on every side,
// whatever part of the window is painted; their colours are worked out once per ground and
// palette and kept.
namespace ControlEdge {

enum class Sides { Around, OpenBelow };

// How many device pixels deep the focus band is.
constexpr int bandDepth = 2;

// The most device pixels a closed line encloses to be drawn from one picture of it: the painter
// blends a small picture faster than it fills the line's sides one by one, and a larger one
// would cost more to blend, and to keep, than to fill.
constexpr int wholeRingPixels = 4096;

// Where a control's edge lies, in the painter's coordinates: the outermost line of rect
// (whose sides may lie between pixels), its corners rounded by radius, or an ellipse.
struct Shape {
    QRectF rect;
    qreal radius = 0;
    bool round = false;
    Sides sides = Sides::Around;
};

// The colours of an edge: the line drawn round a control, and the band drawn round it
// while it holds the keyboard focus, its outer pixel and the one within.
struct Colours {
    QColor edge, focus, focusWithin;
};

// The device pixels whose sides lie nearest to those of rect, mapped through toDevice: the
// outermost line of them is the edge, the same pixels whichever part of a control is painted.
QRect onDevice(const QTransform& toDevice, const QRectF& rect);

// The colours already painted under the shape's edge in the region being painted, before
// the control is drawn there, the commonest first, each under a fifth of it at least (a
// neighbour drawn over a corner is none): the ground the control stands on. None
// where the painter's device cannot be read or the edge lies outside the region.
QList<QColor> groundsUnder(QPainter& painter, const Shape& shape);

// The colours of the edge of a control drawn in edge (its desktop's colour) with the colours
// within just inside it, on grounds; its focus band made from focusShade.
Colours colours(const QColor& edge, const QList<QColor>& within, const QList<QColor>& grounds,
                const QColor& focusShade);

// Draws the edge over what is drawn of the control at shape, or the focus band.
void draw(QPainter& painter, const Shape& shape, const Colours& colours, bool focused);

// Draws a line width device pixels deep in colour along the inside of shape's outermost line,
// or inset device pixels within it.
void drawLine(QPainter& painter, const Shape& shape, const QColor& colour, int width, int inset = 0);

} // namespace ControlEdge
