#pragma once

#include <QList>

class QColor;
class QPalette;
class QWidget;

// A window or panel painted in a ground colour of its own rather than the desktop's.
// Its text and controls are drawn to be read on that ground whatever the desktop's
// palette: a palette whose text reads on the ground (a light one on a light grey) only
// gets the ground; one whose text does not (a dark palette on a light ground) is
// replaced by the style's own palette for light grounds, so that labels, boxes, fields
// and buttons all agree with the ground, their disabled look included.
namespace GroundColour {

// The least contrast (as the ratio of relative luminances) at which text counts as
// read on its ground.
constexpr double readable = 4.5;

// The least contrast at which a mark that is not text (the focus ring) counts as seen
// on its ground.
constexpr double seen = 3.0;

// Contrast ratio of two colours: 1 when alike, 21 for black on white.
double contrast(const QColor& first, const QColor& second);

// The colour nearest to colour that contrasts at least least with every one of grounds:
// colour itself when it does, else colour mixed toward black or white (whichever stands
// further from the grounds) just as far as it takes, black or white at the last. Each
// answer is worked out once and kept, for the paints to come.
QColor contrasting(const QColor& colour, const QList<QColor>& grounds, double least);

// The palette to draw with on ground, starting from the desktop's.
QPalette paletteOn(const QPalette& desktop, const QColor& ground);

// colour as QColor::darker or lighter makes it with factor: kept, as the style asks for the same
// few shades at every part it draws, and QColor works each out through its hue and value.
QColor darker(const QColor& colour, int factor);
QColor lighter(const QColor& colour, int factor);

// Gives widget (and the children that take its palette) the ground as its Window colour,
// with text to match, made again from the desktop's palette when that changes (OwnPalette).
void setGround(QWidget* widget, const QColor& ground);

} // namespace GroundColour
