#include "formats/JpegHeader.h"

#include <QVarLengthArray>

namespace {

constexpr quint8 startOfImage = 0xD8;
constexpr quint8 endOfImage = 0xD9;
constexpr quint8 startOfScan = 0xDA;
constexpr quint8 huffmanTables = 0xC4;
constexpr quint8 arithmeticTables = 0xCC;
constexpr quint8 quantizationTables = 0xDB;
constexpr quint8 restartInterval = 0xDD;
constexpr quint8 lineCount = 0xDC;
constexpr quint8 comment = 0xFE;
constexpr quint8 temporary = 0x01;
constexpr quint8 stuffedZero = 0x00;

// The decoder's limits: a side, its components, the components one scan names among the
// first of the frame's, its tables.
constexpr int largestSide = 65500;
constexpr int mostComponents = 10;
constexpr int mostScanComponents = 4;
constexpr int tableSlots = 4;
constexpr int arithmeticSlots = 16;

bool inRange(int value, int first, int last)
{
    return value >= first && value <= last;
}

// The frame kinds the decoder reads: baseline, extended and progressive, with Huffman or
// arithmetic coding. The lossless and hierarchical kinds it refuses.
bool isReadFrame(quint8 marker)
{
    return inRange(marker, 0xC0, 0xC2) || inRange(marker, 0xC9, 0xCA);
}

// The bytes as the decoder's source hands them on: the file's, read a window at a time,
// then past its end an end of image ("FF D9") over and over, which a JPEG source inserts
// where a file is cut. A file that cannot be read ends where its read failed.
class Stream {
public:
    explicit Stream(const JpegHeader::ReadAt& read) : m_read(read) {}

    Q_ALWAYS_INLINE quint8 byte()
    {
        const qint64 at = m_at++;
        const qint64 inWindow = at - m_start;
        if (inWindow >= 0 && inWindow < m_window.size()) [[likely]]
            return quint8(m_window.constData()[inWindow]);
        return byteOutsideWindow(at);
    }
    int word()
    {
        const int high = byte();
        return high << 8 | byte();
    }
    void skip(qint64 count) { m_at += count; }
    bool failed() const { return m_failed; }

private:
    quint8 byteOutsideWindow(qint64 at)
    {
        if (m_end < 0)
            load(at);
        if (m_end >= 0 && at >= m_end)
            return (at - m_end) % 2 == 0 ? 0xFF : endOfImage;
        return quint8(m_window.constData()[at - m_start]);
    }
    void load(qint64 at)
    {
        std::optional<QByteArray> read = m_read(at, JpegHeader::window);
        m_failed = !read;
        m_start = at;
        m_window = read ? std::move(*read) : QByteArray();
        if (m_window.size() < JpegHeader::window)
            m_end = at + m_window.size();
    }

    const JpegHeader::ReadAt& m_read;
    qint64 m_at = 0;
    qint64 m_start = 0;
    qint64 m_end = -1; // where the file ends, once a read reached it
    QByteArray m_window;
    bool m_failed = false;
};

// The next marker: anything up to a 0xFF is skipped, then the fill bytes 0xFF before it,
// and a stuffed "FF 00" is no marker.
quint8 nextMarker(Stream& stream)
{
    for (;;) {
        quint8 byte = stream.byte();
        while (byte != 0xFF)
            byte = stream.byte();
        while (byte == 0xFF)
            byte = stream.byte();
        if (byte != stuffedZero)
            return byte;
    }
}

struct Frame {
    QSize size;
    QVarLengthArray<quint8, mostComponents> components; // their identifiers, in order
};

// A frame header (its length first): 8-bit samples, sides of 1 to 65500, one to ten
// components each sampled one to four times each way, and its length that of their fields.
std::optional<Frame> frameHeader(Stream& stream)
{
    const int length = stream.word();
    const quint8 precision = stream.byte();
    const int height = stream.word();
    const int width = stream.word();
    const int count = stream.byte();
    if (precision != 8 || !inRange(height, 1, largestSide) || !inRange(width, 1, largestSide)
        || !inRange(count, 1, mostComponents) || length != 8 + 3 * count)
        return std::nullopt;
    Frame frame{QSize(width, height), {}};
    for (int component = 0; component < count; ++component) {
        frame.components.append(stream.byte());
        const quint8 sampling = stream.byte();
        stream.skip(1); // its quantization table
        if (!inRange(sampling >> 4, 1, 4) || !inRange(sampling & 0x0F, 1, 4))
            return std::nullopt;
    }
    return frame;
}

// A scan header (its length first): one to four components, its length that of their
// fields, each a different one of the frame's. The decoder takes the scan's n-th component
// for the first of the frame's first four, from the n-th on, that has its identifier.
bool isScanHeader(Stream& stream, const Frame& frame)
{
    const int length = stream.word();
    const int count = stream.byte();
    if (count < 1 || count > mostScanComponents || length != 6 + 2 * count)
        return false;
    int named = 0; // the frame's components taken, one bit each
    for (int component = 0; component < count; ++component) {
        const quint8 identifier = stream.byte();
        stream.skip(1); // its tables
        const qsizetype taken = frame.components.indexOf(identifier, component);
        if (taken < 0 || taken >= mostScanComponents || named & 1 << taken)
            return false;
        named |= 1 << taken;
    }
    stream.skip(3); // the spectral selection and the approximation
    return true;
}

// Huffman tables: each a class and slot, sixteen code counts and as many values; the
// counts at most 256 and within the segment, which they fill exactly.
bool isHuffmanTables(Stream& stream)
{
    int left = stream.word() - 2;
    while (left > 16) {
        const quint8 slot = stream.byte() & ~0x10;
        int values = 0;
        for (int length = 0; length < 16; ++length)
            values += stream.byte();
        left -= 17;
        if (values > 256 || values > left || slot >= tableSlots)
            return false;
        stream.skip(values);
        left -= values;
    }
    return left == 0;
}

// Quantization tables: each a precision and slot, then 64 entries of one byte, or of two
// when the precision is not 0; they fill the segment exactly.
bool isQuantizationTables(Stream& stream)
{
    int left = stream.word() - 2;
    while (left > 0) {
        const quint8 table = stream.byte();
        if ((table & 0x0F) >= tableSlots)
            return false;
        const int entries = (table >> 4) == 0 ? 64 : 128;
        stream.skip(entries);
        left -= 1 + entries;
    }
    return left == 0;
}

// Arithmetic conditioning: pairs of a slot (DC below 16, AC from 16 to 31) and a value,
// a DC value's lower bound no greater than its upper; they fill the segment exactly.
bool isArithmeticTables(Stream& stream)
{
    int left = stream.word() - 2;
    while (left > 0) {
        const quint8 slot = stream.byte();
        const quint8 value = stream.byte();
        left -= 2;
        if (slot >= 2 * arithmeticSlots || (slot < arithmeticSlots && (value & 0x0F) > value >> 4))
            return false;
    }
    return left == 0;
}

bool isRestartInterval(Stream& stream)
{
    const bool whole = stream.word() == 4;
    stream.skip(2);
    return whole;
}

void skipSegment(Stream& stream)
{
    // A length below its own two bytes is read as no content.
    stream.skip(std::max(stream.word() - 2, 0));
}

enum class Segment {
    Frame,
    Scan,
    HuffmanTables,
    QuantizationTables,
    ArithmeticTables,
    RestartInterval,
    Skipped, // application data, a comment, a line count: content not looked at
    Alone,   // a restart or temporary marker, with no segment
    Refused,
};

// What the decoder makes of a marker before the first scan: a second start of image, an
// end of image, a frame kind it does not read and an unknown marker end its reading.
Segment segmentOf(quint8 marker)
{
    if (isReadFrame(marker))
        return Segment::Frame;
    if (inRange(marker, 0xE0, 0xEF) || marker == comment || marker == lineCount)
        return Segment::Skipped;
    if (marker == temporary || inRange(marker, 0xD0, 0xD7))
        return Segment::Alone;
    switch (marker) {
    case startOfScan: return Segment::Scan;
    case huffmanTables: return Segment::HuffmanTables;
    case quantizationTables: return Segment::QuantizationTables;
    case arithmeticTables: return Segment::ArithmeticTables;
    case restartInterval: return Segment::RestartInterval;
    default: return Segment::Refused;
    }
}

// The markers walked as the decoder walks them up to the first scan: the frame's size when
// it reads the header whole, none where it refuses it.
std::optional<QSize> walk(Stream& stream)
{
    if (stream.byte() != 0xFF || stream.byte() != startOfImage)
        return std::nullopt;
    std::optional<Frame> frame;
    for (;;) {
        bool whole = true;
        switch (segmentOf(nextMarker(stream))) {
        case Segment::Frame:
            if (frame)
                return std::nullopt;
            frame = frameHeader(stream);
            whole = frame.has_value();
            break;
        case Segment::Scan: return frame && isScanHeader(stream, *frame) ? frame->size : std::optional<QSize>();
        case Segment::HuffmanTables: whole = isHuffmanTables(stream); break;
        case Segment::QuantizationTables: whole = isQuantizationTables(stream); break;
        case Segment::ArithmeticTables: whole = isArithmeticTables(stream); break;
        case Segment::RestartInterval: whole = isRestartInterval(stream); break;
        case Segment::Skipped: skipSegment(stream); break;
        case Segment::Alone: break;
        case Segment::Refused: return std::nullopt;
        }
        if (!whole)
            return std::nullopt;
    }
}

} // namespace

namespace JpegHeader {

std::optional<QSize> size(const ReadAt& read)
{
    Stream stream(read);
    const std::optional<QSize> size = walk(stream);
    return stream.failed() ? std::nullopt : size;
}

std::optional<QSize> size(const QByteArray& bytes)
{
    return size([&bytes](qint64 offset, qint64 length) -> std::optional<QByteArray> {
        return offset < bytes.size() ? bytes.mid(qsizetype(offset), qsizetype(length)) : QByteArray();
    });
}

} // namespace JpegHeader
