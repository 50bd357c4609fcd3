#include "formats/JpegHeader.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

namespace {

QByteArray jpeg(QSize size, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpeg");
    return bytes;
}

// What the JPEG decoder's own header reading says of the bytes.
std::optional<QSize> decodersSize(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    return size.isValid() ? std::optional<QSize>(size) : std::nullopt;
}

QByteArray segment(quint8 marker, const QByteArray& body)
{
    const int length = int(body.size()) + 2;
    return QByteArray("\xff") + char(marker) + char(length >> 8) + char(length & 0xFF) + body;
}

qsizetype markerAt(const QByteArray& bytes, quint8 marker)
{
    return bytes.indexOf(QByteArray("\xff") + char(marker));
}

QByteArray inserted(QByteArray bytes, qsizetype at, const QByteArray& what)
{
    return bytes.insert(at, what);
}

} // namespace

// Whatever the bytes, the header gives the size the decoder reads in them, or none where
// the decoder refuses them.
TEST(JpegHeader, GivesTheDecodersSize)
{
    const QByteArray thumbnail = jpeg({570, 285});
    const qsizetype frame = markerAt(thumbnail, 0xC0);
    const qsizetype scan = markerAt(thumbnail, 0xDA);
    ASSERT_GT(frame, 0);
    ASSERT_GT(scan, frame);
    QByteArray zeroHeight = thumbnail;
    zeroHeight[frame + 5] = 0;
    zeroHeight[frame + 6] = 0;
    QByteArray shortFrame = thumbnail;
    shortFrame[frame + 3] = char(shortFrame[frame + 3] - 1);
    const QByteArray exif = segment(0xE1, "Exif" + QByteArray(3000, '\0'));
    const QByteArray frameSegment = thumbnail.mid(frame, scan - frame);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"a thumbnail", thumbnail},
        {"grey, one component", jpeg({40, 30}, QImage::Format_Grayscale8)},
        {"one pixel", jpeg({1, 1})},
        {"larger than a thumbnail can be", jpeg({20000, 8})},
        {"metadata beyond the first window", inserted(thumbnail, 2, exif)},
        {"fill bytes before a marker", inserted(thumbnail, frame, "\xff\xff\xff")},
        {"a restart marker standing alone", inserted(thumbnail, frame, "\xff\xd0")},
        {"cut inside the frame header", thumbnail.left(frame + 6)},
        {"cut before the first scan", thumbnail.left(scan)},
        {"cut after the first scan's marker", thumbnail.left(scan + 2)},
        {"no start of image", thumbnail.mid(2)},
        {"a second start of image", inserted(thumbnail, 2, "\xff\xd8")},
        {"an end of image before the scan", inserted(thumbnail, frame, "\xff\xd9")},
        {"a scan with no frame", thumbnail.left(frame) + thumbnail.mid(scan)},
        {"two frames", inserted(thumbnail, frame, frameSegment)},
        {"a frame of height 0", zeroHeight},
        {"a frame shorter than its components", shortFrame},
        {"a segment length below 2", inserted(thumbnail, frame, "\xff\xe2\x00\x01")},
        {"a segment reaching past the end", thumbnail.left(frame) + "\xff\xe2\xff\xff"},
        {"not a JPEG", "GIF89a\x01\x00\x01\x00"},
        {"empty", {}},
        {"only the start of image", "\xff\xd8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JpegHeader::size(c.bytes), decodersSize(c.bytes)) << c.what;
}

// A thumbnail's size is had from its first window; a marker further on is reached by
// reading from where it starts, never through everything before it.
TEST(JpegHeader, ReadsOnlyTheMarkers)
{
    const QByteArray thumbnail = jpeg({570, 285});
    const QByteArray padded = inserted(thumbnail, 2, segment(0xE1, QByteArray(60000, 'x')));
    for (const auto& [what, bytes, reads] :
         {std::tuple{"a thumbnail", thumbnail, 1}, std::tuple{"large metadata first", padded, 2}}) {
        QList<qint64> offsets;
        const auto size = JpegHeader::size([&](qint64 offset, qint64 length) {
            offsets << offset;
            return std::optional<QByteArray>(bytes.mid(qsizetype(offset), qsizetype(length)));
        });
        EXPECT_EQ(size, QSize(570, 285)) << what;
        EXPECT_EQ(offsets.size(), reads) << what;
    }
    EXPECT_EQ(JpegHeader::size([](qint64, qint64) { return std::optional<QByteArray>(); }), std::nullopt)
        << "a file that cannot be read";
}
