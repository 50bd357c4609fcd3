#pragma once

#include <QList>
#include <functional>

class QByteArray;
class QColor;
class QImage;
class QPainter;
class QRect;

// A control stands out from the ground around it on any palette. It is drawn as the
// desktop's style draws it; where the edge of what the style drew would not be seen
// (GroundColour::seen) on the grounds around it, that edge takes its own colour made
// darker or lighter just as far as it takes, as the focus ring does, and the rest stays
// as drawn. The edge is the outermost line of pixels drawn, one device pixel deep at any
// scale, a pixel so faint that it cannot be seen not counting as drawn: all around a
// control (a field, a box, a button, a pop-up, a slider, a list's frame, a page of tabs, a
// menu's highlighted item), all round but below for a tab, which opens onto its page.
//
// Only the part of the control within the region being painted is drawn off screen, and
// what it is judged against is read there too: a control repainted in part has the edge
// a whole repaint gives it. A colour made to be seen on a set of grounds is worked out
// once and kept.
namespace ControlEdge {

enum class Sides { Around, OpenBelow };

// Draws with draw (which paints within rect, on the painter it is given, in the painter's
// coordinates), its edge seen on every one of grounds; a pixel of the edge drawn in part is
// seen as it mixes with the first of them. With a valid focus shade, the control holds the
// keyboard focus: the edge and the line of drawn pixels just inside it are drawn in that
// shade, made darker or lighter where it would not stand apart (GroundColour::seen) from what
// each pixel showed, and from grounds where a colour can do both, so that the focus shows as
// a change all round the control.
//
// The picture is kept (LiftedPictures) under look (ControlLook), where it lies and what it
// is lifted on: a paint of the same control again is a copy of it.
void drawSeen(QPainter& painter, const QRect& rect, const QList<QColor>& grounds, Sides sides,
              const std::function<void(QPainter&)>& draw, const QColor& focusShade, const QByteArray& look);

// The colours of a picture along the border of rect, the commonest first.
QList<QColor> coloursAlong(const QImage& picture, const QRect& rect);

// The colours already painted along the border of rect in the region being painted, the
// commonest first, each on a fifth of it at least: the ground a control about to be drawn there lies on. None where the
// painter's device cannot be read or the border lies outside the region.
QList<QColor> paintedUnder(QPainter& painter, const QRect& rect);

} // namespace ControlEdge
