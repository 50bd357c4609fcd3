#include "DoubledPixels.h"
#include "TestDir.h"
#include "formats/PixelFile.h"
#include "framework/AtomicFile.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "framework/Picture.h"

#include <QBuffer>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

int alphaAt(const Picture& pic, int x, int y)
{
    return qAlpha(pic.image().pixel(x, y));
}

// The pixels an image shows, whatever form it keeps them in (an opaque picture's are its
// own, without an alpha channel).
QImage shown(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}

// What is drawn: the mask's grey decides the alpha, and with mode 1 pure white drops out
// whatever the mask says; an opaque pixel keeps its colour.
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
        if (c.alpha == 255) { // an opaque pixel shows the picture's colour as it is
            EXPECT_EQ(pic.image().pixel(1, 1), c.colour)
                << std::hex << c.colour << std::dec << " mask " << c.maskGrey << " mode " << c.mode;
        }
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

namespace {

// Pictures with twins in a folder of their own: an 8 x 8 picture and masks (one 8 x 8,
// two 4 x 4), each twin drawn unlike its picture doubled, so that a mask drawn from its twin
// and one doubled differ.
class PictureTwins : public ::testing::Test {
protected:
    PicturePtr picture() const { return Picture::fromFile(m_dir.filePath("picture.png")); }
    PicturePtr mask() const { return Picture::fromFile(m_dir.filePath("mask.png")); }
    PicturePtr smallMask(const QString& name) const { return Picture::fromFile(m_dir.filePath(name + ".png")); }
    void removeTwins() const
    {
        for (const char* name : {"picture@2x.png", "mask@2x.png"})
            ASSERT_TRUE(QFile::remove(m_dir.filePath(name))) << name;
    }

    void SetUp() override
    {
        write("picture", 8, qRgb(200, 30, 30), qRgb(30, 30, 200));
        write("mask", 8, qRgb(255, 255, 255), qRgb(0, 0, 0));
        write("small", 4, qRgb(100, 100, 100), qRgb(220, 220, 220));
        write("dot", 4, qRgb(40, 40, 40), qRgb(250, 250, 250));
    }

private:
    // The picture of that side in the first colour; its twin the same with a stripe
    // of the second down its middle, one device pixel wide.
    void write(const QString& name, int side, QRgb colour, QRgb stripe)
    {
        QImage plain(side, side, QImage::Format_RGB32);
        plain.fill(colour);
        QImage twin = plain.scaled(plain.size() * 2);
        for (int y = 0; y < twin.height(); ++y)
            twin.setPixel(side, y, stripe);
        ASSERT_TRUE(plain.save(m_dir.filePath(name + ".png")) && twin.save(m_dir.filePath(name + "@2x.png")));
    }

    TestDir m_dir;
};

} // namespace

// However often the mask is drawn (a tree's rows at each build, a padlock at each paint),
// the changes kept for a twin not read yet stay as few as the mask's last state needs, and
// the twin read afterwards shows what a twin read before the changes shows.
TEST_F(PictureTwins, AMaskDrawnAgainAndAgainKeepsOnlyWhatItIs)
{
    const PicturePtr maskPicture = mask();
    const PicturePtr small = smallMask("small");
    const PicturePtr dot = smallMask("dot");
    const struct {
        const char* what;
        int rounds;
        std::function<void(Picture&, int round)> draw;
        std::size_t kept;
    } cases[] = {
        {"a tree's rows built again and again", 3, [&](Picture& p, int) { p.drawIntoMask(*maskPicture); }, 1},
        {"a padlock filled opaque or dimmed at each paint", 100,
         [](Picture& p, int round) { p.fillMask(round % 2 ? QColor(Qt::black) : QColor(160, 160, 160)); }, 1},
        {"two masks side by side", 100,
         [&](Picture& p, int) {
             p.drawIntoMask(*small, 0, 0);
             p.drawIntoMask(*small, 4, 4);
         },
         2},
        {"a mask over a fill", 100,
         [&](Picture& p, int) {
             p.fillMask(Qt::black);
             p.drawIntoMask(*small, 2, 2);
         },
         2},
        {"two masks overlapping", 100,
         [&](Picture& p, int) {
             p.drawIntoMask(*small, 0, 0);
             p.drawIntoMask(*dot, 2, 2);
         },
         2},
        {"a mask drawn outside the picture", 100, [&](Picture& p, int) { p.drawIntoMask(*small, 8, 0); }, 0},
    };
    for (const auto& c : cases) {
        const PicturePtr drawn = picture();
        for (int round = 0; round < c.rounds; ++round)
            c.draw(*drawn, round);
        EXPECT_EQ(drawn->keptTwinMaskChanges(), c.kept) << c.what;

        const PicturePtr twinFirst = picture();
        ASSERT_TRUE(twinFirst->hasTwin()) << c.what;
        c.draw(*twinFirst, c.rounds - 1);
        EXPECT_EQ(twinFirst->keptTwinMaskChanges(), 0u) << c.what;
        EXPECT_EQ(shown(drawn->image(2.0)), shown(twinFirst->image(2.0))) << c.what;
        EXPECT_EQ(shown(drawn->image()), shown(twinFirst->image())) << c.what;
        EXPECT_EQ(drawn->keptTwinMaskChanges(), 0u) << c.what;
    }
}

// A twin is read and unpacked once, for the picture, its copies and every picture it is
// drawn into as a mask: with the files gone after the first reading, all draw as before.
TEST_F(PictureTwins, ATwinIsReadOnce)
{
    const PicturePtr drawn = picture();
    const PicturePtr maskPicture = mask();
    const Picture unreadCopy(*maskPicture);
    drawn->image(2.0);
    drawn->drawIntoMask(*maskPicture);
    const QImage first = drawn->image(2.0).copy();
    ASSERT_FALSE(doubledPixels(first)) << "drawn from the mask's twin";
    removeTwins();

    drawn->fillMask(Qt::black);
    drawn->drawIntoMask(*maskPicture);
    EXPECT_EQ(drawn->image(2.0), first);
    EXPECT_TRUE(unreadCopy.hasTwin());
    EXPECT_EQ(unreadCopy.image(2.0), maskPicture->image(2.0));
}
