#pragma once

#include <QByteArray>
#include <QSize>
#include <QtGlobal>

#include <functional>
#include <optional>

// The size of a JPEG picture as the decoder's header reading gives it, without decoding
// anything: the markers are walked from the start of image to the first scan as the
// decoder walks them (fill bytes and stuffed zeros between segments passed over, each
// table checked as it checks it, a cut file read on as if it ended in end-of-image
// markers), and the frame header gives the width and the height. Where the decoder
// refuses the header, none. Only the markers' bytes are read, a window at a time.
namespace JpegHeader {

// The bytes of a file from offset on: at most length, fewer at its end; none when it
// cannot be read.
using ReadAt = std::function<std::optional<QByteArray>(qint64 offset, qint64 length)>;

// How many bytes one read asks for: a thumbnail's markers fit the first window.
constexpr qint64 window = 1024;

std::optional<QSize> size(const ReadAt& read);
std::optional<QSize> size(const QByteArray& bytes);

} // namespace JpegHeader
