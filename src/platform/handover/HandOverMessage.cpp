/*
 * Turns a list of paths into the hand-over message and back, and answers and refusal reasons into
 * the bytes sent on the connection and back. read() walks the message once and rejects it as a
 * whole at the first count, length or path that does not fit, so a caller never gets part of a
 * list.
 */
#include "platform/handover/HandOverMessage.h"

#include "formats/BigEndian.h"
#include "framework/FileName.h"

namespace {

constexpr qsizetype sizeField = sizeof(quint32);
// The least a path takes: its length and the leading "/".
constexpr qsizetype smallestPath = sizeField + 1;

bool isAbsolutePath(const QByteArray& path)
{
    return path.startsWith('/') && !path.contains('\0');
}

} // namespace

namespace HandOverMessage {

QByteArray write(const QStringList& paths)
{
    QByteArray message;
    BigEndian::append<quint32>(message, quint32(paths.size()));
    for (const QString& path : paths) {
        const QByteArray bytes = FileName::encode(path);
        BigEndian::append<quint32>(message, quint32(bytes.size()));
        message.append(bytes);
    }
    return message;
}

std::optional<QStringList> read(const QByteArray& message)
{
    const std::optional<quint32> count = BigEndian::read<quint32>(message, 0);
    // A count larger than the bytes after it could hold at five bytes per path is refused before
    // reserve sizes the list: a 14-byte message leaves 10 bytes, so at most 2 paths.
    if (!count || *count > quint64(message.size() - sizeField) / smallestPath)
        return std::nullopt;
    QStringList paths;
    paths.reserve(qsizetype(*count));
    qsizetype at = sizeField;
    for (quint32 i = 0; i < *count; ++i) {
        const std::optional<quint32> length = BigEndian::read<quint32>(message, at);
        at += sizeField;
        // Each length is checked against the bytes still unread before mid runs, so a path never
        // reaches past the end.
        if (!length || *length > quint64(message.size() - at))
            return std::nullopt;
        const QByteArray path = message.mid(at, qsizetype(*length));
        if (!isAbsolutePath(path))
            return std::nullopt;
        paths << FileName::decode(path);
        at += qsizetype(*length);
    }
    if (at != message.size())
        return std::nullopt;
    return paths;
}

char answerByte(Answer answer)
{
    return char(answer);
}

std::optional<Answer> readAnswer(char byte)
{
    for (const Answer answer : {Answer::NotYet, Answer::Taken, Answer::Quitting, Answer::Refused})
        if (byte == char(answer))
            return answer;
    return std::nullopt;
}

QByteArray refusalBytes(Refusal why)
{
    QByteArray bytes;
    bytes.append(answerByte(Answer::Refused));
    bytes.append(char(why));
    return bytes;
}

// 0, and any byte outside the seven known reasons, reads as Unknown.
Refusal readRefusal(char byte)
{
    for (const Refusal why : {Refusal::NotAList, Refusal::Late, Refusal::NoSpace, Refusal::ReadOnly, Refusal::NotKept,
                              Refusal::Busy, Refusal::Unidentified})
        if (byte == char(why))
            return why;
    return Refusal::Unknown;
}

} // namespace HandOverMessage
