#include "framework/KeptPicture.h"

#include <QFont>
#include <QHash>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPalette>
#include <QScopedValueRollback>
#include <QSet>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// How many bytes of pictures are kept before the kept ones are dropped.
constexpr qsizetype mostBytesKept = 8 << 20;

// A picture larger than this many device pixels is drawn directly at each paint.
constexpr qint64 largestKept = 1 << 16;

// How many palettes, and sets of colours, are told apart before those known are dropped.
constexpr int knownPalettes = 1024;

// How many looks drawn once only are remembered before those remembered are dropped.
constexpr int lookedOnce = 4096;

// Positions are told apart to a 64th of a device pixel.
qint64 inSixtyFourths(qreal value)
{
    return std::llround(value * 64);
}

struct Key {
    KeptPicture::Look look;
    std::optional<QFont> font; // the painter's, where the look has words
    QSize size;
    qint64 scale, x, y; // where rect falls between device pixels
    bool operator==(const Key&) const = default;
};

size_t qHash(const Key& key, size_t seed = 0)
{
    seed = qHashRange(key.look.facts.begin(), key.look.facts.end(), seed);
    if (!key.look.words.isEmpty())
        seed = qHashMulti(seed, key.look.words, *key.font);
    return qHashMulti(seed, key.size.width(), key.size.height(), key.scale, key.x, key.y);
}

// The part of picture its drawing covers, and where that lies in it.
KeptPicture::OnDevice cropped(const QImage& picture)
{
    int left = picture.width(), top = picture.height(), right = -1, bottom = -1;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = y;
        }
    }
    const QRect covered(QPoint(left, top), QPoint(right, bottom));
    return {covered.isValid() ? picture.copy(covered) : QImage(), covered.topLeft()};
}

// The pictures kept, and the bytes they take; the looks drawn once, of which none is kept yet.
struct Kept {
    QHash<Key, KeptPicture::OnDevice> pictures;
    qsizetype bytes = 0;
    QSet<Key> drawnOnce;
};

Kept& kept()
{
    static Kept all;
    return all;
}

// A palette's brushes in every group and role, each its colour and pattern; a picture or a
// gradient is told by the palette's identity, as nothing shorter tells it.
QList<QRgb> coloursIn(const QPalette& palette)
{
    QList<QRgb> colours;
    colours.reserve(2 * int(QPalette::NColorGroups) * int(QPalette::NColorRoles) + 2);
    bool plain = true;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const QBrush& brush = palette.brush(QPalette::ColorGroup(group), QPalette::ColorRole(role));
            plain = plain && brush.style() != Qt::TexturePattern && !brush.gradient();
            colours << brush.color().rgba() << QRgb(brush.style());
        }
    }
    if (!plain) {
        const qint64 identity = palette.cacheKey();
        colours << QRgb(identity >> 32) << QRgb(identity);
    }
    return colours;
}

// Paints draw, as it would fall on the painter's device, into picture, which stands for the
// device's pixels from at on.
void paintInto(QImage& picture, QPoint at, QPainter& painter, const KeptPicture::Draw& draw)
{
    const qreal scale = painter.device()->devicePixelRatio();
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    {
        QPainter within(&picture);
        within.setRenderHints(painter.renderHints());
        within.setFont(painter.font());
        within.setPen(painter.pen());
        within.setBrush(painter.brush());
        within.setLayoutDirection(painter.layoutDirection());
        within.setWorldTransform(painter.deviceTransform() * QTransform::fromTranslate(-at.x(), -at.y())
                                 * QTransform::fromScale(1 / scale, 1 / scale));
        draw(&within);
    }
    picture.setDevicePixelRatio(1);
}

// Lays what draw paints over rect as drawn() and lay() do, through a picture kept from one
// drawing to the next while they are of one size (a dragged slider's groove at each step), which
// spares making a picture, and the painter's engine for it, each time.
void drawnAndLaid(QPainter& painter, const QRect& rect, const KeptPicture::Draw& draw)
{
    static QImage scratch;
    static bool inUse = false;
    const QRect onDevice = painter.deviceTransform().mapRect(QRectF(rect)).toAlignedRect();
    if (inUse || onDevice.isEmpty()) {
        KeptPicture::lay(painter, KeptPicture::drawn(painter, rect, draw));
        return;
    }
    const QScopedValueRollback<bool> busy(inUse, true);
    if (scratch.size() != onDevice.size())
        scratch = QImage(onDevice.size(), QImage::Format_ARGB32_Premultiplied);
    paintInto(scratch, onDevice.topLeft(), painter, draw);
    KeptPicture::lay(painter, {scratch, onDevice.topLeft()});
}

} // namespace

KeptPicture::OnDevice KeptPicture::drawn(QPainter& painter, const QRect& rect, const Draw& draw)
{
    const QRect onDevice = painter.deviceTransform().mapRect(QRectF(rect)).toAlignedRect();
    if (onDevice.isEmpty())
        return {};
    QImage picture(onDevice.size(), QImage::Format_ARGB32_Premultiplied);
    paintInto(picture, onDevice.topLeft(), painter, draw);
    return {picture, onDevice.topLeft()};
}

void KeptPicture::lay(QPainter& painter, const OnDevice& drawing, qreal opacity)
{
    if (drawing.picture.isNull())
        return;
    // Moved by whole device pixels only (a control within its window at a scale of 1), the picture
    // falls on the same pixels laid through the painter's own transform, which is left as it is.
    const QTransform toDevice = painter.deviceTransform();
    const QPoint moved(int(toDevice.dx()), int(toDevice.dy()));
    if (opacity == 1 && toDevice.type() <= QTransform::TxTranslate && toDevice.dx() == moved.x()
        && toDevice.dy() == moved.y()) {
        painter.drawImage(drawing.at - moved, drawing.picture);
        return;
    }
    // Only what is changed is restored: saving the painter's whole state costs more than a small picture.
    const QTransform world = painter.worldTransform();
    const qreal was = painter.opacity();
    painter.setWorldTransform(toDevice.inverted() * world);
    painter.setOpacity(was * opacity);
    painter.drawImage(drawing.at, drawing.picture);
    painter.setOpacity(was);
    painter.setWorldTransform(world);
}

void KeptPicture::drawKept(QPainter& painter, const QRect& rect, const Look& look, const Draw& draw)
{
    const QTransform toDevice = painter.deviceTransform();
    const QRectF onDevice = toDevice.mapRect(QRectF(rect));
    // A device that is not made of pixels (a printer's) is drawn on as it is.
    if (toDevice.type() > QTransform::TxScale || onDevice.width() * onDevice.height() > largestKept
        || painter.paintEngine()->type() != QPaintEngine::Raster) {
        draw(&painter);
        return;
    }
    Kept& all = kept();
    const QPointF within(onDevice.x() - std::floor(onDevice.x()), onDevice.y() - std::floor(onDevice.y()));
    const Key key{look,
                  look.words.isEmpty() ? std::nullopt : std::optional(painter.font()),
                  rect.size(),
                  inSixtyFourths(toDevice.m11()) << 32 | inSixtyFourths(toDevice.m22()),
                  inSixtyFourths(within.x()),
                  inSixtyFourths(within.y())};
    auto found = all.pictures.constFind(key);
    if (found == all.pictures.constEnd()) {
        // A look seen for the first time is laid as drawn, and kept the second time: one that
        // changes at every paint (a slider's groove as its handle is dragged) would pay for cutting
        // out and keeping a picture never shown again.
        if (!all.drawnOnce.remove(key)) {
            if (all.drawnOnce.size() >= lookedOnce)
                all.drawnOnce.clear();
            all.drawnOnce.insert(key);
            drawnAndLaid(painter, rect, draw);
            return;
        }
        OnDevice made = cropped(drawn(painter, rect, draw).picture);
        if (all.bytes + made.picture.sizeInBytes() > mostBytesKept) {
            all.pictures.clear();
            all.bytes = 0;
        }
        all.bytes += made.picture.sizeInBytes();
        found = all.pictures.insert(key, made);
    }
    // The same look may lie elsewhere on the device, as far between its pixels.
    const QPoint origin = onDevice.toAlignedRect().topLeft();
    lay(painter, {found->picture, origin + found->at});
}

qint64 KeptPicture::coloursOf(const QPalette& palette)
{
    static QHash<qint64, qint64> ofPalette; // under a palette's identity
    static QHash<QList<QRgb>, qint64> ofColours;
    static qint64 numbered = 0; // never given twice, so that a number dropped names no other colours
    const qint64 identity = palette.cacheKey();
    if (const auto found = ofPalette.constFind(identity); found != ofPalette.constEnd())
        return found.value();
    const QList<QRgb> colours = coloursIn(palette);
    auto number = ofColours.constFind(colours);
    if (number == ofColours.constEnd()) {
        if (ofColours.size() >= knownPalettes)
            ofColours.clear();
        number = ofColours.insert(colours, ++numbered);
    }
    if (ofPalette.size() >= knownPalettes)
        ofPalette.clear();
    return ofPalette.insert(identity, number.value()).value();
}

qsizetype KeptPicture::keptBytes()
{
    return kept().bytes;
}
