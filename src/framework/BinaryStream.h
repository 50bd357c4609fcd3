#pragma once

#include <QByteArray>
#include <QString>

// Random access to a file's bytes. The file is read whole when the stream is
// opened; a writeable stream that was changed writes it back whole, atomically,
// when it is closed (or destroyed). Numbers are big-endian unless set otherwise.
class BinaryStream {
public:
    BinaryStream(const QString& path, const QByteArray& bytes, bool writeable);
    ~BinaryStream();
    BinaryStream(const BinaryStream&) = delete;
    BinaryStream& operator=(const BinaryStream&) = delete;

    QByteArray read(qsizetype count); // fewer at the end
    quint8 readUInt8();               // OutOfBoundsException past the end
    quint16 readUInt16();
    quint32 readUInt32();
    void write(const QByteArray& bytes); // IOException on a read-only stream
    void writeUInt8(quint8 value);
    void writeUInt16(quint16 value);
    void writeUInt32(quint32 value);

    qsizetype position() const { return m_position; }
    void setPosition(qsizetype position);
    qsizetype length() const { return m_bytes.size(); }
    void setLength(qsizetype length);
    bool eof() const { return m_position >= m_bytes.size(); }
    bool littleEndian = false;

    bool close(); // answers whether the bytes reached the file

private:
    template <typename T>
    T readNumber();
    template <typename T>
    void writeNumber(T value);

    QString m_path;
    QByteArray m_bytes;
    qsizetype m_position = 0;
    bool m_writeable;
    bool m_changed = false;
    bool m_closed = false;
};
