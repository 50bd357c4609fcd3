#include "formats/AppleDouble.h"

#include "formats/BigEndian.h"

#include <algorithm>

namespace {
constexpr int HeaderSize = 26;      // magic, version, filler, entry count
constexpr int DescriptorSize = 12;  // id, offset, length
constexpr quint32 OldVersion = 0x00010000;
} // namespace

AppleDouble AppleDouble::decode(const QByteArray& bytes)
{
    AppleDouble sidecar;
    const auto magic = BigEndian::read<quint32>(bytes, 0);
    const auto version = BigEndian::read<quint32>(bytes, 4);
    const auto count = BigEndian::read<quint16>(bytes, 24);
    if (!magic || *magic != Magic || !version || (*version != Version && *version != OldVersion)
        || !count)
        return sidecar;
    for (int i = 0; i < *count; ++i) {
        const qsizetype at = HeaderSize + qsizetype(i) * DescriptorSize;
        const auto id = BigEndian::read<quint32>(bytes, at);
        const auto offset = BigEndian::read<quint32>(bytes, at + 4);
        const auto length = BigEndian::read<quint32>(bytes, at + 8);
        if (!id || !offset || !length)
            return AppleDouble();
        if (qint64(*offset) + qint64(*length) > bytes.size() || sidecar.hasEntry(*id))
            continue;
        sidecar.m_entries.append({*id, bytes.mid(*offset, *length)});
    }
    return sidecar;
}

QByteArray AppleDouble::encode() const
{
    QByteArray out;
    BigEndian::append<quint32>(out, Magic);
    BigEndian::append<quint32>(out, Version);
    out.append(16, '\0');
    BigEndian::append<quint16>(out, quint16(m_entries.size()));
    quint32 offset = HeaderSize + DescriptorSize * quint32(m_entries.size());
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

bool AppleDouble::hasEntry(quint32 id) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [id](const Entry& e) { return e.id == id; });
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
    for (Entry& e : m_entries)
        if (e.id == id) {
            e.data = data;
            return;
        }
    if (id == FinderInfoEntry)
        m_entries.prepend({id, data});
    else
        m_entries.append({id, data});
}

QByteArray AppleDouble::finderInfo() const
{
    QByteArray info = entry(FinderInfoEntry).left(FinderInfoSize);
    info.append(FinderInfoSize - info.size(), '\0');
    return info;
}

// A Mac may write a longer entry (extended attributes follow the 32 bytes); what
// follows the Finder info proper is kept.
void AppleDouble::setFinderInfo(const QByteArray& info)
{
    QByteArray fixed = info.left(FinderInfoSize);
    fixed.append(FinderInfoSize - fixed.size(), '\0');
    setEntry(FinderInfoEntry, fixed + entry(FinderInfoEntry).mid(FinderInfoSize));
}

QByteArray AppleDouble::resourceFork() const
{
    return entry(ResourceForkEntry);
}

void AppleDouble::setResourceFork(const QByteArray& fork)
{
    setEntry(ResourceForkEntry, fork);
}

quint16 AppleDouble::finderFlags() const
{
    return BigEndian::read<quint16>(finderInfo(), 8).value_or(0);
}

void AppleDouble::setFinderInfoBytes(int offset, const QByteArray& bytes)
{
    QByteArray info = finderInfo();
    info.replace(offset, bytes.size(), bytes);
    setFinderInfo(info);
}

void AppleDouble::setMacType(const QByteArray& code)
{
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
