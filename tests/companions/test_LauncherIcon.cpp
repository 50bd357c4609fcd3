// The launcher's icon: its composition, pixel by pixel, and the icon family file.
#include "TestDir.h"
#include "companions/launcher/LauncherIcon.h"
#include "formats/BigEndian.h"
#include "platform/IcnsFamily.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// Opaque ARGB32 image of one colour, used both as a picture and as a layer whose every pixel is
// known.
QImage solid(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A y-up point of a bitmap.
QColor upward(const QImage& bitmap, int x, int y)
{
    // Callers give y counted up from the bottom row; for a 512-high bitmap, y = 10 reads row 501.
    return bitmap.pixelColor(x, bitmap.height() - 1 - y);
}

// Element types and their data, in file order; empty when the layout is broken.
QList<std::pair<QByteArray, QByteArray>> elements(const QByteArray& file)
{
    QList<std::pair<QByteArray, QByteArray>> found;
    // The file must begin with the "icns" tag, and its big-endian length at offset 4 must equal
    // the byte count, or nothing is returned.
    if (!file.startsWith("icns") || BigEndian::read<quint32>(file, 4) != quint32(file.size()))
        return {};
    // Elements start after the 8-byte file header; each one is a 4-byte type, a 4-byte length that
    // counts that header, then its data.
    for (qsizetype at = 8; at < file.size();) {
        const auto length = BigEndian::read<quint32>(file, at + 4);
        // A length under 8 would not move past its own header, and the 64-bit sum keeps a huge
        // length from wrapping before the bounds test.
        if (!length || *length < 8 || quint64(at) + *length > quint64(file.size()))
            return {};
        found.append({file.mid(at, 4), file.mid(at + 8, *length - 8)});
        at += *length;
    }
    return found;
}

// Reverses the channel packing checked in ChannelPackingTable. A control below 0x80 copies control
// + 1 literal bytes; any other control repeats the next byte control - 0x80 + 3 times, so 0xff
// gives 130 copies.
QByteArray unpack(const QByteArray& packed)
{
    QByteArray bytes;
    for (qsizetype at = 0; at < packed.size();) {
        const auto control = quint8(packed[at++]);
        if (control < 0x80) {
            bytes += packed.mid(at, control + 1);
            at += control + 1;
        } else {
            bytes += QByteArray(control - 0x80 + 3, packed[at++]);
        }
    }
    return bytes;
}

// Three clearly different colours, so each sampled pixel shows which layer it came from.
const QColor backgroundColour(20, 40, 200);
const QColor pictureColour(240, 200, 10);
const QColor rocketColour(200, 30, 30);

LauncherIcon::Layers testLayers()
{
    QImage rocket(512, 512, QImage::Format_ARGB32);
    rocket.fill(Qt::transparent);
    // Only the 32×32 square in rows and columns 480 to 511 is opaque: the bottom-right corner, y 0
    // to 31 counted upward.
    for (int y = 480; y < 512; ++y)
        for (int x = 480; x < 512; ++x)
            rocket.setPixelColor(x, y, rocketColour);
    return {solid(512, 512, backgroundColour), rocket};
}

} // namespace

TEST(LauncherIcon, PictureRectangleAtEverySize)
{
    const struct {
        int size;
        QRect rect;
    } cases[] = {
        {512, {66, 68, 386, 288}}, {256, {33, 34, 193, 144}}, {128, {16, 17, 96, 72}},
        {32, {4, 4, 24, 18}},      {16, {2, 2, 12, 9}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LauncherIcon::pictureRect(c.size), c.rect) << c.size;
}

// The picture fills its rectangle turned 4.5 degrees clockwise about the lower-left
// corner (y up); the background is around it and the rocket over everything.
TEST(LauncherIcon, CompositionPixelByPixel)
{
    // The 40×90 picture has another aspect than the 386×288 rectangle, so it must be stretched to
    // fill it. The sampled points sit on both sides of the tilted edges, so a change to the angle
    // or pivot flips an expected colour.
    const QImage bitmap = LauncherIcon::getBitmapImageRepOnBGOfSize(solid(40, 90, pictureColour), 512, testLayers());
    ASSERT_EQ(bitmap.size(), QSize(512, 512));
    const struct {
        const char* what;
        int x, y; // y up
        QColor colour;
    } cases[] = {
        {"middle of the picture", 260, 210, pictureColour},
        {"below the untilted rectangle, inside the tilted one", 440, 50, pictureColour},
        {"inside the untilted rectangle, outside the tilted one", 70, 350, backgroundColour},
        {"corner far from the picture", 5, 505, backgroundColour},
        {"rocket over the background", 500, 10, rocketColour},
    };
    for (const auto& c : cases)
        EXPECT_EQ(upward(bitmap, c.x, c.y), c.colour) << c.what;
}

TEST(LauncherIcon, TransparentPictureAreasShowThroughToNothing)
{
    // Sized exactly to the 512 rectangle; its left 100 columns are cleared, so x = 110 falls in
    // the cleared strip.
    QImage picture = solid(386, 288, pictureColour);
    for (int y = 0; y < 288; ++y)
        for (int x = 0; x < 100; ++x)
            picture.setPixelColor(x, y, Qt::transparent);
    LauncherIcon::Layers layers = testLayers();
    QImage bitmap = LauncherIcon::getBitmapImageRepOnBGOfSize(picture, 512, layers);
    EXPECT_EQ(upward(bitmap, 110, 220).alpha(), 0) << "the picture's transparency replaces the background";
    EXPECT_EQ(upward(bitmap, 300, 220), pictureColour);

    // A rocket layer that is opaque everywhere must cover every pixel, the cleared strip included.
    layers.rocket.fill(rocketColour);
    bitmap = LauncherIcon::getBitmapImageRepOnBGOfSize(picture, 512, layers);
    EXPECT_EQ(upward(bitmap, 110, 220), rocketColour) << "the rocket is drawn over the transparent area";

    // Default-constructed Layers have nothing to draw, yet the result still has the asked size and
    // a transparent corner.
    const QImage bare = LauncherIcon::getBitmapImageRepOnBGOfSize(picture, 16, {});
    EXPECT_EQ(bare.size(), QSize(16, 16)) << "missing layers are not drawn";
    EXPECT_EQ(bare.pixelColor(0, 0).alpha(), 0);
}

TEST(LauncherIcon, ChannelPackingTable)
{
    const struct {
        const char* what;
        QByteArray channel, packed;
    } cases[] = {
        {"empty", "", ""},
        {"one byte", "a", QByteArray("\x00", 1) + "a"},
        {"two alike stay literal", "aa", QByteArray("\x01", 1) + "aa"},
        {"three alike are a run", "aaa", QByteArray("\x80", 1) + "a"},
        {"literal then run", "abccc", QByteArray("\x01", 1) + "ab" + QByteArray("\x80", 1) + "c"},
        {"longest run", QByteArray(130, 'z'), QByteArray("\xff", 1) + "z"},
        {"run past the longest", QByteArray(131, 'z'), QByteArray("\xff", 1) + "z" + QByteArray("\x00", 1) + "z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IcnsFamily::packChannel(c.channel), c.packed) << c.what;

    QByteArray mixed;
    // Repeats the pattern "three x's, then four other bytes" to mix short runs with literals. The
    // 300-byte run needs three pieces (130 + 130 + 40) and the 129-byte run one; the round trip
    // must give the input back.
    for (int i = 0; i < 1000; ++i)
        mixed += char(i % 7 < 3 ? 'x' : i % 251);
    mixed += QByteArray(300, 'q') + QByteArray(129, 'w');
    EXPECT_EQ(unpack(IcnsFamily::packChannel(mixed)), mixed);
}

TEST(LauncherIcon, IconFileHoldsTheEightElementsInOrder)
{
    TestDir dir;
    const QString bundle = dir.path() + "/Trip.app";
    // Lays out a bundle with the two resource images that Layers::of reads later, as the check on
    // the background below shows.
    QDir().mkpath(bundle + "/Contents/Resources");
    const LauncherBundle launcher(bundle);
    QFile::copy(QStringLiteral(SHV_LAUNCHER_RESOURCES "/iPhotoLibraryIcon512.png"),
                launcher.resource("iPhotoLibraryIcon512.png"));
    QFile::copy(QStringLiteral(SHV_LAUNCHER_RESOURCES "/rocket.png"), launcher.resource("rocket.png"));
    // An icon file with junk content already exists, so it must be replaced by a well-formed one,
    // not appended to.
    QFile old(launcher.iconFile());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an earlier icon");
    old.close();
    QImage picture(300, 200, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    // The left half is opaque green and the right half transparent, so the masks hold both full
    // and zero alpha.
    QPainter(&picture).fillRect(QRect(0, 0, 150, 200), QColor(30, 160, 60));

    ASSERT_TRUE(LauncherIcon::createICNSFileFromImage(picture, launcher));
    QFile file(launcher.iconFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto found = elements(file.readAll());
    QList<QByteArray> types;
    for (const auto& element : found)
        types << element.first;
    // elements() is empty for a broken layout, so a damaged file also fails here.
    EXPECT_EQ(types, (QList<QByteArray>{"ic09", "ic08", "it32", "t8mk", "il32", "l8mk", "is32", "s8mk"}));

    const LauncherIcon::Layers layers = LauncherIcon::Layers::of(launcher);
    ASSERT_FALSE(layers.background.isNull());
    for (const auto& [type, data] : found) {
        // Each element is compared with the composition at the pixel size its type stands for,
        // drawn from the same layers.
        const int size = IcnsFamily::sizeOf(type);
        const QImage expected =
            LauncherIcon::getBitmapImageRepOnBGOfSize(picture, size, layers).convertToFormat(QImage::Format_ARGB32);
        // The "ic" elements hold whole PNG images, so they are compared as decoded images.
        if (type.startsWith("ic")) {
            EXPECT_EQ(QImage::fromData(data, "PNG").convertToFormat(QImage::Format_ARGB32), expected) << type.data();
            continue;
        }
        // Mask elements are raw alpha bytes, one per pixel. Colour elements are packed, and "it32"
        // has 4 bytes before its packed data. The unpacked colour data is planar: all reds, then
        // all greens, then all blues.
        QByteArray plain = type.endsWith("mk") ? data : unpack(type == "it32" ? data.mid(4) : data);
        ASSERT_EQ(plain.size(), size * size * (type.endsWith("mk") ? 1 : 3)) << type.data();
        for (int i = 0; i < size * size; ++i) {
            // The index runs row by row: i % size is the column and i / size the row.
            const QRgb pixel = expected.pixel(i % size, i / size);
            if (type.endsWith("mk")) {
                ASSERT_EQ(quint8(plain[i]), qAlpha(pixel)) << type.data() << " " << i;
            } else {
                ASSERT_EQ(quint8(plain[i]), qRed(pixel)) << type.data() << " " << i;
                ASSERT_EQ(quint8(plain[size * size + i]), qGreen(pixel)) << type.data() << " " << i;
                ASSERT_EQ(quint8(plain[2 * size * size + i]), qBlue(pixel)) << type.data() << " " << i;
            }
        }
    }

    // Qt's own icon-family reader takes the file.
    QImageReader reader(launcher.iconFile(), "icns");
    EXPECT_TRUE(reader.canRead()) << qPrintable(reader.errorString());
    QList<int> widths;
    // Collects the width of every image the reader can decode; each size in LauncherIcon::sizes
    // must be among them.
    for (int i = 0; i < reader.imageCount(); ++i) {
        reader.jumpToImage(i);
        const QImage image = reader.read();
        if (!image.isNull())
            widths << image.width();
    }
    for (int size : LauncherIcon::sizes)
        EXPECT_TRUE(widths.contains(size)) << size;

    const QString icns2png = QStandardPaths::findExecutable("icns2png");
    // An extra check by an outside tool, run only when icns2png is on the PATH: -x extracts the
    // images into the test folder, which must then hold at least one PNG.
    if (!icns2png.isEmpty()) {
        QProcess tool;
        tool.start(icns2png, {"-x", "-o", dir.path(), launcher.iconFile()});
        EXPECT_TRUE(tool.waitForFinished()) << "icns2png";
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().constData();
        EXPECT_FALSE(QDir(dir.path()).entryList({"*.png"}).isEmpty());
    }

    // The composed icon of a holiday photo, for a look by eye.
    QImage photo(400, 300, QImage::Format_RGB32);
    QPainter painter(&photo);
    painter.fillRect(photo.rect(), QColor(120, 180, 240));
    painter.setBrush(QColor(250, 210, 60));
    painter.drawEllipse(QPoint(300, 70), 40, 40);
    painter.setBrush(QColor(60, 150, 70));
    painter.drawEllipse(QRect(-100, 180, 400, 240));
    painter.drawEllipse(QRect(150, 200, 400, 240));
    painter.end();
    // Saves the composition at 512 and 128 into the screenshot folder; nothing is asserted about
    // these images.
    const QString shots = QStringLiteral(SHV_SCREENSHOT_DIR);
    QDir().mkpath(shots);
    for (int size : {512, 128})
        LauncherIcon::getBitmapImageRepOnBGOfSize(photo, size, layers)
            .save(QStringLiteral("%1/launcher-icon-%2.png").arg(shots).arg(size));
}
