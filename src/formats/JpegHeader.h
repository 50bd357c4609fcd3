#pragma once

#include <QByteArray>
#include <QSize>
#include <QtGlobal>

#include <functional>
#include <optional>

// The size of a JPEG picture as its header gives it, without decoding anything: the
// markers are walked from the start of image to the first scan, each segment skipped
// by its length, and the frame header (SOFn) gives the width and the height. A file
// that reaches no scan, or whose frame header is missing, damaged or empty, gives
// none, as a decoder refuses it. Only the markers' bytes are read, a window at a time.
namespace JpegHeader {

// The bytes of a file from offset on: at most length, fewer at its end; none when it
// cannot be read.
using ReadAt = std::function<std::optional<QByteArray>(qint64 offset, qint64 length)>;

// How many bytes one read asks for: a thumbnail's markers fit the first window.
constexpr qint64 window = 1024;

std::optional<QSize> size(const ReadAt& read);
std::optional<QSize> size(const QByteArray& bytes);

} // namespace JpegHeader
