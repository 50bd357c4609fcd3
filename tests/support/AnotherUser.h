#pragma once

#include <QFile>
#include <QString>
#include <unistd.h>

// Files of another user (nobody), which only root can make: where the tests do not run
// as root, a case that needs one is passed over.
inline bool canGiveFilesAway()
{
    return ::getuid() == 0;
}

inline bool giveToAnotherUser(const QString& path)
{
    constexpr uid_t nobody = 65534;
    return canGiveFilesAway() && ::chown(QFile::encodeName(path).constData(), nobody, nobody) == 0;
}
