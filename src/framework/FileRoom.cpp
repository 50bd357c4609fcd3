/*
 * Raises the soft limit on open files to FileRoom::needed where it is lower and the hard limit
 * allows it. Otherwise it reports the hard limit through CannotStart and answers false.
 */
#include "framework/FileRoom.h"

#include "framework/CannotStart.h"

#include <QString>

#include <sys/resource.h>

bool FileRoom::raiseLimit(const QString& program)
{
    rlimit limit{};
    // A limit that cannot be read passes, as does one already high enough.
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= rlim_t(needed))
        return true;
    if (limit.rlim_max >= rlim_t(needed)) {
        limit.rlim_cur = rlim_t(needed);
        if (setrlimit(RLIMIT_NOFILE, &limit) == 0)
            return true;
    }
    CannotStart::say(QStringLiteral("%1 cannot start: the system lets it have only %2 files open at once, and it needs "
                                    "%3. Raise the limit on open files (ulimit -n) and start it again.")
                         .arg(program)
                         .arg(static_cast<unsigned long long>(limit.rlim_max))
                         .arg(needed));
    return false;
}
