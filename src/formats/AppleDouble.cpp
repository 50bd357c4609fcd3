/*
 * Reads and writes AppleDouble sidecars, held as a list of id-tagged entries of bytes. decode
 * copies each entry the descriptors name into the list. encode lays out the header, descriptors
 * and entries in list order, with offsets worked out from the sizes. isCanonical tells whether
 * given bytes already have exactly that layout. The Finder info accessors pad the entry to 32
 * bytes and store it through setEntry, which keeps a new Finder info entry at the front of the
 * list.
 */
#include "formats/AppleDouble.h"

#include "formats/BigEndian.h"
#include "formats/KeyPlaces.h"

#include <QtEndian>

namespace {
// 26 = 4 magic + 4 version + 16 filler + 2 count.
constexpr int headerSize = 26;     // magic, version, filler, entry count
constexpr int descriptorSize = 12; // id, offset, length
// decode also accepts this older version, but encode always writes formatVersion.
constexpr quint32 oldFormatVersion = 0x00010000;
} // namespace

AppleDouble AppleDouble::decode(const QByteArray& bytes)
{
    AppleDouble sidecar;
    const auto magic = BigEndian::read<quint32>(bytes, 0);
    const auto version = BigEndian::read<quint32>(bytes, 4);
    const auto count = BigEndian::read<quint16>(bytes, 24);
    // A buffer too short for the header fails these reads and gives an empty sidecar.
    if (!magic || *magic != magicNumber || !version || (*version != formatVersion && *version != oldFormatVersion)
        || !count)
        return sidecar;
    KeyPlaces<quint32> ids;
    for (int i = 0; i < *count; ++i) {
        // Descriptor i starts at 26 + 12·i; for example, descriptor 2 starts at 50.
        const qsizetype at = headerSize + qsizetype(i) * descriptorSize;
        const auto id = BigEndian::read<quint32>(bytes, at);
        const auto offset = BigEndian::read<quint32>(bytes, at + 4);
        const auto length = BigEndian::read<quint32>(bytes, at + 8);
        // A descriptor cut off by the end of the bytes discards every entry, not just this one.
        if (!id || !offset || !length)
            return AppleDouble();
        // The sum is done in qint64, so two large quint32 values cannot wrap. Entries reaching
        // past the end are skipped, and of duplicate ids the first is kept.
        if (qint64(*offset) + qint64(*length) > bytes.size() || ids.placeOf(*id) >= 0)
            continue;
        ids.add(*id);
        sidecar.m_entries.append({*id, QByteArray(bytes.constData() + *offset, *length)});
    }
    return sidecar;
}

QByteArray AppleDouble::encode() const
{
    // For example, two entries of 32 and 100 bytes reserve 26 + 24 + 132 = 182 bytes.
    qsizetype size = headerSize + descriptorSize * m_entries.size();
    for (const Entry& e : m_entries)
        size += e.data.size();
    QByteArray out;
    out.reserve(size);
    BigEndian::append<quint32>(out, magicNumber);
    BigEndian::append<quint32>(out, formatVersion);
    out.append(16, '\0');
    BigEndian::append<quint16>(out, quint16(m_entries.size()));
    // The first entry starts right after the descriptors, and each following offset adds the
    // previous entry's length.
    quint32 offset = headerSize + descriptorSize * quint32(m_entries.size());
    for (const Entry& e : m_entries) {
        BigEndian::append<quint32>(out, e.id);
        BigEndian::append<quint32>(out, offset);
        BigEndian::append<quint32>(out, quint32(e.data.size()));
        offset += quint32(e.data.size());
    }
    for (const Entry& e : m_entries)
        out.append(e.data);
    return out;
}

bool AppleDouble::isCanonical(QByteArrayView bytes)
{
    // Shorter than the header cannot be canonical. This check also keeps the filler slice and
    // count read inside the bytes.
    if (bytes.size() < headerSize)
        return false;
    const auto at = [&bytes](qsizetype offset) { return qFromBigEndian<quint32>(bytes.data() + offset); };
    const QByteArrayView filler = bytes.sliced(8, 16);
    if (at(0) != magicNumber || at(4) != formatVersion || filler.count('\0') != filler.size())
        return false;
    const qsizetype count = qFromBigEndian<quint16>(bytes.data() + 24);
    // Each descriptor must point exactly at the current value of next, so entries are contiguous
    // and in descriptor order, as encode writes them.
    qint64 next = headerSize + count * descriptorSize; // where the next entry must begin
    if (next > bytes.size())
        return false;
    KeyPlaces<quint32> ids;
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype descriptor = headerSize + i * descriptorSize;
        // A repeated id is rejected, because decode would drop it and encode would not give it
        // back.
        if (ids.placeOf(at(descriptor)) >= 0 || at(descriptor + 4) != next)
            return false;
        ids.add(at(descriptor));
        next += at(descriptor + 8);
        if (next > bytes.size())
            return false;
    }
    // Trailing bytes are rejected, since encode never writes any.
    return next == bytes.size();
}

QByteArray AppleDouble::entry(quint32 id) const
{
    for (const Entry& e : m_entries)
        if (e.id == id)
            return e.data;
    return {};
}

// Finder info is kept first, as the Finder itself lays sidecars out.
void AppleDouble::setEntry(quint32 id, const QByteArray& data)
{
    // An existing entry is replaced where it is, keeping its position in the list.
    for (Entry& e : m_entries)
        if (e.id == id) {
            e.data = data;
            return;
        }
    if (id == finderInfoEntry)
        m_entries.prepend({id, data});
    else
        m_entries.append({id, data});
}

QByteArray AppleDouble::finderInfo() const
{
    // A short or missing entry is padded with zeros; for example, a 10-byte entry gives those 10
    // bytes plus 22 zeros.
    QByteArray info = entry(finderInfoEntry).left(finderInfoSize);
    info.append(finderInfoSize - info.size(), '\0');
    return info;
}

// A Mac may write a longer entry (extended attributes follow the 32 bytes); what
// follows the Finder info proper is kept.
void AppleDouble::setFinderInfo(const QByteArray& info)
{
    QByteArray fixed = info.left(finderInfoSize);
    fixed.append(finderInfoSize - fixed.size(), '\0');
    // Whatever the stored entry holds past its first 32 bytes is appended after the new 32.
    setEntry(finderInfoEntry, fixed + entry(finderInfoEntry).mid(finderInfoSize));
}

QByteArray AppleDouble::resourceFork() const
{
    return entry(resourceForkEntry);
}

void AppleDouble::setResourceFork(const QByteArray& fork)
{
    setEntry(resourceForkEntry, fork);
}

quint16 AppleDouble::finderFlags() const
{
    // The flags are bytes 8–9. finderInfo always gives 32 bytes, so the read succeeds.
    return BigEndian::read<quint16>(finderInfo(), 8).value_or(0);
}

void AppleDouble::setFinderInfoBytes(int offset, const QByteArray& bytes)
{
    QByteArray info = finderInfo();
    // Overwrites bytes.size() bytes starting at offset; for example, setFinderFlags overwrites
    // bytes 8 and 9.
    info.replace(offset, bytes.size(), bytes);
    setFinderInfo(info);
}

void AppleDouble::setMacType(const QByteArray& code)
{
    // Codes shorter than 4 bytes are padded with zeros, and longer ones are cut to 4.
    setFinderInfoBytes(0, code.leftJustified(4, '\0', true));
}

void AppleDouble::setMacCreator(const QByteArray& code)
{
    setFinderInfoBytes(4, code.leftJustified(4, '\0', true));
}

void AppleDouble::setFinderFlags(quint16 flags)
{
    QByteArray bytes;
    BigEndian::append<quint16>(bytes, flags);
    setFinderInfoBytes(8, bytes);
}
