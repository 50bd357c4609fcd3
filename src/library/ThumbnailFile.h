#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// An entry's thumbnail file: the whole source picture scaled to 285 pixels high
// (the width keeps the aspect ratio, rounded to a whole number), written as a JPEG.
// ThumbnailBytes reads one.
namespace ThumbnailFile {

constexpr int height = 285;
// The JPEG quality on the 0 to 1023 scale of saveAsJPEG ("normal").
constexpr int quality = 512;

QSize sizeFor(QSize source);

// The picture a thumbnail is made from, read from the file of that name (by its own
// bytes) in whatever image format it holds; a null image when it reads as none.
QImage readSource(const QString& path);

// Writes the thumbnail of source over path, whole; an older file stays as it was
// when the new one cannot be written. False when nothing was written.
bool write(const QImage& source, const QString& path);

} // namespace ThumbnailFile
