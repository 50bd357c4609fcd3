#include "formats/BinaryPlist.h"

#include "formats/BigEndian.h"
#include "formats/PlistVariant.h"

#include <QHash>
#include <QVarLengthArray>
#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <vector>

// Layout: "bplist00", the objects, an offset table (one offset per object), and a
// 32-byte trailer: 6 unused bytes, the offset width, the reference width, the
// object count, the root object's number and the offset table's position. Each
// object starts with a marker byte whose high nibble is its kind and whose low
// nibble holds a small size (0xF: the size follows as an integer object).

namespace BinaryPlist {
namespace {

using Kind = PlistVariant::Kind;

constexpr char magic[] = "bplist00";
constexpr qsizetype magicSize = 8;
constexpr qsizetype trailerSize = 32;

enum Marker : quint8 {
    False = 0x08,
    True = 0x09,
    Integer = 0x10,
    Real = 0x20,
    Date = 0x33,
    Data = 0x40,
    AsciiString = 0x50,
    Utf16String = 0x60,
    Array = 0xA0,
    Dictionary = 0xD0,
};
constexpr quint8 sizeFollows = 0x0F;

// ---- Reading ----

// The unsigned big-endian integer of width bytes, 1 to 8, at bytes.
inline quint64 bigEndianAt(const char* bytes, int width)
{
    switch (width) {
    case 1: return quint8(*bytes);
    case 2: return qFromBigEndian<quint16>(bytes);
    case 4: return qFromBigEndian<quint32>(bytes);
    case 8: return qFromBigEndian<quint64>(bytes);
    default: break;
    }
    quint64 value = 0;
    for (int i = 0; i < width; ++i)
        value = value << 8 | quint8(bytes[i]);
    return value;
}

// A string object's text: count bytes of Latin-1, or count big-endian UTF-16 units.
QString textAt(quint8 kind, const char* body, qsizetype count)
{
    if (kind == AsciiString)
        return QString::fromLatin1(body, count);
    QString text(count, Qt::Uninitialized);
    QChar* unit = text.data();
    for (qsizetype i = 0; i < count; ++i)
        unit[i] = QChar(qFromBigEndian<quint16>(body + 2 * i));
    return text;
}

// The size an object read() took holds in its marker's low nibble, or in the integer
// object after it; body is set to what follows.
quint64 sizeAt(const char* object, const char*& body)
{
    const quint8 marker = quint8(*object);
    body = object + 1;
    if ((marker & 0x0F) != sizeFollows)
        return marker & 0x0F;
    const int width = 1 << (quint8(*body) & 0x0F);
    const quint64 size = bigEndianAt(body + 1, width);
    body += 1 + width;
    return size;
}

// Whether a sixteen-byte integer read() took is past the signed range: read as unsigned.
bool isUnsigned128(const char* value)
{
    return bigEndianAt(value, 8) == 0 && bigEndianAt(value + 8, 8) > quint64(std::numeric_limits<qint64>::max());
}

// Whether a value nesting height levels fits at depth: its deepest member at the limit.
bool fitsAt(int depth, int height)
{
    return depth + height <= PlistVariant::maxDepth;
}

class Reader {
public:
    explicit Reader(QByteArrayView bytes) : m_bytes(bytes) {}
    QVariant run();

    // Reads the trailer; false when the bytes cannot be a binary property list.
    bool open();
    quint64 root() const { return m_root; }
    const char* offsetTable() const { return m_bytes.data() + m_tableAt; }
    int offsetWidth() const { return m_offsetWidth; }
    int referenceWidth() const { return m_referenceWidth; }
    // The object's value, or an invalid QVariant; valid while the reader is.
    const QVariant& object(quint64 number, int depth);
    // Whether object() would decode the object, from its bytes alone: what it holds
    // is checked as object() decodes it, and nothing is decoded.
    bool check(quint64 number, int depth);
    // One pass over the root, which must be a dictionary, checked as object() takes it:
    // the offsets of the values under the keys wanted are set in it (the last of equal
    // keys holds).
    using Wanted = QVarLengthArray<std::pair<QLatin1StringView, qsizetype>, 16>;
    bool readFields(Wanted& wanted);

private:
    std::optional<quint64> unsignedAt(qsizetype at, int width) const;
    std::optional<quint64> offsetOf(quint64 object) const;
    std::optional<quint64> referenceAt(qsizetype at) const;
    bool sizeOf(quint8 marker, qsizetype& at, quint64& size) const;
    bool fits(qsizetype at, quint64 count, quint64 width) const;
    template <typename Read>
    bool enter(quint64 number, int depth, bool read, Read readAt);
    void holds(quint64 member, int& height) const;
    QVariant decode(qsizetype at, int depth, int& height);
    QVariant integerAt(qsizetype at, int width) const;
    QVariant stringAt(quint8 kind, qsizetype at, quint64 count) const;
    QVariant arrayAt(qsizetype at, quint64 count, int depth, int& height);
    QVariant dictionaryAt(qsizetype at, quint64 count, int depth, int& height);
    bool checkAt(qsizetype at, int depth, int& height);
    bool checkMembers(qsizetype at, quint64 count, int depth, int& height);
    // A string key's text as it is stored.
    struct Key {
        QByteArrayView text; // one byte a character, or two (big-endian) when wide
        bool wide;
        bool operator==(QLatin1StringView key) const;
    };
    // The key's text where the object is a string as check() takes it; nothing otherwise.
    std::optional<Key> keyOf(quint64 number) const;
    template <typename Take>
    bool pairs(qsizetype at, quint64 count, int depth, int& height, Take takeValue);
    bool takeField(const Key& key, quint64 value, int depth, Wanted& wanted);

    // What both readings know of an object, whichever reaches it first.
    struct Seen {
        quint64 offset = 0; // from the offset table; 0 where that offset lies outside the objects
        int height = -1;    // the levels it nests (0: no container), once it was read whole
        bool open = false;  // being read: meeting it again is a cycle
    };

    QByteArrayView m_bytes;
    int m_offsetWidth = 0;
    int m_referenceWidth = 0;
    quint64 m_objectCount = 0;
    quint64 m_root = 0;
    qsizetype m_tableAt = 0;
    // A small list's objects are known without a block of their own.
    QVarLengthArray<Seen, 64> m_seen;
    std::vector<QVariant> m_decoded; // by run(): each object decoded once, however often it is met
    qsizetype m_nextField = 0;       // where readFields() looks for the next key first
};

std::optional<quint64> Reader::unsignedAt(qsizetype at, int width) const
{
    if (width < 1 || width > 8 || at < 0 || at > m_bytes.size() - width)
        return std::nullopt;
    return bigEndianAt(m_bytes.data() + at, width);
}

std::optional<quint64> Reader::offsetOf(quint64 object) const
{
    const quint64 offset = m_seen[object].offset;
    return offset != 0 ? std::optional<quint64>(offset) : std::nullopt;
}

// A reference among those a container's fits() passed.
std::optional<quint64> Reader::referenceAt(qsizetype at) const
{
    const quint64 reference = bigEndianAt(m_bytes.data() + at, m_referenceWidth);
    return reference < m_objectCount ? std::optional<quint64>(reference) : std::nullopt;
}

// Whether count items of width bytes from at lie before the offset table.
bool Reader::fits(qsizetype at, quint64 count, quint64 width) const
{
    const quint64 room = quint64(m_tableAt - at);
    return at <= m_tableAt && (width == 0 || count <= room / width);
}

// The size held in a marker's low nibble or in the integer object after it; at is
// moved past the marker and that integer.
bool Reader::sizeOf(quint8 marker, qsizetype& at, quint64& size) const
{
    ++at;
    if ((marker & 0x0F) != sizeFollows) {
        size = marker & 0x0F;
        return true;
    }
    const auto intMarker = unsignedAt(at, 1);
    if (!intMarker || (*intMarker & 0xF0) != Integer || (*intMarker & 0x0F) > 3)
        return false;
    const int width = 1 << (*intMarker & 0x0F);
    const auto value = unsignedAt(at + 1, width);
    if (!value)
        return false;
    size = *value;
    at += 1 + width;
    return true;
}

QVariant Reader::integerAt(qsizetype at, int width) const
{
    if (width == 16) {
        // 128 bits: taken when the value fits 64 bits, signed or unsigned.
        const auto high = unsignedAt(at, 8);
        const auto low = unsignedAt(at + 8, 8);
        if (!high || !low)
            return {};
        if (*high == 0)
            return *low > quint64(std::numeric_limits<qint64>::max()) ? QVariant(*low) : QVariant(qint64(*low));
        if (*high == ~quint64(0) && qint64(*low) < 0)
            return qint64(*low);
        return {};
    }
    const auto value = unsignedAt(at, width);
    if (!value)
        return {};
    // One to four bytes are unsigned; eight bytes are the signed 64-bit form.
    return qint64(*value);
}

QVariant Reader::stringAt(quint8 kind, qsizetype at, quint64 count) const
{
    if (!fits(at, count, kind == AsciiString ? 1 : 2))
        return {};
    return textAt(kind, m_bytes.data() + at, qsizetype(count));
}

QVariant Reader::arrayAt(qsizetype at, quint64 count, int depth, int& height)
{
    if (!fits(at, count, quint64(m_referenceWidth)))
        return {};
    height = 1;
    QVariantList list;
    list.reserve(qsizetype(count));
    for (quint64 i = 0; i < count; ++i) {
        const auto reference = referenceAt(at + qsizetype(i) * m_referenceWidth);
        if (!reference)
            return {};
        const QVariant& item = object(*reference, depth + 1);
        if (!item.isValid())
            return {};
        holds(*reference, height);
        list.append(item);
    }
    return list;
}

QVariant Reader::dictionaryAt(qsizetype at, quint64 count, int depth, int& height)
{
    if (count > quint64(std::numeric_limits<qsizetype>::max() / 2) || !fits(at, 2 * count, quint64(m_referenceWidth)))
        return {};
    const qsizetype valuesAt = at + qsizetype(count) * m_referenceWidth;
    height = 1;
    QVariantMap map;
    for (quint64 i = 0; i < count; ++i) {
        const auto keyReference = referenceAt(at + qsizetype(i) * m_referenceWidth);
        const auto valueReference = referenceAt(valuesAt + qsizetype(i) * m_referenceWidth);
        if (!keyReference || !valueReference)
            return {};
        const QVariant& key = object(*keyReference, depth + 1);
        const QVariant& value = object(*valueReference, depth + 1);
        if (key.typeId() != QMetaType::QString || !value.isValid())
            return {};
        holds(*valueReference, height);
        map.insert(key.toString(), value);
    }
    return map;
}

QVariant Reader::decode(qsizetype at, int depth, int& height)
{
    const quint8 marker = quint8(m_bytes[at]);
    const quint8 kind = marker & 0xF0;
    switch (kind) {
    case 0x00:
        if (marker == True || marker == False)
            return marker == True;
        return {};
    case Integer:
        if ((marker & 0x0F) > 4)
            return {};
        return integerAt(at + 1, 1 << (marker & 0x0F));
    case Real:
        if (marker == (Real | 2)) {
            const auto bits = unsignedAt(at + 1, 4);
            return bits ? QVariant(double(std::bit_cast<float>(quint32(*bits)))) : QVariant();
        }
        if (marker == (Real | 3)) {
            const auto bits = unsignedAt(at + 1, 8);
            return bits ? QVariant(std::bit_cast<double>(*bits)) : QVariant();
        }
        return {};
    case 0x30: {
        const auto bits = marker == Date ? unsignedAt(at + 1, 8) : std::nullopt;
        const QDateTime date = bits ? PlistVariant::dateFromSeconds(std::bit_cast<double>(*bits)) : QDateTime();
        return date.isValid() ? QVariant(date) : QVariant();
    }
    default: break;
    }

    quint64 size = 0;
    if (!sizeOf(marker, at, size))
        return {};
    switch (kind) {
    case Data:
        if (!fits(at, size, 1))
            return {};
        return QByteArray(m_bytes.data() + at, qsizetype(size));
    case AsciiString:
    case Utf16String: return stringAt(kind, at, size);
    case Array: return fitsAt(depth, 1) ? arrayAt(at, size, depth, height) : QVariant();
    case Dictionary: return fitsAt(depth, 1) ? dictionaryAt(at, size, depth, height) : QVariant();
    default: return {}; // sets, UIDs and unknown kinds
    }
}

// The one rule of both readings, whatever order they meet objects in: an object is read
// once, and taken wherever the levels it nests fit below the depth it is met at, so that
// no value nests deeper than the limit however its objects are shared. An object met
// again while it is read is a cycle. With read, it was read whole before; readAt(offset,
// depth, height) reads it now and gives the levels it nests.
template <typename Read>
bool Reader::enter(quint64 number, int depth, bool read, Read readAt)
{
    Seen& seen = m_seen[number];
    if (read)
        return fitsAt(depth, seen.height);
    const auto offset = offsetOf(number);
    if (seen.open || !offset)
        return false;
    seen.open = true;
    int height = 0;
    const bool whole = readAt(qsizetype(*offset), depth, height);
    seen.open = false;
    if (whole)
        seen.height = height;
    return whole;
}

// A container nests one level above each member it holds.
void Reader::holds(quint64 member, int& height) const
{
    height = std::max(height, 1 + m_seen[member].height);
}

QVariant Reader::run()
{
    if (!open())
        return {};
    m_decoded.resize(m_objectCount);
    return object(m_root, 0);
}

const QVariant& Reader::object(quint64 number, int depth)
{
    static const QVariant none;
    QVariant& decoded = m_decoded[number];
    const bool taken = enter(number, depth, decoded.isValid(), [&](qsizetype at, int depth, int& height) {
        decoded = decode(at, depth, height);
        return decoded.isValid();
    });
    return taken ? decoded : none;
}

bool Reader::open()
{
    if (m_bytes.size() < magicSize + 1 + trailerSize || !isBinary(m_bytes))
        return false;
    const qsizetype trailer = m_bytes.size() - trailerSize;
    m_offsetWidth = quint8(m_bytes[trailer + 6]);
    m_referenceWidth = quint8(m_bytes[trailer + 7]);
    const auto count = unsignedAt(trailer + 8, 8);
    const auto root = unsignedAt(trailer + 16, 8);
    const auto table = unsignedAt(trailer + 24, 8);
    if (m_offsetWidth < 1 || m_offsetWidth > 8 || m_referenceWidth < 1 || m_referenceWidth > 8 || !count || !root
        || !table || *count == 0 || *root >= *count || *table < quint64(magicSize) || *table > quint64(trailer)
        || *count > quint64(trailer - qsizetype(*table)) / quint64(m_offsetWidth))
        return false;
    m_objectCount = *count;
    m_root = *root;
    m_tableAt = qsizetype(*table);
    m_seen.resize(qsizetype(m_objectCount));
    const char* offsets = offsetTable();
    for (quint64 object = 0; object < m_objectCount; ++object) {
        const quint64 offset = bigEndianAt(offsets + qsizetype(object) * m_offsetWidth, m_offsetWidth);
        const bool inObjects = offset >= quint64(magicSize) && offset < quint64(m_tableAt);
        m_seen[qsizetype(object)] = Seen{inObjects ? offset : 0};
    }
    return true;
}

// An object that is no container holds no other and is met within the depth limit: it
// is checked wherever it is met, without the marks of a container.
bool Reader::check(quint64 number, int depth)
{
    const auto offset = offsetOf(number);
    if (!offset)
        return false;
    const quint8 kind = quint8(m_bytes[qsizetype(*offset)]) & 0xF0;
    if (kind != Array && kind != Dictionary) {
        int height = 0;
        return checkAt(qsizetype(*offset), depth, height);
    }
    return enter(number, depth, m_seen[number].height >= 0,
                 [this](qsizetype at, int depth, int& height) { return checkAt(at, depth, height); });
}

// As decode() goes, without making the values: numbers, dates and booleans are
// decoded (they take no memory of their own), the rest is measured.
bool Reader::checkAt(qsizetype at, int depth, int& height)
{
    const quint8 marker = quint8(m_bytes[at]);
    const quint8 kind = marker & 0xF0;
    if (kind == 0x00 || kind == Integer || kind == Real || kind == 0x30)
        return decode(at, depth, height).isValid();
    quint64 size = 0;
    if (!sizeOf(marker, at, size))
        return false;
    switch (kind) {
    case Data:
    case AsciiString: return fits(at, size, 1);
    case Utf16String: return fits(at, size, 2);
    case Array: return fitsAt(depth, 1) && checkMembers(at, size, depth, height);
    case Dictionary:
        return fitsAt(depth, 1) && pairs(at, size, depth, height, [this](const Key&, quint64 value, int depth) {
                   return check(value, depth);
               });
    default: return false;
    }
}

bool Reader::checkMembers(qsizetype at, quint64 count, int depth, int& height)
{
    if (!fits(at, count, quint64(m_referenceWidth)))
        return false;
    height = 1;
    for (quint64 i = 0; i < count; ++i) {
        const auto reference = referenceAt(at + qsizetype(i) * m_referenceWidth);
        if (!reference || !check(*reference, depth + 1))
            return false;
        holds(*reference, height);
    }
    return true;
}

// A dictionary's pairs, their keys checked as strings; takeValue(key, value, depth)
// reads each value.
template <typename Take>
bool Reader::pairs(qsizetype at, quint64 count, int depth, int& height, Take takeValue)
{
    if (count > quint64(std::numeric_limits<qsizetype>::max() / 2) || !fits(at, 2 * count, quint64(m_referenceWidth)))
        return false;
    const qsizetype valuesAt = at + qsizetype(count) * m_referenceWidth;
    height = 1;
    for (quint64 i = 0; i < count; ++i) {
        const auto keyReference = referenceAt(at + qsizetype(i) * m_referenceWidth);
        const auto valueReference = referenceAt(valuesAt + qsizetype(i) * m_referenceWidth);
        if (!keyReference || !valueReference)
            return false;
        const std::optional<Key> key = keyOf(*keyReference);
        if (!key || !takeValue(*key, *valueReference, depth + 1))
            return false;
        holds(*valueReference, height);
    }
    return true;
}

// Compared unit by unit, as the decoded string would compare, without making it.
bool Reader::Key::operator==(QLatin1StringView key) const
{
    if (!wide)
        return text.size() == key.size() && std::memcmp(text.data(), key.data(), size_t(key.size())) == 0;
    if (text.size() != 2 * key.size())
        return false;
    for (qsizetype i = 0; i < key.size(); ++i)
        if (qFromBigEndian<quint16>(text.data() + 2 * i) != quint8(key[i].toLatin1()))
            return false;
    return true;
}

std::optional<Reader::Key> Reader::keyOf(quint64 number) const
{
    const auto offset = offsetOf(number);
    if (!offset)
        return std::nullopt;
    qsizetype at = qsizetype(*offset);
    const quint8 marker = quint8(m_bytes[at]);
    const bool wide = (marker & 0xF0) == Utf16String;
    quint64 length = 0;
    if (((marker & 0xF0) != AsciiString && !wide) || !sizeOf(marker, at, length) || !fits(at, length, wide ? 2 : 1))
        return std::nullopt;
    return Key{QByteArrayView(m_bytes.data() + at, qsizetype(wide ? 2 * length : length)), wide};
}

// Keys asked for in the order they are stored are each found at the first look.
bool Reader::takeField(const Key& text, quint64 value, int depth, Wanted& wanted)
{
    if (!check(value, depth))
        return false;
    const auto matches = [&](const auto& field) { return text == field.first; };
    const auto next = wanted.begin() + m_nextField;
    auto field = std::find_if(next, wanted.end(), matches);
    if (field == wanted.end()) {
        field = std::find_if(wanted.begin(), next, matches);
        if (field == next)
            return true;
    }
    m_nextField = (field - wanted.begin()) + 1;
    field->second = qsizetype(*offsetOf(value));
    return true;
}

bool Reader::readFields(Wanted& wanted)
{
    if (!open())
        return false;
    return enter(m_root, 0, false, [&](qsizetype at, int depth, int& height) {
        const quint8 marker = quint8(m_bytes[at]);
        quint64 count = 0;
        const auto take = [&](const Key& key, quint64 value, int depth) {
            return takeField(key, value, depth, wanted);
        };
        return (marker & 0xF0) == Dictionary && sizeOf(marker, at, count) && pairs(at, count, depth, height, take);
    });
}

// ---- Writing ----

int widthFor(quint64 largest)
{
    int width = 1;
    while (width < 8 && largest >> (8 * width))
        ++width;
    return width;
}

class Writer {
public:
    QByteArray run(const QVariant& root, QString* error);

private:
    struct Object {
        QVariant value;
        Kind kind;
        qsizetype firstReference = 0; // containers: their references in m_references
        qsizetype referenceCount = 0;
    };

    std::optional<quint64> add(const QVariant& value, int depth);
    std::optional<quint64> addString(const QString& text);
    void writeObject(const Object& object);
    void writeMarker(quint8 kind, quint64 size);
    void writeSized(int width, quint64 value);
    void writeInteger(qint64 value);

    std::vector<Object> m_objects;
    std::vector<quint64> m_references;
    QHash<QString, quint64> m_strings;
    QByteArray m_out;
    int m_referenceWidth = 1;
    QString m_error;
};

std::optional<quint64> Writer::addString(const QString& text)
{
    const auto found = m_strings.constFind(text);
    if (found != m_strings.cend())
        return *found;
    if (!PlistVariant::isText(text)) {
        m_error = PlistVariant::notTextReason();
        return std::nullopt;
    }
    m_objects.push_back({text, Kind::String});
    return m_strings[text] = m_objects.size() - 1;
}

// Numbers the value and everything in it, containers before their members.
std::optional<quint64> Writer::add(const QVariant& value, int depth)
{
    const Kind kind = PlistVariant::kindOf(value);
    if (kind == Kind::Unsupported) {
        m_error = PlistVariant::unsupportedReason(value);
        return std::nullopt;
    }
    if (kind == Kind::String)
        return addString(value.toString());
    const quint64 number = m_objects.size();
    m_objects.push_back({value, kind});
    if (kind != Kind::Array && kind != Kind::Dictionary)
        return number;
    if (depth >= PlistVariant::maxDepth) {
        m_error = QStringLiteral("the property list nests deeper than %1 levels").arg(PlistVariant::maxDepth);
        return std::nullopt;
    }

    // Members are numbered first, then their references are stored in one run.
    std::vector<quint64> members;
    if (kind == Kind::Array) {
        const QVariantList list = value.toList();
        members.reserve(size_t(list.size()));
        for (const QVariant& item : list) {
            const auto member = add(item, depth + 1);
            if (!member)
                return std::nullopt;
            members.push_back(*member);
        }
    } else {
        const QVariantMap map = value.toMap();
        members.reserve(2 * size_t(map.size()));
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            const auto key = addString(it.key());
            if (!key)
                return std::nullopt;
            members.push_back(*key);
        }
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            const auto member = add(it.value(), depth + 1);
            if (!member)
                return std::nullopt;
            members.push_back(*member);
        }
    }
    m_objects[number].firstReference = qsizetype(m_references.size());
    m_objects[number].referenceCount = qsizetype(members.size());
    m_references.insert(m_references.end(), members.begin(), members.end());
    return number;
}

void Writer::writeSized(int width, quint64 value)
{
    for (int i = width - 1; i >= 0; --i)
        m_out.append(char(quint8(value >> (8 * i))));
}

void Writer::writeInteger(qint64 value)
{
    if (value < 0) {
        m_out.append(char(Integer | 3));
        writeSized(8, quint64(value));
        return;
    }
    int log2 = 0;
    while (log2 < 3 && quint64(value) >> (8 << log2))
        ++log2;
    m_out.append(char(Integer | log2));
    writeSized(1 << log2, quint64(value));
}

void Writer::writeMarker(quint8 kind, quint64 size)
{
    if (size < sizeFollows) {
        m_out.append(char(kind | size));
        return;
    }
    m_out.append(char(kind | sizeFollows));
    writeInteger(qint64(size));
}

bool isAscii(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

void Writer::writeObject(const Object& object)
{
    const QVariant& value = object.value;
    switch (object.kind) {
    case Kind::Boolean: m_out.append(char(value.toBool() ? True : False)); break;
    case Kind::Integer: writeInteger(value.toLongLong()); break;
    case Kind::Unsigned:
        m_out.append(char(Integer | 4));
        writeSized(8, 0);
        writeSized(8, value.toULongLong());
        break;
    case Kind::Real:
        m_out.append(char(Real | 3));
        writeSized(8, std::bit_cast<quint64>(value.toDouble()));
        break;
    case Kind::Date:
        m_out.append(char(Date));
        writeSized(8, std::bit_cast<quint64>(PlistVariant::secondsOf(value.toDateTime())));
        break;
    case Kind::Data: {
        const QByteArray bytes = value.toByteArray();
        writeMarker(Data, quint64(bytes.size()));
        m_out.append(bytes);
        break;
    }
    case Kind::String: {
        const QString text = value.toString();
        if (isAscii(text)) {
            writeMarker(AsciiString, quint64(text.size()));
            m_out.append(text.toLatin1());
        } else {
            writeMarker(Utf16String, quint64(text.size()));
            for (QChar c : text)
                writeSized(2, c.unicode());
        }
        break;
    }
    case Kind::Array:
    case Kind::Dictionary: {
        const qsizetype count = object.referenceCount;
        writeMarker(object.kind == Kind::Array ? Array : Dictionary,
                    quint64(object.kind == Kind::Array ? count : count / 2));
        for (qsizetype i = 0; i < count; ++i)
            writeSized(m_referenceWidth, m_references[size_t(object.firstReference + i)]);
        break;
    }
    case Kind::Unsupported: break;
    }
}

QByteArray Writer::run(const QVariant& root, QString* error)
{
    if (!add(root, 0)) {
        if (error)
            *error = m_error;
        return {};
    }
    m_referenceWidth = widthFor(m_objects.size() - 1);
    m_out = QByteArray(magic, magicSize);
    std::vector<quint64> offsets;
    offsets.reserve(m_objects.size());
    for (const Object& object : m_objects) {
        offsets.push_back(quint64(m_out.size()));
        writeObject(object);
    }
    const quint64 tableAt = quint64(m_out.size());
    const int offsetWidth = widthFor(offsets.empty() ? 0 : offsets.back());
    for (quint64 offset : offsets)
        writeSized(offsetWidth, offset);
    m_out.append(6, '\0');
    m_out.append(char(offsetWidth));
    m_out.append(char(m_referenceWidth));
    writeSized(8, m_objects.size());
    writeSized(8, 0); // the root is numbered first
    writeSized(8, tableAt);
    return m_out;
}

} // namespace

bool isBinary(QByteArrayView bytes)
{
    return bytes.startsWith(QByteArrayView(magic, magicSize));
}

QVariant read(const QByteArray& bytes)
{
    return Reader(bytes).run();
}

Fields::Fields(QByteArrayView bytes, const QList<QLatin1StringView>& keys) : m_bytes(bytes)
{
    for (QLatin1StringView key : keys)
        m_values.append({key, -1});
    Reader reader(bytes);
    m_isDictionary = reader.readFields(m_values);
    if (!m_isDictionary) {
        m_values.clear();
        return;
    }
    m_offsets = reader.offsetTable();
    m_offsetWidth = reader.offsetWidth();
    m_referenceWidth = reader.referenceWidth();
}

Fields::Value Fields::value(qsizetype index) const
{
    return Value(this, index >= 0 && index < m_values.size() ? m_values[index].second : -1);
}

// The objects a value refers to were all checked with the list: they are read here
// without checks of their own.
PlistVariant::Kind Fields::Value::kind() const
{
    if (m_at < 0)
        return Kind::Unsupported;
    const char* object = m_fields->m_bytes.data() + m_at;
    const quint8 marker = quint8(*object);
    switch (marker & 0xF0) {
    case 0x00: return Kind::Boolean;
    case Integer: return marker == (Integer | 4) && isUnsigned128(object + 1) ? Kind::Unsigned : Kind::Integer;
    case Real: return Kind::Real;
    case 0x30: return Kind::Date;
    case Data: return Kind::Data;
    case AsciiString:
    case Utf16String: return Kind::String;
    case Array: return Kind::Array;
    default: return Kind::Dictionary;
    }
}

const char* Fields::Value::body(quint64& count) const
{
    const char* body = nullptr;
    count = sizeAt(m_fields->m_bytes.data() + m_at, body);
    return body;
}

QString Fields::Value::toString() const
{
    if (kind() != Kind::String)
        return {};
    quint64 count = 0;
    const char* text = body(count);
    return textAt(quint8(m_fields->m_bytes[m_at]) & 0xF0, text, qsizetype(count));
}

QByteArrayView Fields::Value::bytes() const
{
    if (kind() != Kind::Data)
        return {};
    quint64 count = 0;
    const char* data = body(count);
    return QByteArrayView(data, qsizetype(count));
}

// One to eight bytes as read() takes them; of sixteen, the low eight.
qint64 Fields::Value::toInteger() const
{
    if (kind() != Kind::Integer)
        return 0;
    const char* value = m_fields->m_bytes.data() + m_at;
    const int width = 1 << (quint8(*value) & 0x0F);
    return qint64(width == 16 ? bigEndianAt(value + 9, 8) : bigEndianAt(value + 1, width));
}

bool Fields::Value::toBool() const
{
    return m_at >= 0 && quint8(m_fields->m_bytes[m_at]) == True;
}

qsizetype Fields::Value::size() const
{
    quint64 count = 0;
    if (kind() == Kind::Array)
        body(count);
    return qsizetype(count);
}

Fields::Value Fields::Value::at(qsizetype index) const
{
    if (index < 0 || index >= size())
        return Value(m_fields, -1);
    quint64 count = 0;
    const int referenceWidth = m_fields->m_referenceWidth;
    const quint64 member = bigEndianAt(body(count) + index * referenceWidth, referenceWidth);
    const int offsetWidth = m_fields->m_offsetWidth;
    return Value(m_fields, qsizetype(bigEndianAt(m_fields->m_offsets + qsizetype(member) * offsetWidth, offsetWidth)));
}

QByteArray write(const QVariant& value, QString* error)
{
    return Writer().run(value, error);
}

} // namespace BinaryPlist
