#include "library/ThumbnailBytes.h"

#include "framework/RegularFile.h"

std::optional<QByteArray> ThumbnailBytes::read(const QString& path)
{
    return RegularFile::read(path, largestFile, RegularFile::Links::Follow);
}
