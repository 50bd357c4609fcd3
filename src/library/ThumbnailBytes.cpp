/*
 * Reads thumbnail files with links followed and a size cap of largestFile. read returns the whole
 * file, and readHeader reads only the JPEG markers, at given offsets.
 */
#include "library/ThumbnailBytes.h"

#include "formats/JpegHeader.h"
#include "framework/RegularFile.h"

std::optional<QByteArray> ThumbnailBytes::read(const QString& path)
{
    return RegularFile::read(path, largestFile, RegularFile::Links::Follow);
}

ThumbnailBytes::Header ThumbnailBytes::readHeader(const QString& path)
{
    RegularFile file(path, RegularFile::Links::Follow);
    if (!file.isOpen())
        return {FileStamp::of(path), std::nullopt};
    // An oversized file still reports its stamp, but no size.
    if (file.size() > largestFile)
        return {file.stamp(), std::nullopt};
    return {file.stamp(),
            JpegHeader::size([&file](qint64 offset, qint64 length) { return file.readAt(offset, length); })};
}
