#include "framework/Picture.h"

#include "formats/PixelFile.h"
#include "formats/ScaledPicture.h"
#include "framework/FileCalls.h"
#include "framework/RegularFile.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QResource>

namespace {

constexpr QRgb white = 0xffffffff;
using ScaledPicture::twinScale;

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

// A twin's file, read and unpacked at the first need, then kept.
struct Picture::TwinFile {
    TwinFile(const QString& path, QSize size) : path(path), size(size) {}

    // The twin as read; nullptr when the file does not read as a picture of that size.
    const Picture* picture()
    {
        if (!read) {
            read = true;
            const QImage image = readImage(path);
            if (image.size() == size)
                twin = std::make_unique<const Picture>(image);
        }
        return twin.get();
    }

    const QString path;
    const QSize size;
    bool read = false;
    std::unique_ptr<const Picture> twin;
};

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
      m_twinFile(other.m_twinFile), m_twin(other.m_twin ? std::make_unique<Picture>(*other.m_twin) : nullptr),
      m_twinMaskChanges(other.m_twinMaskChanges)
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
    picture->m_twinFile = std::make_shared<TwinFile>(ScaledPicture::fileName(path, twinScale),
                                                     image.size() * twinScale);
    return picture;
}

void Picture::setPixels(const QImage& pixels)
{
    m_pixels = pixels.convertToFormat(QImage::Format_RGB32);
    if (!m_mask.isNull() && m_mask.size() != m_pixels.size())
        m_mask = QImage();
    m_composed = QImage();
    m_twin.reset(); // it shows the pixels that were
    m_twinFile.reset();
    m_twinMaskChanges.clear();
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
    if (!m_twin && m_twinFile) {
        if (const Picture* read = m_twinFile->picture()) {
            m_twin = std::make_unique<Picture>(*read);
            m_twin->setTransparent(m_transparent);
            for (const MaskChange& change : m_twinMaskChanges)
                m_twin->drawMask(change.twinPixels(), change.at * twinScale);
        }
        m_twinMaskChanges.clear();
    }
    return m_twin.get();
}

QImage Picture::MaskChange::twinPixels() const
{
    if (const Picture* own = pixelsTwin ? pixelsTwin->picture() : nullptr)
        return own->pixels();
    return pixels.scaled(pixels.size() * twinScale);
}

void Picture::ensureMask()
{
    if (m_mask.isNull()) {
        m_mask = QImage(m_pixels.size(), QImage::Format_RGB32);
        m_mask.fill(Qt::black);
    }
}

// Draws opaque pixels into the mask; what they leave as it was keeps the composed image.
void Picture::drawMask(const QImage& pixels, QPoint at)
{
    ensureMask();
    const QRect area = QRect(at, pixels.size()) & m_mask.rect();
    if (m_mask.copy(area) == pixels.copy(area.translated(-at)))
        return;
    QPainter painter(&m_mask);
    painter.drawImage(at, pixels);
    m_composed = QImage();
}

// Applies a change of the mask to the twin now when it was read, or as it is read.
void Picture::changeMask(const MaskChange& change)
{
    drawMask(change.pixels, change.at);
    if (!m_twinFile)
        return;
    if (!m_twin && !m_twinFile->read)
        keepForTwin(change);
    else if (Picture* ownTwin = twin())
        ownTwin->drawMask(change.twinPixels(), change.at * twinScale);
}

// Pixels are drawn opaque: a change replaces every earlier one inside its area.
void Picture::keepForTwin(const MaskChange& change)
{
    const QRect whole = m_pixels.rect();
    const QRect area = QRect(change.at, change.pixels.size()) & whole;
    if (area.isEmpty())
        return;
    std::erase_if(m_twinMaskChanges,
                  [&](const MaskChange& kept) { return area.contains(QRect(kept.at, kept.pixels.size()) & whole); });
    m_twinMaskChanges.push_back(change);
}

void Picture::drawIntoMask(const Picture& maskPicture, int x, int y)
{
    changeMask({maskPicture.pixels(), QPoint(x, y), maskPicture.m_twinFile});
}

void Picture::fillMask(const QColor& colour)
{
    QImage filled(m_pixels.size(), QImage::Format_RGB32);
    filled.fill(colour);
    changeMask({filled, QPoint(0, 0), nullptr});
}

const QImage& Picture::image() const
{
    if (!m_composed.isNull())
        return m_composed;
    // An opaque picture shows its pixels as they are: RGB32 holds an alpha of 255 in
    // every pixel already, and sharing them spares a copy of the whole picture (and
    // the one the conversion made).
    if (m_mask.isNull() && m_transparent != 1) {
        m_composed = m_pixels;
        return m_composed;
    }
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
