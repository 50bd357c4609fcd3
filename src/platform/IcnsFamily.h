#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <utility>

// An icon family, the .icns file of an application bundle: "icns", the file's
// length, then elements of a four-character type each, in the order they were set.
// Every element is derived from a square bitmap of its size:
//   ic09 512, ic08 256            PNG
//   it32 128, il32 32, is32 16    24-bit colour, each channel run-length packed
//   t8mk 128, l8mk 32, s8mk 16    8-bit mask from the bitmap's alpha
class IcnsFamily {
public:
    // False (and nothing set) for an unknown type or a bitmap not of the type's size.
    bool setElement(const QByteArray& type, const QImage& bitmap);

    QByteArray encode() const;
    // Replaces the file whole: an earlier file stays until the new one is on disk.
    bool write(const QString& path, QString* error = nullptr) const;

    // The width and height of a type's bitmap; 0 for a type this writer does not know.
    static int sizeOf(const QByteArray& type);
    // The run-length packing of one colour channel: a byte below 0x80 is followed
    // by that many plus one bytes as they are; a byte b from 0x80 by one byte that
    // is repeated b - 0x80 + 3 times.
    static QByteArray packChannel(const QByteArray& channel);

private:
    QList<std::pair<QByteArray, QByteArray>> m_elements;
};
