/*
 * Reads values out of a parsed document's nodes. Texts, dates and base64 data are decoded from
 * their byte spans on each call. lookup finds a dictionary member by key: small dictionaries are
 * scanned, and larger ones get a hash index built once, under a mutex, on their first lookup.
 */
#include "formats/PlistDocument.h"


namespace {

// Dictionaries larger than this get a hash index on their first lookup.
constexpr quint32 indexedDictionarySize = 32;

} // namespace

QString PlistDocument::text(quint32 node) const
{
    const std::string_view s = span(nodes[node]);
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The reader admits only the form "dddd-dd-ddTdd:dd:ddZ"; its fields are read here
// so that every year from 0001 to 9999 is taken as written.
QDateTime PlistDocument::date(quint32 node) const
{
    const std::string_view s = span(nodes[node]);
    const auto field = [&](size_t at, size_t length) {
        int value = 0;
        // For "2009-01-05T12:00:00Z", field(0, 4) gives 2009 and field(5, 2) gives 1. The size
        // check keeps a short span from being read past its end.
        for (size_t i = at; i < at + length && i < s.size(); ++i)
            value = value * 10 + (s[i] - '0');
        return value;
    };
    return QDateTime(QDate(field(0, 4), field(5, 2), field(8, 2)), QTime(field(11, 2), field(14, 2), field(17, 2)),
                     Qt::UTC);
}

QByteArray PlistDocument::data(quint32 node) const
{
    const std::string_view s = span(nodes[node]);
    return QByteArray::fromBase64(QByteArray(s.data(), qsizetype(s.size())));
}

qint64 PlistDocument::lookup(quint32 dictionary, std::string_view key) const
{
    const Node& dict = nodes[dictionary];
    // This threshold counts pairs, so a dictionary with 33 pairs is indexed.
    if (dict.extent.length > indexedDictionarySize) {
        const KeyIndex& index = indexOf(dictionary);
        auto found = index.find(key);
        return found == index.end() ? -1 : qint64(found->second);
    }
    // The scan runs from the last pair back, so a repeated key answers its last value. The index
    // agrees, because its later entries overwrite earlier ones.
    for (quint32 i = dict.extent.length; i-- > 0;) {
        const quint32* pair = &members[dict.extent.first + 2 * i];
        if (span(nodes[pair[0]]) == key)
            return pair[1];
    }
    return -1;
}

const PlistDocument::KeyIndex& PlistDocument::indexOf(quint32 dictionary) const
{
    // The lock serializes building and inserting. A returned reference stays valid because each
    // index lives on the heap, so moving its unique_ptr during a rehash does not move it.
    std::lock_guard guard(m_indexLock);
    std::unique_ptr<KeyIndex>& index = m_indexes[dictionary];
    if (!index) {
        const Node& dict = nodes[dictionary];
        // The pair count is passed as a bucket-count hint.
        index = std::make_unique<KeyIndex>(dict.extent.length);
        for (quint32 i = 0; i < dict.extent.length; ++i) {
            const quint32* pair = &members[dict.extent.first + 2 * i];
            (*index)[span(nodes[pair[0]])] = pair[1];
        }
    }
    return *index;
}
