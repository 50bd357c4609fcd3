#pragma once

#include "platform/InstanceLock.h"

#include <QByteArray>
#include <QList>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

// Lock calls that fail as file systems make them fail, for the one running instance's
// lock. A fault is written "<flock errno>,<record lock errno>,<where>" (0: the call
// runs), where is "r" for descriptors open only for reading, "a" for every descriptor
// and "p" for the files in the program's folder; the same text reaches a child start
// through SINGLE_INSTANCE_LOCK_FAULT.
namespace LockFaults {

inline bool isIn(int fd, const QByteArray& folder)
{
    char path[4096];
    const ssize_t size = ::readlink(("/proc/self/fd/" + QByteArray::number(fd)).constData(), path, sizeof path);
    const QByteArray target(path, size > 0 ? size : 0);
    char* real = ::realpath(folder.constData(), nullptr);
    const QByteArray canonical = real ? QByteArray(real) : folder;
    std::free(real);
    return target == canonical || target.startsWith(canonical + '/');
}

// The fault of a text, for the program's folder; an empty text removes the fault.
inline void install(const QByteArray& fault, const QByteArray& programFolder)
{
    const QList<QByteArray> parts = fault.split(',');
    if (parts.size() != 3) {
        InstanceLock::setFault(nullptr);
        return;
    }
    const int flockError = parts[0].toInt();
    const int recordError = parts[1].toInt();
    const char where = parts[2].isEmpty() ? '\0' : parts[2].at(0);
    InstanceLock::setFault([=](InstanceLock::Call call, int fd) {
        const bool applies = where == 'a' || (where == 'r' && (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY)
                          || (where == 'p' && isIn(fd, programFolder));
        if (!applies)
            return 0;
        return call == InstanceLock::Call::Flock ? flockError : recordError;
    });
}

} // namespace LockFaults
