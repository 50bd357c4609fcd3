#include "framework/PixelFile.h"
#include "framework/Picture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QImage sample()
{
    QImage image(3, 2, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(1, 2, 3), qRgb(250, 0, 9), qRgb(0, 128, 255),
                            qRgb(255, 255, 255), qRgb(7, 7, 7), qRgb(0, 0, 0)};
    for (int i = 0; i < 6; ++i)
        image.setPixel(i % 3, i / 3, colours[i]);
    return image;
}

const uchar* bytesOf(const QByteArray& bytes)
{
    return reinterpret_cast<const uchar*>(bytes.constData());
}

} // namespace

// Read from a file, from bytes held in place or from bytes that must be copied (not
// aligned for in-place drawing), the picture is the one written.
TEST(PixelFile, APictureReadsBackAsWritten)
{
    const QByteArray bytes = PixelFile::encode(sample());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.%1").arg(PixelFile::suffix));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    const QByteArray shifted = QByteArray(1, '\0') + bytes;

    EXPECT_EQ(Picture::readImage(path), sample());
    EXPECT_EQ(PixelFile::decode(bytes), sample());
    EXPECT_EQ(PixelFile::view(bytesOf(bytes), bytes.size()), sample());
    EXPECT_EQ(PixelFile::view(bytesOf(shifted) + 1, bytes.size()), sample());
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
