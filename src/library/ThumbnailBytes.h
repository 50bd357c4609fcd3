#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

// Reading an entry's thumbnail file (see ThumbnailFile for what one holds). Shelvana
// Menu reads thumbnails too, so this links without the rest of the library list.
namespace ThumbnailBytes {

// A thumbnail is far smaller; a larger file is no thumbnail and is not read.
constexpr qint64 largestFile = 32 * 1024 * 1024;

// The bytes of a thumbnail file, a link followed; none when it cannot be read or is
// too large to be one.
std::optional<QByteArray> read(const QString& path);

} // namespace ThumbnailBytes
