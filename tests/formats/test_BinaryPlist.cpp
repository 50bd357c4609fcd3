#include "PlistFields.h"
#include "formats/BinaryPlist.h"

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// A binary property list laid out by hand: the objects in order (object n at the
// n-th offset), one-byte offsets and references, root object 0.
struct Layout {
    QList<QByteArray> objects;
    quint8 offsetWidth = 1;
    quint8 referenceWidth = 1;
    quint64 objectCount = 0; // 0: the number of objects
    quint64 root = 0;
    qint64 tableShift = 0; // moves the recorded table position

    QByteArray bytes() const
    {
        QByteArray out("bplist00");
        QList<quint64> offsets;
        for (const QByteArray& object : objects) {
            offsets.append(quint64(out.size()));
            out.append(object);
        }
        const quint64 table = quint64(out.size());
        for (quint64 offset : offsets)
            for (int i = offsetWidth - 1; i >= 0; --i) // a width past 8 bytes is led by zeros
                out.append(char(i < 8 ? quint8(offset >> (8 * i)) : 0));
        out.append(6, '\0');
        out.append(char(offsetWidth));
        out.append(char(referenceWidth));
        const auto put64 = [&](quint64 v) {
            for (int i = 7; i >= 0; --i)
                out.append(char(quint8(v >> (8 * i))));
        };
        put64(objectCount ? objectCount : quint64(objects.size()));
        put64(root);
        put64(table + quint64(tableShift));
        return out;
    }
};

// Two bytes, big-endian: a reference to one of up to 65,536 objects.
QByteArray reference(int number)
{
    return QByteArray(1, char(number >> 8)) + char(number & 0xFF);
}

// The dictionary {"a": X, "b": [[...[X]...]]}: X is a chain of inner arrays ending in
// true, met at depth 1 under "a" and below outer arrays under "b" (X itself with none).
// The keys are stored in that order, or "b" first.
QByteArray sharedNested(int outer, int inner, bool deepFirst = false)
{
    Layout layout;
    layout.referenceWidth = 2;
    layout.offsetWidth = 4;
    const int shared = 3;
    const int deep = outer > 0 ? shared + inner + 1 : shared;
    const QByteArray a = reference(1) + reference(shared);
    const QByteArray b = reference(2) + reference(deep);
    const QByteArray first = deepFirst ? b : a;
    const QByteArray second = deepFirst ? a : b;
    layout.objects = {hex("D2") + first.left(2) + second.left(2) + first.mid(2) + second.mid(2), hex("5161"),
                      hex("5162")};
    for (int level = 1; level <= inner; ++level)
        layout.objects.append(hex("A1") + reference(shared + level));
    layout.objects.append(hex("09"));
    for (int level = 1; level <= outer; ++level)
        layout.objects.append(hex("A1") + reference(level < outer ? deep + level : shared));
    return layout.bytes();
}

// Read field by field, a list gives what the whole read gives: a dictionary exactly
// where read() gives one, and under each key the value read() holds there; whichever
// keys are asked for, so that each value is met both decoded and only checked.
void expectFieldsAgree(const QByteArray& bytes, const std::string& what)
{
    using namespace Qt::Literals::StringLiterals;
    const QVariant whole = BinaryPlist::read(bytes);
    for (const QList<QLatin1StringView>& keys :
         {QList{"a"_L1, "b"_L1, "c"_L1}, QList{"b"_L1}, QList{"c"_L1, "a"_L1}, QList<QLatin1StringView>{}}) {
        const BinaryPlist::Fields fields(bytes, keys);
        const std::string asked = what + ", asked for " + QStringList(keys.begin(), keys.end()).join(',').toStdString();
        ASSERT_EQ(fields.isDictionary(), whole.typeId() == QMetaType::QVariantMap) << asked;
        for (qsizetype i = 0; i < keys.size(); ++i)
            EXPECT_TRUE(agreesWithWholeRead(fields.value(i), whole.toMap().value(keys[i])))
                << asked << ": " << keys[i].data();
    }
}

TEST(BinaryPlist, ReadsHandMadeObjects)
{
    const struct {
        const char* what;
        QList<QByteArray> objects;
        QVariant expected;
    } cases[] = {
        {"utf-16 string with U+0000",
         {hex("6400410000D83DDE00")},
         QStringLiteral("A") + QChar(0) + QStringLiteral("\U0001F600")},
        {"dictionary key with U+0000",
         {hex("D10102"), hex("610000"), hex("09")},
         QVariantMap{{QString(QChar(0)), true}}},
        {"one-byte integer is unsigned", {hex("10FF")}, qint64(255)},
        {"eight-byte integer is signed", {hex("13FFFFFFFFFFFFFFFE")}, qint64(-2)},
        {"sixteen-byte unsigned", {hex("1400000000000000008000000000000000")}, QVariant(quint64(1) << 63)},
        {"sixteen-byte negative", {hex("14FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF")}, qint64(-1)},
        {"four-byte real", {hex("223FC00000")}, 1.5},
        {"long data", {hex("4F100F") + QByteArray(15, 'z')}, QByteArray(15, 'z')},
        {"shared object", {hex("A20101"), hex("5161")}, QVariantList{"a", "a"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BinaryPlist::read(Layout{c.objects}.bytes()), c.expected) << c.what;
}

TEST(BinaryPlist, MalformedInputHasNoValue)
{
    const QByteArray good = Layout{{hex("A10101"), hex("09")}}.bytes();
    ASSERT_TRUE(BinaryPlist::read(good).isValid());

    Layout badOffset{{hex("A10101"), hex("09")}};
    badOffset.tableShift = 2; // the table is read from inside itself
    Layout rootOutside{{hex("09")}};
    rootOutside.root = 1;
    Layout countTooLarge{{hex("09")}};
    countTooLarge.objectCount = quint64(1) << 62;
    Layout zeroWidth{{hex("09")}};
    zeroWidth.referenceWidth = 0;
    Layout wideOffsets{{hex("09")}};
    wideOffsets.offsetWidth = 9;

    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"magic only", "bplist00"},
        {"truncated", good.left(good.size() - 1)},
        {"cut in the objects", good.left(10) + good.right(32)},
        {"offset table overlaps the trailer", badOffset.bytes()},
        {"root outside the objects", rootOutside.bytes()},
        {"object count beyond the bytes", countTooLarge.bytes()},
        {"zero-byte references", zeroWidth.bytes()},
        {"nine-byte offsets", wideOffsets.bytes()},
        {"reference outside the objects", Layout{{hex("A109")}}.bytes()},
        {"array refers to itself", Layout{{hex("A100")}}.bytes()},
        {"two arrays in a cycle", Layout{{hex("A101"), hex("A100")}}.bytes()},
        {"dictionary key that is no string", Layout{{hex("D10101"), hex("09")}}.bytes()},
        {"array count beyond the bytes", Layout{{hex("AF13FFFFFFFFFFFFFFFF01")}}.bytes()},
        {"string longer than the bytes", Layout{{hex("5F1064") + "abc"}}.bytes()},
        {"utf-16 string cut short", Layout{{hex("620041")}}.bytes()},
        {"sixteen-byte integer beyond 64 bits", Layout{{hex("1400000000000000010000000000000000")}}.bytes()},
        {"date that is not a number", Layout{{hex("337FF8000000000000")}}.bytes()},
        {"set", Layout{{hex("C10101"), hex("09")}}.bytes()},
        {"uid", Layout{{hex("8001")}}.bytes()},
        {"null", Layout{{hex("00")}}.bytes()},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(BinaryPlist::read(c.bytes).isValid()) << c.what;
}

TEST(BinaryPlist, NestingIsBounded)
{
    // Each array holds the next; two-byte references reach all of them.
    const auto chain = [](int depth) {
        Layout layout;
        layout.referenceWidth = 2;
        layout.offsetWidth = 4;
        for (int i = 0; i < depth; ++i)
            layout.objects.append(hex("A1")
                                  + QByteArray::fromHex(QByteArray::number(i + 1, 16).rightJustified(4, '0')));
        layout.objects.append(hex("09"));
        return layout.bytes();
    };
    EXPECT_TRUE(BinaryPlist::read(chain(500)).isValid());
    EXPECT_FALSE(BinaryPlist::read(chain(5000)).isValid());
}

// Forty arrays, each holding the next one twice: 2^40 paths to the last, one object
// each. Objects are decoded once, so this reads at once and shares its members.
TEST(BinaryPlist, SharedObjectsAreDecodedOnce)
{
    Layout layout;
    constexpr int levels = 40;
    for (int i = 0; i < levels; ++i)
        layout.objects.append(hex("A2") + QByteArray(2, char(i + 1)));
    layout.objects.append(hex("5161"));
    QVariant v = BinaryPlist::read(layout.bytes());
    ASSERT_TRUE(v.isValid());
    for (int i = 0; i < levels; ++i)
        v = v.toList().at(1);
    EXPECT_EQ(v, QStringLiteral("a"));
}

// Keys repeat in every row of a large domain: equal strings are stored once.
TEST(BinaryPlist, WritesEqualStringsOnce)
{
    QVariantList rows;
    for (int i = 0; i < 1000; ++i)
        rows.append(QVariantMap{{QStringLiteral("Name"), QStringLiteral("same")}, {QStringLiteral("Index"), i}});
    const QByteArray bytes = BinaryPlist::write(rows);
    EXPECT_EQ(BinaryPlist::read(bytes), QVariant(rows));
    EXPECT_EQ(bytes.count("Name"), 1);
    EXPECT_EQ(bytes.count("same"), 1);
}

// A file name's byte that is not UTF-8 is held as a lone low surrogate; other
// programs' readers refuse a property list holding one, wherever it is.
TEST(BinaryPlist, RefusesStringsThatAreNoUnicodeText)
{
    const QString badByte = QStringLiteral("Bad") + QChar(0xDCFF) + QStringLiteral("Name");
    const QString pair = QStringLiteral("A\U0001F600");
    const struct {
        const char* what;
        QVariant value;
        bool written;
    } cases[] = {
        {"a byte that is not UTF-8", badByte, false},
        {"a lone high surrogate", QStringLiteral("a") + QChar(0xD83D), false},
        {"a lone low surrogate first", QString(QChar(0xDE00)) + QStringLiteral("a"), false},
        {"a pair the wrong way round", QString(QChar(0xDE00)) + QChar(0xD83D), false},
        {"in a key", QVariantMap{{badByte, true}}, false},
        {"in a value beside good keys", QVariantMap{{QStringLiteral("A"), 1}, {QStringLiteral("B"), badByte}}, false},
        {"nested in an array in a dictionary",
         QVariantMap{{QStringLiteral("Recent"), QVariantList{QStringLiteral("ok"), badByte}}}, false},
        {"in a string list", QStringList{QStringLiteral("ok"), badByte}, false},
        {"a valid pair", QVariantMap{{pair, QVariantList{pair}}}, true},
    };
    for (const auto& c : cases) {
        QString error;
        const QByteArray bytes = BinaryPlist::write(c.value, &error);
        EXPECT_EQ(!bytes.isEmpty(), c.written) << c.what;
        EXPECT_EQ(error.isEmpty(), c.written) << c.what << ": " << error.toStdString();
        if (c.written) {
            EXPECT_EQ(BinaryPlist::read(bytes), c.value) << c.what;
        }
    }
}

// A file another program left with such a string loses nothing by being read.
TEST(BinaryPlist, ReadsALoneSurrogateAsItIs)
{
    const QVariant read = BinaryPlist::read(Layout{{hex("D10102"), hex("5141"), hex("6300420042DCFF")}}.bytes());
    EXPECT_EQ(read, QVariant(QVariantMap{{QStringLiteral("A"), QStringLiteral("BB") + QChar(0xDCFF)}}));
}

} // namespace

// Fields agree with the whole read however damaged a value no key asked for is.
TEST(BinaryPlist, FieldsAgreeWithTheWholeRead)
{
    Layout shared{{hex("D10102"), hex("5161")}};
    for (int i = 0; i < 40; ++i)
        shared.objects.append(hex("A2") + QByteArray(2, char(i + 3)));
    shared.objects.append(hex("5161"));
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"one key", Layout{{hex("D10102"), hex("5161"), hex("09")}}.bytes()},
        {"a key twice: the last counts", Layout{{hex("D20101020301"), hex("5161"), hex("09"), hex("08")}}.bytes()},
        {"a UTF-16 key", Layout{{hex("D10102"), hex("610061"), hex("09")}}.bytes()},
        {"a UTF-16 key only its low byte matches", Layout{{hex("D10102"), hex("610161"), hex("09")}}.bytes()},
        {"a longer key starting alike", Layout{{hex("D10102"), hex("526162"), hex("09")}}.bytes()},
        {"a longer UTF-16 key starting alike", Layout{{hex("D10102"), hex("6200610062"), hex("09")}}.bytes()},
        {"an array value", Layout{{hex("D10102"), hex("5161"), hex("A20304"), hex("09"), hex("5178")}}.bytes()},
        {"a set beside", Layout{{hex("D201020304"), hex("5161"), hex("5162"), hex("09"), hex("C10103")}}.bytes()},
        {"a cycle beside", Layout{{hex("D201020304"), hex("5161"), hex("5162"), hex("09"), hex("A104")}}.bytes()},
        {"a key that is no string", Layout{{hex("D201020304"), hex("5161"), hex("09"), hex("09"), hex("09")}}.bytes()},
        {"a string beside cut short",
         Layout{{hex("D201020304"), hex("5161"), hex("5162"), hex("09"), hex("5F1064")}}.bytes()},
        {"an array at the root", Layout{{hex("A101"), hex("09")}}.bytes()},
        {"a value shared by two keys",
         Layout{{hex("D201020303"), hex("5161"), hex("5162"), hex("A104"), hex("09")}}.bytes()},
        {"a cycle under a key", Layout{{hex("D10102"), hex("5161"), hex("A103"), hex("A102")}}.bytes()},
        {"a cycle through the root", Layout{{hex("D10102"), hex("5161"), hex("A100")}}.bytes()},
        {"a cycle under a key no one asks for", Layout{{hex("D10102"), hex("517A"), hex("A103"), hex("A102")}}.bytes()},
        {"a value referring past the objects", Layout{{hex("D10109"), hex("5161")}}.bytes()},
        {"offsets read from inside the table", Layout{{hex("D10102"), hex("5161"), hex("09")}, 1, 1, 0, 0, 2}.bytes()},
        {"truncated", Layout{{hex("D10102"), hex("5161"), hex("09")}}.bytes().chopped(1)},
        {"the trailer cut in half", Layout{{hex("D10102"), hex("5161"), hex("09")}}.bytes().chopped(16)},
        {"no trailer", Layout{{hex("D10102"), hex("5161"), hex("09")}}.bytes().chopped(32)},
        {"empty", {}},
    };
    for (const auto& c : cases)
        expectFieldsAgree(c.bytes, c.what);
    EXPECT_TRUE(BinaryPlist::Fields(shared.bytes(), {}).isDictionary())
        << "a member shared by 2^40 paths is checked once";
}

// However its objects are shared, a value nests no deeper than the limit: an object met
// at several depths is taken where it fits at each, in whatever order the keys are stored,
// and the fields agree with the whole read.
TEST(BinaryPlist, SharedObjectsNestAlikeWhereverTheyAreMet)
{
    const struct {
        const char* what;
        QByteArray bytes;
        bool read;
    } cases[] = {
        {"a chain at the limit", sharedNested(0, 511), true},
        {"a chain past the limit", sharedNested(0, 512), false},
        {"met 509 deep, fitting", sharedNested(508, 3), true},
        {"met 509 deep, fitting, the deep path stored first", sharedNested(508, 3, true), true},
        {"met 509 deep, a level too many", sharedNested(508, 4), false},
        {"met 509 deep, a level too many, the deep path stored first", sharedNested(508, 4, true), false},
        {"met at depths 1 and 3, shallow", sharedNested(2, 2), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BinaryPlist::read(c.bytes).isValid(), c.read) << c.what;
        expectFieldsAgree(c.bytes, c.what);
    }
}

// Fields against the whole read over damaged lists: each byte set to values that matter
// to offsets, markers and counts.
TEST(BinaryPlist, FieldsAgreeWithTheWholeReadOverDamagedLists)
{
    const QVariantList shared{QStringLiteral("x"), QVariantMap{{QStringLiteral("c"), 2.5}}};
    const QByteArray lists[] = {
        BinaryPlist::write(QVariantMap{{QStringLiteral("a"), shared},
                                       {QStringLiteral("b"), QVariantList{shared, QByteArray("data")}},
                                       {QStringLiteral("c"), QStringLiteral("t\u00e9xt")}}),
        sharedNested(3, 2),
    };
    for (const QByteArray& list : lists) {
        for (qsizetype at = 0; at < list.size(); ++at) {
            for (const char value : {'\x00', '\x01', '\x0f', '\xff', char(list[at] ^ 0x10), char(list[at] + 1)}) {
                QByteArray bytes = list;
                bytes[at] = value;
                expectFieldsAgree(bytes, "at " + std::to_string(at) + " set to " + std::to_string(quint8(value)));
            }
        }
    }
}
