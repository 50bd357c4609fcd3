#pragma once

#include <QList>
#include <functional>

class QColor;
class QImage;
class QPainter;
class QRect;

// A control stands out from the ground around it on any palette. It is drawn as the
// desktop's style draws it; where the edge of what the style drew would not be seen
// (GroundColour::seen) on the grounds around it, that edge takes its own colour made
// darker or lighter just as far as it takes, as the focus ring does, and the rest stays
// as drawn. The edge is the outermost line of pixels drawn, one pixel wide at the
// screen's scale: all around a control (a field, a box, a button, a pop-up, a slider, a
// list's frame, a menu's highlighted item), all round but below for a tab, which opens onto
// its page, or above and below a list's selected row, where it meets the rows around it.
namespace ControlEdge {

enum class Sides { Around, OpenBelow, AboveAndBelow };

// Draws with draw (which paints within rect on the painter it is given), its edge seen
// on every one of grounds; a pixel of the edge drawn in part is seen as it mixes with the
// first of them.
void drawSeen(QPainter& painter, const QRect& rect, const QList<QColor>& grounds, Sides sides,
              const std::function<void(QPainter&)>& draw);

// The colours of a picture along the border of rect, the commonest first.
QList<QColor> coloursAlong(const QImage& picture, const QRect& rect);

// The colours already painted along the border of rect, the commonest first: the ground a
// control about to be drawn there lies on. None where the painter's device cannot be read.
QList<QColor> paintedUnder(QPainter& painter, const QRect& rect);

} // namespace ControlEdge
