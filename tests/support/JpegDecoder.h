#pragma once

#include <QBuffer>
#include <QImageReader>
#include <QSize>

#include <optional>

// The size Qt's JPEG decoder reads in the bytes' header; none where it refuses them.
inline std::optional<QSize> decodersJpegSize(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    return size.isValid() ? std::optional<QSize>(size) : std::nullopt;
}
