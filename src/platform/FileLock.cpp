/*
 * Keeps writers of one file apart with an exclusive flock on a separate lock file. lockPathFor
 * picks a private per-user folder and names the lock after the SHA-256 of the file's canonical
 * path. The constructor opens that lock file and retries a non-blocking flock. When it fails, it
 * closes the descriptor again, so isHeld reflects m_fd alone.
 */
#include "platform/FileLock.h"

#include "framework/FailureLog.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"

#include <QCryptographicHash>
#include <QDir>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder only this user can enter: made with mode 0700 when missing, refused
// when it is anything else (another user's, a link, open to others).
bool isPrivateFolder(const QString& folder, QString* why)
{
    const QByteArray path = FileName::encode(folder);
    // EEXIST is expected on every call after the first; the lstat below then decides whether the
    // existing entry will do.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return *why = FailureLog::reasonAt(folder, errno), false;
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0)
        return *why = FailureLog::reasonAt(folder, errno), false;
    // lstat, not stat, so a link to a folder fails the S_ISDIR test; every permission bit for
    // group and others must be clear.
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid() || (info.st_mode & 077) != 0)
        return *why = QStringLiteral("%1 is no folder private to this user").arg(FileName::shown(folder)), false;
    return true;
}

QString lockFolder(QString* why)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // The runtime folder is used only when it is set and is a folder. Otherwise the fallback
    // folder's name carries the uid, so users of one temporary folder do not share it.
    const QString folder = !runtime.isEmpty() && FileCalls::targetKindOf(runtime) == FileCalls::Kind::Folder
                             ? runtime + QStringLiteral("/shelvana-locks")
                             : QDir::tempPath() + QStringLiteral("/shelvana-locks-") + QString::number(::getuid());
    return isPrivateFolder(folder, why) ? folder : QString();
}

// The file's name in its folder's real path: a lock names the file, not a link to
// its folder.
QString canonicalPath(const QString& path)
{
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + u'/' + path;
    const QString folder = FileCalls::realPath(FileCalls::folderOf(absolute));
    // When the folder's real path cannot be had, its cleaned path takes its place, so "." and ".."
    // spellings still give one name.
    return (folder.isEmpty() ? QDir::cleanPath(FileCalls::folderOf(absolute)) : folder) + u'/'
         + FileCalls::nameOf(absolute);
}

} // namespace

QString FileLock::lockPathFor(const QString& path, QString* why)
{
    QString reason;
    const QString folder = lockFolder(&reason);
    if (folder.isEmpty()) {
        if (why)
            *why = QStringLiteral("no private folder for its lock: %1").arg(reason);
        return {};
    }
    // Hashing gives a fixed-length, slash-free file name for a path of any length; the hex form of
    // the 32-byte digest is 64 characters.
    const QByteArray key = QCryptographicHash::hash(FileName::encode(canonicalPath(path)), QCryptographicHash::Sha256);
    return folder + u'/' + QString::fromLatin1(key.toHex()) + QStringLiteral(".lock");
}

FileLock::FileLock(const QString& path)
{
    const QString lockPath = lockPathFor(path, &m_error);
    if (lockPath.isEmpty()) {
        qWarning("The lock of %s: %s", qUtf8Printable(FileName::shown(path)), qUtf8Printable(m_error));
        return;
    }
    // O_NOFOLLOW refuses a link placed at the lock's name instead of locking whatever it points
    // to.
    m_fd = ::open(FileName::encode(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0) {
        m_error = QStringLiteral("its lock %1").arg(FailureLog::reasonAt(lockPath, errno));
        return;
    }
    // Writers hold the lock for one small file write; five seconds is ample.
    for (int attempt = 0; attempt < 250; ++attempt) {
        // 250 tries 20 ms apart make up the five seconds. Any error other than EWOULDBLOCK ends
        // the wait at once and keeps the system's reason.
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
            return;
        if (errno != EWOULDBLOCK) {
            m_error = QStringLiteral("its lock %1").arg(FailureLog::reasonAt(lockPath, errno));
            break;
        }
        QThread::msleep(20);
    }
    if (m_error.isEmpty())
        m_error = QStringLiteral("another program holds its lock");
    ::close(m_fd);
    m_fd = -1;
}

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing releases the lock
}
