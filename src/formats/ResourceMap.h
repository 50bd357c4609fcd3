#pragma once

#include <QByteArray>
#include <QList>

// The contents of a resource fork in the classic Resource Manager layout: a
// 16-byte header (data offset, map offset, data length, map length), the data
// section (each resource a 4-byte length and its bytes) and the map (a copy of
// the header, reserved fields, the type list with its reference lists, and the
// name list of Pascal strings). All numbers are big-endian.
class ResourceMap {
public:
    struct Resource {
        QByteArray type;    // four bytes
        qint16 id = 0;
        QByteArray name;    // at most 255 bytes
        quint8 attributes = 0;
        QByteArray data;
    };

    // Reads a fork. A fork that is damaged anywhere reads as holding nothing.
    static ResourceMap decode(const QByteArray& fork);
    QByteArray encode() const;

    const Resource* find(const QByteArray& type, qint16 id) const;
    void add(const Resource& resource);  // replaces one of the same type and id
    bool remove(const QByteArray& type, qint16 id);
    const QList<Resource>& resources() const { return m_resources; }
    bool isEmpty() const { return m_resources.isEmpty(); }

private:
    QList<Resource> m_resources;
};
