#include "formats/JpegHeader.h"

#include <algorithm>

namespace {

constexpr quint8 startOfImage = 0xD8;
constexpr quint8 endOfImage = 0xD9;
constexpr quint8 startOfScan = 0xDA;
constexpr quint8 temporary = 0x01;
constexpr quint8 firstRestart = 0xD0;
constexpr quint8 lastRestart = 0xD7;

// SOF0 to SOF15, less the three markers of that range that are no frame header.
bool isFrameHeader(quint8 marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Markers that stand alone, with no length and no segment.
bool standsAlone(quint8 marker)
{
    return marker == temporary || (marker >= firstRestart && marker <= lastRestart);
}

// The file's bytes through a window that moves forward as the markers are walked.
class Bytes {
public:
    explicit Bytes(const JpegHeader::ReadAt& read) : m_read(read) {}

    std::optional<quint8> at(qint64 offset)
    {
        if (!holds(offset, 1))
            return std::nullopt;
        return quint8(m_window[qsizetype(offset - m_start)]);
    }
    std::optional<quint16> bigEndianAt(qint64 offset)
    {
        const auto high = at(offset);
        const auto low = at(offset + 1);
        if (!high || !low)
            return std::nullopt;
        return quint16(*high << 8 | *low);
    }

private:
    bool holds(qint64 offset, qint64 length)
    {
        if (offset >= m_start && offset + length <= m_start + m_window.size())
            return true;
        if (m_ended && offset >= m_start)
            return false;
        std::optional<QByteArray> read = m_read(offset, JpegHeader::window);
        if (!read)
            return false;
        m_start = offset;
        m_window = std::move(*read);
        m_ended = m_window.size() < JpegHeader::window;
        return length <= m_window.size();
    }

    const JpegHeader::ReadAt& m_read;
    qint64 m_start = 0;
    QByteArray m_window;
    bool m_ended = false;
};

// The picture's size from a frame header's segment at offset (its length first): 8-bit
// samples, its length that of its components' fields, no side and no component count
// zero, at most ten components, each sampled one to four times each way.
std::optional<QSize> frameSize(Bytes& bytes, qint64 offset, quint16 length)
{
    const auto precision = bytes.at(offset + 2);
    const auto height = bytes.bigEndianAt(offset + 3);
    const auto width = bytes.bigEndianAt(offset + 5);
    const auto components = bytes.at(offset + 7);
    if (precision != 8 || !height || !width || !components || *height == 0 || *width == 0 || *components == 0
        || *components > 10 || length != 8 + 3 * *components)
        return std::nullopt;
    for (int component = 0; component < *components; ++component) {
        const auto sampling = bytes.at(offset + 9 + 3 * component);
        const auto isFactor = [](int factor) { return factor >= 1 && factor <= 4; };
        if (!sampling || !isFactor(*sampling >> 4) || !isFactor(*sampling & 0x0F))
            return std::nullopt;
    }
    return QSize(*width, *height);
}

// Whether the scan header at offset (its length first) is whole: one to four
// components, and the length that of their fields.
bool isScanHeader(Bytes& bytes, qint64 offset)
{
    const auto length = bytes.bigEndianAt(offset);
    const auto components = bytes.at(offset + 2);
    return length && components && *components >= 1 && *components <= 4 && *length == 6 + 2 * *components
        && bytes.at(offset + *length - 1);
}

} // namespace

namespace JpegHeader {

std::optional<QSize> size(const ReadAt& read)
{
    Bytes bytes(read);
    if (bytes.at(0) != 0xFF || bytes.at(1) != startOfImage)
        return std::nullopt;
    std::optional<QSize> frame;
    for (qint64 at = 2;;) {
        // Anything up to the next 0xFF is skipped, then the fill bytes 0xFF before a marker.
        while (bytes.at(at).value_or(0xFF) != 0xFF)
            ++at;
        while (bytes.at(at) == 0xFF)
            ++at;
        const std::optional<quint8> marker = bytes.at(at++);
        if (!marker || *marker == endOfImage || *marker == startOfImage)
            return std::nullopt;
        if (*marker == startOfScan)
            return isScanHeader(bytes, at) ? frame : std::nullopt;
        if (standsAlone(*marker))
            continue;
        const std::optional<quint16> length = bytes.bigEndianAt(at);
        if (!length)
            return std::nullopt;
        if (isFrameHeader(*marker)) {
            if (frame)
                return std::nullopt;
            frame = frameSize(bytes, at, *length);
            if (!frame)
                return std::nullopt;
        }
        // A length below its own two bytes is read as no content, as decoders do.
        at += std::max<quint16>(*length, 2);
    }
}

std::optional<QSize> size(const QByteArray& bytes)
{
    return size([&bytes](qint64 offset, qint64 length) -> std::optional<QByteArray> {
        return offset < bytes.size() ? bytes.mid(qsizetype(offset), qsizetype(length)) : QByteArray();
    });
}

} // namespace JpegHeader
