#include "formats/ResourceMap.h"

#include "formats/BigEndian.h"
#include "formats/KeyPlaces.h"

#include <QVarLengthArray>
#include <algorithm>
#include <numeric>
#include <optional>

namespace {
constexpr quint32 dataStart = 256; // header plus the reserved system and application areas
constexpr int mapHeaderSize = 28;  // header copy, next-map handle, file ref, attributes, offsets
constexpr int typeEntrySize = 8;
constexpr int referenceSize = 12;
constexpr quint16 noName = 0xFFFF;

using BigEndian::read;

// A run of bytes [start, end) that one part of the fork claims.
struct Span {
    qint64 start;
    qint64 end;
    bool operator<(const Span& other) const { return start < other.start; }
};
using Spans = QVarLengthArray<Span, 8>; // a fork holds few types and resources

// Whether no two spans share a byte. A hostile fork points many types at one
// reference list, or many references at one piece of data, to make a small
// file decode into a huge one; a fork the Resource Manager wrote never does.
bool disjoint(Spans& spans)
{
    std::sort(spans.begin(), spans.end());
    for (qsizetype i = 1; i < spans.size(); ++i)
        if (spans[i].start < spans[i - 1].end)
            return false;
    return true;
}

// The key of a resource: its type and id in one number.
quint64 keyOf(const QByteArray& type, qint16 id)
{
    return quint64(*read<quint32>(type, 0)) << 16 | quint16(id);
}

// The resources read so far, each type and id once: a repeated type and id keeps the
// later resource in the earlier one's place, as add does.
class Placed {
public:
    explicit Placed(QList<ResourceMap::Resource>& resources) : m_resources(resources) {}

    void place(ResourceMap::Resource&& resource)
    {
        const quint64 key = keyOf(resource.type, resource.id);
        if (const qsizetype earlier = m_keys.placeOf(key); earlier >= 0) {
            m_resources[earlier] = std::move(resource);
            return;
        }
        m_keys.add(key);
        m_resources.append(std::move(resource));
    }

private:
    QList<ResourceMap::Resource>& m_resources;
    KeyPlaces<quint64> m_keys; // of the resources, at their places
};

// Reads the whole fork or nothing: every offset is checked against the bytes, the
// reference lists and the data of the resources may not overlap, and what is
// decoded is never larger than the fork.
bool readResources(const QByteArray& fork, QList<ResourceMap::Resource>& resources)
{
    const auto dataOffset = read<quint32>(fork, 0);
    const auto mapOffset = read<quint32>(fork, 4);
    const auto dataLength = read<quint32>(fork, 8);
    const auto mapLength = read<quint32>(fork, 12);
    if (!dataOffset || !mapOffset || !dataLength || !mapLength)
        return false;
    if (qint64(*dataOffset) + *dataLength > fork.size() || qint64(*mapOffset) + *mapLength > fork.size()
        || *mapLength < mapHeaderSize)
        return false;
    const QByteArray data = QByteArray::fromRawData(fork.constData() + *dataOffset, *dataLength);
    const QByteArray map = QByteArray::fromRawData(fork.constData() + *mapOffset, *mapLength);
    const auto typeListOffset = read<quint16>(map, 24);
    const auto nameListOffset = read<quint16>(map, 26);
    if (!typeListOffset || !nameListOffset)
        return false;
    const auto typeCountMinusOne = read<quint16>(map, *typeListOffset);
    if (!typeCountMinusOne)
        return false;

    // The type list first: its reference lists must not overlap, which bounds the
    // references to what the map can hold before any of them is read.
    struct TypeEntry {
        QByteArray type;
        Span references;
    };
    QVarLengthArray<TypeEntry, 8> types;
    Spans referenceLists;
    const int typeCount = quint16(*typeCountMinusOne + 1); // 0xFFFF means none
    for (int t = 0; t < typeCount; ++t) {
        const qsizetype typeAt = *typeListOffset + 2 + qsizetype(t) * typeEntrySize;
        const auto countMinusOne = read<quint16>(map, typeAt + 4);
        const auto refListOffset = read<quint16>(map, typeAt + 6);
        if (!countMinusOne || !refListOffset)
            return false;
        const qsizetype listAt = *typeListOffset + *refListOffset;
        const qsizetype listEnd = listAt + qsizetype(*countMinusOne + 1) * referenceSize;
        if (listEnd > map.size())
            return false;
        types.append({QByteArray(map.constData() + typeAt, 4), {listAt, listEnd}});
        referenceLists.append({listAt, listEnd});
    }
    if (!disjoint(referenceLists))
        return false;

    // Exactly as many as listed: a list of entries keeps every entry's map.
    resources.reserve(
        std::accumulate(referenceLists.begin(), referenceLists.end(), qsizetype(0),
                        [](qsizetype sum, const Span& list) { return sum + (list.end - list.start) / referenceSize; }));
    Placed placed(resources);
    Spans dataRuns;
    qint64 decodedSize = 0;
    for (const TypeEntry& entry : types) {
        for (qsizetype refAt = entry.references.start; refAt < entry.references.end; refAt += referenceSize) {
            const quint32 attrsAndOffset = *read<quint32>(map, refAt + 4);
            const quint32 at = attrsAndOffset & 0xFFFFFF;
            const auto length = read<quint32>(data, at);
            if (!length || qint64(at) + 4 + *length > data.size())
                return false;
            dataRuns.append({at, qint64(at) + 4 + *length});
            decodedSize += *length;
            if (decodedSize > fork.size())
                return false;
            ResourceMap::Resource res;
            res.type = entry.type;
            res.id = *read<qint16>(map, refAt);
            res.attributes = quint8(attrsAndOffset >> 24);
            res.data = QByteArray(data.constData() + at + 4, *length);
            const quint16 nameOffset = *read<quint16>(map, refAt + 2);
            if (nameOffset != noName) {
                const qsizetype nameAt = qsizetype(*nameListOffset) + nameOffset;
                const auto nameLength = read<quint8>(map, nameAt);
                if (!nameLength || nameAt + 1 + *nameLength > map.size())
                    return false;
                res.name = QByteArray(map.constData() + nameAt + 1, *nameLength);
            }
            placed.place(std::move(res));
        }
    }
    return disjoint(dataRuns);
}
} // namespace

ResourceMap ResourceMap::decode(const QByteArray& fork)
{
    return read(fork).value_or(ResourceMap());
}

std::optional<ResourceMap> ResourceMap::read(const QByteArray& fork)
{
    ResourceMap map;
    if (!fork.isEmpty() && !readResources(fork, map.m_resources))
        return std::nullopt;
    return map;
}

QByteArray ResourceMap::encode() const
{
    // The resources as they are laid out: by type, the types in the order they first
    // come, each type's resources in theirs. Type t's run is [typeStart[t], typeStart[t + 1]).
    QVarLengthArray<const QByteArray*, 8> types;
    QVarLengthArray<qsizetype, 16> typeOf(m_resources.size());
    qsizetype typeBytes = 0, dataSize = 0, namesSize = 0;
    for (qsizetype i = 0; i < m_resources.size(); ++i) {
        const Resource& r = m_resources[i];
        const auto known = std::find_if(types.cbegin(), types.cend(),
                                        [&r](const QByteArray* type) { return *type == r.type; });
        typeOf[i] = known - types.cbegin();
        if (known == types.cend()) {
            types.append(&r.type);
            typeBytes += r.type.size();
        }
        dataSize += 4 + r.data.size();
        if (!r.name.isEmpty())
            namesSize += 1 + r.name.size();
    }
    QVarLengthArray<qsizetype, 8> typeStart(types.size() + 1);
    std::fill(typeStart.begin(), typeStart.end(), 0);
    for (const qsizetype type : typeOf)
        ++typeStart[type + 1];
    std::partial_sum(typeStart.cbegin(), typeStart.cend(), typeStart.begin());
    QVarLengthArray<const Resource*, 16> laidOut(m_resources.size());
    QVarLengthArray<qsizetype, 8> nextOfType(typeStart.cbegin(), typeStart.cend() - 1);
    for (qsizetype i = 0; i < m_resources.size(); ++i)
        laidOut[nextOfType[typeOf[i]]++] = &m_resources[i];

    const quint32 mapOffset = dataStart + quint32(dataSize);
    const quint16 typeListOffset = mapHeaderSize;
    const qsizetype typeListSize = 2 + typeBytes + 4 * types.size();
    const quint16 nameListOffset = quint16(mapHeaderSize + typeListSize + m_resources.size() * referenceSize);
    const quint32 mapLength = nameListOffset + quint32(namesSize);

    // Written straight into one block of the fork's size.
    QByteArray fork(qsizetype(mapOffset) + mapLength, Qt::Uninitialized);
    char* at = fork.data();
    const auto put = [&at](const QByteArray& bytes) { at = std::copy(bytes.cbegin(), bytes.cend(), at); };
    const auto putZeros = [&at](qsizetype count) { at = std::fill_n(at, count, '\0'); };
    const auto putHeader = [&] {
        for (const quint32 field : {dataStart, mapOffset, quint32(dataSize), mapLength})
            at = BigEndian::put<quint32>(at, field);
    };
    putHeader();
    putZeros(dataStart - 16);
    for (const Resource* r : laidOut) {
        at = BigEndian::put<quint32>(at, quint32(r->data.size()));
        put(r->data);
    }
    putHeader();
    putZeros(6);                         // next-map handle and file reference
    at = BigEndian::put<quint16>(at, 0); // map attributes
    at = BigEndian::put<quint16>(at, typeListOffset);
    at = BigEndian::put<quint16>(at, nameListOffset);
    at = BigEndian::put<quint16>(at, quint16(types.size() - 1));
    const quint16 refListsStart = quint16(2 + types.size() * typeEntrySize);
    for (qsizetype t = 0; t < types.size(); ++t) {
        put(*types[t]);
        at = BigEndian::put<quint16>(at, quint16(typeStart[t + 1] - typeStart[t] - 1));
        at = BigEndian::put<quint16>(at, quint16(refListsStart + typeStart[t] * referenceSize));
    }
    quint32 dataAt = 0;
    quint16 nameAt = 0;
    for (const Resource* r : laidOut) {
        at = BigEndian::put<qint16>(at, r->id);
        at = BigEndian::put<quint16>(at, r->name.isEmpty() ? noName : nameAt);
        if (!r->name.isEmpty())
            nameAt = quint16(nameAt + 1 + r->name.size());
        at = BigEndian::put<quint32>(at, quint32(r->attributes) << 24 | dataAt);
        at = BigEndian::put<quint32>(at, 0);
        dataAt += 4 + quint32(r->data.size());
    }
    for (const Resource* r : laidOut) {
        if (r->name.isEmpty())
            continue;
        at = BigEndian::put<quint8>(at, quint8(r->name.size()));
        put(r->name);
    }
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
