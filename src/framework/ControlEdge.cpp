#include "framework/ControlEdge.h"

#include "framework/GroundColour.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Sides = ControlEdge::Sides;

// Which pixels of a picture are drawn (not fully transparent), read once.
class DrawnPixels {
public:
    explicit DrawnPixels(const QImage& picture)
        : m_width(picture.width()), m_height(picture.height()), m_drawn(size_t(m_width) * size_t(m_height))
    {
        for (int y = 0; y < m_height; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x = 0; x < m_width; ++x)
                m_drawn[size_t(y) * size_t(m_width) + size_t(x)] = qAlpha(line[x]) > 0;
        }
    }

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool at(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < m_width && y < m_height && m_drawn[size_t(y) * size_t(m_width) + size_t(x)];
    }

private:
    int m_width;
    int m_height;
    std::vector<bool> m_drawn;
};

// Whether a drawn pixel lies within width pixels of one left empty or of the picture's side;
// open below, the picture goes on under its bottom.
bool besideEmpty(const DrawnPixels& drawn, int x, int y, int width, bool openBelow)
{
    for (int dy = -width; dy <= width; ++dy) {
        for (int dx = -width; dx <= width; ++dx) {
            const bool below = openBelow && y + dy >= drawn.height();
            if (!below && !drawn.at(x + dx, y + dy))
                return true;
        }
    }
    return false;
}

// The drawn pixels of the edge, width pixels deep.
QList<QPoint> edgeOf(const QImage& picture, int width, Sides sides)
{
    const DrawnPixels drawn(picture);
    QList<QPoint> edge;
    for (int y = 0; y < drawn.height(); ++y) {
        const bool aboveOrBelow = y < width || y >= drawn.height() - width;
        if (sides == Sides::AboveAndBelow && !aboveOrBelow)
            continue;
        for (int x = 0; x < drawn.width(); ++x) {
            if (drawn.at(x, y)
                && (sides == Sides::AboveAndBelow || besideEmpty(drawn, x, y, width, sides == Sides::OpenBelow)))
                edge << QPoint(x, y);
        }
    }
    return edge;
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

void recolour(QImage& picture, const QList<QPoint>& edge, const QList<QColor>& grounds)
{
    QHash<QRgb, QRgb> seen;
    for (const QPoint& at : edge) {
        QRgb& pixel = reinterpret_cast<QRgb*>(picture.scanLine(at.y()))[at.x()];
        auto found = seen.constFind(pixel);
        if (found == seen.constEnd())
            found = seen.insert(pixel, seenPixel(pixel, grounds));
        pixel = found.value();
    }
}

} // namespace

void ControlEdge::drawSeen(QPainter& painter, const QRect& rect, const QList<QColor>& grounds, Sides sides,
                           const std::function<void(QPainter&)>& draw)
{
    const qreal scale = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    QImage picture((QSizeF(rect.size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull() || grounds.isEmpty()) {
        draw(painter);
        return;
    }
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    {
        QPainter drawn(&picture);
        drawn.setRenderHints(painter.renderHints());
        drawn.setFont(painter.font());
        drawn.setPen(painter.pen());
        drawn.setBrush(painter.brush());
        drawn.setLayoutDirection(painter.layoutDirection());
        drawn.translate(-rect.topLeft());
        draw(drawn);
    }
    recolour(picture, edgeOf(picture, int(std::ceil(scale)), sides), grounds);
    painter.drawImage(rect.topLeft(), picture);
}

QList<QColor> ControlEdge::coloursAlong(const QImage& picture, const QRect& rect)
{
    const QRect border = rect.intersected(picture.rect());
    QHash<QRgb, int> met;
    for (int y = border.top(); y <= border.bottom(); ++y) {
        const bool across = y == border.top() || y == border.bottom();
        for (int x = border.left(); x <= border.right(); x += across ? 1 : std::max(1, border.width() - 1))
            ++met[picture.pixel(x, y)];
    }
    QList<QRgb> pixels = met.keys();
    std::sort(pixels.begin(), pixels.end(), [&met](QRgb a, QRgb b) { return met[a] > met[b]; });
    QList<QColor> colours;
    for (QRgb pixel : pixels)
        colours << QColor(pixel);
    return colours;
}

QList<QColor> ControlEdge::paintedUnder(QPainter& painter, const QRect& rect)
{
    QPaintDevice* device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    if (!device || rect.isEmpty())
        return {};
    const QRect onDevice = painter.deviceTransform().mapRect(QRectF(rect)).toAlignedRect();
    if (device->devType() == QInternal::Image)
        return ControlEdge::coloursAlong(*static_cast<const QImage*>(device), onDevice);
    if (device->devType() == QInternal::Pixmap) {
        const auto* pixmap = static_cast<const QPixmap*>(device);
        const QImage part = pixmap->copy(onDevice.intersected(pixmap->rect())).toImage();
        return ControlEdge::coloursAlong(part, part.rect());
    }
    return {};
}
