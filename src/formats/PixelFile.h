#pragma once

#include <QByteArray>
#include <QImage>

// The program's own form for its built-in pictures, kept uncompressed so that a
// picture is ready without a decoder: "SHVP", the width and the height, then the
// pixels row by row, each 0xAARRGGBB with its alpha not premultiplied (0xff: opaque);
// every number 32-bit little-endian.
namespace PixelFile {

inline constexpr char suffix[] = "pixels";

QByteArray encode(const QImage& picture);
// A null image when the bytes are not such a file or their size does not match. A
// picture whose pixels are all opaque reads as opaque colour (QImage::Format_RGB32),
// any other with its alpha (QImage::Format_ARGB32).
QImage decode(const QByteArray& bytes);
// decode() over bytes that stay where they are for the rest of the run, such as a
// built-in resource's: where their order and alignment allow, the image is drawn
// straight from them and copied only when it is changed.
QImage view(const uchar* data, qsizetype size);

}
