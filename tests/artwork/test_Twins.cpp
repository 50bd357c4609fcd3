// Every picture of the catalogue has a twin drawn at twice its resolution, which a
// screen of two device pixels to a pixel shows in its place: twice the pixels, the
// same picture when halved, and drawn afresh rather than doubled pixel by pixel.
#include "DoubledPixels.h"
#include "MaskTable.h"

#include "artwork/Artwork.h"

#include <QPainter>
#include <QSet>
#include <cstdlib>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The pictures drawn on whole pixels only (flat or striped grounds, straight edges of
// the frame, a mask that covers its whole box): their drawing at twice the scale is
// the doubled picture itself.
const QSet<QString> wholePixelPictures = {"WindowBGPanther", "WindowBGJaguar", "TopPic",         "BottomPic",
                                          "LeftPic",         "RightPic",       "infoButtonMaskL"};

PicturePtr named(const QString& name)
{
    for (const PictureEntry& e : pictureCatalogue())
        if (name == e.name)
            return e.accessor();
    throw std::runtime_error(("not in the catalogue: " + name).toStdString());
}

QImage premultiplied(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Each 2 x 2 block of the twin averaged into one pixel.
QImage halved(const QImage& twin)
{
    const QImage in = premultiplied(twin);
    QImage out(in.width() / 2, in.height() / 2, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            int sum[4] = {};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const QRgb c = in.pixel(2 * x + dx, 2 * y + dy);
                    sum[0] += qRed(c), sum[1] += qGreen(c), sum[2] += qBlue(c), sum[3] += qAlpha(c);
                }
            out.setPixel(x, y, qRgba((sum[0] + 2) / 4, (sum[1] + 2) / 4, (sum[2] + 2) / 4, (sum[3] + 2) / 4));
        }
    return out;
}

// The mean difference of two pictures of one size, over every channel, 0 to 255.
double meanDifference(const QImage& a, const QImage& b)
{
    const QImage pa = premultiplied(a), pb = premultiplied(b);
    double total = 0;
    for (int y = 0; y < pa.height(); ++y)
        for (int x = 0; x < pa.width(); ++x) {
            const QRgb ca = pa.pixel(x, y), cb = pb.pixel(x, y);
            total += std::abs(qRed(ca) - qRed(cb)) + std::abs(qGreen(ca) - qGreen(cb)) + std::abs(qBlue(ca) - qBlue(cb))
                   + std::abs(qAlpha(ca) - qAlpha(cb));
        }
    return total / (4.0 * pa.width() * pa.height());
}

void expectSharpTwin(const QString& name, const Picture& picture)
{
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(picture.hasTwin());
    const QImage& plain = picture.image();
    const QImage& twin = picture.image(2.0);
    EXPECT_EQ(picture.image(1.0), plain);
    EXPECT_EQ(twin.devicePixelRatio(), 2.0);
    ASSERT_EQ(twin.size(), plain.size() * 2);
    EXPECT_EQ(twin.deviceIndependentSize(), QSizeF(plain.size()));
    // Drawings at two resolutions differ along their soft edges only: by a few levels
    // in the mean (up to 7 of 255, for the padlock's frames).
    EXPECT_LT(meanDifference(halved(twin), plain), 8.0);
    EXPECT_EQ(doubledPixels(twin), wholePixelPictures.contains(name));
    if (wholePixelPictures.contains(name)) {
        EXPECT_EQ(premultiplied(twin), premultiplied(plain.scaled(twin.size())));
    }
}

} // namespace

// With the masks drawn in as the windows draw them, and white transparency where the
// catalogue says so: the twin shows what the picture shows.
TEST(ArtworkTwins, EveryPictureHasASharpTwin)
{
    for (const MaskUse& use : maskUses())
        for (const QString& name : use.pictures)
            named(name)->drawIntoMask(*named(use.mask));
    for (const PictureEntry& e : pictureCatalogue())
        expectSharpTwin(e.name, *e.accessor());
    expectSharpTwin("poofPicture", *poofPicture());
}

// A painter picks the picture for its device: the twin on a device of ratio 2, the
// picture itself on one of ratio 1; both draw over the same area.
TEST(ArtworkTwins, APainterDrawsThePictureForItsDevice)
{
    const PicturePtr picture = iPhotoIcon();
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        QImage device(picture->size() * ratio, QImage::Format_ARGB32_Premultiplied);
        device.setDevicePixelRatio(ratio);
        device.fill(Qt::transparent);
        QPainter g(&device);
        const QImage& chosen = picture->image(g);
        g.drawImage(0, 0, chosen);
        g.end();
        EXPECT_EQ(chosen.devicePixelRatio(), ratio);
        QImage expected = premultiplied(ratio == 1 ? picture->image() : picture->image(2.0));
        expected.setDevicePixelRatio(ratio);
        EXPECT_EQ(premultiplied(device), expected);
    }
}
