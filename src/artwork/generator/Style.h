#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

// The house style of Shelvana's artwork: a flat look with soft vertical gradients,
// rounded corners, one blue accent and slate greys.
namespace style {

const QColor accent(44, 120, 232);
const QColor accentDark(28, 92, 196);
const QColor slate(64, 72, 86);
const QColor amber(244, 180, 52);
const QColor amberDark(176, 118, 22);
const QColor panel(203, 203, 203);      // the grey of every panel the pictures sit on
const QColor windowGrey(226, 226, 226); // the window around the panels

QColor grey(int level);
QColor mix(const QColor& a, const QColor& b, double t); // t = 0 gives a
QColor dimmed(const QColor& c);                         // greyed and lightened

QImage dimmed(const QImage& art); // the same, pixel by pixel

// The scale the pictures are drawn at: 1, or 2 for their twins on screens with two
// device pixels to a pixel. The drawings are the same at both: a canvas has `scale`
// device pixels to each unit they are drawn in.
void setScale(int scale);
int scale();

// A transparent ARGB canvas of width x height units, and a painter with antialiasing on.
QImage canvas(int width, int height);
// The whole of a canvas in the units it is drawn in.
QRectF area(const QImage& image);
void begin(QPainter& p, QImage& image);

QPainterPath rounded(const QRectF& r, double radius);
// A rectangle with only the chosen ends rounded: a piece of a segmented control.
QPainterPath segmentShape(const QRectF& r, bool roundLeft, bool roundRight, double radius);
QLinearGradient vertical(const QRectF& r, const QColor& top, const QColor& bottom);
QPen line(const QColor& c, double width = 1.0);

// Glyphs, drawn centred in the box in one colour.
void plusGlyph(QPainter& p, const QRectF& box, const QColor& c);
void folderGlyph(QPainter& p, const QRectF& box, const QColor& c, bool withPlus);
void refreshGlyph(QPainter& p, const QRectF& box, const QColor& c, bool withDot);
void infoGlyph(QPainter& p, const QRectF& box, const QColor& c);
void padlockGlyph(QPainter& p, const QRectF& box, const QColor& c, double open = 0);
void gridGlyph(QPainter& p, const QRectF& box, const QColor& c);
void photoGlyph(QPainter& p, const QRectF& box, const QColor& frame, const QColor& inside);
void cameraGlyph(QPainter& p, const QRectF& box, const QColor& c);
void filmGlyph(QPainter& p, const QRectF& box, const QColor& c);
void discGlyph(QPainter& p, const QRectF& box, const QColor& c, const QColor& hole);
void globeGlyph(QPainter& p, const QRectF& box, const QColor& c);
void lensGlyph(QPainter& p, const QRectF& box, const QColor& c);
void questionGlyph(QPainter& p, const QRectF& box, const QColor& c);

// A padlock with a body and a shackle; `lift` raises the shackle (pixels) and
// `swing` turns it open about its right leg (degrees).
void padlock(QPainter& p, const QRectF& body, const QColor& bodyColour, const QColor& shackleColour, double lift = 0,
             double swing = 0);

// The program's emblem: three libraries standing on a shelf, on a blue tile.
void shelfEmblem(QPainter& p, const QRectF& r);

// Text in the generator's font (DejaVu Sans), centred in the box.
void text(QPainter& p, const QRectF& box, const QString& s, double pixelSize, const QColor& c, bool bold = true);

}
