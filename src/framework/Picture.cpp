#include "framework/Picture.h"

#include "formats/PixelFile.h"
#include "framework/FileCalls.h"
#include "framework/RegularFile.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QResource>

namespace {

constexpr QRgb white = 0xffffffff;
constexpr int twinScale = 2;

// Qt's name for a picture's twin at twice its resolution: "name@2x.suffix".
QString twinPath(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype end = dot > slash ? dot : path.size();
    return path.left(end) + QStringLiteral("@%1x").arg(twinScale) + path.mid(end);
}

QImage readFrom(QIODevice& device, const QByteArray& format)
{
    if (format == PixelFile::suffix)
        return PixelFile::decode(device.readAll());
    // Guessing the format would first load every image plugin there is, which
    // costs more than the picture itself.
    QImageReader reader(&device, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

}

Picture::Picture(int width, int height, const QColor& fill) : m_pixels(width, height, QImage::Format_RGB32)
{
    m_pixels.fill(fill);
}

Picture::Picture(const QImage& image) : m_pixels(image.convertToFormat(QImage::Format_RGB32))
{
    if (!image.hasAlphaChannel())
        return;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    m_mask = QImage(argb.size(), QImage::Format_RGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        auto* dst = reinterpret_cast<QRgb*>(m_mask.scanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const int grey = 255 - qAlpha(src[x]);
            dst[x] = qRgb(grey, grey, grey);
        }
    }
}

Picture::Picture(const Picture& other)
    : m_pixels(other.m_pixels), m_mask(other.m_mask), m_transparent(other.m_transparent), m_composed(other.m_composed),
      m_twinPath(other.m_twinPath), m_twin(other.m_twin ? std::make_unique<Picture>(*other.m_twin) : nullptr),
      m_twinMaskSteps(other.m_twinMaskSteps)
{
}

Picture& Picture::operator=(const Picture& other)
{
    if (this != &other)
        *this = Picture(other);
    return *this;
}

QImage Picture::readImage(const QString& path)
{
    const QString name = FileCalls::nameOf(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    const QByteArray suffix = dot < 0 ? QByteArray() : name.mid(dot + 1).toLatin1();
    if (path.startsWith(u':')) {
        if (suffix == PixelFile::suffix) {
            // A built-in picture is drawn from where the program holds it.
            const QResource resource(path);
            if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
                return PixelFile::view(resource.data(), resource.size());
        }
        QFile resource(path); // fixed path: a built-in resource
        return resource.open(QIODevice::ReadOnly) ? readFrom(resource, suffix) : QImage();
    }
    const RegularFile opened(path, RegularFile::Links::Follow);
    QFile file;
    if (!opened.isOpen() || !file.open(opened.descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return {};
    return readFrom(file, suffix);
}

PicturePtr Picture::fromFile(const QString& path)
{
    const QImage image = readImage(path);
    if (image.isNull())
        return nullptr;
    auto picture = std::make_shared<Picture>(image);
    picture->m_twinPath = twinPath(path);
    return picture;
}

void Picture::setPixels(const QImage& pixels)
{
    m_pixels = pixels.convertToFormat(QImage::Format_RGB32);
    if (!m_mask.isNull() && m_mask.size() != m_pixels.size())
        m_mask = QImage();
    m_composed = QImage();
    m_twin.reset(); // it shows the pixels that were
    m_twinPath.clear();
    m_twinMaskSteps.clear();
}

void Picture::setTransparent(int mode)
{
    if (mode == m_transparent)
        return;
    m_transparent = mode;
    m_composed = QImage();
    if (m_twin)
        m_twin->setTransparent(mode);
}

Picture* Picture::twin() const
{
    if (!m_twinPath.isEmpty()) {
        const QImage read = readImage(m_twinPath);
        m_twinPath.clear();
        if (read.size() == size() * twinScale) {
            m_twin = std::make_unique<Picture>(read);
            m_twin->m_transparent = m_transparent;
            for (const auto& step : m_twinMaskSteps)
                step(*m_twin);
        }
        m_twinMaskSteps.clear();
    }
    return m_twin.get();
}

// Applies a change of the mask to the twin now when it was read, or as it is read.
void Picture::onTwin(std::function<void(Picture&)> step)
{
    if (!m_twinPath.isEmpty())
        m_twinMaskSteps.push_back(std::move(step));
    else if (m_twin)
        step(*m_twin);
}

void Picture::ensureMask()
{
    if (m_mask.isNull()) {
        m_mask = QImage(m_pixels.size(), QImage::Format_RGB32);
        m_mask.fill(Qt::black);
    }
}

void Picture::maskChanged(const QImage& before)
{
    if (before != m_mask)
        m_composed = QImage();
}

void Picture::drawIntoMask(const Picture& maskPicture, int x, int y)
{
    ensureMask();
    const QImage before = m_mask.copy();
    QPainter painter(&m_mask);
    painter.drawImage(x, y, maskPicture.pixels());
    painter.end();
    maskChanged(before);
    onTwin([maskPicture = Picture(maskPicture), x, y](Picture& ownTwin) {
        if (const Picture* maskTwin = maskPicture.twin()) {
            ownTwin.drawIntoMask(*maskTwin, x * twinScale, y * twinScale);
            return;
        }
        const Picture doubled(maskPicture.pixels().scaled(maskPicture.size() * twinScale));
        ownTwin.drawIntoMask(doubled, x * twinScale, y * twinScale);
    });
}

void Picture::fillMask(const QColor& colour)
{
    ensureMask();
    const QImage before = m_mask.copy();
    m_mask.fill(colour);
    maskChanged(before);
    onTwin([colour](Picture& ownTwin) { ownTwin.fillMask(colour); });
}

const QImage& Picture::image() const
{
    if (!m_composed.isNull())
        return m_composed;
    QImage argb(m_pixels.size(), QImage::Format_ARGB32);
    for (int y = 0; y < m_pixels.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(m_pixels.constScanLine(y));
        const auto* mask = m_mask.isNull() ? nullptr : reinterpret_cast<const QRgb*>(m_mask.constScanLine(y));
        auto* dst = reinterpret_cast<QRgb*>(argb.scanLine(y));
        for (int x = 0; x < m_pixels.width(); ++x) {
            int alpha = mask ? 255 - qGray(mask[x]) : 255;
            if (m_transparent == 1 && src[x] == white)
                alpha = 0;
            dst[x] = (src[x] & 0x00ffffff) | (QRgb(alpha) << 24);
        }
    }
    m_composed = argb.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return m_composed;
}

const QImage& Picture::image(qreal devicePixelRatio) const
{
    Picture* const ownTwin = devicePixelRatio > 1 ? twin() : nullptr;
    if (!ownTwin)
        return image();
    ownTwin->image();
    ownTwin->m_composed.setDevicePixelRatio(twinScale);
    return ownTwin->m_composed;
}

const QImage& Picture::image(const QPainter& painter) const
{
    return image(painter.device() ? painter.device()->devicePixelRatio() : 1.0);
}
