#include "framework/FileRoom.h"

#include <QString>

#include <cstdio>
#include <sys/resource.h>

bool FileRoom::raiseLimit(const QString& program)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= rlim_t(needed))
        return true;
    if (limit.rlim_max >= rlim_t(needed)) {
        limit.rlim_cur = rlim_t(needed);
        if (setrlimit(RLIMIT_NOFILE, &limit) == 0)
            return true;
    }
    std::fprintf(stderr,
                 "%s cannot start: the system lets it have only %llu files open at once, and it needs %d. Raise the "
                 "limit on open files (ulimit -n) and start it again.\n",
                 qUtf8Printable(program), static_cast<unsigned long long>(limit.rlim_max), needed);
    return false;
}
