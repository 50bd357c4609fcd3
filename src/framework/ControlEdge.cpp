#include "framework/ControlEdge.h"

#include "framework/GroundColour.h"

#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

using Sides = ControlEdge::Sides;

// How many pixels along each side of a control are read for its ground.
constexpr int samplesPerSide = 16;

// The least part of the pixels read that a colour covers to be counted as the ground.
constexpr int groundShare = 5;

// How many sets of colours are kept before the kept ones are dropped.
constexpr int keptColours = 1024;

bool alongPixels(const QTransform& toDevice)
{
    return toDevice.type() <= QTransform::TxScale && toDevice.m11() > 0
        && qFuzzyCompare(toDevice.m11(), toDevice.m22());
}

int nearest(qreal position)
{
    return int(std::floor(position + 0.5));
}

// The device pixels whose sides lie nearest to those of rect: the outermost line of them is
// the edge, the same pixels whichever part of the control is painted.
QRect onDevice(const QTransform& toDevice, const QRectF& rect)
{
    const QRectF mapped = toDevice.mapRect(rect);
    return QRect(QPoint(nearest(mapped.left()), nearest(mapped.top())),
                 QPoint(nearest(mapped.right()) - 1, nearest(mapped.bottom()) - 1));
}

// The lines of pixels along the sides of rect, but the bottom one where it opens below.
QList<QRect> sidesOf(const QRect& rect, Sides sides)
{
    QList<QRect> lines{QRect(rect.left(), rect.top(), rect.width(), 1),
                       QRect(rect.left(), rect.top(), 1, rect.height()),
                       QRect(rect.right(), rect.top(), 1, rect.height())};
    if (sides == Sides::Around)
        lines << QRect(rect.left(), rect.bottom(), rect.width(), 1);
    return lines;
}

// The region being painted, in device pixels, within bounds.
QRegion paintedWithin(QPainter& painter, const QRect& bounds)
{
    QRegion painted(bounds);
    const QRegion system = painter.paintEngine()->systemClip();
    if (!system.isEmpty())
        painted &= system;
    if (painter.hasClipping())
        painted &= painter.deviceTransform().map(painter.clipRegion());
    return painted;
}

// A few pixels evenly spread along line.
QList<QPoint> samplesOf(const QRect& line)
{
    const bool across = line.height() == 1;
    const int length = across ? line.width() : line.height();
    const int count = std::min(samplesPerSide, length);
    QList<QPoint> points;
    for (int k = 0; k < count; ++k) {
        const int step = int((2 * qint64(k) + 1) * length / (2 * count));
        points << (across ? QPoint(line.left() + step, line.top()) : QPoint(line.left(), line.top() + step));
    }
    return points;
}

// The colours of the device's pixels at points, those of the painted region only.
void readOn(QPaintDevice* device, const QRect& line, const QList<QPoint>& points, const QRegion& painted,
            QHash<QRgb, int>& met)
{
    QImage copied;
    const QImage* image = nullptr;
    QPoint origin;
    if (device->devType() == QInternal::Image) {
        image = static_cast<const QImage*>(device);
    } else {
        copied = static_cast<const QPixmap*>(device)->copy(line).toImage();
        image = &copied;
        origin = line.topLeft();
    }
    for (const QPoint& at : points) {
        if (painted.contains(at))
            ++met[image->pixel(at - origin)];
    }
}

// The commonest first, each on a share of them at least.
QList<QColor> commonest(const QHash<QRgb, int>& met)
{
    qsizetype read = 0;
    for (int times : met)
        read += times;
    QList<QRgb> pixels;
    for (auto it = met.constBegin(); it != met.constEnd(); ++it) {
        if (it.value() * groundShare >= read)
            pixels << it.key();
    }
    std::sort(pixels.begin(), pixels.end(), [&met](QRgb a, QRgb b) { return met[a] > met[b]; });
    QList<QColor> colours;
    for (QRgb pixel : pixels)
        colours << QColor(pixel);
    return colours;
}

bool standsApart(const QColor& colour, const QList<QColor>& others)
{
    return std::all_of(others.begin(), others.end(), [&colour](const QColor& other) {
        return GroundColour::contrast(colour, other) >= GroundColour::seen;
    });
}

ControlEdge::Colours workedOut(const QColor& edge, const QColor& inside, const QList<QColor>& grounds,
                               const QColor& focusShade)
{
    const QColor seen = GroundColour::contrasting(edge, grounds, GroundColour::seen);
    const QList<QColor> unfocused{seen, inside};
    QColor focus = GroundColour::contrasting(focusShade, grounds + unfocused, GroundColour::seen);
    if (!standsApart(focus, unfocused))
        focus = GroundColour::contrasting(focusShade, unfocused, GroundColour::seen);
    if (!standsApart(focus, {seen}))
        focus = GroundColour::contrasting(focusShade, {seen}, GroundColour::seen);
    return {seen, focus};
}

// The line drawn width device pixels wide along the inside of the sides of rect.
QPainterPath lineInside(const QRect& rect, qreal radius, qreal width, Sides sides)
{
    const QRectF centre = QRectF(rect).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    const qreal r = std::clamp(radius - width / 2, 0.0, std::min(centre.width(), centre.height()) / 2);
    QPainterPath path;
    if (sides == Sides::Around) {
        path.addRoundedRect(centre, r, r);
        return path;
    }
    const qreal bottom = rect.bottom() + 1;
    path.moveTo(centre.left(), bottom);
    path.lineTo(centre.left(), centre.top() + r);
    path.arcTo(QRectF(centre.left(), centre.top(), 2 * r, 2 * r), 180, -90);
    path.lineTo(centre.right() - r, centre.top());
    path.arcTo(QRectF(centre.right() - 2 * r, centre.top(), 2 * r, 2 * r), 90, -90);
    path.lineTo(centre.right(), bottom);
    return path;
}

} // namespace

QList<QColor> ControlEdge::groundsUnder(QPainter& painter, const Shape& shape)
{
    QPaintDevice* device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    const QTransform toDevice = painter.deviceTransform();
    if (!device || shape.rect.isEmpty() || !alongPixels(toDevice)
        || (device->devType() != QInternal::Image && device->devType() != QInternal::Pixmap))
        return {};
    const QRect within(0, 0, device->width(), device->height());
    const QRect rect = onDevice(toDevice, shape.rect) & within;
    if (rect.isEmpty())
        return {};
    const QRegion painted = paintedWithin(painter, rect);
    QHash<QRgb, int> met;
    for (const QRect& line : sidesOf(rect, shape.sides)) {
        const QList<QPoint> points = samplesOf(line);
        if (std::any_of(points.begin(), points.end(), [&painted](QPoint at) { return painted.contains(at); }))
            readOn(device, line, points, painted, met);
    }
    return commonest(met);
}

ControlEdge::Colours ControlEdge::colours(const QColor& edge, const QColor& inside, const QList<QColor>& grounds,
                                          const QColor& focusShade)
{
    static QHash<QList<QRgb>, Colours> kept;
    QList<QRgb> key{edge.rgba(), inside.rgba(), focusShade.rgba()};
    for (const QColor& ground : grounds)
        key << ground.rgba();
    if (const auto found = kept.constFind(key); found != kept.constEnd())
        return found.value();
    if (kept.size() >= keptColours)
        kept.clear();
    return kept.insert(key, workedOut(edge, inside, grounds, focusShade)).value();
}

void ControlEdge::draw(QPainter& painter, const Shape& shape, const Colours& colours, bool focused)
{
    const QTransform toDevice = painter.deviceTransform();
    if (!alongPixels(toDevice))
        return;
    const QRect rect = onDevice(toDevice, shape.rect);
    const int width = focused ? 2 : 1;
    if (rect.width() <= 2 * width || rect.height() <= 2 * width)
        return;
    painter.save();
    painter.setWorldTransform(toDevice.inverted() * painter.worldTransform());
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(focused ? colours.focus : colours.edge, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    if (shape.round)
        painter.drawEllipse(QRectF(rect).adjusted(width / 2.0, width / 2.0, -width / 2.0, -width / 2.0));
    else
        painter.drawPath(lineInside(rect, shape.radius * toDevice.m11(), width, shape.sides));
    painter.restore();
}
