#include "platform/FileLock.h"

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
bool isPrivateFolder(const QString& folder)
{
    const QByteArray path = FileName::encode(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid()
        && (info.st_mode & 077) == 0;
}

QString lockFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString folder = !runtime.isEmpty() && FileCalls::targetKindOf(runtime) == FileCalls::Kind::Folder
                             ? runtime + QStringLiteral("/shelvana-locks")
                             : QDir::tempPath() + QStringLiteral("/shelvana-locks-") + QString::number(::getuid());
    return isPrivateFolder(folder) ? folder : QString();
}

// The file's name in its folder's real path: a lock names the file, not a link to
// its folder.
QString canonicalPath(const QString& path)
{
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + u'/' + path;
    const QString folder = FileCalls::realPath(FileCalls::folderOf(absolute));
    return (folder.isEmpty() ? QDir::cleanPath(FileCalls::folderOf(absolute)) : folder) + u'/'
         + FileCalls::nameOf(absolute);
}

} // namespace

QString FileLock::lockPathFor(const QString& path)
{
    const QString folder = lockFolder();
    if (folder.isEmpty())
        return {};
    const QByteArray key = QCryptographicHash::hash(FileName::encode(canonicalPath(path)), QCryptographicHash::Sha256);
    return folder + u'/' + QString::fromLatin1(key.toHex()) + QStringLiteral(".lock");
}

FileLock::FileLock(const QString& path)
{
    const QString lockPath = lockPathFor(path);
    if (lockPath.isEmpty()) {
        qWarning("No private folder for the lock of %s", qUtf8Printable(path));
        return;
    }
    m_fd = ::open(FileName::encode(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0)
        return;
    // Writers hold the lock for one small file write; five seconds is ample.
    for (int attempt = 0; attempt < 250; ++attempt) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
            return;
        QThread::msleep(20);
    }
    ::close(m_fd);
    m_fd = -1;
}

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing releases the lock
}
