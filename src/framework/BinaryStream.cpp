/*
 * Keeps a file's bytes in memory with a position into them. Reads come from that copy, and writes
 * change it and mark it changed. close() writes the whole copy back through AtomicFile, once, and
 * only if something changed.
 */
#include "framework/BinaryStream.h"

#include "framework/AtomicFile.h"
#include "framework/FileName.h"
#include "framework/RuntimeException.h"

#include <QtEndian>

BinaryStream::BinaryStream(const QString& path, const QByteArray& bytes, bool writeable)
    : m_path(path), m_bytes(bytes), m_writeable(writeable)
{
}

BinaryStream::~BinaryStream()
{
    close();
}

QByteArray BinaryStream::read(qsizetype count)
{
    // mid() stops at the end, so a read near the end returns fewer bytes and moves the position by
    // that many; a negative count reads nothing.
    const QByteArray bytes = m_bytes.mid(m_position, qMax<qsizetype>(count, 0));
    m_position += bytes.size();
    return bytes;
}

template <typename T>
T BinaryStream::readNumber()
{
    // A short tail throws rather than giving part of a number: a 4-byte read at position 6 of 8
    // bytes throws.
    if (m_position + qsizetype(sizeof(T)) > m_bytes.size())
        throw OutOfBoundsException(QStringLiteral("read past the end of %1").arg(FileName::shown(m_path)));
    const char* at = m_bytes.constData() + m_position;
    m_position += sizeof(T);
    return littleEndian ? qFromLittleEndian<T>(at) : qFromBigEndian<T>(at);
}

template <typename T>
void BinaryStream::writeNumber(T value)
{
    char bytes[sizeof(T)];
    if (littleEndian)
        qToLittleEndian<T>(value, bytes);
    else
        qToBigEndian<T>(value, bytes);
    write(QByteArray(bytes, sizeof(T)));
}

quint8 BinaryStream::readUInt8()
{
    return readNumber<quint8>();
}
quint16 BinaryStream::readUInt16()
{
    return readNumber<quint16>();
}
quint32 BinaryStream::readUInt32()
{
    return readNumber<quint32>();
}
void BinaryStream::writeUInt8(quint8 value)
{
    writeNumber(value);
}
void BinaryStream::writeUInt16(quint16 value)
{
    writeNumber(value);
}
void BinaryStream::writeUInt32(quint32 value)
{
    writeNumber(value);
}

void BinaryStream::write(const QByteArray& bytes)
{
    if (!m_writeable || m_closed)
        throw IOException(QStringLiteral("%1 is not open for writing").arg(FileName::shown(m_path)));
    // A position set past the end leaves a gap, which is filled with zero bytes first.
    if (m_position > m_bytes.size())
        m_bytes.resize(m_position, '\0');
    // Overwrites what lies under the position and appends the rest: 4 bytes written at 6 of an
    // 8-byte copy replace 2 and add 2, leaving 10.
    m_bytes.replace(m_position, qMin(bytes.size(), m_bytes.size() - m_position), bytes);
    m_position += bytes.size();
    m_changed = true;
}

void BinaryStream::setPosition(qsizetype position)
{
    m_position = qMax<qsizetype>(position, 0);
}

void BinaryStream::setLength(qsizetype length)
{
    if (!m_writeable)
        throw IOException(QStringLiteral("%1 is not open for writing").arg(FileName::shown(m_path)));
    m_bytes.resize(qMax<qsizetype>(length, 0), '\0');
    // Shortening pulls the position back to the new end.
    m_position = qMin(m_position, m_bytes.size());
    m_changed = true;
}

bool BinaryStream::close()
{
    if (m_closed)
        return true;
    // Marked closed before the write, so the destructor does not try a failed write again.
    m_closed = true;
    return !m_changed || AtomicFile::write(m_path, m_bytes);
}
