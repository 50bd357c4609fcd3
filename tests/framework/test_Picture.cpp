#include "TestDir.h"
#include "formats/PixelFile.h"
#include "framework/AtomicFile.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "framework/Picture.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

namespace {

int alphaAt(const Picture& pic, int x, int y)
{
    return qAlpha(pic.image().pixel(x, y));
}

}

// What is drawn: the mask's grey decides the alpha, and with mode 1 pure white drops out
// whatever the mask says.
TEST(Picture, MaskGreyAndWhiteTransparencyMakeTheAlpha)
{
    struct Case {
        QRgb colour;
        int maskGrey; // -1: no mask
        int mode;
        int alpha;
    };
    const Case cases[] = {
        {qRgb(10, 20, 30), -1, 0, 255},    {qRgb(255, 255, 255), -1, 0, 255}, {qRgb(255, 255, 255), -1, 1, 0},
        {qRgb(254, 255, 255), -1, 1, 255}, {qRgb(10, 20, 30), 0, 0, 255},     {qRgb(10, 20, 30), 255, 0, 0},
        {qRgb(10, 20, 30), 128, 0, 127},   {qRgb(255, 255, 255), 0, 1, 0},    {qRgb(10, 20, 30), 64, 1, 191},
    };
    for (const Case& c : cases) {
        Picture pic(2, 2, QColor::fromRgb(c.colour));
        pic.setTransparent(c.mode);
        if (c.maskGrey >= 0)
            pic.fillMask(QColor(c.maskGrey, c.maskGrey, c.maskGrey));
        EXPECT_EQ(alphaAt(pic, 1, 1), c.alpha)
            << std::hex << c.colour << std::dec << " mask " << c.maskGrey << " mode " << c.mode;
    }
}

TEST(Picture, AMaskDrawnInIsSeenByEveryHolder)
{
    const PicturePtr shared = std::make_shared<Picture>(4, 1, Qt::red);
    const PicturePtr otherUser = shared;
    EXPECT_EQ(alphaAt(*otherUser, 0, 0), 255);
    EXPECT_FALSE(shared->hasMask());

    Picture mask(2, 1, Qt::white); // covers only the first two pixels
    shared->drawIntoMask(mask, 1, 0);
    EXPECT_EQ(alphaAt(*otherUser, 0, 0), 255);
    EXPECT_EQ(alphaAt(*otherUser, 1, 0), 0);
    EXPECT_EQ(alphaAt(*otherUser, 2, 0), 0);
    EXPECT_EQ(alphaAt(*otherUser, 3, 0), 255);

    shared->fillMask(Qt::black);
    EXPECT_EQ(alphaAt(*otherUser, 1, 0), 255);
}

// In a common picture format or the program's own, a picture's alpha becomes its mask
// and an opaque one has none.
TEST(Picture, AlphaOfALoadedImageBecomesItsMask)
{
    QImage argb(3, 1, QImage::Format_ARGB32);
    argb.setPixel(0, 0, qRgba(200, 0, 0, 255));
    argb.setPixel(1, 0, qRgba(0, 200, 0, 100));
    argb.setPixel(2, 0, qRgba(0, 0, 0, 0));
    TestDir dir;
    ASSERT_TRUE(argb.save(dir.filePath("a.png")));
    QFile pixels(dir.filePath(QStringLiteral("a.%1").arg(PixelFile::suffix)));
    ASSERT_TRUE(pixels.open(QIODevice::WriteOnly) && pixels.write(PixelFile::encode(argb)) > 0);
    pixels.close();

    for (const QString& path : {dir.filePath("a.png"), pixels.fileName()}) {
        const PicturePtr pic = Picture::fromFile(path);
        ASSERT_NE(pic, nullptr) << qPrintable(path);
        ASSERT_TRUE(pic->hasMask()) << qPrintable(path);
        EXPECT_EQ(qGray(pic->mask().pixel(1, 0)), 155) << qPrintable(path);
        EXPECT_EQ(alphaAt(*pic, 0, 0), 255) << qPrintable(path);
        EXPECT_EQ(alphaAt(*pic, 1, 0), 100) << qPrintable(path);
        EXPECT_EQ(alphaAt(*pic, 2, 0), 0) << qPrintable(path);
        EXPECT_EQ(qRed(pic->pixels().pixel(0, 0)), 200) << qPrintable(path);
    }

    EXPECT_EQ(Picture::fromFile(dir.filePath("missing.png")), nullptr);
}

// A picture in the program's own form reads back as it was written, opaque.
TEST(Picture, APictureInTheProgramsOwnFormReadsBackAsWritten)
{
    QImage opaque(2, 1, QImage::Format_RGB32);
    opaque.setPixel(0, 0, qRgb(1, 2, 3));
    opaque.setPixel(1, 0, qRgb(250, 0, 9));
    TestDir dir;
    const QString path = dir.filePath(QStringLiteral("p.%1").arg(PixelFile::suffix));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(PixelFile::encode(opaque)) > 0);
    file.close();

    EXPECT_EQ(Picture::readImage(path), opaque);
    const PicturePtr pic = Picture::fromFile(path);
    ASSERT_NE(pic, nullptr);
    EXPECT_FALSE(pic->hasMask());
}

TEST(Picture, APictureOfAnyNameReads)
{
    QImage opaque(2, 1, QImage::Format_RGB32);
    opaque.fill(qRgb(1, 2, 3));
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && opaque.save(&buffer, "png"));
    TestDir dir;
    const QString stem = dir.path() + u'/' + FileName::decode("Caf\xE9");
    const QString pixels = stem + QStringLiteral(".%1").arg(PixelFile::suffix);
    ASSERT_TRUE(AtomicFile::write(stem + ".png", png) && AtomicFile::write(pixels, PixelFile::encode(opaque)));

    EXPECT_EQ(Picture::readImage(stem + ".png").convertToFormat(QImage::Format_RGB32), opaque);
    EXPECT_EQ(Picture::readImage(pixels), opaque);
    FileCalls::unlink(stem + ".png"); // which the temporary folder's own removal cannot name
    FileCalls::unlink(pixels);
}
