#include "framework/FocusFrame.h"

#include "framework/ControlEdge.h"
#include "framework/ControlShape.h"
#include "framework/GroundColour.h"
#include "framework/KeptPicture.h"
#include "framework/SelectedRow.h"

#include <QAbstractItemView>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QTransform>
#include <QVarLengthArray>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// How many pictures of rings are kept before the kept ones are dropped.
constexpr int keptRings = 256;

using Dashes = QVarLengthArray<QRect, 256>;

// The dashes of a ring along the inside of ring, as deep as deep, twice that long, as far apart.
Dashes dashesOf(const QRect& ring, int deep)
{
    const int dash = 2 * deep;
    Dashes dashes;
    for (int x = ring.left(); x <= ring.right(); x += 2 * dash) {
        const int length = std::min(dash, ring.right() - x + 1);
        dashes << QRect(x, ring.top(), length, deep) << QRect(x, ring.bottom() - deep + 1, length, deep);
    }
    for (int y = ring.top(); y <= ring.bottom(); y += 2 * dash) {
        const int length = std::min(dash, ring.bottom() - y + 1);
        dashes << QRect(ring.left(), y, deep, length) << QRect(ring.right() - deep + 1, y, deep, length);
    }
    return dashes;
}

void fillDashes(QPainter& painter, const Dashes& dashes, const QColor& colour)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRects(dashes.constData(), int(dashes.size()));
}

struct RingKey {
    QSize size;
    int deep;
    QRgb colour;
    bool operator==(const RingKey&) const = default;
};

size_t qHash(const RingKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.size.width(), key.size.height(), key.deep, key.colour);
}

// A picture of a ring of size, made once for each size, depth and colour.
const QImage& keptRing(QSize size, int deep, const QColor& colour)
{
    static QHash<RingKey, QImage> kept;
    const RingKey key{size, deep, colour.rgba()};
    if (const auto found = kept.constFind(key); found != kept.constEnd())
        return found.value();
    if (kept.size() >= keptRings)
        kept.clear();
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    fillDashes(painter, dashesOf(picture.rect(), deep), colour);
    return kept.insert(key, picture).value();
}

// A thin dashed ring along the inside of rect, on whole device pixels, as deep as a pixel is
// wide, its dashes and gaps twice that long: filled in one go, where a dashed line would cost
// the painter many times more. A small ring in an opaque colour laid over what is there is laid
// from a picture of it, the same pixels, which the painter blends faster than it fills the dashes.
void drawRing(QPainter& painter, const QRect& rect, const QColor& colour)
{
    const QTransform toDevice = painter.deviceTransform();
    const QRect ring = ControlEdge::onDevice(toDevice, QRectF(rect));
    const int deep = std::max(1, int(std::lround(toDevice.m11())));
    if (colour.alpha() == 255 && painter.opacity() == 1
        && painter.compositionMode() == QPainter::CompositionMode_SourceOver && ring.isValid()
        && ring.width() * ring.height() <= ControlEdge::wholeRingPixels) {
        KeptPicture::lay(painter, {keptRing(ring.size(), deep, colour), ring.topLeft()});
        return;
    }
    painter.save();
    painter.setWorldTransform(toDevice.inverted() * painter.worldTransform());
    fillDashes(painter, dashesOf(ring, deep), colour);
    painter.restore();
}

} // namespace

QColor focusRingShade(const QPalette& palette)
{
    return GroundColour::darker(palette.color(QPalette::Active, QPalette::Highlight), 130);
}

QColor focusRingColor(const QPalette& palette, const QList<QColor>& grounds)
{
    return GroundColour::contrasting(focusRingShade(palette), grounds, GroundColour::seen);
}

void paintFocusRing(QPainter& painter, const QRect& rect, const QPalette& palette, const QList<QColor>& grounds)
{
    drawRing(painter, rect, focusRingColor(palette, grounds));
}

QColor focusFrameColor(const QWidget* control)
{
    const QPalette& palette = control->palette();
    QList<QColor> grounds{palette.color(control->backgroundRole())};
    if (const auto* list = qobject_cast<const QAbstractItemView*>(control)) {
        const QList<QColor> rows = SelectedRow::rowGrounds(list, palette);
        const QColor selected = palette.color(QPalette::Highlight);
        grounds << rows << selected;
        if (const QColor edge = SelectedRow::edgeColour(selected, rows); edge.isValid())
            grounds << edge;
    }
    return focusRingColor(palette, grounds);
}

void paintFocusFrame(QPainter& painter, const QRect& area, const QWidget* control)
{
    drawRing(painter, area, focusFrameColor(control));
}

void paintFocusBand(QPainter& painter, const QRect& area, const QWidget* control)
{
    const QPalette& palette = control->palette();
    const QWidget* around = control->parentWidget() ? control->parentWidget() : control;
    const ControlEdge::Colours colours =
        ControlEdge::colours(ControlShape::edgeColour(ControlShape::Part::Button, palette),
                             {palette.color(control->backgroundRole())},
                             {around->palette().color(around->backgroundRole())}, focusRingShade(palette));
    ControlEdge::draw(painter, {QRectF(area)}, colours, true);
}
