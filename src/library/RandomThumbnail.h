#pragma once

#include "libinfo/PlistValue.h"

#include <QString>
#include <optional>

class ListWindow;

// A random photo of an album of the library shown in the information drawer.
namespace RandomThumbnail {

// A number from 0 up to, not including, 1.
double draw();

// The "ImagePath" of photo round((n - 1) * r) of the album's "KeyList", n being its
// "PhotoCount". nullopt when there is no album, no photo, or a key of the chain
// is missing or of another kind.
std::optional<QString> photoPath(const PlistDictionary& root, const PlistDictionary& album, double r);

} // namespace RandomThumbnail
