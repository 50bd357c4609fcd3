#pragma once

#include <QString>

// Which process a pid stands for, told apart from any later process given the same
// pid: the pid, the moment the process began (clock ticks since boot) and the boot
// it began in, as "<pid>-<start>-<boot>". A process seen in another pid namespace, or
// not at all, has none.
namespace ProcessIdentity {
QString of(qint64 pid); // "" when the process cannot be seen
// Whether the process named by an identity runs now; false for "" and anything that
// is no identity.
bool isRunning(const QString& identity);
}
