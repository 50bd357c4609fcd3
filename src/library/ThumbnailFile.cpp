/*
 * Makes thumbnails. sizeFor scales a picture to the fixed height while keeping its aspect ratio.
 * readSource decodes a source through a descriptor RegularFile has opened. write paints the source
 * at that size and saves it as a JPEG.
 */
#include "library/ThumbnailFile.h"

#include "core/FileTypes.h"
#include "core/MainModuleUtilities.h"
#include "framework/FileCalls.h"
#include "framework/FolderItem.h"
#include "framework/Picture.h"
#include "framework/RegularFile.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <cmath>

namespace ThumbnailFile {

QSize sizeFor(QSize source)
{
    if (source.isEmpty())
        return {};
    // For example, a 4000×3000 source gives lround(285·4000/3000) = 380, so 380×285.
    return {int(std::lround(double(height) * source.width() / source.height())), height};
}

QImage readSource(const QString& path)
{
    const RegularFile opened(path, RegularFile::Links::Follow);
    QFile file;
    // QFile reuses RegularFile's descriptor, and DontCloseHandle leaves closing it to RegularFile.
    if (!opened.isOpen() || !file.open(opened.descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return {};
    return QImageReader(&file).read();
}

bool write(const QImage& source, const QString& path)
{
    const QSize size = sizeFor(source.size());
    // A source so narrow that its width rounds to 0, such as 1×1000, writes nothing.
    if (size.isEmpty() || size.width() < 1)
        return false;
    Picture thumbnail(size.width(), size.height());
    {
        // The pixels are copied out, painted and set back on the picture.
        QImage pixels = thumbnail.pixels();
        QPainter g(&pixels);
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        g.drawImage(QRect(QPoint(0, 0), size), source);
        g.end();
        thumbnail.setPixels(pixels);
    }
    const FolderItem file(path);
    if (!MainModule::saveAsJPEG(thumbnail, file, quality))
        return false;
    // Type and creator are set only after the save succeeded.
    file.setMacType(FileTypes::pImageJpeg.macType);
    file.setMacCreator(FileTypes::pImageJpeg.macCreator);
    return true;
}

} // namespace ThumbnailFile
