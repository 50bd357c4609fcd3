#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// The AppleDouble (version 2) sidecar that holds an item's Finder info and
// resource fork: a big-endian header (magic 0x00051607, version 0x00020000,
// 16 filler bytes, entry count) followed by entry descriptors (id, offset,
// length) and the entries themselves.
class AppleDouble {
public:
    static constexpr quint32 magicNumber = 0x00051607;
    static constexpr quint32 formatVersion = 0x00020000;
    static constexpr quint32 resourceForkEntry = 2;
    static constexpr quint32 finderInfoEntry = 9;
    static constexpr int finderInfoSize = 32;

    // Reads a sidecar. Anything that is not a well-formed sidecar reads as an
    // empty one; entries that reach outside the bytes are dropped. The entries are
    // copies, never shares of bytes: those may be borrowed (a mapping, raw data) and
    // gone once the call returns, and an entry that spans them all is no exception.
    static AppleDouble decode(const QByteArray& bytes);
    QByteArray encode() const;
    // Whether encode() gives the bytes back from what decode() reads of them, told from
    // their layout alone: this version's header, and every entry once, laid out one
    // after another in the order of the descriptors up to the end.
    static bool isCanonical(QByteArrayView bytes);

    QByteArray finderInfo() const;              // always finderInfoSize bytes
    void setFinderInfo(const QByteArray& info); // bytes the entry holds past those are kept
    QByteArray resourceFork() const;            // empty when there is none
    void setResourceFork(const QByteArray& fork);

    // Finder info fields (the same offsets serve files and folders).
    QByteArray macType() const { return finderInfo().left(4); }
    QByteArray macCreator() const { return finderInfo().mid(4, 4); }
    quint16 finderFlags() const;
    void setMacType(const QByteArray& code);
    void setMacCreator(const QByteArray& code);
    void setFinderFlags(quint16 flags);

private:
    struct Entry {
        quint32 id;
        QByteArray data;
    };
    QByteArray entry(quint32 id) const;
    void setEntry(quint32 id, const QByteArray& data);
    void setFinderInfoBytes(int offset, const QByteArray& bytes);

    QList<Entry> m_entries;
};
