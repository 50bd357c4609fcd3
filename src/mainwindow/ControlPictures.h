#pragma once

#include <QImage>

class QPainter;

// Picture helpers shared by the picture-drawn controls.
namespace ControlPictures {

// Draws `mask` at (0, 0), natural size, into the transparency mask of `picture`:
// black is opaque, white transparent, greys in between. Pixels outside the mask
// keep their transparency. A null picture or mask leaves `picture` unchanged.
void drawIntoMask(QImage& picture, const QImage& mask);

// Draws `picture` at (x, y) at its natural size; a missing picture draws nothing.
void drawAt(QPainter& g, int x, int y, const QImage& picture);

} // namespace ControlPictures
