#pragma once

#include <QImage>

// Whether a picture is another doubled pixel by pixel: every 2 x 2 block one colour,
// as a picture of half the resolution shows on a screen of two device pixels to a pixel.
inline bool doubledPixels(const QImage& picture)
{
    const QImage in = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y + 1 < in.height(); y += 2)
        for (int x = 0; x + 1 < in.width(); x += 2) {
            const QRgb c = in.pixel(x, y);
            if (in.pixel(x + 1, y) != c || in.pixel(x, y + 1) != c || in.pixel(x + 1, y + 1) != c)
                return false;
        }
    return true;
}
