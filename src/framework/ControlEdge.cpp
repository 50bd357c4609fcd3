#include "framework/ControlEdge.h"

#include "framework/GroundColour.h"
#include "framework/KeptPicture.h"

#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QTransform>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {

using Sides = ControlEdge::Sides;

// How many pixels along each side of a control are read for its ground.
constexpr int samplesPerSide = 16;

// The least part of the pixels read that a colour covers to be counted as the ground.
constexpr int groundShare = 5;

// How many sets of colours, and pictures of rings (a small line's whole ring up to 16 KB each),
// are kept before the kept ones are dropped.
constexpr int keptColours = 1024;
constexpr int keptRings = 256;

bool alongPixels(const QTransform& toDevice)
{
    return toDevice.type() <= QTransform::TxScale && toDevice.m11() > 0
        && qFuzzyCompare(toDevice.m11(), toDevice.m22());
}

int nearest(qreal position)
{
    return int(std::floor(position + 0.5));
}


// The lines of pixels along the sides of rect, but the bottom one where it opens below.
QVarLengthArray<QRect, 4> sidesOf(const QRect& rect, Sides sides)
{
    QVarLengthArray<QRect, 4> lines{QRect(rect.left(), rect.top(), rect.width(), 1),
                                    QRect(rect.left(), rect.top(), 1, rect.height()),
                                    QRect(rect.right(), rect.top(), 1, rect.height())};
    if (sides == Sides::Around)
        lines.append(QRect(rect.left(), rect.bottom(), rect.width(), 1));
    return lines;
}

// Whether a device pixel lies in the region being painted.
struct Painted {
    bool whole; // the region is the whole rectangle read
    QRegion region;
    bool operator()(QPoint at) const { return whole || region.contains(at); }
};

// The region being painted, in device pixels, within bounds: no region is made where the
// painter paints all of bounds, as it mostly does.
Painted paintedWithin(QPainter& painter, const QRect& bounds)
{
    const QRegion system = painter.paintEngine()->systemClip();
    const bool allOfSystem = system.isEmpty() || (system.rectCount() == 1 && system.boundingRect().contains(bounds));
    if (allOfSystem && !painter.hasClipping())
        return {true, {}};
    QRegion painted(bounds);
    if (!allOfSystem)
        painted &= system;
    if (painter.hasClipping())
        painted &= painter.deviceTransform().map(painter.clipRegion());
    return {painted.rectCount() == 1 && painted.boundingRect() == bounds, painted};
}

using Samples = QVarLengthArray<QPoint, samplesPerSide>;

// The colours met at the pixels read, and how often: an edge crosses a few colours only.
using Met = QVarLengthArray<std::pair<QRgb, int>, 8>;

// A few pixels evenly spread along line.
Samples samplesOf(const QRect& line)
{
    const bool across = line.height() == 1;
    const int length = across ? line.width() : line.height();
    const int count = std::min(samplesPerSide, length);
    // The k-th at (2k + 1) * length / (2 * count), rounded down: the quotient and the remainder
    // carried from one to the next, without a division at each.
    const int whole = 2 * count;
    const int stride = 2 * length / whole, strideLeft = 2 * length % whole;
    int step = length / whole, left = length % whole;
    Samples points;
    for (int k = 0; k < count; ++k) {
        points << (across ? QPoint(line.left() + step, line.top()) : QPoint(line.left(), line.top() + step));
        step += stride;
        left += strideLeft;
        if (left >= whole) {
            ++step;
            left -= whole;
        }
    }
    return points;
}

void count(Met& met, QRgb pixel)
{
    for (auto& [colour, times] : met) {
        if (colour == pixel) {
            ++times;
            return;
        }
    }
    met.append({pixel, 1});
}

// An image's colours, read where they are stored: an opaque pixel of a 32-bit image is
// that colour in each of those formats; any other through the image.
class Pixels {
public:
    explicit Pixels(const QImage& image)
        : m_image(image), m_bits(image.constBits()), m_stride(image.bytesPerLine()), m_width(image.width()),
          m_height(image.height()),
          m_stored(image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                   || image.format() == QImage::Format_ARGB32_Premultiplied)
    {
    }

    QRgb at(QPoint point) const
    {
        if (m_stored && uint(point.x()) < uint(m_width) && uint(point.y()) < uint(m_height)) {
            const QRgb stored = reinterpret_cast<const QRgb*>(m_bits + point.y() * m_stride)[point.x()];
            if (qAlpha(stored) == 255)
                return stored;
        }
        return m_image.pixel(point);
    }

private:
    const QImage& m_image;
    const uchar* m_bits;
    qsizetype m_stride;
    int m_width, m_height;
    bool m_stored;
};

// The colours of the device's pixels at points, those painted only.
void readOn(QPaintDevice* device, const QRect& line, const Samples& points, const Painted& painted, Met& met)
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
    const Pixels pixels(*image);
    for (const QPoint& at : points) {
        if (painted(at))
            count(met, pixels.at(at - origin));
    }
}

// The commonest first, each on a share of them at least.
QList<QColor> commonest(Met met)
{
    qsizetype read = 0;
    for (const auto& [colour, times] : met)
        read += times;
    std::sort(met.begin(), met.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    QList<QColor> colours;
    for (const auto& [colour, times] : met) {
        if (times * groundShare >= read)
            colours << QColor(colour);
    }
    return colours;
}

bool standsApart(const QColor& colour, const QList<QColor>& others)
{
    return std::all_of(others.begin(), others.end(), [&colour](const QColor& other) {
        return GroundColour::contrast(colour, other) >= GroundColour::seen;
    });
}

// The focus band is one colour where one stands apart from the edge, what lies inside it and
// the ground; else its outer pixel stands apart from the edge (and the ground where a colour
// can do both) and its inner one from what lies inside.
ControlEdge::Colours workedOut(const QColor& edge, const QList<QColor>& within, const QList<QColor>& grounds,
                               const QColor& focusShade)
{
    const auto apart = [&focusShade](const QList<QColor>& others) {
        return GroundColour::contrasting(focusShade, others, GroundColour::seen);
    };
    const QColor seen = GroundColour::contrasting(edge, grounds, GroundColour::seen);
    const QColor whole = apart(grounds + within + QList<QColor>{seen});
    if (standsApart(whole, within + grounds + QList<QColor>{seen}))
        return {seen, whole, whole};
    QColor outer = apart(grounds + QList<QColor>{seen});
    if (!standsApart(outer, {seen}))
        outer = apart({seen});
    return {seen, outer, standsApart(outer, within) ? outer : apart(within)};
}

// A ring of width device pixels drawn inside rect in colour, its corners rounded by radius,
// or an ellipse.
QImage ring(QSize size, qreal radius, int width, QRgb colour, bool round)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // A round line reaches half a pixel beyond the picture, so that its outermost pixels are
    // drawn whole where it runs along the sides, as a straight one's are.
    const qreal beyond = round ? 0.5 : 0;
    painter.setPen(QPen(QColor::fromRgba(colour), width + beyond, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    const qreal inset = (width + beyond) / 2 - beyond;
    const QRectF centre = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(inset, inset, -inset, -inset);
    if (round) {
        painter.drawEllipse(centre);
    } else {
        const qreal r = std::max(radius - inset, 0.0);
        painter.drawRoundedRect(centre, r, r);
    }
    return picture;
}

// What a picture of a ring is kept under.
struct RingKey {
    QSize size;
    qint64 radius; // in 64ths of a pixel
    int width;
    QRgb colour;
    bool round;
    bool operator==(const RingKey&) const = default;
};

size_t qHash(const RingKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.size.width(), key.size.height(), key.radius, key.width, key.colour, key.round);
}

// Pictures of rings, made once for each size, roundness, width and colour: a round mark's or a
// small line's whole ring, or the corners of a larger rounded line, whose straight runs are filled.
const QImage& keptRing(QSize size, qreal radius, int width, QRgb colour, bool round)
{
    static QHash<RingKey, QImage> kept;
    const RingKey key{size, std::llround(radius * 64), width, colour, round};
    if (const auto found = kept.constFind(key); found != kept.constEnd())
        return found.value();
    if (kept.size() >= keptRings)
        kept.clear();
    return kept.insert(key, ring(size, radius, width, colour, round)).value();
}

// The line width device pixels deep along the inside of the sides of rect, its corners rounded
// by radius: straight runs filled, corners from a ring drawn once.
void fillLine(QPainter& painter, const QRect& rect, qreal radius, int width, const QColor& colour, Sides sides)
{
    const int corner = radius < 0.5 ? 0
                                    : std::min(int(std::ceil(radius)), (std::min(rect.width(), rect.height()) - 1) / 2);
    const bool closed = sides == Sides::Around;
    const int sideEnd = closed ? rect.bottom() - corner : rect.bottom();
    painter.fillRect(QRect(rect.left() + corner, rect.top(), rect.width() - 2 * corner, width), colour);
    painter.fillRect(QRect(QPoint(rect.left(), rect.top() + corner), QPoint(rect.left() + width - 1, sideEnd)), colour);
    painter.fillRect(QRect(QPoint(rect.right() - width + 1, rect.top() + corner), QPoint(rect.right(), sideEnd)),
                     colour);
    if (closed)
        painter.fillRect(QRect(rect.left() + corner, rect.bottom() - width + 1, rect.width() - 2 * corner, width),
                         colour);
    if (corner == 0)
        return;
    const int side = 2 * corner + 1;
    const QImage& whole = keptRing(QSize(side, side), radius, width, colour.rgba(), false);
    const QRect far(corner + 1, corner + 1, corner, corner);
    painter.drawImage(rect.topLeft(), whole, QRect(0, 0, corner, corner));
    painter.drawImage(QPoint(rect.right() - corner + 1, rect.top()), whole, QRect(far.left(), 0, corner, corner));
    if (!closed)
        return;
    painter.drawImage(QPoint(rect.left(), rect.bottom() - corner + 1), whole, QRect(0, far.top(), corner, corner));
    painter.drawImage(QPoint(rect.right() - corner + 1, rect.bottom() - corner + 1), whole, far);
}

} // namespace

QRect ControlEdge::onDevice(const QTransform& toDevice, const QRectF& rect)
{
    const QRectF mapped = toDevice.mapRect(rect);
    return QRect(QPoint(nearest(mapped.left()), nearest(mapped.top())),
                 QPoint(nearest(mapped.right()) - 1, nearest(mapped.bottom()) - 1));
}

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
    const Painted painted = paintedWithin(painter, rect);
    Met met;
    for (const QRect& line : sidesOf(rect, shape.sides)) {
        const Samples points = samplesOf(line);
        if (std::any_of(points.begin(), points.end(), std::cref(painted)))
            readOn(device, line, points, painted, met);
    }
    return commonest(met);
}

ControlEdge::Colours ControlEdge::colours(const QColor& edge, const QList<QColor>& within, const QList<QColor>& grounds,
                                          const QColor& focusShade)
{
    static QHash<QList<QRgb>, Colours> kept;
    // The same control is mostly painted again as it was: its key is made on the stack, and
    // made a list to look it up only when it differs from the last.
    using Key = QVarLengthArray<QRgb, 16>;
    static Key lastKey;
    static Colours last;
    Key key{edge.rgba(), focusShade.rgba(), QRgb(within.size())};
    for (const QList<QColor>& colours : {within, grounds}) {
        for (const QColor& colour : colours)
            key.append(colour.rgba());
    }
    if (key == lastKey)
        return last;
    const QList<QRgb> listed(key.begin(), key.end());
    auto found = kept.constFind(listed);
    if (found == kept.constEnd()) {
        if (kept.size() >= keptColours)
            kept.clear();
        found = kept.insert(listed, workedOut(edge, within, grounds, focusShade));
    }
    lastKey = key;
    last = found.value();
    return last;
}

void ControlEdge::draw(QPainter& painter, const Shape& shape, const Colours& colours, bool focused)
{
    if (!focused) {
        drawLine(painter, shape, colours.edge, 1);
    } else if (colours.focus == colours.focusWithin) {
        drawLine(painter, shape, colours.focus, bandDepth);
    } else {
        drawLine(painter, shape, colours.focus, 1);
        drawLine(painter, shape, colours.focusWithin, 1, 1);
    }
}

void ControlEdge::drawLine(QPainter& painter, const Shape& shape, const QColor& colour, int width, int inset)
{
    const QTransform toDevice = painter.deviceTransform();
    if (!alongPixels(toDevice))
        return;
    const int below = shape.sides == Sides::Around ? inset : 0;
    const QRect rect = onDevice(toDevice, shape.rect).adjusted(inset, inset, -inset, -below);
    if (rect.width() <= 2 * width || rect.height() <= 2 * width)
        return;
    const qreal radius = shape.round ? 0 : shape.radius * toDevice.m11() - inset;
    if (shape.round || (shape.sides == Sides::Around && rect.width() * rect.height() <= wholeRingPixels)) {
        KeptPicture::lay(painter, {keptRing(rect.size(), radius, width, colour.rgba(), shape.round), rect.topLeft()});
        return;
    }
    // Only the transform is changed: saving the painter's whole state costs more than the line.
    const QTransform world = painter.worldTransform();
    painter.setWorldTransform(toDevice.inverted() * world);
    fillLine(painter, rect, radius, width, colour, shape.sides);
    painter.setWorldTransform(world);
}
