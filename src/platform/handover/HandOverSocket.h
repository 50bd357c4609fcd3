#pragma once

#include <QByteArray>
#include <QString>
#include <sys/types.h>

class PrivateFolder;

// The running instance's socket in the private folder: reaching it, and putting a
// listening socket in its place. Only the same user reaches it: the folder is that
// user's alone, the socket file is mode 0600, and each end checks the other's user.
// The socket is a plain one rather than QLocalServer, whose network library would add
// its load time to every start.
namespace HandOverSocket {

// A connection to the socket at address, answered by a program of this user, whose
// sends give up after a second; -1 when nobody listens there.
int connectTo(const QByteArray& address);

// What tells the socket file an instance listens at from any put in its place later.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId&) const = default;
};
// A connection to the socket named name, as connectTo makes it, and the file it
// reached: made only when the same file stood there before and after the connect, so
// that it is the one that answered; -1 when nobody listens there or the file was
// replaced meanwhile.
int connectToFile(const PrivateFolder& folder, const QByteArray& name, FileId* reached);

// Whether a program of this user answers at the socket named name.
bool answers(const PrivateFolder& folder, const QByteArray& name);
// Whether it answers there at the very file given, not at one put in its place.
bool answersAt(const PrivateFolder& folder, const QByteArray& name, const FileId& file);

// A listening socket put in the place named name, with the lock that says its owner
// lives, or why there is none. The lock ("<name>.lock" beside the socket) is held by
// the instance that listens there for its whole life: a start that finds it held
// leaves the place alone, so that a running instance's socket is never moved, even for
// a moment, and of starts made at once only the one that has the lock places its
// socket. The one that has it knows that what stands in the place is no running
// instance's of this version: what answers there (a version before the lock) is left
// alone, what does not is taken away. The socket is made under a name of this
// process's own and only then linked into place, and a link never takes a name from
// another file. Where the lock cannot be had at all (a file system that keeps none),
// the socket is placed without it, and starts at the same moment may then meet. owner
// is the lock's descriptor, to be closed once the socket's name is gone; -1 without a
// lock. AnotherRuns because the lock is held says so in why, naming the lock; because
// another socket answers in the place, why is empty.
enum class Placed { Yes, AnotherRuns, Failed };
Placed place(const PrivateFolder& folder, const QByteArray& name, int* listener, int* owner, QString* why);

// What stands in the socket's place and cannot be taken out of it (a folder, a
// device), in a few words that name its path; "" when nothing is there, or a socket,
// a plain file or a link.
QString blocker(const PrivateFolder& folder, const QByteArray& name);

}
