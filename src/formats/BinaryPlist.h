#pragma once

#include "formats/PlistVariant.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QVarLengthArray>
#include <QVariant>

#include <utility>

// The binary property-list format ("bplist00") in the value model of PlistVariant.h.
//
// Reading checks every offset, count, object reference and integer width against
// the bytes, refuses reference cycles and values nesting deeper than PlistVariant's
// limit (an object shared by several containers counts at its deepest use, whichever
// is met first), and decodes a shared object once. Writing is linear in the
// number of objects; equal strings are stored once.
namespace BinaryPlist {

bool isBinary(QByteArrayView bytes); // starts with the format's magic

// The root value; an invalid QVariant when the bytes are not a well-formed binary
// property list or hold an object the value model has no place for (sets, UIDs).
// A UTF-16 string holding half of a surrogate pair is read as it is, so a file
// another program (or an older writer) left so is not lost: write refuses it
// until that string is replaced.
QVariant read(const QByteArray& bytes);

// The values under a few known keys of a binary property list's root dictionary, in
// one pass over its objects: every object is checked as read() checks it, and none is
// decoded; a value is read from the bytes when it is asked for, as read() would decode
// it. It holds a dictionary where read() gives one. The bytes may be borrowed (a
// mapping's): they must outlive it and its values, and what a value gives is its own
// copy, but for bytes(), a view into them.
class Fields {
public:
    // One value under a key, or a member of such an array.
    class Value {
    public:
        // Kind::Unsupported where there is no value.
        PlistVariant::Kind kind() const;
        // Each answers its own kind's value, and "", 0, false or nothing for another kind.
        QString toString() const;
        QByteArrayView bytes() const; // data
        qint64 toInteger() const;     // Kind::Integer
        bool toBool() const;
        qsizetype size() const; // an array's members
        Value at(qsizetype index) const;

    private:
        friend class Fields;
        Value(const Fields* fields, qsizetype at) : m_fields(fields), m_at(at) {}
        // Where the value's bytes (or an array's references) begin, and their count.
        const char* body(quint64& count) const;

        const Fields* m_fields = nullptr;
        qsizetype m_at = -1; // the object's offset; -1: none
    };

    Fields(QByteArrayView bytes, const QList<QLatin1StringView>& keys);
    Q_DISABLE_COPY_MOVE(Fields) // its values refer to it

    bool isDictionary() const { return m_isDictionary; }
    // The value under the key given at index (the last of equal keys in the list); none
    // where the list has no such key.
    Value value(qsizetype index) const;

private:
    // Where the objects of a list that was checked whole lie.
    QByteArrayView m_bytes;
    const char* m_offsets = nullptr; // the offset table
    int m_offsetWidth = 0;
    int m_referenceWidth = 0;
    // The keys asked for and the offsets of their values' objects; -1 for none.
    QVarLengthArray<std::pair<QLatin1StringView, qsizetype>, 16> m_values;
    bool m_isDictionary = false;
};

// The encoded value; empty (and the reason in error) when the value holds
// something a property list cannot carry, or a string that is no Unicode text
// (PlistVariant::isText), which other programs' readers refuse.
QByteArray write(const QVariant& value, QString* error = nullptr);

} // namespace BinaryPlist
