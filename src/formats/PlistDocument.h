#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>

// Writable memory and what keeps it alive (a byte array, or pages the caller
// mapped): the document holds owner for as long as it lives.
struct PlistMemory {
    char* data = nullptr;
    qsizetype size = 0;
    std::shared_ptr<void> owner;
};

// The storage behind the values of one parsed property list: the file's bytes,
// with texts decoded in place, and a flat table of nodes (a kind and an 8-byte
// payload each, kept apart so that the table stays small). A text is a span from the
// start of the bytes; a container's members are a run of node indexes in `members` (a
// dictionary's as key, value, key, value ...). Built once by the reader, read-only
// afterwards. The root is node 0.
class PlistDocument {
public:
    // Unsigned holds an integer above the signed 64-bit range.
    enum NodeKind : quint8 { Dictionary, Array, String, Integer, Real, True, False, Date, Data, Unsigned };

    union Node {
        struct {
            quint32 first;  // text: offset in bytes; container: index in members
            quint32 length; // text: byte count; container: member count (pairs for a dictionary)
        } extent;
        qint64 integer;
        quint64 unsignedInteger;
        double real;
    };

    PlistMemory bytes;
    // The three tables lie in one block of memory, sized for the most nodes the bytes can hold.
    PlistMemory table;
    Node* nodes = nullptr;
    quint32* members = nullptr;
    NodeKind* kinds = nullptr;

    std::string_view span(const Node& node) const { return {bytes.data + node.extent.first, node.extent.length}; }

    // The scalars of a String, Date or Data node.
    QString text(quint32 node) const;
    QDateTime date(quint32 node) const; // in UTC
    QByteArray data(quint32 node) const;

    // The value node of key in the dictionary node, or -1 when absent.
    qint64 lookup(quint32 dictionary, std::string_view key) const;

private:
    using KeyIndex = std::unordered_map<std::string_view, quint32>;
    const KeyIndex& indexOf(quint32 dictionary) const;

    mutable std::mutex m_indexLock;
    mutable std::unordered_map<quint32, std::unique_ptr<KeyIndex>> m_indexes;
};
