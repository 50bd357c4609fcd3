#pragma once

#include <QByteArray>
#include <QtEndian>
#include <optional>

// Bounds-checked big-endian access to a byte buffer. Reads outside the buffer
// answer nothing instead of touching memory they do not own.
namespace BigEndian {

template <typename T>
std::optional<T> read(const QByteArray& bytes, qsizetype offset)
{
    if (offset < 0 || offset > bytes.size() - qsizetype(sizeof(T)))
        return std::nullopt;
    return qFromBigEndian<T>(bytes.constData() + offset);
}

// Writes the value at `to`, which has room for it; answers the place after it.
template <typename T>
char* put(char* to, T value)
{
    qToBigEndian<T>(value, to);
    return to + sizeof(T);
}

template <typename T>
void append(QByteArray& bytes, T value)
{
    char buffer[sizeof(T)];
    qToBigEndian<T>(value, buffer);
    bytes.append(buffer, sizeof(T));
}

} // namespace BigEndian
