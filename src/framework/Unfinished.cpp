#include "framework/Unfinished.h"

#include "framework/FileCalls.h"
#include "framework/FileName.h"

#include <QRegularExpression>

#include <cerrno>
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

// A sweep removes only what it holds the lock of, so a name still there once the
// lock is had is the builder's from then on.
Claim::Claim(int fd, const QString& name) : m_claimed(fd >= 0 && FileCalls::lock(fd, name))
{
    m_swept = !name.isEmpty() && FileCalls::kindOf(name) == FileCalls::Kind::Missing;
}

Claim::Claim(const QString& folder) : m_ownFd(openUnfollowed(folder, O_RDONLY | O_DIRECTORY))
{
    m_claimed = m_ownFd >= 0 && FileCalls::lock(m_ownFd, folder);
    m_swept = FileCalls::kindOf(folder) == FileCalls::Kind::Missing;
}

Claim::~Claim()
{
    if (m_ownFd >= 0)
        ::close(m_ownFd);
}

std::unique_ptr<Claim> claimedAsMade(const std::function<std::unique_ptr<Claim>()>& make)
{
    // A sweep takes work only in the moment between its making and its claim: a
    // few attempts are plenty.
    constexpr int attempts = 3;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        std::unique_ptr<Claim> claim = make();
        if (!claim || !claim->isSwept())
            return claim;
    }
    errno = ENOENT; // swept each time
    return nullptr;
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
