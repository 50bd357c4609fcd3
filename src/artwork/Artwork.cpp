/*
 * Builds every named picture and sound accessor from the SHV_ARTWORK list. The list expands once
 * into index enums, once into slot arrays in the same order, and once into accessor functions that
 * find their slot by index. Each load first registers releaseArtwork as an application post
 * routine, so every slot is emptied when the application object is destroyed.
 */
#include "artwork/Artwork.h"

#include "artwork/AssetSlot.h"
#include "artwork/generator/ProgramIcon.h"

#include "formats/PixelFile.h"
#include "framework/DeferredIcon.h"

#include <QCoreApplication>

namespace {

#define SHV_PICTURE_INDEX(name, number, white) name##_index,
#define SHV_NO_SOUND(name, number)
// The trailing pictureCount comes after the last name, so it counts the pictures; each
// name##_index matches that name's place in pictureSlots, since both expand the same list in the
// same order.
enum PictureIndex { SHV_ARTWORK(SHV_PICTURE_INDEX, SHV_NO_SOUND) pictureCount };
#undef SHV_PICTURE_INDEX

#define SHV_SOUND_INDEX(name, number) name##_index,
#define SHV_NO_PICTURE(name, number, white)
enum SoundIndex { SHV_ARTWORK(SHV_NO_PICTURE, SHV_SOUND_INDEX) soundCount };
#undef SHV_SOUND_INDEX

// The suffix comes from PixelFile, so pictures are found under whatever suffix that format uses.
QString picturePath(int number)
{
    return QStringLiteral(":/artwork/pict/") + QString::number(number) + u'.' + QLatin1StringView(PixelFile::suffix);
}
QString soundPath(int number)
{
    return QStringLiteral(":/artwork/snd/") + QString::number(number) + QStringLiteral(".wav");
}

#define SHV_PICTURE_SLOT(name, number, white) AssetSlot<Picture>(#name, picturePath(number), white),
AssetSlot<Picture> pictureSlots[] = {SHV_ARTWORK(SHV_PICTURE_SLOT, SHV_NO_SOUND)};
#undef SHV_PICTURE_SLOT

#define SHV_SOUND_SLOT(name, number) AssetSlot<Sound>(#name, soundPath(number)),
AssetSlot<Sound> soundSlots[] = {SHV_ARTWORK(SHV_NO_PICTURE, SHV_SOUND_SLOT)};
#undef SHV_SOUND_SLOT

AssetSlot<Picture> poofSlot("poofPicture", ":/artwork/poof.png");

// The release runs when the application object is destroyed, the end of the run.
void registerRelease()
{
    // Registration waits for an application object: a load made before one exists registers
    // nothing, and a later load tries again; the flag keeps the routine from being added twice.
    static bool registered = false;
    if (!registered && QCoreApplication::instance()) {
        qAddPostRoutine(releaseArtwork);
        registered = true;
    }
}

template <class Asset>
std::shared_ptr<Asset> load(AssetSlot<Asset>& slot)
{
    registerRelease();
    return slot.get();
}

}

#define SHV_DEFINE_PICTURE(name, number, white) \
    PicturePtr name() \
    { \
        return load(pictureSlots[name##_index]); \
    }
#define SHV_DEFINE_SOUND(name, number) \
    SoundPtr name() \
    { \
        return load(soundSlots[name##_index]); \
    }
SHV_ARTWORK(SHV_DEFINE_PICTURE, SHV_DEFINE_SOUND)
#undef SHV_DEFINE_PICTURE
#undef SHV_DEFINE_SOUND

PicturePtr poofPicture()
{
    return load(poofSlot);
}

// The program's icon tells its sizes without decoding a picture: a start on a platform
// that shows no window icon, or without a tray, decodes none. The first look at a
// picture, when the first window is shown, loads each size once.
QIcon programIcon()
{
    QList<QSize> sizes;
    for (int size : windowIconSizes)
        sizes << QSize(size, size);
    return deferredIcon(
        [] {
            QIcon icon;
            for (int size : windowIconSizes)
                icon.addPixmap(QPixmap::fromImage(
                    Picture::readImage(QStringLiteral(":/artwork/icon/%1.%2").arg(size).arg(PixelFile::suffix))));
            return icon;
        },
        sizes);
}

void releaseArtwork()
{
    for (auto& slot : pictureSlots)
        slot.release();
    for (auto& slot : soundSlots)
        slot.release();
    // poofSlot lies outside both arrays, so it is released on its own.
    poofSlot.release();
}

const std::vector<PictureEntry>& pictureCatalogue()
{
#define SHV_PICTURE_ENTRY(name, number, white) {#name, number, white, &name},
    // Built at the first call; each entry's accessor points at the function defined above, so
    // calling it loads that asset through its slot.
    static const std::vector<PictureEntry> entries = {SHV_ARTWORK(SHV_PICTURE_ENTRY, SHV_NO_SOUND)};
#undef SHV_PICTURE_ENTRY
    return entries;
}

const std::vector<SoundEntry>& soundCatalogue()
{
#define SHV_SOUND_ENTRY(name, number) {#name, number, &name},
    static const std::vector<SoundEntry> entries = {SHV_ARTWORK(SHV_NO_PICTURE, SHV_SOUND_ENTRY)};
#undef SHV_SOUND_ENTRY
    return entries;
}
