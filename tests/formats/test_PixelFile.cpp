#include "formats/PixelFile.h"

#include <gtest/gtest.h>

namespace {

QImage sample()
{
    QImage image(3, 2, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(1, 2, 3),       qRgb(250, 0, 9), qRgb(0, 128, 255),
                            qRgb(255, 255, 255), qRgb(7, 7, 7),   qRgb(0, 0, 0)};
    for (int i = 0; i < 6; ++i)
        image.setPixel(i % 3, i / 3, colours[i]);
    return image;
}

const uchar* bytesOf(const QByteArray& bytes)
{
    return reinterpret_cast<const uchar*>(bytes.constData());
}

} // namespace

// A half-transparent picture: alpha from clear to opaque, over colours that premultiplying
// would change.
QImage translucent()
{
    QImage image(2, 2, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 0, 0, 255));
    image.setPixel(1, 0, qRgba(0, 255, 0, 128));
    image.setPixel(0, 1, qRgba(10, 20, 250, 1));
    image.setPixel(1, 1, qRgba(0, 0, 0, 0));
    return image;
}

// Read from bytes copied, held in place or not aligned for in-place drawing, a picture
// is the one written: an opaque one as opaque colour, any other with its alpha. An
// opaque picture keeps the bytes it had when alpha was not written.
TEST(PixelFile, APictureReadsBackAsWritten)
{
    QImage premultiplied = translucent().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const struct {
        const char* what;
        QImage written;
        QImage read;
    } cases[] = {
        {"opaque", sample(), sample()},
        {"opaque, with an alpha channel", sample().convertToFormat(QImage::Format_ARGB32), sample()},
        {"half transparent", translucent(), translucent()},
        {"half transparent, premultiplied", premultiplied, premultiplied.convertToFormat(QImage::Format_ARGB32)},
    };
    for (const auto& c : cases) {
        const QByteArray bytes = PixelFile::encode(c.written);
        const QByteArray shifted = QByteArray(1, '\0') + bytes;
        EXPECT_EQ(PixelFile::decode(bytes), c.read) << c.what;
        EXPECT_EQ(PixelFile::view(bytesOf(bytes), bytes.size()), c.read) << c.what;
        EXPECT_EQ(PixelFile::view(bytesOf(shifted) + 1, bytes.size()), c.read) << c.what;
    }
    const QByteArray opaque = PixelFile::encode(sample());
    EXPECT_EQ(opaque.mid(12, 4), QByteArray("\x03\x02\x01\xff", 4)) << "0xffRRGGBB, little-endian";
}

// A picture drawn from bytes in place is copied before it changes: the bytes stay.
TEST(PixelFile, AChangedPictureLeavesItsBytesAlone)
{
    const QByteArray bytes = PixelFile::encode(sample());
    const QByteArray before(bytes.constData(), bytes.size());
    QImage image = PixelFile::view(bytesOf(bytes), bytes.size());
    image.fill(Qt::red);
    EXPECT_EQ(bytes, before);
}

TEST(PixelFile, DamagedBytesReadAsNoPicture)
{
    const QByteArray good = PixelFile::encode(sample());
    QByteArray zeroWidth = good;
    zeroWidth[4] = zeroWidth[5] = zeroWidth[6] = zeroWidth[7] = 0;
    QByteArray hugeHeight = good;
    hugeHeight[11] = char(0x7f);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"header only", good.left(12)},
        {"a pixel short", good.chopped(4)},
        {"a byte over", good + 'x'},
        {"another magic", "SHVQ" + good.mid(4)},
        {"no width", zeroWidth},
        {"height past any picture", hugeHeight},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(PixelFile::decode(c.bytes).isNull()) << c.what;
        EXPECT_TRUE(PixelFile::view(bytesOf(c.bytes), c.bytes.size()).isNull()) << c.what;
    }
}
