#pragma once

#include <QByteArray>
#include <QStringList>
#include <optional>

// The message a second start sends the running instance: the absolute paths of the
// items it was given, each as its file name's bytes (see FileName). A 32-bit count,
// then each path as a 32-bit length and its bytes, big-endian; both ends are this
// program. A message that is anything else (a count or length beyond what it holds,
// bytes left over, a path that is not absolute or holds a NUL) reads as none.
namespace HandOverMessage {
QByteArray write(const QStringList& paths);
std::optional<QStringList> read(const QByteArray& message);
}
