#pragma once

#include <QString>

// A picture drawn at a scale above 1, for screens with more than one device pixel to a
// pixel, is kept beside the picture's own file under Qt's name for it.
namespace ScaledPicture {

// The scale of a picture's twin, the one drawing kept beside it.
inline constexpr int twinScale = 2;

// "name@2x.suffix" for "name.suffix" at scale 2 ("@1.5x" at 1.5); the mark goes at the end of a
// name with no suffix. At scale 1 the path itself.
QString fileName(const QString& path, qreal scale);

}
