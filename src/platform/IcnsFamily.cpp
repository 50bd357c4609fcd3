/*
 * Builds an .icns byte stream from square bitmaps. setElement looks the type up in the kind table,
 * converts the bitmap to ARGB32 and encodes it as PNG, packed RGB planes or a raw alpha mask, in
 * the order of the calls. encode writes each element as its type, a big-endian length that
 * includes its 8-byte header, and its data, behind an "icns" header whose length covers the whole
 * file.
 */
#include "platform/IcnsFamily.h"

#include "formats/BigEndian.h"
#include "framework/AtomicFile.h"

#include <QBuffer>

namespace {

enum class Encoding { Png, Colour, Mask };

struct ElementKind {
    const char* type;
    int size;
    Encoding encoding;
};

// Each type appears once, so kindOf finds at most one match; a type not listed gets no element and
// a size of 0.
constexpr ElementKind kinds[] = {
    {"ic09", 512, Encoding::Png},   {"ic08", 256, Encoding::Png},   {"it32", 128, Encoding::Colour},
    {"t8mk", 128, Encoding::Mask},  {"il32", 32, Encoding::Colour}, {"l8mk", 32, Encoding::Mask},
    {"is32", 16, Encoding::Colour}, {"s8mk", 16, Encoding::Mask},
};

constexpr int headerSize = 8;
// A literal holds 1 to 128 bytes (count byte 0 to 127), and a run holds 3 to 130 (count byte 0x80
// to 0xFF).
constexpr int longestLiteral = 128;
constexpr int shortestRun = 3;
constexpr int longestRun = 130;

const ElementKind* kindOf(const QByteArray& type)
{
    for (const ElementKind& kind : kinds) {
        if (type == kind.type)
            return &kind;
    }
    return nullptr;
}

QByteArray png(const QImage& bitmap)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bitmap.save(&buffer, "PNG");
    return bytes;
}

// Red, green and blue planes one after the other, each packed; "it32" has four
// zero bytes in front.
QByteArray colour(const QImage& bitmap, const QByteArray& type)
{
    QByteArray planes[3];
    for (int y = 0; y < bitmap.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(bitmap.constScanLine(y));
        for (int x = 0; x < bitmap.width(); ++x) {
            planes[0] += char(qRed(line[x]));
            planes[1] += char(qGreen(line[x]));
            planes[2] += char(qBlue(line[x]));
        }
    }
    QByteArray data = type == "it32" ? QByteArray(4, '\0') : QByteArray();
    for (const QByteArray& plane : planes)
        data += IcnsFamily::packChannel(plane);
    return data;
}

QByteArray mask(const QImage& bitmap)
{
    QByteArray data;
    data.reserve(bitmap.width() * bitmap.height());
    for (int y = 0; y < bitmap.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(bitmap.constScanLine(y));
        for (int x = 0; x < bitmap.width(); ++x)
            data += char(qAlpha(line[x]));
    }
    return data;
}

// Counts the equal bytes that start at at, up to longestRun; for example, "aaab" from 0 gives 3.
int runAt(const QByteArray& bytes, int at)
{
    int run = 1;
    while (at + run < bytes.size() && run < longestRun && bytes[at + run] == bytes[at])
        ++run;
    return run;
}

} // namespace

int IcnsFamily::sizeOf(const QByteArray& type)
{
    const ElementKind* kind = kindOf(type);
    return kind ? kind->size : 0;
}

bool IcnsFamily::setElement(const QByteArray& type, const QImage& bitmap)
{
    const ElementKind* kind = kindOf(type);
    if (!kind || bitmap.size() != QSize(kind->size, kind->size))
        return false;
    // ARGB32 gives one straight, not premultiplied, QRgb per pixel, which is how colour and mask
    // read the scanlines.
    const QImage straight = bitmap.convertToFormat(QImage::Format_ARGB32);
    QByteArray data;
    switch (kind->encoding) {
    case Encoding::Png: data = png(straight); break;
    case Encoding::Colour: data = colour(straight, type); break;
    case Encoding::Mask: data = mask(straight); break;
    }
    m_elements.append({type, data});
    return true;
}

QByteArray IcnsFamily::encode() const
{
    QByteArray body;
    for (const auto& [type, data] : m_elements) {
        body += type;
        BigEndian::append(body, quint32(headerSize + data.size()));
        body += data;
    }
    QByteArray file("icns");
    // The file length counts its own 8-byte header: two elements with 100 and 50 data bytes give 8
    // + 108 + 58 = 174.
    BigEndian::append(file, quint32(headerSize + body.size()));
    return file + body;
}

bool IcnsFamily::write(const QString& path, QString* error) const
{
    return AtomicFile::write(path, encode(), error);
}

QByteArray IcnsFamily::packChannel(const QByteArray& channel)
{
    QByteArray packed;
    int at = 0;
    while (at < channel.size()) {
        const int run = runAt(channel, at);
        if (run >= shortestRun) {
            // A run of 5 becomes 0x82 followed by the byte: 0x80 + 5 - 3.
            packed += char(0x80 + run - shortestRun);
            packed += channel[at];
            at += run;
            continue;
        }
        int end = at;
        // The literal grows until a run of three begins or 128 bytes are taken, so a repeat of
        // only two bytes stays inside it.
        while (end < channel.size() && end - at < longestLiteral && runAt(channel, end) < shortestRun)
            ++end;
        // The count byte is the length minus one: four literal bytes are written as 0x03, then the
        // four bytes.
        packed += char(end - at - 1);
        packed += channel.mid(at, end - at);
        at = end;
    }
    return packed;
}
