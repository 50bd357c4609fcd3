#pragma once

#include <QByteArray>
#include <QStringList>
#include <optional>

// The message a second start sends the running instance: the absolute paths of the
// items it was given, each as its file name's bytes (see FileName). A 32-bit count,
// then each path as a 32-bit length and its bytes, big-endian; both ends are this
// program. A message that is anything else (a count or length beyond what it holds,
// bytes left over, a path that is not absolute or holds a NUL) reads as none.
//
// The running instance answers a whole message with one byte on the same connection:
// 1 when it took the items, 0 when it cannot take any yet (it is still starting), 2
// when it takes none any more (it is quitting), 3 when it refuses them. A refusal is
// followed by a byte that says why (see Refusal); an instance of the version before
// that byte sends none, and a sender that reads only the first byte reads the same
// refusal. Once it has read bytes of a connection, this version always answers, a
// message that does not end in time too: it is refused. An instance of the version
// before the answer read a whole message to its end and closed the connection without
// a byte, having taken the items.
namespace HandOverMessage {
// The most bytes any list of items takes; a longer message is refused.
constexpr qint64 largest = 1 << 20;

QByteArray write(const QStringList& paths);
std::optional<QStringList> read(const QByteArray& message);

enum class Answer : char { NotYet = 0, Taken = 1, Quitting = 2, Refused = 3 };
char answerByte(Answer answer);
std::optional<Answer> readAnswer(char byte); // nullopt for a byte that is no answer

// Why a message was refused. Late: it did not end in time; Busy: it was still coming
// when more starts came than the instance reads at once; Unidentified: the instance
// cannot tell its sender apart from a later process (the sender runs in another pid
// namespace). Unknown: the instance said nothing more (its version before this byte),
// or a byte this version does not know; every refusal means nothing was taken,
// whatever its reason.
enum class Refusal : char {
    Unknown = 0,
    NotAList = 1,
    Late = 2,
    NoSpace = 3,
    ReadOnly = 4,
    NotKept = 5,
    Busy = 6,
    Unidentified = 7
};
// The refusal's two bytes, sent together.
QByteArray refusalBytes(Refusal why);
Refusal readRefusal(char byte);
}
