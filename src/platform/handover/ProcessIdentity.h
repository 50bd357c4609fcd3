#pragma once

#include <QString>

// Which process a pid stands for, told apart from any later process given the same
// pid: the pid, the moment the process began (clock ticks since boot) and the boot
// it began in, as "<pid>-<start>-<boot>". A process seen in another pid namespace, or
// not at all, has none.
namespace ProcessIdentity {
// What reading a process's identity gave: the identity, or "" and why there is none.
// unseen: the process is out of this one's sight (its pid reads as 0, as a process in
// another pid namespace does, or /proc shows no such process); otherwise the read
// failed (why has the system's reason, such as a lack of descriptors).
struct Reading {
    QString identity;
    bool unseen = false;
    QString why;
};
Reading read(qint64 pid);
QString of(qint64 pid); // "" when the process cannot be seen or read
// Whether the process named by an identity runs now; false for "" and anything that
// is no identity.
bool isRunning(const QString& identity);
}
