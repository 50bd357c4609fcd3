#include "companions/menu/FramedThumbnails.h"

#include "companions/menu/MenuPictures.h"

QImage FramedThumbnails::framed(const QString& file, int h)
{
    const FileStamp stamp = FileStamp::of(file);
    if (!stamp.exists()) {
        m_kept.remove(file);
        return {};
    }
    auto kept = m_kept.find(file);
    if (kept == m_kept.end() || kept->stamp != stamp || kept->height != h)
        kept = m_kept.insert(file, {stamp, h, MenuPictures::framedThumb(MenuPictures::load(file, h), h)});
    kept->used = true;
    return kept->picture;
}

void FramedThumbnails::dropUnused()
{
    m_kept.removeIf([](QHash<QString, Kept>::iterator kept) { return !kept->used; });
    for (Kept& kept : m_kept)
        kept.used = false;
}
