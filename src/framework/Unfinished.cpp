#include "framework/Unfinished.h"

#include "framework/FileCalls.h"
#include "framework/FileName.h"

#include <QRegularExpression>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString copyPrefix = QStringLiteral(".shv-copy-");

int openUnfollowed(const QString& path, int flags)
{
    return ::open(FileName::encode(path).constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

bool lockNow(int fd)
{
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

// Removes one piece of unfinished work if no builder claims it; links, pipes and
// the like are never work and stay.
bool removeUnclaimed(const QString& path)
{
    const int fd = openUnfollowed(path, O_RDONLY);
    if (fd < 0)
        return false;
    struct stat info {};
    bool removed = false;
    if (::fstat(fd, &info) == 0 && lockNow(fd) && (S_ISDIR(info.st_mode) || S_ISREG(info.st_mode))) {
        const FileCalls::FailureWatch watch;
        removed = S_ISDIR(info.st_mode) ? FileCalls::removeFolder(path) : FileCalls::unlink(path);
        if (!removed)
            qWarning("Could not remove %s, left unfinished by a program that ended: %s",
                     qUtf8Printable(FileName::shown(path)), qUtf8Printable(watch.reason()));
    }
    ::close(fd);
    return removed;
}

} // namespace

namespace Unfinished {

bool isWorkName(const QString& name)
{
    static const QRegularExpression temporary(QStringLiteral("^\\.shv-[A-Za-z0-9]{6}$"));
    if (!name.startsWith(QLatin1String(".shv-")))
        return false;
    return temporary.match(name).hasMatch() || (name.startsWith(copyPrefix) && name.size() > copyPrefix.size());
}

QString copyFolderName(const QString& itemName)
{
    return copyPrefix + itemName;
}

Claim::Claim(int fd) : m_claimed(fd >= 0 && ::flock(fd, LOCK_EX) == 0) {}

Claim::Claim(const QString& folder) : m_ownFd(openUnfollowed(folder, O_RDONLY | O_DIRECTORY))
{
    m_claimed = m_ownFd >= 0 && ::flock(m_ownFd, LOCK_EX) == 0;
}

Claim::~Claim()
{
    if (m_ownFd >= 0)
        ::close(m_ownFd);
}

QStringList sweep(const QString& folder)
{
    QStringList names = FileCalls::names(folder);
    return sweep(folder, names);
}

QStringList sweep(const QString& folder, QStringList& names)
{
    QStringList removed;
    // The names alone: only work names are looked at further.
    for (const QString& name : std::as_const(names))
        if (isWorkName(name) && removeUnclaimed(folder + u'/' + name))
            removed << name;
    for (const QString& name : removed)
        names.removeOne(name);
    return removed;
}

} // namespace Unfinished
