/*
 * Reads and writes the program's uncompressed picture form. sizeOf accepts bytes only when the
 * 12-byte header carries the magic and the byte count matches the stated size exactly. decode
 * always copies the rows into a new image, while view wraps the caller's bytes without copying
 * when it can and copies otherwise. Both choose opaque or alpha format by scanning every pixel's
 * alpha byte.
 */
#include "formats/PixelFile.h"

#include <QtEndian>

#include <cstring>
#include <optional>

namespace {

constexpr char magic[4] = {'S', 'H', 'V', 'P'};
constexpr qsizetype headerSize = 12;
constexpr quint32 largestSide = 16384;

std::optional<QSize> sizeOf(const uchar* data, qsizetype size)
{
    if (size < headerSize || std::memcmp(data, magic, sizeof magic) != 0)
        return std::nullopt;
    const quint32 width = qFromLittleEndian<quint32>(data + 4);
    const quint32 height = qFromLittleEndian<quint32>(data + 8);
    // A 2×3 picture must be exactly 12 + 2·3·4 = 36 bytes long. The 16384 cap keeps width·height·4
    // at or below 2^30, so the product cannot overflow and int(width) is exact.
    if (width == 0 || height == 0 || width > largestSide || height > largestSide
        || size != headerSize + qsizetype(width) * height * 4)
        return std::nullopt;
    return QSize(int(width), int(height));
}

// The form an image of these pixels takes: opaque colour unless a pixel says otherwise.
QImage::Format formatOf(const uchar* pixels, qsizetype count)
{
    for (qsizetype i = 0; i < count; ++i)
        if (pixels[i * 4 + 3] != 0xff)
            return QImage::Format_ARGB32;
    return QImage::Format_RGB32;
}

QImage copied(const uchar* data, QSize size)
{
    const uchar* in = data + headerSize;
    QImage picture(size, formatOf(in, qsizetype(size.width()) * size.height()));
    for (int y = 0; y < size.height(); ++y) {
        // On a little-endian host this is a plain copy; on a big-endian one each word is
        // byte-swapped into the row.
        qFromLittleEndian<quint32>(in, size.width(), picture.scanLine(y));
        in += size.width() * 4;
    }
    return picture;
}

} // namespace

QByteArray PixelFile::encode(const QImage& picture)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    // Leaving the bytes uninitialized is fine here, because the header and every row below
    // overwrite all of them.
    QByteArray bytes(headerSize + qsizetype(argb.width()) * argb.height() * 4, Qt::Uninitialized);
    char* out = bytes.data();
    std::memcpy(out, magic, sizeof magic);
    qToLittleEndian<quint32>(argb.width(), out + 4);
    qToLittleEndian<quint32>(argb.height(), out + 8);
    out += headerSize;
    for (int y = 0; y < argb.height(); ++y) {
        qToLittleEndian<quint32>(argb.constScanLine(y), argb.width(), out);
        out += argb.width() * 4;
    }
    return bytes;
}

QImage PixelFile::decode(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const std::optional<QSize> size = sizeOf(data, bytes.size());
    return size ? copied(data, *size) : QImage();
}

QImage PixelFile::view(const uchar* data, qsizetype size)
{
    const std::optional<QSize> pictureSize = sizeOf(data, size);
    if (!pictureSize)
        return {};
    const uchar* pixels = data + headerSize;
    // Wrapping the bytes needs their order to be the host's and the first pixel to sit on a 32-bit
    // boundary; failing either, the pixels are copied.
    const bool inPlace = QSysInfo::ByteOrder == QSysInfo::LittleEndian
                      && reinterpret_cast<quintptr>(pixels) % alignof(quint32) == 0;
    if (!inPlace)
        return copied(data, *pictureSize);
    const qsizetype count = qsizetype(pictureSize->width()) * pictureSize->height();
    // The row stride is width·4, since the stored rows carry no padding.
    return QImage(pixels, pictureSize->width(), pictureSize->height(), pictureSize->width() * 4,
                  formatOf(pixels, count));
}
