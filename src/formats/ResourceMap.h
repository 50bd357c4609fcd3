#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

// The contents of a resource fork in the classic Resource Manager layout: a
// 16-byte header (data offset, map offset, data length, map length), the data
// section (each resource a 4-byte length and its bytes) and the map (a copy of
// the header, reserved fields, the type list with its reference lists, and the
// name list of Pascal strings). All numbers are big-endian.
class ResourceMap {
public:
    struct Resource {
        QByteArray type; // four bytes
        qint16 id = 0;
        QByteArray name; // at most 255 bytes
        quint8 attributes = 0;
        QByteArray data;
    };

    // Reads a fork; nullopt when it is damaged anywhere, or when its reference lists
    // or data overlap (a small hostile fork would otherwise decode into a huge
    // one). Empty bytes are an empty fork. Linear in the size of the fork, and never
    // decodes more bytes than the fork holds.
    static std::optional<ResourceMap> read(const QByteArray& fork);
    // The same, with a damaged fork read as holding nothing.
    static ResourceMap decode(const QByteArray& fork);
    QByteArray encode() const;

    const Resource* find(const QByteArray& type, qint16 id) const;
    void add(const Resource& resource); // replaces one of the same type and id
    bool remove(const QByteArray& type, qint16 id);
    const QList<Resource>& resources() const { return m_resources; }
    bool isEmpty() const { return m_resources.isEmpty(); }

private:
    QList<Resource> m_resources;
};
