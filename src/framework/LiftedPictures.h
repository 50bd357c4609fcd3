#pragma once

#include <QByteArray>
#include <QImage>

// The pictures of controls drawn with their edges seen, kept between paints so that a
// control painted again as it was is copied, not drawn again. The least recently used
// ones are dropped once they hold more than a bound of memory, however often controls
// are painted.
namespace LiftedPictures {

struct Lifted {
    QImage picture;             // in device pixels
    bool reachesBeyond = false; // whether the style may have drawn outside what the picture holds
};

// The picture kept under key, or none.
const Lifted* find(const QByteArray& key);

void keep(const QByteArray& key, const Lifted& lifted);

} // namespace LiftedPictures
