#include "framework/PixelFile.h"

#include <QtEndian>

#include <cstring>
#include <optional>

namespace {

constexpr char Magic[4] = {'S', 'H', 'V', 'P'};
constexpr qsizetype HeaderSize = 12;
constexpr quint32 LargestSide = 16384;

std::optional<QSize> sizeOf(const uchar* data, qsizetype size)
{
    if (size < HeaderSize || std::memcmp(data, Magic, sizeof Magic) != 0)
        return std::nullopt;
    const quint32 width = qFromLittleEndian<quint32>(data + 4);
    const quint32 height = qFromLittleEndian<quint32>(data + 8);
    if (width == 0 || height == 0 || width > LargestSide || height > LargestSide
        || size != HeaderSize + qsizetype(width) * height * 4)
        return std::nullopt;
    return QSize(int(width), int(height));
}

QImage copied(const uchar* data, QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    const uchar* in = data + HeaderSize;
    for (int y = 0; y < size.height(); ++y) {
        qFromLittleEndian<quint32>(in, size.width(), picture.scanLine(y));
        in += size.width() * 4;
    }
    return picture;
}

} // namespace

QByteArray PixelFile::encode(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    QByteArray bytes(HeaderSize + qsizetype(rgb.width()) * rgb.height() * 4, Qt::Uninitialized);
    char* out = bytes.data();
    std::memcpy(out, Magic, sizeof Magic);
    qToLittleEndian<quint32>(rgb.width(), out + 4);
    qToLittleEndian<quint32>(rgb.height(), out + 8);
    out += HeaderSize;
    for (int y = 0; y < rgb.height(); ++y) {
        qToLittleEndian<quint32>(rgb.constScanLine(y), rgb.width(), out);
        out += rgb.width() * 4;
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
    const uchar* pixels = data + HeaderSize;
    const bool inPlace = QSysInfo::ByteOrder == QSysInfo::LittleEndian
        && reinterpret_cast<quintptr>(pixels) % alignof(quint32) == 0;
    if (!inPlace)
        return copied(data, *pictureSize);
    return QImage(pixels, pictureSize->width(), pictureSize->height(), pictureSize->width() * 4,
                  QImage::Format_RGB32);
}
