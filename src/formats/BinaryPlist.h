#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

// The binary property-list format ("bplist00") in the value model of PlistVariant.h.
//
// Reading checks every offset, count, object reference and integer width against
// the bytes, refuses reference cycles and values nesting deeper than PlistVariant's
// limit (an object shared by several containers counts at its deepest use, whichever
// is met first), and decodes a shared object once. Writing is linear in the
// number of objects; equal strings are stored once.
namespace BinaryPlist {

bool isBinary(const QByteArray& bytes); // starts with the format's magic

// The root value; an invalid QVariant when the bytes are not a well-formed binary
// property list or hold an object the value model has no place for (sets, UIDs).
// A UTF-16 string holding half of a surrogate pair is read as it is, so a file
// another program (or an older writer) left so is not lost: write refuses it
// until that string is replaced.
QVariant read(const QByteArray& bytes);

// The values under a few known keys of a binary property list's root dictionary,
// read in one pass over its objects: the values under those keys are decoded, every
// other object is checked as read() checks it, without decoding. It holds a
// dictionary where read() gives one.
class Fields {
public:
    Fields(const QByteArray& bytes, const QList<QLatin1StringView>& keys);

    bool isDictionary() const { return m_isDictionary; }
    // The value read() holds under key, one of those given; an invalid QVariant when
    // there is none.
    const QVariant& value(QLatin1StringView key) const;

private:
    std::vector<std::pair<QLatin1StringView, QVariant>> m_values;
    bool m_isDictionary = false;
};

// The encoded value; empty (and the reason in error) when the value holds
// something a property list cannot carry, or a string that is no Unicode text
// (PlistVariant::isText), which other programs' readers refuse.
QByteArray write(const QVariant& value, QString* error = nullptr);

} // namespace BinaryPlist
