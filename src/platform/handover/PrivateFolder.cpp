#include "platform/handover/PrivateFolder.h"

#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "platform/handover/LocalSocket_p.h"

#include <QList>
#include <QSysInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The only mode a private folder may have: the user alone enters and writes it.
constexpr uint privateFolderMode = 0700;

// The folder at path, opened without following a link, when this user owns it and
// it is closed to everyone else; -1 and the reason otherwise.
int openPrivate(const QByteArray& path, QString* why)
{
    LocalSocket::Descriptor folder(::open(path.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (folder.fd() < 0 || ::fstat(folder.fd(), &info) != 0)
        *why = qt_error_string(errno);
    else if (S_ISLNK(info.st_mode))
        *why = QStringLiteral("it is a link");
    else if (!S_ISDIR(info.st_mode))
        *why = QStringLiteral("it is not a folder");
    else if (info.st_uid != ::getuid())
        *why = QStringLiteral("it belongs to another user");
    else if ((info.st_mode & 0777) != privateFolderMode)
        *why = QStringLiteral("other users can enter it, or it is not writable");
    else
        return folder.release();
    return -1;
}

QByteArray absoluteVariable(const char* name)
{
    const QByteArray value = qgetenv(name);
    return value.startsWith('/') ? value : QByteArray();
}

struct Candidate {
    QByteArray path;
    bool made; // made when missing
};

// Where the private folder may be, in order. The first is the session's, the others
// are named for the family and this user (and host, for a home shared between machines).
QList<Candidate> candidates(const QByteArray& family)
{
    QList<Candidate> places;
    if (const QByteArray runtime = absoluteVariable("XDG_RUNTIME_DIR"); !runtime.isEmpty())
        places.append({runtime, false});
    const QByteArray temp = absoluteVariable("TMPDIR");
    places.append(
        {(temp.isEmpty() ? QByteArray("/tmp") : temp) + '/' + family + '-' + QByteArray::number(::getuid()), true});
    if (const QByteArray home = absoluteVariable("HOME"); !home.isEmpty())
        places.append({home + "/.cache/" + family + '-' + QSysInfo::machineHostName().toUtf8(), true});
    return places;
}

} // namespace

PrivateFolder::PrivateFolder(const QByteArray& family)
{
    for (const Candidate& place : candidates(family)) {
        if (place.made)
            FileCalls::makeFolders(FileName::decode(place.path), privateFolderMode);
        m_path = place.path;
        m_fd = openPrivate(place.path, &m_failure);
        if (m_fd >= 0)
            return;
        qWarning("Not using \"%s\" as the running instance's private folder: %s",
                 qUtf8Printable(FileName::shown(FileName::decode(place.path))), qUtf8Printable(m_failure));
    }
}

PrivateFolder::~PrivateFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QByteArray PrivateFolder::addressOf(const QByteArray& name) const
{
    const QByteArray path = pathOf(name);
    if (path.size() < qsizetype(sizeof(sockaddr_un::sun_path)))
        return path;
    return "/proc/self/fd/" + QByteArray::number(m_fd) + '/' + name;
}
