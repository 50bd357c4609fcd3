/*
 * Two small image helpers for the picture-drawn controls: one sets a picture's alpha from a mask's
 * greys pixel by pixel, and one draws a picture at its natural size, skipping null images.
 */
#include "mainwindow/ControlPictures.h"

#include <QPainter>

namespace ControlPictures {

void drawIntoMask(QImage& picture, const QImage& mask)
{
    if (picture.isNull() || mask.isNull())
        return;
    if (picture.format() != QImage::Format_ARGB32)
        picture = picture.convertToFormat(QImage::Format_ARGB32);
    const int w = qMin(picture.width(), mask.width());
    const int h = qMin(picture.height(), mask.height());
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Black, gray 0, gives alpha 255; white gives 0; mid grey 128 gives 127.
            const int alpha = 255 - qGray(mask.pixel(x, y));
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), alpha);
        }
    }
}

void drawAt(QPainter& g, int x, int y, const QImage& picture)
{
    if (!picture.isNull())
        g.drawImage(x, y, picture);
}

} // namespace ControlPictures
