#pragma once

#include <QFile>
#include <sys/resource.h>
#include <unistd.h>

// For a test that runs in a child of its own: from now on the system starts no thread
// for the process (its address space is limited to a little over what it maps, which
// leaves room for small blocks but none for a thread's stack), and the child ends by
// SIGALRM if it still runs after the bound: a wait that would never end fails the case.
inline constexpr unsigned noRoomBoundS = 60;

// The address space the process has mapped now, in bytes.
inline rlim_t mappedNow()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:"))
            return rlim_t(line.mid(7).trimmed().split(' ').first().toULongLong()) * 1024;
    }
    return 0;
}

inline void leaveNoRoomForThreads()
{
    const rlimit limit{mappedNow() + (2 << 20), RLIM_INFINITY};
    if (limit.rlim_cur <= (2 << 20) || setrlimit(RLIMIT_AS, &limit) != 0)
        _exit(2);
    alarm(noRoomBoundS);
}
