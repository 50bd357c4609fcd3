/*
 * Checks that JpegHeader::size gives the same answer as decodersJpegSize on JPEGs that Qt's jpeg
 * writer makes in memory and the tests then alter. The alterations are hand-made cases, every
 * frame marker kind, chosen values and cuts at each byte up to the first scan header's end, and
 * seeded random damage. A last test feeds size a reader callback and counts the reads it makes.
 * The helpers encode images, build length-prefixed segments, find markers and insert bytes.
 */
#include "JpegDecoder.h"
#include "formats/JpegHeader.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

// Encodes a one-colour image of the given size and format into memory; progressive asks the writer
// for a progressive scan.
QByteArray jpeg(QSize size, QImage::Format format = QImage::Format_RGB32, bool progressive = false)
{
    QImage image(size, format);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

QByteArray progressiveJpeg(QSize size)
{
    return jpeg(size, QImage::Format_RGB32, true);
}

// The two-byte big-endian length counts itself but not the marker, so a body of "ab" gives 00 04.
QByteArray segment(quint8 marker, const QByteArray& body)
{
    const int length = int(body.size()) + 2;
    return QByteArray("\xff") + char(marker) + char(length >> 8) + char(length & 0xFF) + body;
}

// Offset of the first 0xFF followed by the marker byte, or -1 when there is none.
qsizetype markerAt(const QByteArray& bytes, quint8 marker)
{
    return bytes.indexOf(QByteArray("\xff") + char(marker));
}

// bytes is taken by value, so the caller's array is left as it was.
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
    // From the frame marker, +1 is the marker kind, +3 the length's low byte, +4 the sample
    // precision, +5 the height, +7 the width and +11 the first component's sampling byte, as in
    // the JPEG frame header.
    const qsizetype frame = markerAt(thumbnail, 0xC0);
    // From the scan marker, +5 is the first component selector and +7 the second.
    const qsizetype scan = markerAt(thumbnail, 0xDA);
    ASSERT_GT(frame, 0);
    ASSERT_GT(scan, frame);
    const auto changed = [&thumbnail](qsizetype at, const QByteArray& bytes) {
        return QByteArray(thumbnail).replace(at, bytes.size(), bytes);
    };
    // Puts bytes just before the frame marker, after the segments that precede it.
    const auto before = [&thumbnail, frame](const QByteArray& bytes) { return inserted(thumbnail, frame, bytes); };
    const QByteArray exif = segment(0xE1, "Exif" + QByteArray(3000, '\0'));
    // Everything from the frame marker up to the scan marker, so the segments after the frame come
    // along when it is repeated.
    const QByteArray frameSegment = thumbnail.mid(frame, scan - frame);
    // A Huffman table body: a class-and-slot byte of 0 and sixteen zero counts, so a table with no
    // codes.
    const QByteArray zeros17(17, '\0');
    // The counts give one code of length 1 and none of any other length, followed by its one
    // value, 5.
    const QByteArray oneCode = QByteArray(1, '\0') + char(1) + QByteArray(15, '\0') + char(5);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"a thumbnail", thumbnail},
        {"grey, one component", jpeg({40, 30}, QImage::Format_Grayscale8)},
        {"one pixel", jpeg({1, 1})},
        {"larger than a thumbnail can be", jpeg({20000, 8})},
        {"metadata beyond the first window", inserted(thumbnail, 2, exif)},
        {"fill bytes before a marker", before("\xff\xff\xff")},
        {"a stuffed zero between two segments", before(QByteArray("\xff\x00", 2))},
        {"stray bytes around a stuffed zero", before(QByteArray("\x12\xff\x00\x34\xff\xff\x00", 7))},
        {"a restart marker standing alone", before("\xff\xd0")},
        {"a temporary marker standing alone", before("\xff\x01")},
        {"a line count segment", before(segment(0xDC, QByteArray(2, '\0')))},
        {"an unknown marker", before(segment(0x10, "ab"))},
        {"a reserved marker", before(segment(0xF0, "ab"))},
        {"cut inside the frame header", thumbnail.left(frame + 6)},
        {"cut before the first scan", thumbnail.left(scan)},
        {"cut after the first scan's marker", thumbnail.left(scan + 2)},
        {"cut inside the scan header's last fields", thumbnail.left(scan + 12)},
        {"no start of image", thumbnail.mid(2)},
        {"a second start of image", inserted(thumbnail, 2, "\xff\xd8")},
        {"an end of image before the scan", before("\xff\xd9")},
        {"a scan with no frame", thumbnail.left(frame) + thumbnail.mid(scan)},
        {"two frames", before(frameSegment)},
        {"a frame of height 0", changed(frame + 5, QByteArray(2, '\0'))},
        {"a frame 65500 wide", changed(frame + 7, "\xff\xdc")},
        {"a frame 65501 wide", changed(frame + 7, "\xff\xdd")},
        {"12-bit samples", changed(frame + 4, "\x0c")},
        {"a component sampled five times", changed(frame + 11, "\x51")},
        {"a frame shorter than its components", changed(frame + 3, "\x10")},
        {"a scan naming no component of the frame", changed(scan + 5, "\x09")},
        {"a scan naming a component twice", changed(scan + 7, "\x01")},
        {"a scan naming the components out of order", changed(scan + 5, QByteArray("\x03\x00\x02\x11\x01", 5))},
        {"a segment length below 2", before("\xff\xe2\x00\x01")},
        {"a segment reaching past the end", thumbnail.left(frame) + "\xff\xe2\xff\xff"},
        {"Huffman tables, none", before(segment(0xC4, {}))},
        {"Huffman tables, no codes", before(segment(0xC4, zeros17))},
        {"Huffman tables, a table cut short", before(segment(0xC4, zeros17.left(16)))},
        {"Huffman tables, one code", before(segment(0xC4, oneCode))},
        {"Huffman tables, a value beyond the counts", before(segment(0xC4, oneCode + "x"))},
        {"Huffman tables, more values than the segment", before(segment(0xC4, oneCode.chopped(1)))},
        {"Huffman tables, 272 codes", before(segment(0xC4, '\0' + QByteArray(16, 17) + QByteArray(272, '\0')))},
        {"Huffman tables, AC slot 3", before(segment(0xC4, '\x13' + zeros17.mid(1)))},
        {"Huffman tables, slot 4", before(segment(0xC4, '\x04' + zeros17.mid(1)))},
        {"Huffman tables, class 2", before(segment(0xC4, '\x20' + zeros17.mid(1)))},
        {"quantization tables, none", before(segment(0xDB, {}))},
        {"quantization tables, two", before(segment(0xDB, '\0' + QByteArray(64, 1) + '\x01' + QByteArray(64, 1)))},
        {"quantization tables, half a table", before(segment(0xDB, '\0' + QByteArray(32, 1)))},
        {"quantization tables, a byte too many", before(segment(0xDB, '\0' + QByteArray(65, 1)))},
        {"quantization tables, 16-bit", before(segment(0xDB, '\x10' + QByteArray(128, 1)))},
        {"quantization tables, 16-bit cut to 64 bytes", before(segment(0xDB, '\x10' + QByteArray(64, 1)))},
        {"quantization tables, slot 4", before(segment(0xDB, '\x04' + QByteArray(64, 1)))},
        {"a restart interval", before(segment(0xDD, QByteArray(2, '\0')))},
        {"a restart interval of three bytes", before(segment(0xDD, QByteArray(3, '\0')))},
        {"arithmetic conditioning", before(segment(0xCC, QByteArray("\x00\x10\x10\x05", 4)))},
        {"arithmetic conditioning, slot 32", before(segment(0xCC, "\x20\x10"))},
        {"arithmetic conditioning, bounds crossed", before(segment(0xCC, QByteArray("\x00\x01", 2)))},
        {"arithmetic conditioning, an odd byte", before(segment(0xCC, QByteArray("\x00\x10\x01", 3)))},
        {"not a JPEG", "GIF89a\x01\x00\x01\x00"},
        {"empty", {}},
        {"only the start of image", "\xff\xd8"},
    };
    // Both results are optional sizes, so they must agree on whether there is a size as well as on
    // its value.
    for (const auto& c : cases)
        EXPECT_EQ(JpegHeader::size(c.bytes), decodersJpegSize(c.bytes)) << c.what;
}

// Every frame kind: those the decoder reads give their size, the lossless and
// hierarchical ones none, and the three table markers among them are read as tables.
TEST(JpegHeader, EveryFrameKindAsTheDecoderReadsIt)
{
    const QByteArray thumbnail = jpeg({40, 30});
    const qsizetype frame = markerAt(thumbnail, 0xC0);
    for (int kind = 0xC0; kind <= 0xCF; ++kind) {
        QByteArray bytes = thumbnail;
        // frame + 1 is the marker's kind byte, so the same frame is offered as each marker from
        // 0xC0 to 0xCF in turn.
        bytes[frame + 1] = char(kind);
        EXPECT_EQ(JpegHeader::size(bytes), decodersJpegSize(bytes)) << std::hex << kind;
    }
}

// Damage done at random up to the first scan: bytes set, put in and taken out, markers
// and short segments put in, and now and then the file cut.
QByteArray damaged(QByteArray bytes, QRandomGenerator& random)
{
    // A position from 0 to 13 bytes past the current first scan marker. It is worked out again for
    // each damage because the bytes move; with no scan marker left, markerAt gives -1 and the
    // range is 0 to 12.
    const auto anywhere = [&] { return qsizetype(random.bounded(int(markerAt(bytes, 0xDA) + 14))); };
    for (int damage = random.bounded(1, 5); damage > 0; --damage) {
        const char value = char(random.bounded(256));
        switch (random.bounded(4)) {
        case 0: bytes[anywhere()] = value; break;
        case 1: bytes.insert(anywhere(), value); break;
        case 2: bytes.remove(anywhere(), random.bounded(1, 5)); break;
        // Puts in 0xFF and a random marker byte. Half the time a length of 0 to 19 follows, with a
        // body two bytes shorter, so lengths of 0 and 1 with no body occur too.
        default: {
            const int length = random.bounded(20);
            const QByteArray body(std::max(length - 2, 0), char(random.bounded(256)));
            bytes.insert(anywhere(), QByteArray("\xff") + value
                                         + (random.bounded(2) ? QByteArray(1, '\0') + char(length) + body : ""));
        }
        }
    }
    // One file in eight is then cut to a random length, from empty to whole.
    if (random.bounded(8) == 0)
        bytes.truncate(random.bounded(int(bytes.size()) + 1));
    return bytes;
}

// The header against the decoder over many damaged files: each byte up to the first scan
// set to values that matter to a marker walk, and the file cut at each of them; then
// damage at random, several at once.
TEST(JpegHeader, AgreesWithTheDecoderOverDamagedFiles)
{
    // The decoder's thousands of warnings say nothing here.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio.jpeg.warning=false"));
    // Puts the filter rules back when the test ends, also when an assertion returns early.
    const auto restoreRules = qScopeGuard([] { QLoggingCategory::setFilterRules({}); });
    // A colour baseline picture, a one-component grey one and a progressive one, so different
    // frame kinds and scan headers are walked.
    const QByteArray pictures[] = {jpeg({40, 30}), jpeg({17, 9}, QImage::Format_Grayscale8), progressiveJpeg({33, 20})};
    for (const QByteArray& picture : pictures) {
        // 14 bytes past the scan marker ends a three-component scan header: the 2-byte marker plus
        // a length of 12.
        const qsizetype scanEnd = markerAt(picture, 0xDA) + 14;
        for (qsizetype at = 0; at < scanEnd; ++at) {
            EXPECT_EQ(JpegHeader::size(picture.left(at)), decodersJpegSize(picture.left(at))) << "cut at " << at;
            // Zero, one, four and 0xFF, then the byte with one bit flipped and the byte plus one.
            for (const char value : {'\x00', '\x01', '\x04', '\xff', char(picture[at] ^ 0x10), char(picture[at] + 1)}) {
                QByteArray bytes = picture;
                bytes[at] = value;
                EXPECT_EQ(JpegHeader::size(bytes), decodersJpegSize(bytes))
                    << "at " << at << " set to " << int(quint8(value));
            }
        }
    }
    // A fixed seed damages the files alike on every run, so a failure can be repeated from its
    // printed bytes.
    QRandomGenerator random(74);
    for (int trial = 0; trial < 20000; ++trial) {
        const QByteArray bytes = damaged(pictures[trial % 3], random);
        ASSERT_EQ(JpegHeader::size(bytes), decodersJpegSize(bytes)) << bytes.toHex().toStdString();
    }
}

// A thumbnail's size is had from its first window; a marker further on is reached by
// reading from where it starts, never through everything before it.
TEST(JpegHeader, ReadsOnlyTheMarkers)
{
    const QByteArray thumbnail = jpeg({570, 285});
    // A 60000-byte APP1 segment right after the start of image pushes the frame beyond the first
    // read.
    const QByteArray padded = inserted(thumbnail, 2, segment(0xE1, QByteArray(60000, 'x')));
    for (const auto& [what, bytes, reads] :
         {std::tuple{"a thumbnail", thumbnail, 1}, std::tuple{"large metadata first", padded, 2}}) {
        QList<qint64> offsets;
        // This overload asks a callback for length bytes at offset; here the callback records each
        // offset and serves the bytes from memory.
        const auto size = JpegHeader::size([&](qint64 offset, qint64 length) {
            offsets << offset;
            return std::optional<QByteArray>(bytes.mid(qsizetype(offset), qsizetype(length)));
        });
        EXPECT_EQ(size, QSize(570, 285)) << what;
        // The plain thumbnail takes one read, and two when the large metadata comes first.
        EXPECT_EQ(offsets.size(), reads) << what;
    }
    // A reader that gives nothing leaves no size.
    EXPECT_EQ(JpegHeader::size([](qint64, qint64) { return std::optional<QByteArray>(); }), std::nullopt)
        << "a file that cannot be read";
}
