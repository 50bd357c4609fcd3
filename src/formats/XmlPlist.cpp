/*
 * Reads XML property lists into QVariant trees and writes QVariant trees back as tab-indented XML.
 * Reading walks the node table from PlistXmlReader recursively, and a node that cannot become a
 * valid QVariant makes every container above it, and so the whole result, invalid. Writing appends
 * one line per value to Writer::out. It stops at the first value it cannot write and leaves the
 * reason in Writer::error, and write then returns empty bytes. Every string, key or value, passes
 * canCarry before it is escaped.
 */
#include "formats/XmlPlist.h"

#include "formats/PlistDocument.h"
#include "formats/PlistVariant.h"
#include "formats/PlistXmlReader.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace XmlPlist {
namespace {

using Kind = PlistVariant::Kind;

// ---- Reading ----

QVariant toVariant(const PlistDocument& doc, quint32 node, int depth)
{
    // nodes and kinds are parallel tables indexed by node number; read passes 0, the root.
    const PlistDocument::Node& n = doc.nodes[node];
    switch (doc.kinds[node]) {
    case PlistDocument::String: return doc.text(node);
    case PlistDocument::Integer: return n.integer;
    case PlistDocument::Unsigned: return n.unsignedInteger;
    case PlistDocument::Real: return n.real;
    case PlistDocument::True: return true;
    case PlistDocument::False: return false;
    // An unreadable date gives an invalid value, which invalidates each container holding it.
    case PlistDocument::Date: {
        const QDateTime date = doc.date(node);
        return date.isValid() ? QVariant(date) : QVariant();
    }
    case PlistDocument::Data: return doc.data(node);
    case PlistDocument::Array:
    case PlistDocument::Dictionary: break;
    }
    // Only containers are refused past the depth, so recursion stays bounded while a scalar at any
    // depth still converts.
    if (depth >= PlistVariant::maxDepth)
        return {};
    // A container's members are a run of the shared members table from extent.first. A
    // dictionary's run alternates key and value, so with extent.length 2 they sit at members[0] to
    // members[3].
    const quint32* members = doc.members + n.extent.first;
    if (doc.kinds[node] == PlistDocument::Array) {
        QVariantList list;
        list.reserve(n.extent.length);
        for (quint32 i = 0; i < n.extent.length; ++i) {
            const QVariant item = toVariant(doc, members[i], depth + 1);
            if (!item.isValid())
                return {};
            list.append(item);
        }
        return list;
    }
    QVariantMap map;
    for (quint32 i = 0; i < n.extent.length; ++i) {
        const QVariant value = toVariant(doc, members[2 * i + 1], depth + 1);
        if (!value.isValid())
            return {};
        // QVariantMap::insert replaces, so when a key repeats, the later value wins.
        map.insert(doc.text(members[2 * i]), value);
    }
    return map;
}

// ---- Writing ----

bool isXmlCharacter(char32_t c)
{
    // Refuses the other control characters, the surrogates, U+FFFE and U+FFFF.
    return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// The text escaped for character data; nullopt when it holds a character XML
// cannot carry (or half of a surrogate pair).
std::optional<QByteArray> escaped(const QString& text)
{
    if (!canCarry(text))
        return std::nullopt;
    QByteArray out;
    // Only a lower bound: escapes and multi-byte characters make the result longer.
    out.reserve(text.size());
    for (char32_t c : text.toUcs4()) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\r': out += "&#13;"; break; // a raw CR would read back as a line feed
        default: out += QString::fromUcs4(&c, 1).toUtf8();
        }
    }
    return out;
}

class Writer {
public:
    bool value(const QVariant& value, int depth);
    QByteArray out;
    QString error;

private:
    // One tab per level of depth, one value or tag per line.
    void line(int depth, const QByteArray& text)
    {
        out.append(depth, '\t');
        out.append(text);
        out.append('\n');
    }
    bool element(int depth, const char* tag, const QString& text);
};

bool Writer::element(int depth, const char* tag, const QString& text)
{
    const auto body = escaped(text);
    if (!body) {
        error = QStringLiteral("a string holds a character an XML property list cannot carry");
        return false;
    }
    line(depth, QByteArray("<") + tag + '>' + *body + "</" + tag + '>');
    return true;
}

QString realText(double value)
{
    char buffer[32];
    // With no format given, to_chars writes the shortest text that reads back as the same double,
    // so 0.1 becomes "0.1".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

bool Writer::value(const QVariant& v, int depth)
{
    switch (PlistVariant::kindOf(v)) {
    case Kind::Unsupported: error = PlistVariant::unsupportedReason(v); return false;
    case Kind::Boolean: line(depth, v.toBool() ? "<true/>" : "<false/>"); return true;
    // Signed and unsigned integers share the integer element and differ only in their digits.
    case Kind::Integer: return element(depth, "integer", QString::number(v.toLongLong()));
    case Kind::Unsigned: return element(depth, "integer", QString::number(v.toULongLong()));
    case Kind::Real: return element(depth, "real", realText(v.toDouble()));
    case Kind::String: return element(depth, "string", v.toString());
    case Kind::Date: {
        // The time goes as UTC at whole seconds with a Z, so milliseconds are dropped.
        const QDateTime date = v.toDateTime().toUTC();
        return element(depth, "date", date.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")));
    }
    // Base64 on a single line, never wrapped.
    case Kind::Data: return element(depth, "data", QString::fromLatin1(v.toByteArray().toBase64()));
    case Kind::Array:
    case Kind::Dictionary: break;
    }
    // A container nested past maxDepth stops the whole write with a reason.
    if (depth > PlistVariant::maxDepth) {
        error = QStringLiteral("the property list nests deeper than %1 levels").arg(PlistVariant::maxDepth);
        return false;
    }
    if (PlistVariant::kindOf(v) == Kind::Array) {
        const QVariantList list = v.toList();
        // Empty containers are written as self-closing tags.
        if (list.isEmpty()) {
            line(depth, "<array/>");
            return true;
        }
        line(depth, "<array>");
        // The first failure stops the write; the partial output is then discarded by write.
        for (const QVariant& item : list)
            if (!value(item, depth + 1))
                return false;
        line(depth, "</array>");
        return true;
    }
    const QVariantMap map = v.toMap();
    if (map.isEmpty()) {
        line(depth, "<dict/>");
        return true;
    }
    line(depth, "<dict>");
    // QVariantMap iterates in key order, so a dictionary is written with its keys sorted; keys go
    // through the same check as strings.
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        if (!element(depth + 1, "key", it.key()) || !value(it.value(), depth + 1))
            return false;
    line(depth, "</dict>");
    return true;
}

} // namespace

// toUcs4 would pass half of a surrogate pair on as U+FFFD, so it is refused first.
bool canCarry(const QString& text)
{
    if (!PlistVariant::isText(text))
        return false;
    // Each code point is checked against the characters XML 1.0 allows.
    const QList<uint> characters = text.toUcs4();
    return std::all_of(characters.cbegin(), characters.cend(), [](uint c) { return isXmlCharacter(c); });
}

QVariant read(const QByteArray& bytes)
{
    const auto doc = PlistXmlReader::parse(bytes);
    // A document that does not parse gives an invalid QVariant, as does an unconvertible root.
    return doc ? toVariant(*doc, 0, 0) : QVariant();
}

QByteArray write(const QVariant& value, QString* error)
{
    Writer writer;
    // The header goes in first; on failure the whole buffer is dropped with it.
    writer.out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                 "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                 "<plist version=\"1.0\">\n";
    if (!writer.value(value, 0)) {
        // The reason is given only to a caller who passed somewhere to put it.
        if (error)
            *error = writer.error;
        return {};
    }
    writer.out += "</plist>\n";
    return writer.out;
}

} // namespace XmlPlist
