#include "formats/BinaryPlist.h"

#include "formats/BigEndian.h"
#include "formats/PlistVariant.h"

#include <QHash>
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

// Whether a value nesting height levels fits at depth: its deepest member at the limit.
bool fitsAt(int depth, int height)
{
    return depth + height <= PlistVariant::maxDepth;
}

class Reader {
public:
    explicit Reader(const QByteArray& bytes) : m_bytes(bytes) {}
    QVariant run() { return open() ? object(m_root, 0) : QVariant(); }

    // Reads the trailer; false when the bytes cannot be a binary property list.
    bool open();
    quint64 root() const { return m_root; }
    // The object's value, or an invalid QVariant; valid while the reader is.
    const QVariant& object(quint64 number, int depth);
    // Whether object() would decode the object, from its bytes alone: what it holds
    // is checked as object() decodes it, and nothing is decoded.
    bool check(quint64 number, int depth);
    // One pass over the root, which must be a dictionary, as object() takes it: the
    // values under the keys wanted are decoded into it (the last of equal keys
    // holds), the others checked.
    using Wanted = std::vector<std::pair<QLatin1StringView, QVariant>>;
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
    template <typename Take>
    bool pairs(qsizetype at, quint64 count, int depth, int& height, Take takeValue);
    bool takeField(quint64 key, quint64 value, int depth, Wanted& wanted);
    // The kind of an object check() passed: the high nibble of its marker.
    quint8 kindOf(quint64 number) const { return quint8(m_bytes[qsizetype(*offsetOf(number))]) & 0xF0; }
    // A string key's text as it is stored, once check() passed it.
    struct Key {
        QByteArrayView text; // one byte a character, or two (big-endian) when wide
        bool wide;
        bool operator==(QLatin1StringView key) const;
    };
    Key keyAt(quint64 string) const;

    // What both readings know of an object, whichever reaches it first.
    struct Seen {
        quint64 offset = 0; // from the offset table; 0 where that offset lies outside the objects
        QVariant decoded;   // decoded once, however often it is referred to
        int height = -1;    // the levels it nests (0: no container), once it was read whole
        bool open = false;  // being read: meeting it again is a cycle
    };

    const QByteArray& m_bytes;
    int m_offsetWidth = 0;
    int m_referenceWidth = 0;
    quint64 m_objectCount = 0;
    quint64 m_root = 0;
    qsizetype m_tableAt = 0;
    std::vector<Seen> m_seen;
    size_t m_nextField = 0; // where readFields() looks for the next key first
};

std::optional<quint64> Reader::unsignedAt(qsizetype at, int width) const
{
    if (width < 1 || width > 8 || at < 0 || at > m_bytes.size() - width)
        return std::nullopt;
    return bigEndianAt(m_bytes.constData() + at, width);
}

std::optional<quint64> Reader::offsetOf(quint64 object) const
{
    const quint64 offset = m_seen[object].offset;
    return offset != 0 ? std::optional<quint64>(offset) : std::nullopt;
}

std::optional<quint64> Reader::referenceAt(qsizetype at) const
{
    const auto reference = unsignedAt(at, m_referenceWidth);
    if (!reference || *reference >= m_objectCount)
        return std::nullopt;
    return reference;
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
    if (kind == AsciiString) {
        if (!fits(at, count, 1))
            return {};
        return QString::fromLatin1(m_bytes.constData() + at, qsizetype(count));
    }
    if (!fits(at, count, 2))
        return {};
    QString text(qsizetype(count), Qt::Uninitialized);
    for (qsizetype i = 0; i < qsizetype(count); ++i)
        text[i] = QChar(qFromBigEndian<quint16>(m_bytes.constData() + at + 2 * i));
    return text;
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
        return QByteArray(m_bytes.constData() + at, qsizetype(size));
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

const QVariant& Reader::object(quint64 number, int depth)
{
    static const QVariant none;
    QVariant& decoded = m_seen[number].decoded;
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
    m_seen.resize(m_objectCount);
    const char* offsets = m_bytes.constData() + m_tableAt;
    for (quint64 object = 0; object < m_objectCount; ++object) {
        const quint64 offset = bigEndianAt(offsets + qsizetype(object) * m_offsetWidth, m_offsetWidth);
        if (offset >= quint64(magicSize) && offset < quint64(m_tableAt))
            m_seen[object].offset = offset;
    }
    return true;
}

bool Reader::check(quint64 number, int depth)
{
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
        return fitsAt(depth, 1) && pairs(at, size, depth, height, [this](quint64, quint64 value, int depth) {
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
        if (!keyReference || !valueReference || !check(*keyReference, depth + 1)
            || (kindOf(*keyReference) != AsciiString && kindOf(*keyReference) != Utf16String)
            || !takeValue(*keyReference, *valueReference, depth + 1))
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

Reader::Key Reader::keyAt(quint64 string) const
{
    qsizetype at = qsizetype(*offsetOf(string));
    const quint8 marker = quint8(m_bytes[at]);
    quint64 length = 0;
    sizeOf(marker, at, length);
    const bool wide = (marker & 0xF0) == Utf16String;
    return {QByteArrayView(m_bytes.constData() + at, qsizetype(wide ? 2 * length : length)), wide};
}

// Keys asked for in the order they are stored are each found at the first look.
bool Reader::takeField(quint64 key, quint64 value, int depth, Wanted& wanted)
{
    const Key text = keyAt(key);
    const auto matches = [&](const auto& field) { return text == field.first; };
    const auto next = wanted.begin() + qsizetype(m_nextField);
    auto field = std::find_if(next, wanted.end(), matches);
    if (field == wanted.end()) {
        field = std::find_if(wanted.begin(), next, matches);
        if (field == next)
            return check(value, depth);
    }
    m_nextField = size_t(field - wanted.begin()) + 1;
    field->second = object(value, depth);
    return field->second.isValid();
}

bool Reader::readFields(Wanted& wanted)
{
    if (!open())
        return false;
    return enter(m_root, 0, false, [&](qsizetype at, int depth, int& height) {
        const quint8 marker = quint8(m_bytes[at]);
        quint64 count = 0;
        const auto take = [&](quint64 key, quint64 value, int depth) { return takeField(key, value, depth, wanted); };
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

bool isBinary(const QByteArray& bytes)
{
    return bytes.startsWith(QByteArray::fromRawData(magic, magicSize));
}

QVariant read(const QByteArray& bytes)
{
    return Reader(bytes).run();
}

Fields::Fields(const QByteArray& bytes, const QList<QLatin1StringView>& keys)
{
    m_values.reserve(keys.size());
    for (QLatin1StringView key : keys)
        m_values.emplace_back(key, QVariant());
    m_isDictionary = Reader(bytes).readFields(m_values);
    if (!m_isDictionary)
        m_values.clear();
}

const QVariant& Fields::value(QLatin1StringView key) const
{
    static const QVariant none;
    const auto field = std::find_if(m_values.begin(), m_values.end(),
                                    [&](const auto& field) { return field.first == key; });
    return field != m_values.end() ? field->second : none;
}

QByteArray write(const QVariant& value, QString* error)
{
    return Writer().run(value, error);
}

} // namespace BinaryPlist
