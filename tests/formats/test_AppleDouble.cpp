#include "formats/AppleDouble.h"
#include "formats/BigEndian.h"
#include "formats/ResourceMap.h"

#include <QRandomGenerator>
#include <QSet>
#include <gtest/gtest.h>

namespace {
QByteArray hex(const QByteArray& text)
{
    return QByteArray::fromHex(text);
}
} // namespace

// The sidecar laid out by hand: header, two descriptors (Finder info at 50 for
// 32 bytes, resource fork at 82), then the entries.
TEST(AppleDouble, EncodesThePublishedLayout)
{
    AppleDouble sidecar;
    sidecar.setMacType("fdrp");
    sidecar.setMacCreator("MACS");
    sidecar.setFinderFlags(0x8000);
    sidecar.setResourceFork("RSRC");

    const QByteArray expected = hex("00051607"
                                    "00020000")
                              + QByteArray(16, '\0') + hex("0002")
                              + hex("00000009"
                                    "00000032"
                                    "00000020")
                              + hex("00000002"
                                    "00000052"
                                    "00000004")
                              + QByteArray("fdrpMACS") + hex("8000") + QByteArray(22, '\0') + QByteArray("RSRC");
    EXPECT_EQ(sidecar.encode(), expected);

    const AppleDouble back = AppleDouble::decode(expected);
    EXPECT_EQ(back.macType(), "fdrp");
    EXPECT_EQ(back.macCreator(), "MACS");
    EXPECT_EQ(back.finderFlags(), 0x8000);
    EXPECT_EQ(back.resourceFork(), "RSRC");
}

// A Mac writes a longer Finder info entry when the item has extended attributes:
// changing the flags keeps the bytes after the first 32.
TEST(AppleDouble, LongFinderInfoKeepsItsExtraBytes)
{
    const QByteArray extra("xattr-data");
    const QByteArray info = QByteArray("TEXTttxt") + QByteArray(24, '\0') + extra;
    const QByteArray bytes = hex("00051607"
                                 "00020000")
                           + QByteArray(16, '\0') + hex("0001")
                           + hex("00000009"
                                 "00000026")
                           + hex(QByteArray::number(int(info.size()), 16).rightJustified(8, '0')) + info;
    AppleDouble sidecar = AppleDouble::decode(bytes);
    ASSERT_EQ(sidecar.macType(), "TEXT");
    sidecar.setFinderFlags(0x8000);
    sidecar.setMacCreator("MACS");
    const QByteArray written = sidecar.encode();
    EXPECT_EQ(written.size(), bytes.size());
    EXPECT_TRUE(written.endsWith(extra));
    const AppleDouble back = AppleDouble::decode(written);
    EXPECT_EQ(back.finderFlags(), 0x8000);
    EXPECT_EQ(back.macType(), "TEXT");
    EXPECT_EQ(back.macCreator(), "MACS");
}

namespace {

// A sidecar laid out by hand: its header, a descriptor (id, offset, length) for each
// entry, and then the bytes given.
struct Descriptor {
    quint32 id, offset, length;
};
QByteArray laidOut(QList<Descriptor> descriptors, const QByteArray& entries, quint32 version = 0x00020000,
                   char filler = '\0')
{
    QByteArray bytes;
    BigEndian::append<quint32>(bytes, AppleDouble::magicNumber);
    BigEndian::append<quint32>(bytes, version);
    bytes.append(16, filler);
    BigEndian::append<quint16>(bytes, quint16(descriptors.size()));
    for (const Descriptor& d : descriptors)
        for (const quint32 field : {d.id, d.offset, d.length})
            BigEndian::append<quint32>(bytes, field);
    return bytes + entries;
}

// A sidecar of `count` one-byte entries laid out as encode() lays them, their ids
// 1, 2, ...; where `repeated` >= 0, the last entry takes the id of that one.
QByteArray manyEntries(int count, int repeated = -1)
{
    QList<Descriptor> descriptors;
    QByteArray entries;
    const quint32 first = 26 + 12 * count;
    for (int i = 0; i < count; ++i) {
        const bool repeats = i == count - 1 && repeated >= 0;
        descriptors.append({quint32(repeats ? repeated + 1 : i + 1), first + i, 1});
        entries.append(char('a' + i % 26));
    }
    return laidOut(descriptors, entries);
}

} // namespace

// A sidecar is its own encoding exactly where its layout is the one encode() writes:
// anything else decodes to entries that encode otherwise.
TEST(AppleDouble, TellsItsOwnLayoutFromItsBytes)
{
    const QByteArray info(32, 'i');
    const QByteArray fork("RSRC");
    const struct {
        const char* what;
        QByteArray bytes;
        bool canonical;
    } cases[] = {
        {"as encode() lays it out", laidOut({{9, 50, 32}, {2, 82, 4}}, info + fork), true},
        {"no entries", laidOut({}, {}), true},
        {"an empty entry", laidOut({{9, 50, 32}, {2, 82, 0}}, info), true},
        {"the fork first", laidOut({{2, 50, 4}, {9, 54, 32}}, fork + info), true},
        {"the older version", laidOut({{9, 50, 32}, {2, 82, 4}}, info + fork, 0x00010000), false},
        {"a filler that is not zero", laidOut({{9, 50, 32}, {2, 82, 4}}, info + fork, 0x00020000, 'f'), false},
        {"entries in another order than their descriptors", laidOut({{9, 54, 32}, {2, 50, 4}}, fork + info), false},
        {"a gap between entries", laidOut({{9, 50, 32}, {2, 83, 4}}, info + 'x' + fork), false},
        {"bytes after the last entry", laidOut({{9, 50, 32}, {2, 82, 4}}, info + fork + 'x'), false},
        {"an entry past the end", laidOut({{9, 50, 32}, {2, 82, 5}}, info + fork), false},
        {"one id twice", laidOut({{9, 50, 32}, {9, 82, 4}}, info + fork), false},
        {"two entries at one place", laidOut({{9, 50, 4}, {2, 50, 4}}, fork), false},
        {"descriptors cut short", laidOut({{9, 50, 32}, {2, 82, 4}}, {}).left(40), false},
        {"a header cut short", laidOut({}, {}).chopped(1), false},
        {"another magic number", QByteArray(4, 'x') + laidOut({}, {}).mid(4), false},
        {"empty", {}, false},
        {"more entries than a sidecar holds", manyEntries(40), true},
        {"one id twice among many", manyEntries(40, 1), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AppleDouble::isCanonical(c.bytes), c.canonical) << c.what;
        EXPECT_EQ(AppleDouble::decode(c.bytes).encode() == c.bytes, c.canonical) << c.what;
    }
    // Of one id twice, the first entry is read: the fork's id is 2.
    EXPECT_EQ(AppleDouble::decode(manyEntries(40, 1)).resourceFork(), "b");
}

// Resource forks laid out by hand. Resources of one type listed apart are laid out
// together, in their order, data and references alike.
TEST(ResourceMap, EncodesTheResourceManagerLayout)
{
    const struct {
        const char* what;
        QList<ResourceMap::Resource> resources;
        QByteArray header, data, map; // the map after its copy of the header
    } cases[] = {
        {"'alis' 0 without a name holding \"AB\", 'ShvK' 1502 named \"Info\"",
         {{"alis", 0, {}, 0, "AB"}, {"ShvK", 1502, "Info", 0, "0;0"}},
         hex("00000100") + hex("0000010D") + hex("0000000D") + hex("0000004B"),
         hex("00000002") + "AB" + hex("00000003") + "0;0",
         QByteArray(6, '\0') + hex("0000") + hex("001C") + hex("0046") // type list at 28, names at 70
             + hex("0001")                                             // two types
             + QByteArray("alis") + hex("0000") + hex("0012")          // one, references at 18
             + QByteArray("ShvK") + hex("0000") + hex("001E")          // one, references at 30
             + hex("0000") + hex("FFFF") + hex("00000000") + hex("00000000") + hex("05DE") + hex("0000")
             + hex("00000006") + hex("00000000") + hex("04") + "Info"},
        {"'alis' 0 holding \"A\", 'ShvK' 1500 named \"P\" holding \"pw\", 'alis' 1 with attributes 0x20",
         {{"alis", 0, {}, 0, "A"}, {"ShvK", 1500, "P", 0, "pw"}, {"alis", 1, {}, 0x20, "BC"}},
         hex("00000100") + hex("00000111") + hex("00000011") + hex("00000054"),
         hex("00000001") + "A" + hex("00000002") + "BC" + hex("00000002") + "pw",
         QByteArray(6, '\0') + hex("0000") + hex("001C") + hex("0052")       // type list at 28, names at 82
             + hex("0001")                                                   // two types
             + QByteArray("alis") + hex("0001") + hex("0012")                // two, references at 18
             + QByteArray("ShvK") + hex("0000") + hex("002A")                // one, references at 42
             + hex("0000") + hex("FFFF") + hex("00000000") + hex("00000000") // 'alis' 0
             + hex("0001") + hex("FFFF") + hex("20000005") + hex("00000000") // 'alis' 1
             + hex("05DC") + hex("0000") + hex("0000000B") + hex("00000000") // 'ShvK' 1500
             + hex("01") + "P"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResourceMap map;
        for (const ResourceMap::Resource& resource : c.resources)
            map.add(resource);
        const QByteArray expected = c.header + QByteArray(256 - 16, '\0') + c.data + c.header + c.map;
        EXPECT_EQ(map.encode(), expected);

        const ResourceMap back = ResourceMap::decode(expected);
        ASSERT_EQ(back.resources().size(), c.resources.size());
        for (const ResourceMap::Resource& resource : c.resources) {
            const ResourceMap::Resource* found = back.find(resource.type, resource.id);
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->name, resource.name);
            EXPECT_EQ(found->attributes, resource.attributes);
            EXPECT_EQ(found->data, resource.data);
        }
    }
}

TEST(ResourceMap, AddReplacesAndRemoveDrops)
{
    ResourceMap map;
    map.add({"ShvK", 1500, {}, 0, "old"});
    map.add({"ShvK", 1500, {}, 0, "new"});
    EXPECT_EQ(map.resources().size(), 1);
    EXPECT_EQ(map.find("ShvK", 1500)->data, "new");
    EXPECT_TRUE(map.remove("ShvK", 1500));
    EXPECT_FALSE(map.remove("ShvK", 1500));
    EXPECT_TRUE(ResourceMap::decode(map.encode()).isEmpty());
}

// Damaged input reads as empty, never out of range: every truncation of a good
// sidecar and random damage to it.
TEST(AppleDouble, DamagedInputReadsAsNothing)
{
    ResourceMap map;
    map.add({"alis", 0, {}, 0, QByteArray(40, 'x')});
    map.add({"ShvK", 1502, "Info List Row Data", 0, "3;4"});
    AppleDouble sidecar;
    sidecar.setFinderFlags(0x8000);
    sidecar.setResourceFork(map.encode());
    const QByteArray good = sidecar.encode();

    for (qsizetype cut = 0; cut < good.size(); ++cut) {
        const AppleDouble d = AppleDouble::decode(good.left(cut));
        const ResourceMap m = ResourceMap::decode(d.resourceFork());
        for (const auto& r : m.resources())
            EXPECT_LE(r.data.size(), 40);
    }
    QRandomGenerator random(20240611);
    for (int round = 0; round < 3000; ++round) {
        QByteArray bad = good;
        for (int hits = random.bounded(1, 8); hits > 0; --hits)
            bad[random.bounded(int(bad.size()))] = char(random.bounded(256));
        const AppleDouble d = AppleDouble::decode(bad);
        ResourceMap::decode(d.resourceFork());
        ResourceMap::decode(bad.mid(random.bounded(int(bad.size()))));
    }
    EXPECT_TRUE(ResourceMap::decode("not a fork").isEmpty());
    EXPECT_EQ(AppleDouble::decode("garbage").finderFlags(), 0);
}

namespace {

// A fork of the data, type list and reference lists given, laid out as the Resource
// Manager lays one out: the header, the reserved areas, the data, then the map.
QByteArray laidOutFork(const QByteArray& data, const QByteArray& typeList, const QByteArray& refLists)
{
    QByteArray header;
    BigEndian::append<quint32>(header, 256);
    BigEndian::append<quint32>(header, quint32(256 + data.size()));
    BigEndian::append<quint32>(header, quint32(data.size()));
    BigEndian::append<quint32>(header, quint32(28 + typeList.size() + refLists.size()));
    QByteArray map = header + QByteArray(8, '\0');
    BigEndian::append<quint16>(map, 28);
    BigEndian::append<quint16>(map, quint16(28 + typeList.size() + refLists.size()));
    return header + QByteArray(240, '\0') + data + map + typeList + refLists;
}

// A fork laid out by hand with `types` types of `refs` references each, every
// reference to its own 4-byte resource unless the lists or the data are shared.
QByteArray handMadeFork(int types, int refs, bool shareLists, bool shareData, int dataSize = 4)
{
    const int lists = shareLists ? 1 : types;
    const int resources = shareData ? 1 : lists * refs;
    QByteArray data;
    for (int i = 0; i < resources; ++i) {
        BigEndian::append<quint32>(data, quint32(dataSize));
        data.append(dataSize, 'd');
    }
    QByteArray typeList, refLists;
    const int refListsStart = 2 + types * 8;
    BigEndian::append<quint16>(typeList, quint16(types - 1));
    for (int t = 0; t < types; ++t) {
        BigEndian::append<quint32>(typeList, quint32(0x41414141 + t));
        BigEndian::append<quint16>(typeList, quint16(refs - 1));
        BigEndian::append<quint16>(typeList, quint16(refListsStart + (shareLists ? 0 : t * refs * 12)));
    }
    for (int l = 0; l < lists; ++l)
        for (int r = 0; r < refs; ++r) {
            BigEndian::append<qint16>(refLists, qint16(r));
            BigEndian::append<quint16>(refLists, 0xFFFF);
            BigEndian::append<quint32>(refLists, shareData ? 0 : quint32((l * refs + r) * (4 + dataSize)));
            BigEndian::append<quint32>(refLists, 0);
        }
    return laidOutFork(data, typeList, refLists);
}

} // namespace

// Reference lists or data shared between entries would make a small fork decode
// into a huge one (each reference copying the bytes anew): such a fork holds no
// resource. The same layout with separate lists and data decodes whole.
TEST(ResourceMap, SharedReferenceListsOrDataReadAsNoResource)
{
    const struct {
        const char* what;
        QByteArray fork;
        qsizetype resources;
    } cases[] = {
        {"separate lists and data", handMadeFork(300, 3, false, false), 900},
        {"300 types sharing one reference list", handMadeFork(300, 3, true, false), 0},
        {"references sharing one piece of data", handMadeFork(1, 5000, false, true, 1000), 0},
        {"both shared", handMadeFork(2000, 20, true, true, 60000), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResourceMap::decode(c.fork).resources().size(), c.resources) << c.what;
}

namespace {

// A fork of one type, 'ShvK', whose references carry these ids in turn; the data of
// the i-th reference is i as text.
QByteArray forkOfIds(const QList<qint16>& ids)
{
    QByteArray data, refList;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const QByteArray bytes = QByteArray::number(i);
        BigEndian::append<qint16>(refList, ids[i]);
        BigEndian::append<quint16>(refList, 0xFFFF);
        BigEndian::append<quint32>(refList, quint32(data.size()));
        BigEndian::append<quint32>(refList, 0);
        BigEndian::append<quint32>(data, quint32(bytes.size()));
        data.append(bytes);
    }
    QByteArray typeList;
    BigEndian::append<quint16>(typeList, 0);
    typeList.append("ShvK");
    BigEndian::append<quint16>(typeList, quint16(ids.size() - 1));
    BigEndian::append<quint16>(typeList, 10);
    return laidOutFork(data, typeList, refList);
}

QList<qint16> idsUpTo(qint16 last)
{
    QList<qint16> ids;
    for (qint16 id = 0; id <= last; ++id)
        ids << id;
    return ids;
}

} // namespace

// An id listed again replaces the earlier resource in its place, as add does, in a
// short fork and in a long one alike.
TEST(ResourceMap, ARepeatedIdKeepsTheLaterResourceInTheEarlierPlace)
{
    const struct {
        const char* what;
        QList<qint16> ids;
        qsizetype place; // of the resource looked at
        QByteArray data; // its data
    } cases[] = {
        {"no id repeated", {5, 7}, 1, "1"},
        {"the first id repeated last", {5, 7, 5}, 0, "2"},
        {"one id three times", {5, 5, 5}, 0, "2"},
        {"the first of forty repeated last", idsUpTo(39) << 0, 0, "40"},
        {"the last of forty repeated", idsUpTo(39) << 39, 39, "40"},
        {"the second of three repeated after thirty more", QList<qint16>{1, 2, 3} << idsUpTo(40).mid(10) << 2, 1, "34"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<ResourceMap> map = ResourceMap::read(forkOfIds(c.ids));
        ASSERT_TRUE(map);
        const QSet<qint16> distinct(c.ids.begin(), c.ids.end());
        ASSERT_EQ(map->resources().size(), distinct.size());
        const ResourceMap::Resource& looked = map->resources()[c.place];
        EXPECT_EQ(looked.data, c.data);
        EXPECT_EQ(map->find("ShvK", looked.id), &looked);
    }
}
