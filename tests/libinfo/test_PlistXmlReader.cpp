/*
 * Checks the plist XML reader through the values PlistValue gives back. Each good and bad document
 * is read twice, from a QByteArray and from separate memory with a table left dirty as by an
 * earlier parse, and dump turns a value into a short text to compare. Further tests cut a sample
 * at every byte, give a table one byte short, nest 200000 arrays, fill a 1000-key dictionary, keep
 * values past their root, check kind errors and real-to-integer limits, and read 20000 randomly
 * damaged copies through walk.
 */
#include "PlistFixtures.h"

#include "formats/PlistXmlReader.h"
#include "framework/RuntimeException.h"
#include "libinfo/PlistValue.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// A refused document gives a nil root, which the reject tests rely on.
PlistValue parseXml(const QByteArray& xml)
{
    return PlistValue::rootOf(PlistXmlReader::parse(xml));
}

// Parses xml as files are read: from memory of its own, with the table in memory that
// still holds what an earlier parse left there.
PlistValue parseOverOldBytes(const QByteArray& xml)
{
    // The input is copied into a buffer of its own, and the table is sized by tableSize for this
    // input length.
    const qsizetype size = xml.size();
    std::shared_ptr<char[]> memory(new char[size_t(size)]);
    std::copy(xml.begin(), xml.end(), memory.get());
    const qsizetype tableSize = PlistXmlReader::tableSize(size);
    std::shared_ptr<char[]> table(new char[size_t(tableSize)]);
    // 0xA5 in every table byte stands for what an earlier parse left behind, so a reader that
    // counted on a zeroed table would read wrong here.
    std::fill(table.get(), table.get() + tableSize, '\xA5');
    // The dump runs after this returns, so the value cannot depend on these local pointers except
    // through the shared_ptrs passed with them.
    return PlistValue::rootOf(PlistXmlReader::parse({memory.get(), size, memory}, {table.get(), tableSize, table}));
}

// A compact text form of a value: {key=value,...} [a,b] "text" i12 r2.5 T F d<date> x<hex>.
// Dictionary keys are listed in the order given by `keys`, or not at all.
QString dump(const PlistValue& v, const QStringList& keys = {})
{
    // Nil is printed before kind() is asked, since kind() throws on nil.
    if (v.isNil())
        return QStringLiteral("nil");
    switch (v.kind()) {
    case PlistKind::Dictionary: {
        const PlistDictionary d = v.toDictionary();
        // Only keys named in keys are printed, but #count is every entry, so an empty or repeated
        // key still shows: an empty key with one value gives "{}#1".
        QStringList parts;
        for (const QString& k : keys)
            if (d.hasKey(k))
                parts << k + u'=' + dump(d.value(k), keys);
        return QStringLiteral("{%1}#%2").arg(parts.join(u','), QString::number(d.count()));
    }
    case PlistKind::Array: {
        const PlistArray a = v.toArray();
        QStringList parts;
        for (int i = 0; i < a.count(); ++i)
            parts << dump(a.at(i), keys);
        return u'[' + parts.join(u',') + u']';
    }
    case PlistKind::String: return u'"' + v.text() + u'"';
    case PlistKind::Number:
        // Numbers split on isFloating, so 3 written as a real prints r3 and not i3.
        return v.isFloating() ? u'r' + QString::number(v.doubleValue()) : u'i' + QString::number(v.integerValue());
    case PlistKind::Boolean: return v.boolValue() ? QStringLiteral("T") : QStringLiteral("F");
    case PlistKind::Date: return u'd' + v.dateValue().toString(Qt::ISODate);
    case PlistKind::Data: return u'x' + QString::fromLatin1(v.dataValue().toHex());
    }
    // Reached only for a kind outside the enum's listed values.
    return {};
}

struct ReadCase {
    const char* name;
    QByteArray xml;
    QString expected;
};

class PlistXmlReaderRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(PlistXmlReaderRead, GivesTheValues)
{
    // Both reading paths must give the same dump; the keys list includes Ünï so the raw UTF-8 key
    // is printed.
    const QStringList keys{"a", "b", "c", "Name", "Ünï"};
    EXPECT_EQ(dump(parseXml(GetParam().xml), keys), GetParam().expected);
    EXPECT_EQ(dump(parseOverOldBytes(GetParam().xml), keys), GetParam().expected) << "over old bytes";
}

// Rules the table pins: a root without a plist element and a leading byte order mark are accepted;
// a '>' inside a DOCTYPE subset or a quoted attribute does not end it; \r\n and lone \r become \n;
// a CDATA section ending ]]]]> keeps two ]; an empty key is a key; integers take a sign and spaces
// and clamp, 99999999999999999999 giving the qint64 maximum; 1e999 reads as infinity; a repeated
// key keeps its last value yet both entries count, #2.
const ReadCase readCases[] = {
    {"DictionaryRoot",
     plist("<dict>\n\t<key>a</key>\n\t<string>x</string>\n\t<key>b</key><integer>12</integer>\n</dict>"),
     R"({a="x",b=i12}#2)"},
    {"BareRootWithoutPlistElement", "<dict><key>a</key><true/></dict>", "{a=T}#1"},
    {"ScalarRoot", plist("<string>only</string>"), R"("only")"},
    {"ByteOrderMark", "\xEF\xBB\xBF" + plist("<array/>"), "[]"},
    {"DoctypeWithInternalSubset", "<!DOCTYPE plist [ <!ENTITY x \"y>\"> ]><plist><false/></plist>", "F"},
    {"PredefinedEntities", plist("<string>Tom &amp; Jerry &lt;3 &gt; &quot;q&quot; &apos;s</string>"),
     R"("Tom & Jerry <3 > "q" 's")"},
    {"DecimalAndHexReferences", plist("<string>caf&#233; &#x1F600;&#65;</string>"),
     QStringLiteral("\"café \U0001F600A\"")},
    {"EntitiesInKeys", plist("<dict><key>&#78;ame</key><string>n</string></dict>"), R"({Name="n"}#1)"},
    {"RawUtf8", plist("<dict><key>Ünï</key><string>Café Ωμέγα 写真</string></dict>"),
     QStringLiteral("{Ünï=\"Café Ωμέγα 写真\"}#1")},
    {"Cdata", plist("<string>a<![CDATA[<b> & ]]]]>c</string>"), R"("a<b> & ]]c")"},
    {"CommentsAndInstructions",
     plist("<!-- c --><dict><!-- c --><key>a</key><!-- c --><string>x<!-- y -->z<?pi?></string></dict>"),
     R"({a="xz"}#1)"},
    {"LineEndsNormalised", plist("<string>a\r\nb\rc\n</string>"), "\"a\nb\nc\n\""},
    {"EmptyElements", plist("<dict><key/><string/><key>a</key><array/><key>b</key><dict/></dict>"), "{a=[],b={}#0}#3"},
    {"EmptyKeyIsAKey", plist("<dict><key></key><integer>1</integer></dict>"), "{}#1"},
    {"Integers",
     plist("<array><integer>-5</integer><integer>+7</integer><integer> 12 </integer>"
           "<integer>99999999999999999999</integer></array>"),
     "[i-5,i7,i12,i9223372036854775807]"},
    {"Reals",
     plist("<array><real>2.5</real><real>1e3</real><real>-0.25</real><real>3</real>"
           "<real>1e999</real></array>"),
     "[r2.5,r1000,r-0.25,r3,rinf]"},
    {"Booleans", plist("<array><true/><false/><true></true></array>"), "[T,F,T]"},
    {"DateAndData", plist("<array><date>2009-01-05T12:30:00Z</date><data>\n\tAAEC\n\t/w==\n</data></array>"),
     "[d2009-01-05T12:30:00Z,x000102ff]"},
    {"AttributesWithQuotedBrackets", "<plist version=\"1>0\" a='/>'><true/></plist>", "T"},
    {"RepeatedKeyKeepsTheLast", plist("<dict><key>a</key><integer>1</integer><key>a</key><integer>2</integer></dict>"),
     "{a=i2}#2"},
};

// Each instance is named after its case, so a failure names the document.
INSTANTIATE_TEST_SUITE_P(Cases, PlistXmlReaderRead, ::testing::ValuesIn(readCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    QByteArray xml;
};

class PlistXmlReaderReject : public ::testing::TestWithParam<BadCase> {};

TEST_P(PlistXmlReaderReject, GivesNoObject)
{
    // Both reading paths must refuse each document.
    EXPECT_TRUE(parseXml(GetParam().xml).isNil());
    EXPECT_TRUE(parseOverOldBytes(GetParam().xml).isNil());
}

// Refused documents include several a lenient reader might take: a key without a value or a value
// without a key, a key in an array, uppercase &#X, a &#0; reference, a surrogate or a code point
// past 0x10FFFF, stray text in a dictionary, a second root and any byte after the root.
const BadCase badCases[] = {
    {"Empty", ""},
    {"PlainText", "Hello, world\n"},
    {"OnlyProlog", "<?xml version=\"1.0\"?>\n"},
    {"EmptyPlist", plist("")},
    {"SelfClosedPlist", "<plist/>"},
    {"UnknownElement", plist("<dict><key>a</key><foo>1</foo></dict>")},
    {"KeyWithoutValue", plist("<dict><key>a</key></dict>")},
    {"ValueWithoutKey", plist("<dict><string>a</string></dict>")},
    {"KeyInArray", plist("<array><key>a</key></array>")},
    {"MismatchedEnd", plist("<dict></array>")},
    {"MismatchedScalarEnd", plist("<string>a</key>")},
    {"NotAnInteger", plist("<integer>12a</integer>")},
    {"EmptyInteger", plist("<integer/>")},
    {"DoubleSign", plist("<integer>+-1</integer>")},
    {"NotAReal", plist("<real>1.2.3</real>")},
    {"TextInBoolean", plist("<true>yes</true>")},
    {"BadDate", plist("<date>2009-1-5</date>")},
    {"BadData", plist("<data>AA*=</data>")},
    {"UndefinedEntity", plist("<string>&nbsp;</string>")},
    {"UnterminatedEntity", plist("<string>a & b</string>")},
    {"UppercaseHexReference", plist("<string>&#X41;</string>")},
    {"NulReference", plist("<string>&#0;</string>")},
    {"SurrogateReference", plist("<string>&#xD800;</string>")},
    {"OutOfRangeReference", plist("<string>&#x110000;</string>")},
    {"ElementInString", plist("<string>a<b/>c</string>")},
    {"TextInDictionary", plist("<dict>stray<key>a</key><true/></dict>")},
    {"TwoRoots", plist("<true/><false/>")},
    {"TrailingGarbage", plist("<true/>") + "x"},
    {"UnterminatedComment", plist("<!-- <true/>")},
    {"UnterminatedCdata", plist("<string><![CDATA[abc</string>")},
    {"UnterminatedAttribute", "<plist version=\"1.0><true/></plist>"},
    {"UnclosedContainers", "<plist><dict><key>a</key><array><array>"},
};

INSTANTIATE_TEST_SUITE_P(Cases, PlistXmlReaderReject, ::testing::ValuesIn(badCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A small library document holding every scalar kind, shared by the truncation, lifetime and
// damage tests.
const QByteArray sample = plist("<dict>\n"
                                "\t<key>Application Version</key>\n\t<string>8.1.2 (424)</string>\n"
                                "\t<key>List of Albums</key>\n\t<array>\n"
                                "\t\t<dict>\n\t\t\t<key>AlbumId</key>\n\t\t\t<integer>999000</integer>\n"
                                "\t\t\t<key>AlbumName</key>\n\t\t\t<string>Caf&#233; &amp; Bar</string>\n"
                                "\t\t\t<key>KeyList</key>\n\t\t\t<array><string>1</string><string>2</string></array>\n"
                                "\t\t\t<key>Rate</key>\n\t\t\t<real>2.5</real>\n\t\t\t<key>On</key>\n\t\t\t<true/>\n"
                                "\t\t\t<key>When</key>\n\t\t\t<date>2009-01-05T12:30:00Z</date>\n"
                                "\t\t\t<key>Raw</key>\n\t\t\t<data>AAEC</data>\n"
                                "\t\t</dict>\n"
                                "\t</array>\n"
                                "</dict>");

TEST(PlistXmlReader, EveryTruncationGivesNoObject)
{
    // 8 is the length of "</plist>", so end is the offset just past the closing tag; every shorter
    // prefix, from the empty one up, must give nil, and the full prefix a value.
    const qsizetype end = sample.lastIndexOf("</plist>") + 8;
    for (qsizetype n = 0; n < end; ++n)
        EXPECT_TRUE(parseXml(sample.left(n)).isNil()) << "cut at " << n;
    EXPECT_FALSE(parseXml(sample.left(end)).isNil());
}

TEST(PlistXmlReader, ATableTooSmallGivesNoObject)
{
    const QByteArray xml = plist("<string>a &amp; b</string>");
    const qsizetype size = xml.size();
    const qsizetype tableSize = PlistXmlReader::tableSize(size);
    std::shared_ptr<char[]> memory(new char[size_t(size)]);
    std::shared_ptr<char[]> table(new char[size_t(tableSize)]);
    // tableSize is exact: the size it reports parses to "a & b", one byte less gives nil.
    for (const qsizetype given : {tableSize, tableSize - 1}) {
        // The input is copied afresh each round, so the second parse starts from the original
        // bytes whatever the first left in the buffer.
        std::copy(xml.begin(), xml.end(), memory.get());
        const PlistValue value = PlistValue::rootOf(
            PlistXmlReader::parse({memory.get(), size, memory}, {table.get(), given, table}));
        EXPECT_EQ(value.isNil(), given < tableSize);
        if (!value.isNil()) {
            EXPECT_EQ(value.text(), "a & b");
        }
    }
}

// A reader recursing once per element would need 200000 frames here. The loop takes depth-1 steps
// from the outermost array to the innermost, which must be empty.
TEST(PlistXmlReader, DeepNestingNeedsNoCallStack)
{
    constexpr int depth = 200000;
    const QByteArray xml = QByteArray("<array>").repeated(depth) + QByteArray("</array>").repeated(depth);
    PlistValue v = parseXml(xml);
    for (int i = 1; i < depth; ++i)
        v = v.toArray().at(0);
    EXPECT_EQ(v.toArray().count(), 0);
}

// 1000 distinct keys plus a repeat of k7 give a count of 1001, as repeated entries are counted,
// while looking up k7 finds the later string.
TEST(PlistXmlReader, LargeDictionariesFindEveryKeyAndTheLastOfARepeatedOne)
{
    QByteArray body = "<dict>";
    for (int i = 0; i < 1000; ++i)
        body += "<key>k" + QByteArray::number(i) + "</key><integer>" + QByteArray::number(i) + "</integer>";
    body += "<key>k7</key><string>again</string></dict>";
    const PlistDictionary d = parseXml(plist(body)).toDictionary();
    EXPECT_EQ(d.count(), 1001);
    for (int i : {0, 1, 500, 999})
        EXPECT_EQ(d.value("k" + QString::number(i)).integerValue(), i);
    EXPECT_EQ(d.value("k7").text(), "again");
    EXPECT_TRUE(d.value("K1").isNil()); // keys compare exactly
    EXPECT_TRUE(d.value("k1000").isNil());
}

// albums is copied out of a scope that ends the root, and its items still read afterwards.
TEST(PlistXmlReader, ValuesOutliveTheirRootAndCheckTheirKind)
{
    PlistArray albums;
    {
        const PlistDictionary root = parseXml(sample).toDictionary();
        albums = root.value("List of Albums").toArray();
    }
    const PlistDictionary album = albums.at(0).toDictionary();
    EXPECT_EQ(album.value("AlbumName").text(), QStringLiteral("Café & Bar"));
    // A number reads both ways: the integer 999000 gives 999000.0 as a double, the real 2.5 gives
    // 2 as an integer.
    EXPECT_FALSE(album.value("AlbumId").isFloating());
    EXPECT_TRUE(album.value("Rate").isFloating());
    EXPECT_EQ(album.value("Rate").integerValue(), 2);
    EXPECT_EQ(album.value("AlbumId").doubleValue(), 999000.0);

    // Reading as the wrong scalar kind throws TypeMismatchException and casting to the wrong kind
    // IllegalCastException; a missing key gives nil, toArray on nil stays nil without throwing,
    // but kind() on nil throws.
    EXPECT_THROW(album.value("AlbumId").text(), TypeMismatchException);
    EXPECT_THROW(album.value("AlbumName").integerValue(), TypeMismatchException);
    EXPECT_THROW(album.value("AlbumName").toDictionary(), IllegalCastException);
    EXPECT_THROW(album.value("On").castTo(PlistKind::Number), IllegalCastException);
    EXPECT_TRUE(album.value("Missing").toArray().isNil());
    EXPECT_THROW(album.value("Missing").kind(), NilObjectException);
    // KeyList has two items, so index 2 is past the end, as is -1.
    EXPECT_THROW(album.value("KeyList").toArray().at(2), OutOfBoundsException);
    EXPECT_THROW(albums.at(-1), OutOfBoundsException);
}

// -2.9 cuts toward zero to -2, 1e300 and -1e300 clamp to the qint64 limits, and NaN gives 0.
TEST(PlistXmlReader, RealsBecomeIntegersCutTowardZeroWithinRange)
{
    const PlistArray a =
        parseXml(plist("<array><real>-2.9</real><real>1e300</real><real>-1e300</real><real>nan</real></array>"))
            .toArray();
    EXPECT_EQ(a.at(0).integerValue(), -2);
    EXPECT_EQ(a.at(1).integerValue(), std::numeric_limits<qint64>::max());
    EXPECT_EQ(a.at(2).integerValue(), std::numeric_limits<qint64>::min());
    EXPECT_EQ(a.at(3).integerValue(), 0);
}

// Reads every value reachable from v, as a caller walking a document would.
void walk(const PlistValue& v, int depth = 0)
{
    // The depth limit keeps the walk short on damaged documents that nest deeply.
    if (v.isNil() || depth > 64)
        return;
    switch (v.kind()) {
    case PlistKind::Dictionary: {
        const PlistDictionary d = v.toDictionary();
        // Only these keys are looked up, including the empty one; a missing key gives nil and ends
        // that branch.
        for (const char* key : {"Application Version", "List of Albums", "AlbumName", "KeyList", ""})
            walk(d.value(key), depth + 1);
        break;
    }
    case PlistKind::Array:
        for (int i = 0; i < v.toArray().count(); ++i)
            walk(v.toArray().at(i), depth + 1);
        break;
    // Dumping a scalar makes its accessor read the value.
    default: dump(v);
    }
}

// A fixed seed makes every round repeatable. Each round makes one to four edits to the sample:
// overwrite a byte with a markup-prone character, remove one to eight bytes, insert a character,
// or overwrite with any byte. The test passes when every round parses and walks without a crash or
// exception.
TEST(PlistXmlReader, RandomDamageNeverBreaksTheReader)
{
    QRandomGenerator random(20240601);
    const char alphabet[] = "<>/&;#x![]-?\"'\r\n CDATAkeydictarraystring0123456789";
    for (int round = 0; round < 20000; ++round) {
        QByteArray xml = sample;
        const int edits = 1 + int(random.bounded(4));
        for (int e = 0; e < edits; ++e) {
            const qsizetype at = random.bounded(int(xml.size()));
            switch (random.bounded(4)) {
            // sizeof alphabet - 1 leaves out the string's terminating NUL.
            case 0: xml[at] = alphabet[random.bounded(int(sizeof alphabet - 1))]; break;
            case 1: xml.remove(at, 1 + random.bounded(8)); break;
            case 2: xml.insert(at, alphabet[random.bounded(int(sizeof alphabet - 1))]); break;
            default: xml[at] = char(random.bounded(256)); break;
            }
        }
        walk(parseXml(xml));
    }
}

} // namespace
