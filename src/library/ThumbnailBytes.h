#pragma once

#include "framework/FileStamp.h"

#include <QByteArray>
#include <QSize>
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

// What a thumbnail file's JPEG header tells, from the few hundred bytes of its
// markers: the file's stamp (as it was opened, or as it stands when it could not be),
// and its picture's size; none when read() would give no bytes or they are no JPEG
// picture.
struct Header {
    FileStamp stamp;
    std::optional<QSize> size;
};
Header readHeader(const QString& path);

} // namespace ThumbnailBytes
