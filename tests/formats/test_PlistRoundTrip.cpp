// Our property-list codec against Python's plistlib, both ways: what we write,
// plistlib reads as the same value; what plistlib writes, we read as the same value.
// Values are compared through a tagged description both sides make independently
// (see plistlib_oracle.py).
#include "Python.h"
#include "formats/BinaryPlist.h"
#include "formats/PlistVariant.h"
#include "formats/XmlPlist.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPoint>
#include <QProcess>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Which formats a case runs in: BinaryOnly cases hold values the XML side does not give back
// unchanged, such as carriage returns, U+0000 or milliseconds, so only the binary format tries
// them.
enum Formats { BinaryOnly, Both };

// Turns a value into the tagged form the oracle also builds, a two-item JSON array of tag and
// payload, so both sides compare as equal JSON; arrays and dictionaries are described item by item
// through recursion.
QJsonValue describe(const QVariant& v)
{
    using Kind = PlistVariant::Kind;
    const auto tagged = [](const char* tag, const QJsonValue& value) { return QJsonArray{tag, value}; };
    switch (PlistVariant::kindOf(v)) {
    case Kind::Boolean: return tagged("bool", v.toBool());
    // Integers travel as decimal text because a JSON number is a double and would round 64-bit
    // values; signed and unsigned share the tag, so they compare by number alone.
    case Kind::Integer: return tagged("int", QString::number(v.toLongLong()));
    case Kind::Unsigned: return tagged("int", QString::number(v.toULongLong()));
    case Kind::Real: {
        char bits[8];
        // A real is compared by its exact bits as big-endian hex, so 5e-324 and infinity need no
        // text form; 0.5 gives 3fe0000000000000.
        qToBigEndian(std::bit_cast<quint64>(v.toDouble()), bits);
        return tagged("real", QString::fromLatin1(QByteArray(bits, 8).toHex()));
    }
    case Kind::String: return tagged("str", v.toString());
    case Kind::Date:
        // Milliseconds from the binary property list's reference instant, which may be negative;
        // that instant plus one millisecond gives "1".
        return tagged("date",
                      QString::number(QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC).msecsTo(v.toDateTime())));
    case Kind::Data: return tagged("data", QString::fromLatin1(v.toByteArray().toHex()));
    case Kind::Array: {
        QJsonArray items;
        for (const QVariant& item : v.toList())
            items.append(describe(item));
        return tagged("array", items);
    }
    case Kind::Dictionary: {
        QJsonObject members;
        const QVariantMap map = v.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            members.insert(it.key(), describe(it.value()));
        return tagged("dict", members);
    }
    case Kind::Unsupported: break;
    }
    return QJsonValue::Undefined;
}

// Runs the oracle once for a whole list of inputs.
QJsonArray plistlib(const QStringList& arguments, const QJsonArray& input)
{
    // One oracle process per call: the whole input goes to standard input as compact JSON, and the
    // write channel is closed so the script sees its end; then up to two minutes are allowed for
    // the huge cases.
    QProcess python;
    python.start(python3(), QStringList{QStringLiteral(SHV_PLISTLIB_ORACLE)} + arguments);
    python.write(QJsonDocument(input).toJson(QJsonDocument::Compact));
    python.closeWriteChannel();
    python.waitForFinished(120000);
    // A failing script reports its standard error; output that is not a JSON array parses to an
    // empty array, which the callers' size assertions then catch.
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

QDateTime utc(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

QVariant nested(int depth)
{
    // Wraps the string depth times, alternately in a one-key map and a one-item list; nested(2)
    // gives [{"k": "bottom"}], and 200 gives 100 of each.
    QVariant v = QStringLiteral("bottom");
    for (int i = 0; i < depth; ++i)
        v = i % 2 ? QVariant(QVariantList{v}) : QVariant(QVariantMap{{QStringLiteral("k"), v}});
    return v;
}

// Enough objects that references take three bytes, and offsets three.
QVariant hugeArray()
{
    QVariantList list;
    // 70000 distinct strings plus the array itself pass 65535 objects.
    for (int i = 0; i < 70000; ++i)
        list.append(QStringLiteral("item %1").arg(i));
    return list;
}

QVariant hugeDictionary()
{
    QVariantMap map;
    // Values run from 0 to 39587081, so the integers differ in size as well as in value.
    for (int i = 0; i < 5000; ++i)
        map.insert(QStringLiteral("key %1").arg(i), i * 7919);
    return map;
}

struct RoundTrip {
    const char* what;
    QVariant value;
    Formats formats;
};

// A one-character string holding U+0000, for building strings and keys that only the binary format
// carries.
const QString nul = QString(QChar(0));

std::vector<RoundTrip> roundTrips()
{
    // All 256 byte values, so data is checked with bytes that are not text.
    const QByteArray everyByte = [] {
        QByteArray b;
        for (int i = 0; i < 256; ++i)
            b.append(char(i));
        return b;
    }();
    return {
        {"strings",
         QVariantList{QString(), QStringLiteral("plain"), QStringLiteral("Ünïcødé €"),
                      QStringLiteral("astral \U0001F600 \U00010348"), QStringLiteral("a & <b> \n\t")},
         Both},
        // plistlib's XML writer turns a carriage return into a line feed.
        {"carriage return", QVariantList{QStringLiteral("a\r\nb\rc")}, BinaryOnly},
        {"U+0000 in strings and keys",
         QVariantMap{{QStringLiteral("key") + nul, QStringLiteral("a") + nul + QStringLiteral("b")},
                     {nul, QStringLiteral("é") + nul}},
         BinaryOnly},
        {"integers",
         QVariantList{0, -1, 255, 256, 65535, 65536, Q_INT64_C(4294967296), std::numeric_limits<qint64>::min(),
                      std::numeric_limits<qint64>::max()},
         Both},
        {"unsigned 64-bit integers",
         QVariantList{QVariant(quint64(1) << 63), QVariant(std::numeric_limits<quint64>::max())}, Both},
        {"reals", QVariantList{0.5, -1e300, 1.0 / 3, 5e-324, std::numeric_limits<double>::infinity()}, Both},
        {"booleans", QVariantList{true, false}, Both},
        {"dates to the second, years 0001 to 9999",
         QVariantList{utc(1, 1, 1, 0, 0, 0), utc(1900, 6, 15, 12, 0, 0), utc(2001, 1, 1, 0, 0, 0),
                      utc(2069, 12, 31, 23, 59, 59), utc(2200, 2, 28, 1, 2, 3), utc(9999, 12, 31, 23, 59, 59)},
         Both},
        {"dates with milliseconds",
         QVariantList{utc(1, 1, 1, 0, 0, 0, 1), utc(1932, 3, 4, 5, 6, 7, 999), utc(2001, 1, 1, 0, 0, 0, 1),
                      utc(2000, 12, 31, 23, 59, 59, 999), utc(9999, 12, 31, 23, 59, 59, 999)},
         BinaryOnly},
        {"data", QVariantList{QByteArray(), everyByte}, Both},
        {"empty containers", QVariantMap{{QStringLiteral("a"), QVariantList{}}, {QStringLiteral("d"), QVariantMap{}}},
         Both},
        {"nesting",
         QVariantMap{{QStringLiteral("albums"),
                      QVariantList{QVariantMap{{QStringLiteral("id"), 7},
                                               {QStringLiteral("names"), QVariantList{"x", "x", "y"}}},
                                   QVariantList{}}},
                     {QStringLiteral("deep"), nested(200)}},
         Both},
        {"huge array", hugeArray(), Both},
        {"huge dictionary", hugeDictionary(), Both},
    };
}

// The binary run takes every case; the XML run takes only those marked Both.
std::vector<RoundTrip> casesIn(bool binary)
{
    std::vector<RoundTrip> cases;
    for (const RoundTrip& c : roundTrips())
        if (binary || c.formats == Both)
            cases.push_back(c);
    return cases;
}

TEST(PlistRoundTrip, PlistlibReadsWhatWeWrite)
{
    // Each format writes all its cases, sends them base64-encoded in one oracle call, and expects
    // the oracle's description of each to match ours, in order.
    for (const bool binary : {true, false}) {
        const std::vector<RoundTrip> cases = casesIn(binary);
        QJsonArray ours;
        for (const RoundTrip& c : cases) {
            QString error;
            const QByteArray bytes = binary ? BinaryPlist::write(c.value, &error) : XmlPlist::write(c.value, &error);
            // An empty result means the writer refused the value, and the error it gave is shown.
            EXPECT_FALSE(bytes.isEmpty()) << c.what << ": " << error.toStdString();
            ours.append(QString::fromLatin1(bytes.toBase64()));
        }
        const QJsonArray described = plistlib({QStringLiteral("describe")}, ours);
        // Stops before indexing past the oracle's answer when it failed or lost a case.
        ASSERT_EQ(described.size(), qsizetype(cases.size()));
        for (size_t i = 0; i < cases.size(); ++i)
            EXPECT_EQ(described[qsizetype(i)], describe(cases[i].value))
                << cases[i].what << (binary ? " (binary)" : " (xml)");
    }
}

TEST(PlistRoundTrip, WeReadWhatPlistlibWrites)
{
    for (const bool binary : {true, false}) {
        const std::vector<RoundTrip> cases = casesIn(binary);
        QJsonArray descriptions;
        for (const RoundTrip& c : cases)
            descriptions.append(describe(c.value));
        const QString format = binary ? QStringLiteral("binary") : QStringLiteral("xml");
        // Here the oracle builds each value from our description and returns plistlib's bytes in
        // base64; reading them must give back the same description.
        const QJsonArray theirs = plistlib({QStringLiteral("encode"), format}, descriptions);
        ASSERT_EQ(theirs.size(), qsizetype(cases.size()));
        for (size_t i = 0; i < cases.size(); ++i) {
            const QByteArray bytes = QByteArray::fromBase64(theirs[qsizetype(i)].toString().toLatin1());
            const QVariant read = binary ? BinaryPlist::read(bytes) : XmlPlist::read(bytes);
            EXPECT_EQ(describe(read), describe(cases[i].value)) << cases[i].what << (binary ? " (binary)" : " (xml)");
        }
    }
}

TEST(PlistRoundTrip, XmlRefusesWhatItCannotCarry)
{
    const struct {
        const char* what;
        QVariant value;
    } cases[] = {
        {"U+0000", QVariantList{QStringLiteral("a") + nul}},
        {"a control character in a key", QVariantMap{{QStringLiteral("\x01"), 1}}},
        {"a value of no property-list type", QVariantList{QVariant::fromValue(QPoint(1, 2))}},
        {"an invalid date", QVariantList{QDateTime()}},
        {"an empty value", QVariantList{QVariant()}},
    };
    // XML writing must refuse each case with empty bytes and a non-empty error; the binary writer
    // below must refuse an empty QVariant in the same way.
    for (const auto& c : cases) {
        QString error;
        EXPECT_TRUE(XmlPlist::write(c.value, &error).isEmpty()) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
    QString error;
    EXPECT_TRUE(BinaryPlist::write(QVariantList{QVariant()}, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

// What a caller asks before writing is what the writer does: half of a surrogate
// pair is refused too, never written as U+FFFD.
TEST(PlistRoundTrip, XmlCarriesWhatCanCarrySays)
{
    const struct {
        const char* what;
        QString text;
        bool carried;
    } cases[] = {
        {"tab, line feed and carriage return", QStringLiteral("a\tb\nc\rd"), true},
        {"a pair beyond the BMP", QStringLiteral("A\U0001F600"), true},
        {"DEL", QStringLiteral("a\x7F"), true},
        {"a C0 control character", QStringLiteral("Trip\x01"), false},
        {"U+FFFE", QStringLiteral("a") + QChar(0xFFFE), false},
        {"a byte that is not UTF-8", QStringLiteral("Bad") + QChar(0xDCFF), false},
        {"a lone high surrogate", QStringLiteral("a") + QChar(0xD83D), false},
    };
    // canCarry and write must agree case by case: tab, line feed, carriage return, DEL and a full
    // surrogate pair are kept, while other C0 characters, U+FFFE and lone surrogates are refused.
    for (const auto& c : cases) {
        EXPECT_EQ(XmlPlist::canCarry(c.text), c.carried) << c.what;
        EXPECT_EQ(!XmlPlist::write(QVariantList{c.text}).isEmpty(), c.carried) << c.what;
    }
}

} // namespace
