// The XML reader and the album data load against libplist's XML reader, as the
// reference, over generated documents and a table of odd ones.
#include "PlistFixtures.h"
#include "QtPrinters.h"
#include "TestHome.h"

#include "formats/PlistXmlReader.h"
#include "libinfo/MainModuleAlbumData.h"
#include "libinfo/PlistValue.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// libplist's tree of one document, freed with it.
class Reference {
public:
    // m_root starts null, so when the reference sets no root the document compares as no value.
    explicit Reference(const QByteArray& xml) { plist_from_xml(xml.constData(), uint32_t(xml.size()), &m_root); }
    ~Reference() { plist_free(m_root); }
    // Not copyable, so the tree is freed once.
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;
    plist_t root() const { return m_root; }

private:
    plist_t m_root = nullptr;
};

// A string libplist hands over, freed with it.
class Owned {
public:
    // A value never set is freed as a null pointer, which std::free ignores.
    ~Owned() { std::free(value); }
    char* value = nullptr;
};

// Our value at path against libplist's; the first difference found, or empty.
QString difference(const PlistValue& ours, plist_t theirs, const QString& path = QStringLiteral("root"));

// Sizes are compared first, so a key only ours has shows as a count difference; then each of the
// reference's keys is looked up in ours by name.
QString differenceInDictionary(const PlistDictionary& ours, plist_t theirs, const QString& path)
{
    if (quint32(ours.count()) != plist_dict_get_size(theirs))
        return path + QStringLiteral(": %1 keys, the reference %2").arg(ours.count()).arg(plist_dict_get_size(theirs));
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(theirs, &it);
    QString found;
    for (;;) {
        // key is freed at the end of each pass, after its name has been copied into a QString.
        Owned key;
        plist_t value = nullptr;
        plist_dict_next_item(theirs, it, &key.value, &value);
        // A null value marks the end of the reference's entries; the loop also stops once a
        // difference is found.
        if (!value || !found.isEmpty())
            break;
        const QString name = QString::fromUtf8(key.value);
        found = difference(ours.value(name), value, path + u'/' + name);
    }
    // The iterator is released with std::free after the walk.
    std::free(it);
    return found;
}

QString differenceInArray(const PlistArray& ours, plist_t theirs, const QString& path)
{
    // Sizes first, then items in order, stopping at the first difference.
    if (quint32(ours.count()) != plist_array_get_size(theirs))
        return path
             + QStringLiteral(": %1 items, the reference %2").arg(ours.count()).arg(plist_array_get_size(theirs));
    for (int i = 0; i < ours.count(); ++i) {
        const QString found = difference(ours.at(i), plist_array_get_item(theirs, quint32(i)),
                                         path + u'/' + QString::number(i));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

// libplist keeps every integer as 64 unsigned bits, a negative one as its two's complement.
bool sameInteger(const PlistValue& ours, plist_t theirs)
{
    // A negative integer matches through the cast, -1 becoming 0xFFFFFFFFFFFFFFFF. Our reader
    // clamps an integer above the signed range to the qint64 maximum, so when that maximum comes
    // with a doubleValue over 2^63 the doubles are compared instead: 18446744073709551615 then
    // matches the reference's double(value).
    uint64_t value = 0;
    plist_get_uint_val(theirs, &value);
    const bool aboveSigned = ours.integerValue() == std::numeric_limits<qint64>::max() && ours.doubleValue() > 0x1p63;
    return aboveSigned ? ours.doubleValue() == double(value) : quint64(ours.integerValue()) == value;
}

bool sameScalar(const PlistValue& ours, plist_t theirs)
{
    switch (ours.kind()) {
    case PlistKind::String: {
        Owned text;
        plist_get_string_val(theirs, &text.value);
        // The reference's text is UTF-8, decoded before comparing.
        return ours.text() == QString::fromUtf8(text.value);
    }
    case PlistKind::Number: {
        if (!ours.isFloating())
            return sameInteger(ours, theirs);
        double value = 0;
        plist_get_real_val(theirs, &value);
        // Two NaNs count as the same value, though they never compare equal.
        return ours.doubleValue() == value || (std::isnan(ours.doubleValue()) && std::isnan(value));
    }
    case PlistKind::Boolean: {
        uint8_t value = 0;
        plist_get_bool_val(theirs, &value);
        return ours.boolValue() == bool(value);
    }
    case PlistKind::Date: {
        // The reference counts dates in seconds from 2001-01-01 UTC, 978307200 seconds after the
        // Unix epoch, so ours is shifted by that; its microseconds must be zero.
        constexpr qint64 from1970To2001 = 978307200;
        int32_t seconds = 0;
        int32_t micro = 0;
        plist_get_date_val(theirs, &seconds, &micro);
        return ours.dateValue().toSecsSinceEpoch() - from1970To2001 == seconds && micro == 0;
    }
    case PlistKind::Data: {
        Owned bytes;
        uint64_t length = 0;
        plist_get_data_val(theirs, &bytes.value, &length);
        return ours.dataValue() == QByteArray(bytes.value, qsizetype(length));
    }
    default: return false;
    }
}

// A number maps to PLIST_REAL or PLIST_UINT by isFloating; PLIST_NONE is returned for a kind
// outside the enum.
plist_type referenceKind(PlistKind kind, bool floating)
{
    switch (kind) {
    case PlistKind::Dictionary: return PLIST_DICT;
    case PlistKind::Array: return PLIST_ARRAY;
    case PlistKind::String: return PLIST_STRING;
    case PlistKind::Number: return floating ? PLIST_REAL : PLIST_UINT;
    case PlistKind::Boolean: return PLIST_BOOLEAN;
    case PlistKind::Date: return PLIST_DATE;
    case PlistKind::Data: return PLIST_DATA;
    }
    return PLIST_NONE;
}

QString difference(const PlistValue& ours, plist_t theirs, const QString& path)
{
    // Two nils agree; a nil on one side only is a difference.
    if (ours.isNil() || !theirs)
        return ours.isNil() == !theirs ? QString() : path + QStringLiteral(": only one reader gives a value");
    if (referenceKind(ours.kind(), ours.isFloating()) != plist_get_node_type(theirs))
        return path + QStringLiteral(": another kind");
    switch (ours.kind()) {
    case PlistKind::Dictionary: return differenceInDictionary(ours.toDictionary(), theirs, path);
    case PlistKind::Array: return differenceInArray(ours.toArray(), theirs, path);
    default: return sameScalar(ours, theirs) ? QString() : path + QStringLiteral(": another value");
    }
}

// Reads the same bytes with both readers and gives the first difference, empty when they agree,
// including when both refuse.
QString differenceFromReference(const QByteArray& xml)
{
    const Reference reference(xml);
    return difference(PlistValue::rootOf(PlistXmlReader::parse(xml)), reference.root());
}

// ---- Generated documents ----

// A random document of every kind of value, written as the photo applications write
// theirs and with what they do not write but the format allows: entities, character
// references, CDATA sections, comments, empty elements, deep nesting.
class Generator {
public:
    // One seed gives one document, so a failing seed can be rerun.
    explicit Generator(quint32 seed) : m_random(seed) {}

    // A root dictionary of that many keys; each value holds about eight on average.
    QByteArray document(int keys)
    {
        // Read by dictionary at depth 1 only; nested dictionaries pick their own size.
        m_rootKeys = keys;
        return plist(dictionary(1));
    }

private:
    int pick(int n) { return int(m_random.bounded(n)); }

    // pick(20) is 0 one time in 20, so about one indent in 20 carries a comment.
    QByteArray indent(int depth) { return '\n' + QByteArray(depth, '\t') + (pick(20) ? "" : "<!-- note -->"); }

    QByteArray text()
    {
        static const char* const pieces[] = {"Holiday",
                                             " ",
                                             "Café",
                                             "写真",
                                             "Ωμέγα",
                                             "&amp;",
                                             "&lt;",
                                             "&gt;",
                                             "&quot;",
                                             "&apos;",
                                             "&#233;",
                                             "&#x1F600;",
                                             "&#65;",
                                             "<![CDATA[<b> & ]]>",
                                             "]",
                                             "\t",
                                             "\n",
                                             "2009",
                                             "/Users/jo/Pictures"};
        QByteArray out;
        // Zero to four pieces, so a text may be empty.
        for (int n = pick(5); n > 0; --n)
            out += pieces[pick(int(std::size(pieces)))];
        return out;
    }

    QByteArray scalar()
    {
        // Nine choices, with case 0 and the default both strings, so strings come four times in
        // nine.
        switch (pick(9)) {
        case 0:
            return pick(4) ? "<string>" + text() + "</string>"
                           : QByteArray(pick(2) ? "<string/>" : "<string></string>");
        case 1: {
            static const char* const edges[] = {
                "0", "-1", "9223372036854775807", "-9223372036854775808", "18446744073709551615", "+12"};
            // Three times in four a random 64-bit integer shifted right by 0 to 63 bits, spreading
            // magnitudes; otherwise an edge, 18446744073709551615 lying above the signed range.
            const QByteArray value = pick(4) ? QByteArray::number(qint64(m_random.generate64()) >> pick(64))
                                             : QByteArray(edges[pick(6)]);
            return "<integer>" + value + "</integer>";
        }
        case 2: {
            // A value in plus or minus 0.5 times 10 to a power from -20 to 19; 17 significant
            // digits let the text read back as the same double.
            const double value = (m_random.generateDouble() - 0.5) * std::pow(10.0, pick(40) - 20);
            return "<real>" + QByteArray::number(value, pick(2) ? 'g' : 'e', 17) + "</real>";
        }
        case 3: return pick(2) ? "<true/>" : "<false/>";
        case 4: {
            // Seconds from -600000000 to 2399999999 after 1970 in UTC, so every date has whole
            // seconds.
            const QDateTime when = QDateTime::fromSecsSinceEpoch(qint64(m_random.bounded(3000000000u)) - 600000000,
                                                                 Qt::UTC);
            return "<date>" + when.toString(Qt::ISODate).toLatin1() + "</date>";
        }
        case 5: {
            // 0 to 59 random bytes; the base64 is broken into 40-character lines, the step of 41
            // allowing for each inserted newline.
            QByteArray bytes(pick(60), Qt::Uninitialized);
            for (char& c : bytes)
                c = char(pick(256));
            QByteArray base64 = bytes.toBase64();
            for (qsizetype at = 40; at < base64.size(); at += 41)
                base64.insert(at, '\n');
            return "<data>\n" + base64 + "\n</data>";
        }
        default: return "<string>" + text() + "</string>";
        }
    }

    QByteArray value(int depth)
    {
        // Past depth 12 only scalars are made, which bounds the nesting; otherwise one pick in
        // eight is a dictionary and one an array.
        const int kind = depth > 12 ? 2 : pick(8);
        if (kind == 0)
            return dictionary(depth);
        if (kind == 1)
            return array(depth);
        return scalar();
    }

    QByteArray array(int depth)
    {
        const int count = pick(8);
        // An empty array is written both ways the format allows.
        if (count == 0)
            return pick(2) ? "<array/>" : "<array></array>";
        QByteArray out = "<array>";
        for (int i = 0; i < count; ++i)
            out += indent(depth + 1) + value(depth + 1);
        return out + indent(depth) + "</array>";
    }

    // Keys are made unique: libplist keeps only the last of a repeated key.
    QByteArray dictionary(int depth)
    {
        // The root's size is the one asked for; nested dictionaries have 0 to 7 keys.
        const int count = depth == 1 ? m_rootKeys : pick(8);
        if (count == 0)
            return pick(2) ? "<dict/>" : "<dict></dict>";
        QByteArray out = "<dict>";
        for (int i = 0; i < count; ++i)
            out += indent(depth + 1) + "<key>" + text() + '|' + QByteArray::number(i) + "</key>" + indent(depth + 1)
                 + value(depth + 1);
        return out + indent(depth) + "</dict>";
    }

    QRandomGenerator m_random;
    int m_rootKeys = 0;
};

TEST(PlistXmlReaderAgainstLibplist, GeneratedDocumentsReadTheSame)
{
    // 200 documents of 50 root keys; ASSERT stops at the first seed that differs and reports it.
    for (quint32 seed = 1; seed <= 200; ++seed) {
        const QByteArray xml = Generator(seed).document(50);
        ASSERT_EQ(differenceFromReference(xml), QString()) << "seed " << seed;
    }
}

// The load reads a file through memory kept from one load to the next: a large
// document, loaded twice after a smaller one, gives what the reference gives.
class AlbumDataAgainstLibplist : public TestHome {};

// 16 << 20 is 16 MiB. The order small, large, large makes each load follow an earlier one, first
// of a smaller document, then of the same one.
TEST_F(AlbumDataAgainstLibplist, LoadedFilesReadTheSame)
{
    const QByteArray small = Generator(7).document(200);
    const QByteArray large = Generator(8).document(70000);
    ASSERT_GT(large.size(), 16 << 20) << "large enough for huge pages";
    for (const QByteArray* xml : {&small, &large, &large}) {
        const PlistDictionary root = MainModule::loadAlbumDataFile(FolderItem(writeFile("AlbumData.xml", *xml)));
        const Reference reference(*xml);
        EXPECT_EQ(difference(root, reference.root()), QString()) << xml->size() << " bytes";
    }
}

// ---- Odd documents ----

// Where the reference is more lenient than the format, these readers part: it turns
// away an empty key written "<key/>" and keeps a key without a value. Those stay in
// the reader's own cases.
struct OddCase {
    const char* name;
    QByteArray xml;
};

class PlistXmlReaderOdd : public ::testing::TestWithParam<OddCase> {};

TEST_P(PlistXmlReaderOdd, ReadsAsTheReferenceReads)
{
    EXPECT_EQ(differenceFromReference(GetParam().xml), QString());
}

// Ours refuses NoDocument, CutShort and MismatchedEnd, so for these the reference must give no
// root either. IntegersAtTheEdges holds 18446744073709551615, matched only through sameInteger's
// double comparison.
const OddCase oddCases[] = {
    {"EntitiesAndReferencesInKeysAndTexts",
     plist("<dict><key>&lt;&#78;ame&gt;</key><string>Tom &amp; Jerry &quot;&apos; caf&#xE9; &#x1F600;</string></dict>")},
    {"CdataAndCommentsInsideTexts", plist("<array><string>a<![CDATA[<b> & ]]]]>c<!-- x -->d</string></array>")},
    {"EmptyElementsOfEveryKind",
     plist("<dict><key></key><string/><key>a</key><array/><key>b</key><dict/><key>c</key><string></string>"
           "<key>d</key><array></array><key>e</key><data></data></dict>")},
    {"IntegersAtTheEdges", plist("<array><integer>9223372036854775807</integer><integer>-9223372036854775808</integer>"
                                 "<integer>18446744073709551615</integer><integer>-0</integer><integer>+7</integer>"
                                 "<integer> 12 </integer></array>")},
    {"Reals", plist("<array><real>2.5</real><real>-0.0</real><real>1e308</real><real>1e-308</real>"
                    "<real>3</real><real>.5</real></array>")},
    {"Dates", plist("<array><date>2001-01-01T00:00:00Z</date><date>1970-01-01T00:00:00Z</date>"
                    "<date>2009-01-05T12:30:59Z</date><date>2037-12-31T23:59:59Z</date></array>")},
    {"DataWithLineBreaksAndPadding", plist("<array><data>\n\tAAEC\n\t/w==\n</data><data>QQ==</data></array>")},
    {"NestedArraysAndDictionaries",
     plist("<array><array><array><dict><key>a</key><array><dict/></array></dict></array></array></array>")},
    {"DoctypeWithInternalSubset",
     "<?xml version=\"1.0\"?><!DOCTYPE plist [ <!ENTITY x \"y>\"> ]><plist><true/></plist>"},
    {"BareRoot", "<dict><key>a</key><integer>1</integer></dict>"},
    {"NoDocument", "Photos of 2009\n"},
    {"CutShort", plist("<dict><key>a</key><string>x</string>").left(60)},
    {"MismatchedEnd", plist("<dict></array>")},
};

// Instances take the case names.
INSTANTIATE_TEST_SUITE_P(Cases, PlistXmlReaderOdd, ::testing::ValuesIn(oddCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
