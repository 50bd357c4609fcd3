#include "formats/ResourceMap.h"

#include "formats/BigEndian.h"

#include <optional>

namespace {
constexpr quint32 DataStart = 256;      // header plus the reserved system and application areas
constexpr int MapHeaderSize = 28;       // header copy, next-map handle, file ref, attributes, offsets
constexpr int TypeEntrySize = 8;
constexpr int ReferenceSize = 12;
constexpr quint16 NoName = 0xFFFF;

using BigEndian::read;

// Reads the whole fork or nothing: every offset is checked against the bytes.
std::optional<QList<ResourceMap::Resource>> readResources(const QByteArray& fork)
{
    const auto dataOffset = read<quint32>(fork, 0);
    const auto mapOffset = read<quint32>(fork, 4);
    const auto dataLength = read<quint32>(fork, 8);
    const auto mapLength = read<quint32>(fork, 12);
    if (!dataOffset || !mapOffset || !dataLength || !mapLength)
        return std::nullopt;
    if (qint64(*dataOffset) + *dataLength > fork.size() || qint64(*mapOffset) + *mapLength > fork.size()
        || *mapLength < MapHeaderSize)
        return std::nullopt;
    const QByteArray data = fork.mid(*dataOffset, *dataLength);
    const QByteArray map = fork.mid(*mapOffset, *mapLength);
    const auto typeListOffset = read<quint16>(map, 24);
    const auto nameListOffset = read<quint16>(map, 26);
    if (!typeListOffset || !nameListOffset)
        return std::nullopt;
    const auto typeCountMinusOne = read<quint16>(map, *typeListOffset);
    if (!typeCountMinusOne)
        return std::nullopt;

    QList<ResourceMap::Resource> resources;
    const int typeCount = quint16(*typeCountMinusOne + 1);  // 0xFFFF means none
    for (int t = 0; t < typeCount; ++t) {
        const qsizetype typeAt = *typeListOffset + 2 + qsizetype(t) * TypeEntrySize;
        const QByteArray type = map.mid(typeAt, 4);
        const auto countMinusOne = read<quint16>(map, typeAt + 4);
        const auto refListOffset = read<quint16>(map, typeAt + 6);
        if (type.size() != 4 || !countMinusOne || !refListOffset)
            return std::nullopt;
        for (int r = 0; r <= *countMinusOne; ++r) {
            const qsizetype refAt = *typeListOffset + *refListOffset + qsizetype(r) * ReferenceSize;
            const auto id = read<qint16>(map, refAt);
            const auto nameOffset = read<quint16>(map, refAt + 2);
            const auto attrsAndOffset = read<quint32>(map, refAt + 4);
            if (!id || !nameOffset || !attrsAndOffset)
                return std::nullopt;
            ResourceMap::Resource res;
            res.type = type;
            res.id = *id;
            res.attributes = quint8(*attrsAndOffset >> 24);
            const quint32 at = *attrsAndOffset & 0xFFFFFF;
            const auto length = read<quint32>(data, at);
            if (!length || qint64(at) + 4 + *length > data.size())
                return std::nullopt;
            res.data = data.mid(at + 4, *length);
            if (*nameOffset != NoName) {
                const qsizetype nameAt = qsizetype(*nameListOffset) + *nameOffset;
                const auto nameLength = read<quint8>(map, nameAt);
                if (!nameLength || nameAt + 1 + *nameLength > map.size())
                    return std::nullopt;
                res.name = map.mid(nameAt + 1, *nameLength);
            }
            resources.append(res);
        }
    }
    return resources;
}
} // namespace

ResourceMap ResourceMap::decode(const QByteArray& fork)
{
    ResourceMap map;
    if (auto resources = readResources(fork)) {
        for (const Resource& r : *resources)
            map.add(r);
    }
    return map;
}

QByteArray ResourceMap::encode() const
{
    QList<QByteArray> types;
    for (const Resource& r : m_resources)
        if (!types.contains(r.type))
            types.append(r.type);

    QByteArray data, names, typeList, refLists;
    const quint16 refListsStart = quint16(2 + types.size() * TypeEntrySize);
    BigEndian::append<quint16>(typeList, quint16(types.size() - 1));
    for (const QByteArray& type : types) {
        int count = 0;
        const quint16 refListOffset = quint16(refListsStart + refLists.size());
        for (const Resource& r : m_resources) {
            if (r.type != type)
                continue;
            ++count;
            BigEndian::append<qint16>(refLists, r.id);
            if (r.name.isEmpty()) {
                BigEndian::append<quint16>(refLists, NoName);
            } else {
                BigEndian::append<quint16>(refLists, quint16(names.size()));
                names.append(char(quint8(r.name.size())));
                names.append(r.name);
            }
            BigEndian::append<quint32>(refLists, quint32(r.attributes) << 24 | quint32(data.size()));
            BigEndian::append<quint32>(refLists, 0);
            BigEndian::append<quint32>(data, quint32(r.data.size()));
            data.append(r.data);
        }
        typeList.append(type);
        BigEndian::append<quint16>(typeList, quint16(count - 1));
        BigEndian::append<quint16>(typeList, refListOffset);
    }

    const quint32 mapOffset = DataStart + quint32(data.size());
    const quint16 typeListOffset = MapHeaderSize;
    const quint16 nameListOffset = quint16(MapHeaderSize + typeList.size() + refLists.size());
    const quint32 mapLength = nameListOffset + quint32(names.size());

    QByteArray header;
    BigEndian::append<quint32>(header, DataStart);
    BigEndian::append<quint32>(header, mapOffset);
    BigEndian::append<quint32>(header, quint32(data.size()));
    BigEndian::append<quint32>(header, mapLength);

    QByteArray fork = header;
    fork.append(DataStart - header.size(), '\0');
    fork.append(data);
    fork.append(header);
    fork.append(6, '\0');  // next-map handle and file reference
    BigEndian::append<quint16>(fork, 0);  // map attributes
    BigEndian::append<quint16>(fork, typeListOffset);
    BigEndian::append<quint16>(fork, nameListOffset);
    fork.append(typeList);
    fork.append(refLists);
    fork.append(names);
    return fork;
}

const ResourceMap::Resource* ResourceMap::find(const QByteArray& type, qint16 id) const
{
    for (const Resource& r : m_resources)
        if (r.type == type && r.id == id)
            return &r;
    return nullptr;
}

void ResourceMap::add(const Resource& resource)
{
    Resource fixed = resource;
    fixed.type = resource.type.leftJustified(4, ' ', true);
    fixed.name = resource.name.left(255);
    for (Resource& r : m_resources)
        if (r.type == fixed.type && r.id == fixed.id) {
            r = fixed;
            return;
        }
    m_resources.append(fixed);
}

bool ResourceMap::remove(const QByteArray& type, qint16 id)
{
    return m_resources.removeIf([&](const Resource& r) { return r.type == type && r.id == id; }) > 0;
}
