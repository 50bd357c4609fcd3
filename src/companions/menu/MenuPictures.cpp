/*
 * Loads and assembles the menu's pictures. Thumbnail files are read through ThumbnailBytes and
 * decoded by Qt's image reader, shrunk while reading when a height is given. Bundled pictures use
 * a double-resolution twin on dense screens. framedThumb centres a thumbnail on a 3:2 canvas with
 * a grey border, and composed lays a thumbnail and small pictures side by side for trays that take
 * one icon. Sizes are worked in points, and each image carries its own device pixel ratio.
 */
#include "companions/menu/MenuPictures.h"

#include "artwork/generator/ProgramIcon.h"
#include "formats/ScaledPicture.h"
#include "library/ThumbnailBytes.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QtMath>
#include <algorithm>

namespace MenuPictures {

QSize shownSize(const QImage& picture)
{
    return picture.deviceIndependentSize().toSize();
}

QString fileName(LibraryMenu::Picture picture)
{
    using P = LibraryMenu::Picture;
    switch (picture) {
    case P::UnlockedPadlock: return QStringLiteral("UnlockedPadlock16x16.png");
    case P::LockedPadlock: return QStringLiteral("LockedPadlock16x16.png");
    case P::RegisterOnQuit: return QStringLiteral("blueDot16x16.png");
    case P::IApps: return QStringLiteral("iDVDIcon16x16a.png");
    case P::Aperture: return QStringLiteral("ApertureIcon16x16.png");
    case P::IPhoto: return QStringLiteral("iPhotoIcon16x16a.png");
    }
    // An enum value outside the listed cases gets an empty file name.
    return {};
}

QIcon statusIcon(const QString& resources)
{
    // Each picture is read when a size of it is first asked for.
    QIcon icon;
    // QIcon picks the closest added size when one is asked for, so adding every program icon size
    // lets the tray choose.
    for (int size : programIconSizes)
        icon.addFile(resources + QStringLiteral("/ShelvanaIcon%1x%1.png").arg(size), QSize(size, size));
    return icon;
}

QImage load(const QString& path, int height)
{
    std::optional<QByteArray> bytes = ThumbnailBytes::read(path);
    // A file that cannot be read gives a null image.
    return bytes ? decode(*bytes, height) : QImage();
}

QImage loadSharp(const QString& file, qreal devicePixelRatio)
{
    // A ratio of 1 or below skips the twin, and a twin that fails to read falls back to the plain
    // file.
    if (devicePixelRatio > 1) {
        QImage twin = load(ScaledPicture::fileName(file, ScaledPicture::twinScale));
        if (!twin.isNull()) {
            twin.setDevicePixelRatio(ScaledPicture::twinScale);
            return twin;
        }
    }
    return load(file);
}

QImage decode(QByteArray& bytes, int height)
{
    QBuffer file(&bytes);
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // This only shrinks: with a height of 0, or a picture already at or below it, the picture is
    // read at full size; 400×300 with height 36 is read at 48×36.
    if (height > 0 && size.height() > height)
        reader.setScaledSize(size.scaled(size.width(), height, Qt::KeepAspectRatio));
    return reader.read();
}

QImage framedThumb(const QImage& source, int h, qreal devicePixelRatio)
{
    if (source.isNull() || source.height() < 1 || h < 1)
        return {};
    // With h 36 and ratio 2, the canvas is 54×36 points, which is 108×72 pixels.
    const qreal width = h * 1.5;
    QImage framed(qRound(width * devicePixelRatio), qRound(h * devicePixelRatio), QImage::Format_ARGB32_Premultiplied);
    if (framed.isNull())
        return {};
    framed.setDevicePixelRatio(devicePixelRatio);
    framed.fill(Qt::transparent);
    // This is the width the source takes at height h: a 4:3 source at h 36 is 48 points wide,
    // drawn from x 3.
    const qreal w = qreal(source.width()) / source.height() * h;
    const QRectF drawn((width - w) / 2, 0, w, h);
    QPainter p(&framed);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(drawn, source);
    p.setPen(QPen(QColor::fromRgbF(0.7, 0.7, 0.7), 1.0));
    // The 1-point line is centred on the rectangle's edge, as the stroke of a path is.
    p.drawRect(drawn.adjusted(0.5, 0.5, -0.5, -0.5));
    return framed;
}

QImage composed(const QImage& thumbnail, const QList<QImage>& pictures)
{
    QList<QImage> parts;
    if (!thumbnail.isNull())
        parts << thumbnail;
    for (const QImage& picture : pictures) {
        if (!picture.isNull())
            parts << picture;
    }
    if (parts.isEmpty())
        return {};
    int width = 0, height = 0;
    // Starting at 1 means a set of only 1× images gives a 1× result.
    qreal ratio = 1;
    for (const QImage& part : parts) {
        width += shownSize(part).width();
        height = std::max(height, shownSize(part).height());
        ratio = std::max(ratio, part.devicePixelRatio());
    }
    constexpr int spacing = 2;
    width += spacing * int(parts.size() - 1);
    // The pixel size rounds up so that fractional point sizes still fit; parts at a lower ratio
    // are drawn at their point size and scaled to the highest ratio. A 54×36 thumbnail and one
    // 16×16 picture give 72×36 points, with the picture at y 10.
    QImage out(qCeil(width * ratio), qCeil(height * ratio), QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(ratio);
    out.fill(Qt::transparent);
    QPainter p(&out);
    int x = 0;
    for (const QImage& part : parts) {
        p.drawImage(x, (height - shownSize(part).height()) / 2, part);
        x += shownSize(part).width() + spacing;
    }
    return out;
}

} // namespace MenuPictures
