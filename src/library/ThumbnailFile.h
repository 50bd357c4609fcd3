#pragma once

#include "framework/RegularFile.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

// An entry's thumbnail file: the whole source picture scaled to 285 pixels high
// (the width keeps the aspect ratio, rounded to a whole number), written as a JPEG.
namespace ThumbnailFile {

constexpr int height = 285;
// The JPEG quality on the 0 to 1023 scale of saveAsJPEG ("normal").
constexpr int quality = 512;
// A thumbnail is far smaller; a larger file is no thumbnail and is not read.
constexpr qint64 largestFile = 32 * 1024 * 1024;

// The bytes of a thumbnail file, a link followed; none when it cannot be read or is
// too large to be one. Inline: Shelvana Menu reads thumbnails without the rest of this file.
inline std::optional<QByteArray> readBytes(const QString& path)
{
    return RegularFile::read(path, largestFile, RegularFile::Links::Follow);
}

QSize sizeFor(QSize source);

// The picture a thumbnail is made from, read from the file of that name (by its own
// bytes) in whatever image format it holds; a null image when it reads as none.
QImage readSource(const QString& path);

// Writes the thumbnail of source over path, whole; an older file stays as it was
// when the new one cannot be written. False when nothing was written.
bool write(const QImage& source, const QString& path);

} // namespace ThumbnailFile
