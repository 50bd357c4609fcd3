#include "companions/menu/FramedThumbnails.h"

#include "companions/menu/MenuPictures.h"
#include "framework/RegularFile.h"
#include "library/ThumbnailFile.h"

namespace {
// A digest of the file's bytes; 0 when they cannot be read.
size_t digestOf(const QString& file)
{
    const std::optional<QByteArray> bytes = RegularFile::read(file, ThumbnailFile::largestFile,
                                                              RegularFile::Links::Follow);
    return bytes ? qHash(*bytes) : 0;
}
} // namespace

QImage FramedThumbnails::framed(const QString& file, int h)
{
    const qint64 began = FileStamp::clockNs();
    const FileStamp stamp = FileStamp::of(file);
    if (!stamp.exists()) {
        m_kept.remove(file);
        return {};
    }
    auto kept = m_kept.find(file);
    const bool same = kept != m_kept.end() && kept->stamp == stamp && kept->height == h;
    if (!same || !kept->settled) {
        const bool settled = stamp.isSettled(began);
        // A picture decoded from a file already settled is never checked by its bytes.
        const size_t digest = !same && settled ? 0 : digestOf(file);
        if (!same || digest != kept->digest)
            kept = m_kept.insert(file,
                                 {stamp, false, digest, h, MenuPictures::framedThumb(MenuPictures::load(file, h), h)});
        kept->settled = settled;
    }
    kept->used = true;
    return kept->picture;
}

void FramedThumbnails::dropUnused()
{
    m_kept.removeIf([](QHash<QString, Kept>::iterator kept) { return !kept->used; });
    for (Kept& kept : m_kept)
        kept.used = false;
}
