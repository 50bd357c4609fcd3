/*
 * Shared drawing helpers: colour arithmetic, one process-wide drawing scale, painter setup, path
 * and gradient shorthands, and the glyphs the painters build their pictures from. setScale must
 * run before a group is painted, because canvas() reads the scale when it makes each image: it
 * multiplies the size in points by the scale and sets the device pixel ratio, so painters keep
 * drawing in points. Each glyph draws inside the box it is given, most of them sizing from the
 * box's shorter side. Glyphs change the painter's pen and brush and leave them changed, so a
 * caller sets its own before drawing anything further.
 */
#include "Style.h"

#include <QFont>
#include <cmath>

namespace style {

QColor grey(int level)
{
    return QColor(level, level, level);
}

// Blends each channel, alpha included, linearly and rounds the result; t = 0 gives a and t = 1
// gives b, and t is not clamped.
QColor mix(const QColor& a, const QColor& b, double t)
{
    auto m = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()), m(a.alpha(), b.alpha()));
}

QColor dimmed(const QColor& c)
{
    // qGray weights the channels, then the grey is moved 45% of the way toward a light grey with
    // the alpha kept. For example, pure red gives qGray 87, and 87 + (236 − 87) × 0.45 rounds to
    // 154.
    const int g = qGray(c.rgb());
    return mix(QColor(g, g, g, c.alpha()), QColor(236, 236, 236, c.alpha()), 0.45);
}

QImage dimmed(const QImage& art)
{
    // Canvases are premultiplied, so the image is converted first so that fromRgba reads true
    // colours; the result is ARGB32 whatever the input format was.
    QImage out = art.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* px = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            px[x] = dimmed(QColor::fromRgba(px[x])).rgba();
    }
    return out;
}

namespace {
// State shared by every painter; it starts at 1 and changes only through setScale.
int drawingScale = 1;
}

void setScale(int scale)
{
    drawingScale = scale;
}

int scale()
{
    return drawingScale;
}

QImage canvas(int width, int height)
{
    // For example, canvas(50, 40) at scale 2 is 100 × 80 pixels with ratio 2, so drawing at 0..50
    // × 0..40 fills it; the fill is needed because a new QImage's pixels are not initialised.
    QImage image(width * drawingScale, height * drawingScale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(drawingScale);
    image.fill(Qt::transparent);
    return image;
}

QRectF area(const QImage& image)
{
    // The size in points, the coordinates painters draw in, not in pixels.
    return QRectF(QPointF(0, 0), image.deviceIndependentSize());
}

void begin(QPainter& p, QImage& image)
{
    // QPainter::begin resets render hints, so they have to be set after it.
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

QPainterPath rounded(const QRectF& r, double radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

QPainterPath segmentShape(const QRectF& r, bool roundLeft, bool roundRight, double radius)
{
    // Each side that should not be rounded gets a half-width rectangle, which squares off its two
    // corners once it is united with the rounded shape; simplified drops the inner edges of the
    // overlap. With both flags false the result is a plain rectangle.
    QPainterPath squared;
    if (!roundLeft)
        squared.addRect(QRectF(r.left(), r.top(), r.width() / 2, r.height()));
    if (!roundRight)
        squared.addRect(QRectF(r.center().x(), r.top(), r.width() / 2, r.height()));
    return rounded(r, radius).united(squared).simplified();
}

QLinearGradient vertical(const QRectF& r, const QColor& top, const QColor& bottom)
{
    // Runs from the top edge of r to its bottom edge; anything painted outside r takes the end
    // colours.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

QPen line(const QColor& c, double width)
{
    QPen pen(c, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void plusGlyph(QPainter& p, const QRectF& box, const QColor& c)
{
    // The bars are 20% of the shorter side thick, but never under 2: an 8-point box gives 1.6,
    // which becomes 2; the corners round by a third of the thickness.
    const double s = std::min(box.width(), box.height());
    const double w = std::max(2.0, s * 0.2);
    const QPointF m = box.center();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(m.x() - s / 2, m.y() - w / 2, s, w), w / 3, w / 3);
    p.drawRoundedRect(QRectF(m.x() - w / 2, m.y() - s / 2, w, s), w / 3, w / 3);
}

void folderGlyph(QPainter& p, const QRectF& box, const QColor& c, bool withPlus)
{
    // Trims 12% from the top and 5% from the bottom of the box; the tab, 45% wide, overlaps the
    // body, which starts 18% down.
    const QRectF r = box.adjusted(0, box.height() * 0.12, 0, -box.height() * 0.05);
    QPainterPath tab;
    tab.addRoundedRect(QRectF(r.left(), r.top(), r.width() * 0.45, r.height() * 0.35), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(tab);
    const QRectF body(r.left(), r.top() + r.height() * 0.18, r.width(), r.height() * 0.82);
    p.drawRoundedRect(body, 2, 2);
    if (withPlus) {
        const double s = body.height() * 0.62;
        // DestinationOut erases the plus from what is already drawn, using only the alpha of the
        // black brush, so whatever lies behind shows through. The mode is reset afterwards so that
        // later drawing composes normally.
        p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        plusGlyph(p, QRectF(body.center().x() - s / 2, body.center().y() - s / 2, s, s), Qt::black);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
}

void refreshGlyph(QPainter& p, const QRectF& box, const QColor& c, bool withDot)
{
    const double s = std::min(box.width(), box.height());
    const double w = std::max(1.8, s * 0.15);
    // The ring is inset by the pen width on each side, so the stroke, which reaches half its width
    // outward, stays half a width inside the square.
    const QRectF ring(box.center().x() - s / 2 + w, box.center().y() - s / 2 + w, s - 2 * w, s - 2 * w);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::FlatCap));
    // Angles are in sixteenths of a degree: the arc starts at 100° and runs 290° counter-clockwise
    // to 30°, leaving a gap at the upper right.
    p.drawArc(ring, 100 * 16, 290 * 16);
    // Arrow head at the start of the arc (top, pointing right).
    const double r = ring.width() / 2;
    // The tip sits at the arc's start, nudged right by 0.2 w; the sine is subtracted because y
    // grows downward. The head points in +x.
    const QPointF tip(ring.center().x() + r * std::cos(100 * M_PI / 180) + w * 0.2,
                      ring.center().y() - r * std::sin(100 * M_PI / 180));
    QPainterPath head;
    head.moveTo(tip + QPointF(w * 1.6, 0));
    head.lineTo(tip + QPointF(-w * 0.4, -w * 1.5));
    head.lineTo(tip + QPointF(-w * 0.4, w * 1.5));
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(head);
    if (withDot) {
        const double d = w * 1.5;
        p.drawEllipse(QRectF(ring.center().x() - d / 2, ring.center().y() - d / 2, d, d));
    }
}

void infoGlyph(QPainter& p, const QRectF& box, const QColor& c)
{
    const double s = std::min(box.width(), box.height());
    // Inset by 0.75 and then by half the pen width, so the whole stroke lies inside the box.
    const QRectF ring(box.center().x() - s / 2 + 0.75, box.center().y() - s / 2 + 0.75, s - 1.5, s - 1.5);
    const double w = std::max(1.5, s * 0.11);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c, w));
    p.drawEllipse(ring.adjusted(w / 2, w / 2, -w / 2, -w / 2));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    const double stem = s * 0.16;
    const QPointF m = ring.center();
    // The dot sits above the centre and the stem below it, running from 0.08 s above the centre to
    // 0.26 s below it.
    p.drawEllipse(QRectF(m.x() - stem * 0.6, m.y() - s * 0.30, stem * 1.2, stem * 1.2));
    p.drawRoundedRect(QRectF(m.x() - stem / 2, m.y() - s * 0.08, stem, s * 0.34), 0.8, 0.8);
}

void padlock(QPainter& p, const QRectF& body, const QColor& bodyColour, const QColor& shackleColour, double lift,
             double swing)
{
    // The shackle is 16% of the body width thick, never under 1.6, and its legs are inset 20% from
    // each side. The arch box starts 0.75 of the body height above the body, raised by lift, and
    // is 1.1 heights tall, so the arc's centre line lies 0.2 heights above the body. Both leg ends
    // reach 1 unit into the body, which is drawn later over them. The left end also rises by 0.3
    // of lift, so it comes free when lifted.
    const double w = std::max(1.6, body.width() * 0.16);
    const double legInset = body.width() * 0.2;
    const QRectF arch(body.left() + legInset, body.top() - body.height() * 0.75 - lift, body.width() - 2 * legInset,
                      body.height() * 1.1);
    QPainterPath shackle;
    shackle.moveTo(arch.left(), body.top() + 1 - lift * 0.3);
    shackle.lineTo(arch.left(), arch.center().y());
    shackle.arcTo(arch, 180, -180);
    shackle.lineTo(arch.right(), body.top() + 1);
    p.save();
    // Rotates only the shackle, about the top of its right leg, by swing degrees counter-clockwise
    // on screen; save and restore keep the rotation off the body.
    const QPointF pivot(arch.right(), body.top());
    p.translate(pivot);
    p.rotate(-swing);
    p.translate(-pivot);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(shackleColour, w, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(shackle);
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(body, bodyColour.lighter(112), bodyColour));
    p.drawRoundedRect(body, body.width() * 0.14, body.width() * 0.14);
    // Keyhole.
    const double k = body.width() * 0.16;
    // The keyhole is a circle 16% of the body width across at 42% of its height, with a slot half
    // as wide and 28% of the height long below it.
    const QPointF m(body.center().x(), body.top() + body.height() * 0.42);
    p.setBrush(bodyColour.darker(170));
    p.drawEllipse(QRectF(m.x() - k / 2, m.y() - k / 2, k, k));
    p.drawRect(QRectF(m.x() - k / 4, m.y(), k / 2, body.height() * 0.28));
}

void padlockGlyph(QPainter& p, const QRectF& box, const QColor& c, double open)
{
    // Unlike padlock, this glyph has no rotation: the body fills the lower 52% of the box at 78%
    // width, and open raises the arch. The left leg end rises by open + 1.5 only when open is
    // above zero, while the right leg stays seated.
    const double bw = box.width() * 0.78, bh = box.height() * 0.52;
    const QRectF body(box.center().x() - bw / 2, box.bottom() - bh, bw, bh);
    const double w = std::max(1.6, bw * 0.17);
    const double inset = bw * 0.2;
    const QRectF arch(body.left() + inset, box.top() + w / 2 - open, body.width() - 2 * inset,
                      (body.top() - box.top()) * 1.6);
    QPainterPath shackle;
    shackle.moveTo(arch.left(), body.top() + 0.5 - (open > 0 ? open + 1.5 : 0));
    shackle.lineTo(arch.left(), arch.center().y());
    shackle.arcTo(arch, 180, -180);
    shackle.lineTo(arch.right(), body.top() + 0.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(shackle);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(body, 1.5, 1.5);
}

void gridGlyph(QPainter& p, const QRectF& box, const QColor& c)
{
    const double s = std::min(box.width(), box.height());
    // Two cells and one gap fill the side exactly: at s = 16 the gap is 2.24 and each cell is
    // 6.88.
    const double gap = std::max(1.5, s * 0.14);
    const double cell = (s - gap) / 2;
    const QPointF o(box.center().x() - s / 2, box.center().y() - s / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            p.drawRoundedRect(QRectF(o.x() + i * (cell + gap), o.y() + j * (cell + gap), cell, cell), 1.2, 1.2);
}

void photoGlyph(QPainter& p, const QRectF& box, const QColor& frame, const QColor& inside)
{
    // The frame's border is 9% of the width, never under 1.5; the sun and hills are then painted
    // in the frame's colour over the inside.
    const double b = std::max(1.5, box.width() * 0.09);
    p.setPen(Qt::NoPen);
    p.setBrush(frame);
    p.drawRoundedRect(box, b, b);
    const QRectF in = box.adjusted(b, b, -b, -b);
    p.setBrush(inside);
    p.drawRect(in);
    // Sun and hills, in the frame's colour.
    p.setBrush(frame);
    const double sun = in.height() * 0.26;
    p.drawEllipse(QRectF(in.right() - in.width() * 0.3 - sun / 2, in.top() + in.height() * 0.16, sun, sun));
    QPainterPath hills;
    hills.moveTo(in.left(), in.bottom());
    hills.lineTo(in.left(), in.bottom() - in.height() * 0.22);
    hills.lineTo(in.left() + in.width() * 0.36, in.top() + in.height() * 0.38);
    hills.lineTo(in.left() + in.width() * 0.62, in.bottom() - in.height() * 0.28);
    hills.lineTo(in.left() + in.width() * 0.76, in.bottom() - in.height() * 0.44);
    hills.lineTo(in.right(), in.bottom() - in.height() * 0.18);
    hills.lineTo(in.right(), in.bottom());
    hills.closeSubpath();
    p.drawPath(hills);
}

void cameraGlyph(QPainter& p, const QRectF& box, const QColor& c)
{
    const double h = box.height() * 0.56;
    const QRectF body(box.left(), box.center().y() - h / 2, box.width() * 0.66, h);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(body, h * 0.2, h * 0.2);
    QPainterPath lens;
    // The lens is a triangle whose point starts 4% of the width past the body and widens to the
    // box's right edge.
    lens.moveTo(body.right() + box.width() * 0.04, box.center().y());
    lens.lineTo(box.right(), body.top() + h * 0.08);
    lens.lineTo(box.right(), body.bottom() - h * 0.08);
    lens.closeSubpath();
    p.drawPath(lens);
}

void filmGlyph(QPainter& p, const QRectF& box, const QColor& c)
{
    const double w = box.width() * 0.72;
    const QRectF strip(box.center().x() - w / 2, box.top(), w, box.height());
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(strip, 1.5, 1.5);
    // Erases four sprocket holes down each side and two picture windows from the strip, so the
    // tile shows through them, then restores normal composition.
    p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    p.setBrush(Qt::black);
    const double hole = strip.width() * 0.12;
    for (int i = 0; i < 4; ++i) {
        // The hole rows sit at 12%, 34%, 56% and 78% of the strip's height.
        const double y = strip.top() + strip.height() * (0.12 + i * 0.22);
        p.drawRect(QRectF(strip.left() + hole * 0.6, y, hole, hole * 1.2));
        p.drawRect(QRectF(strip.right() - hole * 1.6, y, hole, hole * 1.2));
    }
    p.drawRect(QRectF(strip.left() + hole * 2.4, strip.top() + strip.height() * 0.1, strip.width() - hole * 4.8,
                      strip.height() * 0.36));
    p.drawRect(QRectF(strip.left() + hole * 2.4, strip.top() + strip.height() * 0.54, strip.width() - hole * 4.8,
                      strip.height() * 0.36));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void discGlyph(QPainter& p, const QRectF& box, const QColor& c, const QColor& hole)
{
    const double s = std::min(box.width(), box.height());
    const QRectF d(box.center().x() - s / 2, box.center().y() - s / 2, s, s);
    p.setPen(Qt::NoPen);
    // The disc darkens toward its centre and lightens at its rim; the hole is 26% of the diameter.
    QRadialGradient g(d.center(), s / 2);
    g.setColorAt(0, c.darker(115));
    g.setColorAt(0.6, c);
    g.setColorAt(1, c.lighter(108));
    p.setBrush(g);
    p.drawEllipse(d);
    p.setBrush(hole);
    const double h = s * 0.26;
    p.drawEllipse(QRectF(d.center().x() - h / 2, d.center().y() - h / 2, h, h));
}

void globeGlyph(QPainter& p, const QRectF& box, const QColor& c)
{
    const double s = std::min(box.width(), box.height());
    const double w = std::max(1.3, s * 0.08);
    // Inset by half the pen width so the stroke stays inside the box; the inner meridian ellipse
    // is 46% of the width, and the two parallels at ±25% of the height are shortened by 7% of the
    // width at each end.
    const QRectF d(box.center().x() - s / 2 + w / 2, box.center().y() - s / 2 + w / 2, s - w, s - w);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c, w));
    p.drawEllipse(d);
    p.drawEllipse(d.adjusted(d.width() * 0.27, 0, -d.width() * 0.27, 0));
    p.drawLine(QPointF(d.center().x(), d.top()), QPointF(d.center().x(), d.bottom()));
    p.drawLine(QPointF(d.left(), d.center().y()), QPointF(d.right(), d.center().y()));
    const double dy = d.height() * 0.25;
    const double dx = d.width() * 0.07;
    p.drawLine(QPointF(d.left() + dx, d.center().y() - dy), QPointF(d.right() - dx, d.center().y() - dy));
    p.drawLine(QPointF(d.left() + dx, d.center().y() + dy), QPointF(d.right() - dx, d.center().y() + dy));
}

void lensGlyph(QPainter& p, const QRectF& box, const QColor& c)
{
    const double s = std::min(box.width(), box.height());
    const QRectF d(box.center().x() - s / 2, box.center().y() - s / 2, s, s);
    const double w = std::max(1.4, s * 0.1);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c, w));
    p.drawEllipse(d.adjusted(w / 2, w / 2, -w / 2, -w / 2));
    p.drawEllipse(d.adjusted(s * 0.24, s * 0.24, -s * 0.24, -s * 0.24));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    const double dot = s * 0.14;
    p.drawEllipse(QRectF(d.center().x() - dot / 2, d.center().y() - dot / 2, dot, dot));
}

void questionGlyph(QPainter& p, const QRectF& box, const QColor& c)
{
    // Raised by 4% of the box height, at 80% of the height as the pixel size: a 20-point button
    // gives a 16-pixel glyph.
    text(p, box.adjusted(0, -box.height() * 0.04, 0, 0), "?", box.height() * 0.8, c);
}


void shelfEmblem(QPainter& p, const QRectF& r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(r, QColor(70, 132, 232), QColor(38, 78, 186)));
    p.drawRoundedRect(r, r.width() * 0.2, r.width() * 0.2);
    // The emblem is laid out on a 64-unit grid; u comes from the width alone and measures both
    // axes.
    const double u = r.width() / 64;
    const QRectF shelf(r.left() + 8 * u, r.top() + 46 * u, 48 * u, 4 * u);
    const struct {
        double x, w, h;
        QColor c;
    } books[] = {
        {11, 11, 30, QColor(250, 250, 252)},
        {24, 13, 26, amber},
        {39, 12, 33, QColor(140, 200, 255)},
    };
    for (const auto& b : books) {
        // Each book stands on the shelf's top edge, at 30, 26 and 33 units tall, with a darker
        // band 5 units below its top and 2 units in from its sides.
        const QRectF book(r.left() + b.x * u, shelf.top() - b.h * u, b.w * u, b.h * u);
        p.setBrush(b.c);
        p.drawRoundedRect(book, 1.6 * u, 1.6 * u);
        p.setBrush(b.c.darker(125));
        p.drawRect(QRectF(book.left() + 2 * u, book.top() + 5 * u, book.width() - 4 * u, 2.5 * u));
    }
    // The shelf is drawn last so that it covers the bottom corners of the books.
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRoundedRect(shelf, 1.5 * u, 1.5 * u);
}

void text(QPainter& p, const QRectF& box, const QString& s, double pixelSize, const QColor& c, bool bold)
{
    // The pixel size is rounded to a whole number; the pen carries the text colour because
    // drawText paints with the pen.
    QFont font("DejaVu Sans");
    font.setPixelSize(int(std::lround(pixelSize)));
    font.setBold(bold);
    p.setFont(font);
    p.setPen(c);
    p.drawText(box, Qt::AlignCenter, s);
}

}
