#include "companions/launcher/LauncherIcon.h"

#include "framework/AtomicFile.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "framework/FolderItem.h"
#include "platform/IcnsFamily.h"

#include <QBuffer>
#include <QDateTime>
#include <QPainter>

namespace LauncherIcon {

namespace {

constexpr double tiltDegrees = 4.5;

// The element types each size's bitmap gives, in the order they are set.
QList<QByteArray> elementsOf(int size)
{
    switch (size) {
    case 512: return {"ic09"};
    case 256: return {"ic08"};
    case 128: return {"it32", "t8mk"};
    case 32: return {"il32", "l8mk"};
    case 16: return {"is32", "s8mk"};
    }
    return {};
}

// Written whole, so that a file manager never reads half a picture.
bool writePicture(const QImage& picture, const QString& path)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG")) {
        qWarning("The icon picture %s could not be made", qUtf8Printable(FileName::shown(path)));
        return false;
    }
    return AtomicFile::write(path, png); // which says why it failed
}

} // namespace

Layers Layers::of(const LauncherBundle& bundle)
{
    return {QImage(bundle.resource(QStringLiteral("iPhotoLibraryIcon512.png"))),
            QImage(bundle.resource(QStringLiteral("rocket.png")))};
}

// k and the corner in single precision, the extent in double, each truncated: the
// icon sizes come out as 66,68 386×288 at 512 down to 2,2 12×9 at 16.
QRect pictureRect(int size)
{
    const float k = float(size) * 0.001953125f;
    return QRect(int(66.0f * k), int(68.0f * k), int(386.0 * double(k)), int(288.0 * double(k)));
}

QImage getBitmapImageRepOnBGOfSize(const QImage& picture, int size, const Layers& layers)
{
    QImage bitmap(size, size, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    QPainter p(&bitmap);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRect square(0, 0, size, size);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    if (!layers.background.isNull())
        p.drawImage(square, layers.background);

    // The rectangle is given y-up; drawn y-down, its top is size - y - height, and a
    // clockwise turn about the lower-left corner is a positive angle about (0, size).
    const QRect upward = pictureRect(size);
    p.save();
    p.translate(0, size);
    p.rotate(tiltDegrees);
    p.translate(0, -size);
    p.drawImage(QRect(upward.x(), size - upward.y() - upward.height(), upward.width(), upward.height()), picture);
    p.restore();

    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!layers.rocket.isNull())
        p.drawImage(square, layers.rocket);
    p.end();
    return bitmap;
}

bool createICNSFileFromImage(const QImage& picture, const LauncherBundle& bundle)
{
    const Layers layers = Layers::of(bundle);
    IcnsFamily family;
    QImage largest;
    for (int size : sizes) {
        const QImage bitmap = getBitmapImageRepOnBGOfSize(picture, size, layers);
        for (const QByteArray& type : elementsOf(size))
            family.setElement(type, bitmap);
        if (largest.isNull())
            largest = bitmap;
    }
    const bool written = family.write(bundle.iconFile()) && writePicture(largest, bundle.iconPicture());
    touchFileAtPath(bundle.bundlePath());
    if (FileCalls::targetKindOf(bundle.desktopEntry()) != FileCalls::Kind::Missing)
        touchFileAtPath(bundle.desktopEntry());
    return written;
}

void touchFileAtPath(const QString& path)
{
    if (!path.isEmpty())
        FolderItem(path).setModificationDate(QDateTime::currentDateTime());
}

} // namespace LauncherIcon
