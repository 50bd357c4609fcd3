#include "companions/menu/FramedThumbnails.h"

#include "companions/menu/MenuPictures.h"
#include "library/ThumbnailBytes.h"

#include <QtMath>

QImage FramedThumbnails::framed(const QString& file, int h, qreal devicePixelRatio)
{
    const qint64 began = FileStamp::clockNs();
    const FileStamp stamp = FileStamp::of(file);
    if (!stamp.exists()) {
        m_kept.remove(file);
        return {};
    }
    auto kept = m_kept.find(file);
    const bool same = kept != m_kept.end() && kept->stamp == stamp && kept->height == h
                   && kept->ratio == devicePixelRatio;
    if (!same || !kept->settled) {
        const bool settled = stamp.isSettled(began);
        std::optional<QByteArray> bytes = ThumbnailBytes::read(file);
        // A picture decoded from a file already settled is never checked by its bytes.
        const size_t digest = bytes && (same || !settled) ? qHash(*bytes) : 0;
        if (!same || digest != kept->digest) {
            const QImage picture = bytes ? MenuPictures::decode(*bytes, qCeil(h * devicePixelRatio)) : QImage();
            kept = m_kept.insert(file, {stamp, false, digest, h, devicePixelRatio,
                                        MenuPictures::framedThumb(picture, h, devicePixelRatio)});
        }
        // A file that could not be read (the system may have had no room to open it) is no
        // fact about the file: it is read again at the next look.
        kept->settled = settled && bytes.has_value();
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
