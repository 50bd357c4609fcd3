/*
 * Picks a photo path from an album's plist data using a fraction from draw(); because r is a
 * parameter, a caller can fix the choice.
 */
#include "library/RandomThumbnail.h"

#include "libinfo/MainModuleAlbumData.h"

#include <QRandomGenerator>
#include <cmath>

namespace RandomThumbnail {

double draw()
{
    return QRandomGenerator::global()->generateDouble();
}

std::optional<QString> photoPath(const PlistDictionary& root, const PlistDictionary& album, double r)
{
    if (root.isNil() || album.isNil())
        return std::nullopt;
    const int count = MainModule::intForKey(album, QStringLiteral("PhotoCount"));
    if (count < 1)
        return std::nullopt;
    // With PhotoCount 5 and r 0.9, lround(3.6) gives index 4, the last photo; the first and last
    // indices each get half the share of the others.
    const int index = int(std::lround((count - 1) * r));
    const PlistArray keys = MainModule::CFArrayForKey(album, QStringLiteral("KeyList"));
    // PhotoCount is not assumed to match KeyList's length, so the index is checked against the
    // list itself.
    if (keys.isNil() || index < 0 || index >= keys.count() || !keys.at(index).is(PlistKind::String))
        return std::nullopt;
    const PlistDictionary photos = MainModule::CFDictionaryForKey(root, QStringLiteral("Master Image List"));
    const PlistValue photo = photos.isNil() ? PlistValue() : photos.value(keys.at(index).text());
    if (!photo.is(PlistKind::Dictionary))
        return std::nullopt;
    const PlistValue path = photo.toDictionary().value(QStringLiteral("ImagePath"));
    if (!path.is(PlistKind::String))
        return std::nullopt;
    return path.text();
}

} // namespace RandomThumbnail
