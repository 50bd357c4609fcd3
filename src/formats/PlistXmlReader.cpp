#include "formats/PlistXmlReader.h"

#include "formats/PlistDocument.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <string_view>

using namespace std::string_view_literals;

namespace {

using Kind = PlistDocument::NodeKind;

// The node table is sized once for the most nodes the bytes can hold ("<key/>" is
// the shortest element), so it never moves while it grows; the pages that stay
// unused cost address space only.
constexpr qsizetype shortestElement = 6;
constexpr qsizetype largestFile = 0xF0000000;

qsizetype mostNodes(qsizetype bytes)
{
    return bytes / shortestElement + 16;
}

// Per node: its payload, its place among the members of its container, its place
// among the members still pending while the reader works, its kind. The pending
// members lie in the table rather than in memory of their own: growing that would
// call the allocator, which after a large tree was freed can take as long as a parse.
constexpr qsizetype tableBytesPerNode = sizeof(PlistDocument::Node) + 2 * sizeof(quint32) + sizeof(Kind);

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':'
        || c == '.' || c == '-';
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Reads the text of a number: surrounding white space and a leading "+" are
// allowed, anything else that from_chars does not take is not. A value beyond the
// type's range is what outOfRange makes of the text.
template <typename Number, typename OutOfRange>
bool parseNumber(std::string_view s, Number& value, OutOfRange outOfRange)
{
    s = trimmed(s);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && (s.front() == '-' || s.front() == '+'))
            return false;
    }
    if (s.empty())
        return false;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (end != s.data() + s.size())
        return false;
    if (error == std::errc::result_out_of_range)
        value = outOfRange(s);
    return true;
}

// An integer beyond the signed range that fits 64 bits unsigned is kept as such
// (unsigned is set); any other is kept at the end of the range it lies beyond.
bool parseInteger(std::string_view s, qint64& value, quint64& unsignedValue, bool& isUnsigned)
{
    isUnsigned = false;
    const auto outOfRange = [](std::string_view text) {
        return text.front() == '-' ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    };
    if (!parseNumber(s, value, outOfRange))
        return false;
    if (value == std::numeric_limits<qint64>::max()
        && parseNumber(s, unsignedValue, [](std::string_view) { return std::numeric_limits<quint64>::max(); }))
        isUnsigned = unsignedValue > quint64(std::numeric_limits<qint64>::max());
    return true;
}

// A real beyond the range is infinite, or zero when its exponent is negative.
bool parseReal(std::string_view s, double& value)
{
    return parseNumber(s, value, [](std::string_view text) {
        const bool tiny = text.find("e-"sv) != text.npos || text.find("E-"sv) != text.npos;
        const double magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        return text.front() == '-' ? -magnitude : magnitude;
    });
}

// The form every property-list writer uses: 2009-01-05T12:00:00Z.
bool isDate(std::string_view s)
{
    s = trimmed(s);
    constexpr std::string_view shape = "dddd-dd-ddTdd:dd:ddZ";
    if (s.size() != shape.size())
        return false;
    for (size_t i = 0; i < s.size(); ++i) {
        const bool ok = shape[i] == 'd' ? (s[i] >= '0' && s[i] <= '9') : s[i] == shape[i];
        if (!ok)
            return false;
    }
    return true;
}

bool isBase64(std::string_view s)
{
    for (char c : s) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+'
                     || c == '/' || c == '=' || isSpace(c);
        if (!ok)
            return false;
    }
    return true;
}

// Writes code point cp as UTF-8 at out; answers the byte count.
int putUtf8(char* out, char32_t cp)
{
    if (cp < 0x80) {
        out[0] = char(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = char(0xC0 | (cp >> 6));
        out[1] = char(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = char(0xE0 | (cp >> 12));
        out[1] = char(0x80 | ((cp >> 6) & 0x3F));
        out[2] = char(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | (cp >> 18));
    out[1] = char(0x80 | ((cp >> 12) & 0x3F));
    out[2] = char(0x80 | ((cp >> 6) & 0x3F));
    out[3] = char(0x80 | (cp & 0x3F));
    return 4;
}

bool parseCharacterReference(std::string_view ref, char32_t& cp)
{
    const bool hex = ref.size() > 1 && ref[0] == 'x';
    if (hex)
        ref.remove_prefix(1);
    if (ref.empty())
        return false;
    quint32 value = 0;
    auto [end, error] = std::from_chars(ref.data(), ref.data() + ref.size(), value, hex ? 16 : 10);
    if (end != ref.data() + ref.size() || error != std::errc())
        return false;
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return false;
    cp = value;
    return true;
}

class Parser {
public:
    explicit Parser(PlistDocument& doc)
        : m_doc(doc), m_base(doc.bytes.data), m_p(m_base), m_end(m_base + doc.bytes.size)
    {
        const size_t capacity = size_t(mostNodes(doc.bytes.size));
        char* table = doc.table.data;
        m_doc.nodes = reinterpret_cast<PlistDocument::Node*>(table);
        m_doc.members = reinterpret_cast<quint32*>(table + capacity * sizeof(PlistDocument::Node));
        m_pending = m_doc.members + capacity;
        m_doc.kinds = reinterpret_cast<Kind*>(m_pending + capacity);
    }

    bool run();

private:
    struct Tag {
        std::string_view name;
        bool empty = false; // <name/>
    };
    struct Frame {
        quint32 node;
        size_t firstPending;
        bool awaitingValue; // a dictionary that has read a key
    };

    // Compared byte by byte: the words compared are short, and a call to memcmp would
    // cost more than the comparison.
    bool startsWith(std::string_view s) const
    {
        if (size_t(m_end - m_p) < s.size())
            return false;
        for (size_t i = 0; i < s.size(); ++i) {
            if (m_p[i] != s[i])
                return false;
        }
        return true;
    }
    bool skipPast(std::string_view terminator);
    bool skipMisc(bool prolog);
    bool skipDoctype();
    bool readTag(Tag& tag);
    bool readEndTag(std::string_view name);
    bool readText(quint32& offset, quint32& length);
    bool appendEntity(char*& out);
    void appendRun(char*& out, const char* from, const char* to);

    bool parseValue(Tag tag);
    bool scalar(const Tag& tag, quint32& node);
    bool completed(quint32 node);
    void close(const Frame& frame);
    bool inDictionary() const { return !m_stack.empty() && m_doc.kinds[m_stack.back().node] == Kind::Dictionary; }

    // The table holds a node for every element the bytes can hold, so it never runs out.
    quint32 addNode(Kind kind, quint32 first = 0, quint32 length = 0)
    {
        const quint32 index = m_nodeCount++;
        PlistDocument::Node& node = m_doc.nodes[index];
        node.extent.first = first;
        node.extent.length = length;
        m_doc.kinds[index] = kind;
        return index;
    }

    PlistDocument& m_doc;
    char* m_base;
    char* m_p;
    char* m_end;
    quint32 m_nodeCount = 0;
    quint32 m_memberCount = 0;
    std::vector<Frame> m_stack;
    quint32* m_pending;        // members of the open containers, innermost last
    size_t m_pendingCount = 0; // the table holds a node for each, so it never runs out
};

bool Parser::skipPast(std::string_view terminator)
{
    const size_t at = std::string_view(m_p, size_t(m_end - m_p)).find(terminator);
    if (at == std::string_view::npos)
        return false;
    m_p += at + terminator.size();
    return true;
}

// Passes over white space, comments and processing instructions, and in the
// prolog also the document type declaration.
bool Parser::skipMisc(bool prolog)
{
    for (;;) {
        while (m_p < m_end && isSpace(*m_p))
            ++m_p;
        if (m_end - m_p < 2 || m_p[0] != '<' || (m_p[1] != '!' && m_p[1] != '?'))
            return true; // the usual case: the next tag
        bool ok = true;
        if (startsWith("<!--"sv))
            ok = skipPast("-->"sv);
        else if (startsWith("<?"sv))
            ok = skipPast("?>"sv);
        else if (prolog && startsWith("<!DOCTYPE"sv))
            ok = skipDoctype();
        else
            return true;
        if (!ok)
            return false;
    }
}

bool Parser::skipDoctype()
{
    int bracketDepth = 0;
    for (m_p += 9; m_p < m_end; ++m_p) {
        const char c = *m_p;
        if (c == '"' || c == '\'') {
            const char* close = static_cast<const char*>(std::memchr(m_p + 1, c, size_t(m_end - m_p - 1)));
            if (!close)
                return false;
            m_p = const_cast<char*>(close);
        } else if (c == '[') {
            ++bracketDepth;
        } else if (c == ']') {
            --bracketDepth;
        } else if (c == '>' && bracketDepth <= 0) {
            ++m_p;
            return true;
        }
    }
    return false;
}

// A start tag at m_p; its attributes are passed over.
bool Parser::readTag(Tag& tag)
{
    if (m_end - m_p < 2 || *m_p != '<' || !isNameChar(m_p[1]) || m_p[1] == '-' || m_p[1] == '.')
        return false;
    const char* name = ++m_p;
    while (m_p < m_end && isNameChar(*m_p))
        ++m_p;
    tag.name = std::string_view(name, size_t(m_p - name));
    while (m_p < m_end) {
        const char c = *m_p;
        if (c == '>') {
            ++m_p;
            tag.empty = false;
            return true;
        }
        if (c == '/' && m_p + 1 < m_end && m_p[1] == '>') {
            m_p += 2;
            tag.empty = true;
            return true;
        }
        if (c == '"' || c == '\'') {
            const void* close = std::memchr(m_p + 1, c, size_t(m_end - m_p - 1));
            if (!close)
                return false;
            m_p = static_cast<char*>(const_cast<void*>(close));
        } else if (c == '<') {
            return false;
        }
        ++m_p;
    }
    return false;
}

bool Parser::readEndTag(std::string_view name)
{
    if (!startsWith("</"sv))
        return false;
    m_p += 2;
    if (!startsWith(name))
        return false;
    m_p += name.size();
    while (m_p < m_end && isSpace(*m_p))
        ++m_p;
    if (m_p >= m_end || *m_p != '>')
        return false;
    ++m_p;
    return true;
}

// Copies a run of character data, turning CR LF and lone CR into LF.
void Parser::appendRun(char*& out, const char* from, const char* to)
{
    while (from < to) {
        const char c = *from++;
        if (c == '\r') {
            *out++ = '\n';
            if (from < to && *from == '\n')
                ++from;
        } else {
            *out++ = c;
        }
    }
}

// An entity or character reference at m_p, written decoded at out (never past m_p).
bool Parser::appendEntity(char*& out)
{
    constexpr size_t longestReference = 12; // "&#x0010FFFF;"
    const size_t room = std::min(size_t(m_end - m_p), longestReference);
    const void* semicolon = std::memchr(m_p, ';', room);
    if (!semicolon)
        return false;
    const char* end = static_cast<const char*>(semicolon);
    const std::string_view name(m_p + 1, size_t(end - m_p - 1));
    char32_t cp = 0;
    if (name == "amp"sv)
        cp = '&';
    else if (name == "lt"sv)
        cp = '<';
    else if (name == "gt"sv)
        cp = '>';
    else if (name == "quot"sv)
        cp = '"';
    else if (name == "apos"sv)
        cp = '\'';
    else if (name.empty() || name[0] != '#' || !parseCharacterReference(name.substr(1), cp))
        return false;
    m_p = const_cast<char*>(end) + 1;
    out += putUtf8(out, cp);
    return true;
}

// The character data of an element up to its end tag, decoded in place. m_p is
// left at the "</".
bool Parser::readText(quint32& offset, quint32& length)
{
    char* start = m_p;
    // Most texts are short and plain: one pass finds their end, and they stay as they are.
    char* stop = start;
    while (stop < m_end && *stop != '<' && *stop != '&' && *stop != '\r')
        ++stop;
    if (m_end - stop > 1 && stop[0] == '<' && stop[1] == '/') {
        offset = quint32(start - m_base);
        length = quint32(stop - start);
        m_p = stop;
        return true;
    }

    // Decoded in place, the plain start is where it belongs already.
    char* out = stop;
    m_p = stop;
    for (;;) {
        char* run = m_p;
        while (run < m_end && *run != '<' && *run != '&')
            ++run;
        appendRun(out, m_p, run);
        m_p = run;
        if (m_p >= m_end)
            return false;
        if (*m_p == '&') {
            if (!appendEntity(out))
                return false;
        } else if (startsWith("</"sv)) {
            break;
        } else if (startsWith("<![CDATA["sv)) {
            char* content = m_p + 9;
            m_p = content;
            if (!skipPast("]]>"sv))
                return false;
            appendRun(out, content, m_p - 3);
        } else if (startsWith("<!--"sv)) {
            if (!skipPast("-->"sv))
                return false;
        } else if (startsWith("<?"sv)) {
            if (!skipPast("?>"sv))
                return false;
        } else {
            return false; // an element inside a text
        }
    }
    offset = quint32(start - m_base);
    length = quint32(out - start);
    return true;
}

bool Parser::scalar(const Tag& tag, quint32& node)
{
    quint32 offset = 0;
    quint32 length = 0;
    if (!tag.empty && (!readText(offset, length) || !readEndTag(tag.name)))
        return false;
    const std::string_view text(m_base + offset, length);
    const std::string_view name = tag.name;

    if (name == "string"sv || name == "key"sv) {
        node = addNode(Kind::String, offset, length);
    } else if (name == "integer"sv) {
        qint64 value = 0;
        quint64 unsignedValue = 0;
        bool isUnsigned = false;
        if (!parseInteger(text, value, unsignedValue, isUnsigned))
            return false;
        node = addNode(isUnsigned ? Kind::Unsigned : Kind::Integer);
        if (isUnsigned)
            m_doc.nodes[node].unsignedInteger = unsignedValue;
        else
            m_doc.nodes[node].integer = value;
    } else if (name == "real"sv) {
        double value = 0;
        if (!parseReal(text, value))
            return false;
        node = addNode(Kind::Real);
        m_doc.nodes[node].real = value;
    } else if (name == "true"sv || name == "false"sv) {
        if (!trimmed(text).empty())
            return false;
        node = addNode(name == "true"sv ? Kind::True : Kind::False);
    } else if (name == "date"sv) {
        if (!isDate(text))
            return false;
        const std::string_view date = trimmed(text);
        node = addNode(Kind::Date, quint32(date.data() - m_base), quint32(date.size()));
    } else if (name == "data"sv) {
        if (!isBase64(text))
            return false;
        node = addNode(Kind::Data, offset, length);
    } else {
        return false;
    }
    return true;
}

void Parser::close(const Frame& frame)
{
    PlistDocument::Node& node = m_doc.nodes[frame.node];
    const size_t count = m_pendingCount - frame.firstPending;
    node.extent.first = m_memberCount;
    node.extent.length = quint32(m_doc.kinds[frame.node] == Kind::Dictionary ? count / 2 : count);
    std::copy(m_pending + frame.firstPending, m_pending + m_pendingCount, m_doc.members + m_memberCount);
    m_memberCount += quint32(count);
    m_pendingCount = frame.firstPending;
}

// A value has been read: it becomes a member of the innermost open container.
// Answers whether a container is still open.
bool Parser::completed(quint32 node)
{
    if (m_stack.empty())
        return false;
    m_pending[m_pendingCount++] = node;
    m_stack.back().awaitingValue = false;
    return true;
}

// Reads the value whose start tag is tag, with everything inside it. Containers
// are kept on an explicit stack, so no nesting depth can exhaust the call stack.
bool Parser::parseValue(Tag tag)
{
    for (;;) {
        quint32 node = 0;
        bool open = true;
        if (inDictionary() && !m_stack.back().awaitingValue) {
            if (tag.name != "key"sv || !scalar(tag, node))
                return false;
            m_pending[m_pendingCount++] = node;
            m_stack.back().awaitingValue = true;
        } else if (tag.name == "dict"sv || tag.name == "array"sv) {
            node = addNode(tag.name == "dict"sv ? Kind::Dictionary : Kind::Array);
            if (tag.empty)
                open = completed(node);
            else
                m_stack.push_back({node, m_pendingCount, false});
        } else {
            if (tag.name == "key"sv || !scalar(tag, node))
                return false;
            open = completed(node);
        }

        // Close the containers that end here, then read the next member's tag.
        for (;;) {
            if (!open)
                return true;
            if (!skipMisc(false))
                return false;
            if (!startsWith("</"sv))
                break;
            const Frame frame = m_stack.back();
            const bool dictionary = m_doc.kinds[frame.node] == Kind::Dictionary;
            if (frame.awaitingValue || !readEndTag(dictionary ? "dict"sv : "array"sv))
                return false;
            close(frame);
            m_stack.pop_back();
            open = completed(frame.node);
        }
        if (!readTag(tag))
            return false;
    }
}

bool Parser::run()
{
    if (startsWith("\xEF\xBB\xBF"sv))
        m_p += 3;
    Tag tag;
    if (!skipMisc(true) || !readTag(tag))
        return false;
    const bool wrapped = tag.name == "plist"sv;
    if (wrapped && (tag.empty || !skipMisc(false) || !readTag(tag)))
        return false;
    if (!parseValue(tag))
        return false;
    if (wrapped && (!skipMisc(false) || !readEndTag("plist"sv)))
        return false;
    return skipMisc(false) && m_p == m_end;
}

} // namespace

namespace PlistXmlReader {

qsizetype tableSize(qsizetype bytes)
{
    return mostNodes(bytes) * tableBytesPerNode;
}

std::shared_ptr<const PlistDocument> parse(PlistMemory bytes, PlistMemory table)
{
    if (bytes.size <= 0 || bytes.size > largestFile || table.size < tableSize(bytes.size))
        return {};
    auto doc = std::make_shared<PlistDocument>();
    doc->bytes = std::move(bytes);
    doc->table = std::move(table);
    if (!Parser(*doc).run())
        return {};
    return doc;
}

std::shared_ptr<const PlistDocument> parse(QByteArray bytes)
{
    if (bytes.isEmpty() || bytes.size() > largestFile)
        return {};
    auto text = std::make_shared<QByteArray>(std::move(bytes));
    char* data = text->data(); // detached now, so texts can be decoded in place
    const qsizetype size = tableSize(text->size());
    std::shared_ptr<char[]> table(new char[size_t(size)]);
    return parse(PlistMemory{data, text->size(), std::move(text)}, PlistMemory{table.get(), size, table});
}

}
