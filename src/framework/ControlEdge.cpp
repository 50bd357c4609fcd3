#include "framework/ControlEdge.h"

#include "framework/GroundColour.h"
#include "framework/LiftedPictures.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

using Sides = ControlEdge::Sides;

// How far outside its rect a style may draw a control (a glow, a shadow), in pixels; what it
// draws further out still is drawn as it is.
constexpr int beyond = 2;

// The least opacity of a pixel that counts as drawn: a fainter one (the shadow a style draws
// below a page) cannot be seen, and the line it lies beside stays the edge.
constexpr int faint = 64;

// The least part of the border around a control that a colour covers to be counted as its ground.
constexpr int groundShare = 5;

// How many sets of grounds, and colours on each, are kept before the kept ones are dropped.
constexpr int keptGrounds = 64;
constexpr int keptColours = 4096;

// The device pixels a control drawn at rect covers, with what its style may draw around it;
// open below, none below it.
QRect wholeOnDevice(const QTransform& toDevice, const QRect& rect, Sides sides)
{
    const QRect around = rect.adjusted(-beyond, -beyond, beyond, sides == Sides::OpenBelow ? 0 : beyond);
    return toDevice.mapRect(QRectF(around)).toAlignedRect();
}

// The bounds of the region being painted, in device pixels; none where all of the device is.
std::optional<QRect> paintedBounds(QPainter& painter)
{
    std::optional<QRect> bounds;
    const QRegion system = painter.paintEngine() ? painter.paintEngine()->systemClip() : QRegion();
    if (!system.isEmpty())
        bounds = system.boundingRect();
    if (painter.hasClipping()) {
        const QRect clip = painter.deviceTransform().mapRect(painter.clipBoundingRect()).toAlignedRect();
        bounds = bounds ? bounds->intersected(clip) : clip;
    }
    return bounds;
}

// Part of a control drawn off screen, in device pixels: whole is all the control may cover,
// the picture the part of it at area.
struct Cut {
    QRect whole, area;
    QImage picture;
    bool openBelow = false;

    // Whether the pixel at (x, y) is drawn. One beyond the part drawn but within the
    // control counts as drawn, so that a cut is no edge; below a tab lies its page.
    bool drawn(int x, int y) const
    {
        if (area.contains(x, y))
            return qAlpha(reinterpret_cast<const QRgb*>(picture.constScanLine(y - area.top()))[x - area.left()])
                >= faint;
        if (whole.contains(x, y))
            return true;
        return openBelow && y > whole.bottom();
    }
};

Cut drawnCut(const QPainter* setup, const QTransform& toDevice, const QRect& whole, const QRect& area, Sides sides,
             const std::function<void(QPainter&)>& draw)
{
    const qreal scale = toDevice.m11();
    Cut cut{whole, area, QImage(area.size(), QImage::Format_ARGB32_Premultiplied), sides == Sides::OpenBelow};
    if (cut.picture.isNull())
        return cut;
    cut.picture.fill(Qt::transparent);
    // Drawn at the device's scale, so that a style's kept pictures are the ones the screen needs.
    cut.picture.setDevicePixelRatio(scale);
    {
        QPainter on(&cut.picture);
        if (setup) {
            on.setRenderHints(setup->renderHints());
            on.setFont(setup->font());
            on.setPen(setup->pen());
            on.setBrush(setup->brush());
            on.setLayoutDirection(setup->layoutDirection());
        }
        on.setWorldTransform(toDevice * QTransform::fromTranslate(-area.x(), -area.y())
                             * QTransform::fromScale(1 / scale, 1 / scale));
        draw(on);
    }
    cut.picture.setDevicePixelRatio(1);
    return cut;
}

// The drawn pixels beside one left empty, in the picture's coordinates. Which pixels are
// drawn is read once, into a mask with a row and a column more on every side.
QList<QPoint> edgeOf(const Cut& cut)
{
    const QRect& a = cut.area;
    const int width = a.width() + 2, height = a.height() + 2;
    std::vector<char> drawn(size_t(width) * size_t(height));
    const auto at = [&drawn, width](int x, int y) -> char& { return drawn[size_t(y) * size_t(width) + size_t(x)]; };
    for (int x = 0; x < width; ++x) {
        at(x, 0) = cut.drawn(a.left() + x - 1, a.top() - 1);
        at(x, height - 1) = cut.drawn(a.left() + x - 1, a.bottom() + 1);
    }
    for (int y = 1; y < height - 1; ++y) {
        at(0, y) = cut.drawn(a.left() - 1, a.top() + y - 1);
        at(width - 1, y) = cut.drawn(a.right() + 1, a.top() + y - 1);
        const auto* line = reinterpret_cast<const QRgb*>(cut.picture.constScanLine(y - 1));
        char* row = &at(1, y);
        for (int x = 0; x < a.width(); ++x)
            row[x] = qAlpha(line[x]) >= faint;
    }
    QList<QPoint> edge;
    for (int y = 1; y < height - 1; ++y) {
        const char* row = &at(0, y);
        const char* above = row - width;
        const char* below = row + width;
        for (int x = 1; x < width - 1; ++x) {
            if (row[x] && !(row[x - 1] && row[x + 1] && above[x] && below[x]))
                edge << QPoint(x - 1, y - 1);
        }
    }
    return edge;
}

// The edge and the drawn pixels just inside it: where a focused control shows its focus.
QList<QPoint> bandOf(const Cut& cut, const QList<QPoint>& edge)
{
    const QSize size = cut.area.size();
    std::vector<char> marked(size_t(size.width()) * size_t(size.height()));
    const auto mark = [&](QPoint at) {
        char& seen = marked[size_t(at.y()) * size_t(size.width()) + size_t(at.x())];
        const bool fresh = !seen;
        seen = 1;
        return fresh;
    };
    QList<QPoint> band;
    for (const QPoint& at : edge)
        if (mark(at))
            band << at;
    for (const QPoint& at : edge) {
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint next = at + step;
            if (QRect(QPoint(0, 0), size).contains(next)
                && cut.drawn(next.x() + cut.area.left(), next.y() + cut.area.top()) && mark(next))
                band << next;
        }
    }
    return band;
}

// Whether the style drew up to the side of all it was given, and may have drawn beyond.
bool reachesBeyond(const Cut& cut)
{
    const auto drawnAt = [&cut](int x, int y) { return cut.area.contains(x, y) && cut.drawn(x, y); };
    const QRect& w = cut.whole;
    for (int x = w.left(); x <= w.right(); ++x) {
        if (drawnAt(x, w.top()) || (!cut.openBelow && drawnAt(x, w.bottom())))
            return true;
    }
    for (int y = w.top(); y <= w.bottom(); ++y) {
        if (drawnAt(w.left(), y) || drawnAt(w.right(), y))
            return true;
    }
    return false;
}

// The colours of the faint pixels beside the edge (a shadow's last row) as seen on ground:
// an edge lies on them as on the ground.
QList<QColor> faintBeside(const Cut& cut, const QList<QPoint>& edge, const QColor& ground)
{
    QList<QColor> faintOnes;
    for (const QPoint& at : edge) {
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint next = at + step;
            if (!cut.picture.rect().contains(next))
                continue;
            const QRgb pixel = cut.picture.pixel(next);
            const int alpha = qAlpha(pixel);
            if (alpha == 0 || alpha >= faint)
                continue;
            const double clear = 1 - alpha / 255.0;
            const auto shown = [clear](int drawn, int under) { return int(std::lround(drawn + clear * under)); };
            const QColor seen(shown(qRed(pixel), ground.red()), shown(qGreen(pixel), ground.green()),
                              shown(qBlue(pixel), ground.blue()));
            if (!faintOnes.contains(seen))
                faintOnes << seen;
        }
    }
    return faintOnes;
}

// The pixel in the nearest colour seen on grounds, as opaque as it was. One drawn in part
// (the soft side of a round line) is seen mixed with the ground under it: that mix is made
// to stand out, as far as a pixel so faint can.
QRgb seenPixel(QRgb pixel, const QList<QColor>& grounds)
{
    const QColor& under = grounds.first();
    const double clear = 1 - qAlpha(pixel) / 255.0;
    const auto mixed = [clear](int drawn, int ground) { return int(std::lround(drawn + clear * ground)); };
    const QColor shown(mixed(qRed(pixel), under.red()), mixed(qGreen(pixel), under.green()),
                       mixed(qBlue(pixel), under.blue()));
    const QColor seen = GroundColour::contrasting(shown, grounds, GroundColour::seen);
    if (seen == shown)
        return pixel;
    const auto drawn = [clear, pixel](int wanted, int ground) {
        return std::clamp(int(std::lround(wanted - clear * ground)), 0, qAlpha(pixel));
    };
    return qRgba(drawn(seen.red(), under.red()), drawn(seen.green(), under.green()), drawn(seen.blue(), under.blue()),
                 qAlpha(pixel));
}

// What each colour of an edge becomes on grounds, worked out once.
QHash<QRgb, QRgb>& seenOn(const QList<QColor>& grounds)
{
    static QHash<QList<QRgb>, QHash<QRgb, QRgb>> kept;
    QList<QRgb> key;
    for (const QColor& ground : grounds)
        key << ground.rgba();
    if (kept.size() >= keptGrounds && !kept.contains(key))
        kept.clear();
    QHash<QRgb, QRgb>& seen = kept[key];
    if (seen.size() >= keptColours)
        seen.clear();
    return seen;
}

void recolour(QImage& picture, const QList<QPoint>& edge, const QList<QColor>& grounds)
{
    QHash<QRgb, QRgb>& seen = seenOn(grounds);
    for (const QPoint& at : edge) {
        QRgb& pixel = reinterpret_cast<QRgb*>(picture.scanLine(at.y()))[at.x()];
        auto found = seen.constFind(pixel);
        if (found == seen.constEnd())
            found = seen.insert(pixel, seenPixel(pixel, grounds));
        pixel = found.value();
    }
}

// Whether colour stands apart from every one of others.
bool standsApart(const QColor& colour, const QList<QColor>& others)
{
    return std::all_of(others.begin(), others.end(), [&colour](const QColor& other) {
        return GroundColour::contrast(colour, other) >= GroundColour::seen;
    });
}

// The band in the focus shade, each pixel made to stand apart from what it showed with its
// edge seen (as seen on the first of grounds) and, where a colour can, from grounds as well; whole, as a mark of
// the focus drawn in part (the soft side of a round one) would not be seen.
void paintFocus(QImage& picture, const QList<QPoint>& band, const QColor& shade, const QList<QColor>& grounds)
{
    const QColor& under = grounds.first();
    for (const QPoint& at : band) {
        QRgb& pixel = reinterpret_cast<QRgb*>(picture.scanLine(at.y()))[at.x()];
        const double clear = 1 - qAlpha(pixel) / 255.0;
        const auto mixed = [clear](int drawn, int ground) { return int(std::lround(drawn + clear * ground)); };
        const QColor shown(mixed(qRed(pixel), under.red()), mixed(qGreen(pixel), under.green()),
                           mixed(qBlue(pixel), under.blue()));
        QColor focus = GroundColour::contrasting(shade, grounds + QList<QColor>{shown}, GroundColour::seen);
        if (!standsApart(focus, {shown}))
            focus = GroundColour::contrasting(shade, {shown}, GroundColour::seen);
        pixel = focus.rgb();
    }
}

// The commonest first.
QList<QColor> byCount(const QHash<QRgb, int>& met)
{
    QList<QRgb> pixels = met.keys();
    std::sort(pixels.begin(), pixels.end(), [&met](QRgb a, QRgb b) { return met[a] > met[b]; });
    QList<QColor> colours;
    for (QRgb pixel : pixels)
        colours << QColor(pixel);
    return colours;
}

// The sides of rect, each a line one pixel wide, the corners in the first two.
QList<QRect> sidesOf(const QRect& rect)
{
    if (rect.height() <= 2)
        return {rect};
    return {QRect(rect.left(), rect.top(), rect.width(), 1), QRect(rect.left(), rect.bottom(), rect.width(), 1),
            QRect(rect.left(), rect.top() + 1, 1, rect.height() - 2),
            QRect(rect.right(), rect.top() + 1, 1, rect.height() - 2)};
}

void count(const QImage& picture, const QRect& part, QHash<QRgb, int>& met)
{
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            ++met[picture.pixel(x, y)];
}

} // namespace

namespace {

// Where a control's picture lies on the device and what it is lifted on, added to what it
// looks like (look): the same key, the same pixels.
QByteArray placedKey(const QByteArray& look, const QPainter& painter, const QTransform& toDevice, const QRect& rect,
                     const QRect& whole, const QRect& area, const QList<QColor>& grounds, Sides sides,
                     const QColor& focusShade)
{
    QByteArray key = look;
    const auto add = [&key](double number) {
        key += QByteArray::number(number, 'g', 17);
        key += ',';
    };
    const QPointF at = toDevice.map(QPointF(rect.topLeft())) - QPointF(area.topLeft());
    for (const double number :
         {toDevice.m11(), at.x(), at.y(), double(whole.x() - area.x()), double(whole.y() - area.y()),
          double(whole.width()), double(whole.height()), double(area.width()), double(area.height()),
          double(int(sides)), double(focusShade.isValid() ? focusShade.rgba() : 0u),
          double(painter.renderHints().toInt()), double(int(painter.layoutDirection())),
          double(painter.pen().color().rgba()), double(painter.brush().color().rgba())})
        add(number);
    for (const QColor& ground : grounds)
        add(ground.rgba());
    key += painter.font().key().toUtf8();
    return key;
}

// The control drawn off screen at area, its edge seen on grounds and its focus shown.
LiftedPictures::Lifted lifted(const QPainter& painter, const QTransform& toDevice, const QRect& whole,
                              const QRect& area, const QList<QColor>& grounds, Sides sides,
                              const std::function<void(QPainter&)>& draw, const QColor& focusShade)
{
    Cut cut = drawnCut(&painter, toDevice, whole, area, sides, draw);
    if (cut.picture.isNull())
        return {};
    const QList<QPoint> edge = edgeOf(cut);
    recolour(cut.picture, edge, grounds + faintBeside(cut, edge, grounds.first()));
    if (focusShade.isValid())
        paintFocus(cut.picture, bandOf(cut, edge), focusShade, grounds);
    return {cut.picture, reachesBeyond(cut)};
}

} // namespace

void ControlEdge::drawSeen(QPainter& painter, const QRect& rect, const QList<QColor>& grounds, Sides sides,
                           const std::function<void(QPainter&)>& draw, const QColor& focusShade, const QByteArray& look)
{
    const QTransform toDevice = painter.deviceTransform();
    const bool alongPixels = toDevice.type() <= QTransform::TxScale && toDevice.m11() > 0
                          && qFuzzyCompare(toDevice.m11(), toDevice.m22());
    if (grounds.isEmpty() || !alongPixels) {
        draw(painter);
        return;
    }
    const QRect whole = wholeOnDevice(toDevice, rect, sides);
    QRect area = whole;
    // One pixel more than is painted, to tell a cut from an edge.
    if (const std::optional<QRect> painted = paintedBounds(painter))
        area &= painted->adjusted(-1, -1, 1, 1);
    if (area.isEmpty())
        return;
    const QByteArray key = placedKey(look, painter, toDevice, rect, whole, area, grounds, sides, focusShade);
    const LiftedPictures::Lifted* kept = LiftedPictures::find(key);
    LiftedPictures::Lifted made;
    if (!kept) {
        made = lifted(painter, toDevice, whole, area, grounds, sides, draw, focusShade);
        if (made.picture.isNull()) {
            draw(painter);
            return;
        }
        LiftedPictures::keep(key, made);
    }
    const LiftedPictures::Lifted& shown = kept ? *kept : made;
    painter.save();
    const QTransform given = painter.worldTransform();
    painter.setWorldTransform(toDevice.inverted() * given);
    painter.drawImage(area.topLeft(), shown.picture);
    if (shown.reachesBeyond) {
        constexpr int far = 1 << 15;
        painter.setClipRegion(QRegion(-far, -far, 2 * far, 2 * far).subtracted(whole), Qt::IntersectClip);
        painter.setWorldTransform(given);
        draw(painter);
    }
    painter.restore();
}

QList<QColor> ControlEdge::coloursAlong(const QImage& picture, const QRect& rect)
{
    QHash<QRgb, int> met;
    for (const QRect& side : sidesOf(rect))
        count(picture, side.intersected(picture.rect()), met);
    return byCount(met);
}

QList<QColor> ControlEdge::paintedUnder(QPainter& painter, const QRect& rect)
{
    QPaintDevice* device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    if (!device || rect.isEmpty())
        return {};
    const QRect onDevice = painter.deviceTransform().mapRect(QRectF(rect)).toAlignedRect();
    QRect within(0, 0, device->width(), device->height());
    if (const std::optional<QRect> painted = paintedBounds(painter))
        within &= *painted;
    QHash<QRgb, int> met;
    for (const QRect& side : sidesOf(onDevice)) {
        const QRect part = side.intersected(within);
        if (part.isEmpty())
            continue;
        if (device->devType() == QInternal::Image)
            count(*static_cast<const QImage*>(device), part, met);
        else if (device->devType() == QInternal::Pixmap)
            count(static_cast<const QPixmap*>(device)->copy(part).toImage(), QRect(QPoint(0, 0), part.size()), met);
    }
    // A neighbour drawn over a corner (the tab beside, the line under the tabs) is not the ground.
    qsizetype read = 0;
    for (int times : met)
        read += times;
    met.removeIf([read](const QHash<QRgb, int>::iterator it) { return it.value() * groundShare < read; });
    return byCount(met);
}
