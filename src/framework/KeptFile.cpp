/*
 * Finds where a kept file's bytes belong when the path is a link, and writes them there. pathOf
 * follows a link only to a regular file that the running user owns. writtenPath warns when the
 * place is still a link, and write and stage hand the place to AtomicFile. append adds bytes after
 * the existing ones through O_APPEND; when the place is still a link, it writes the data as a
 * whole new file instead.
 */
#include "framework/KeptFile.h"

#include "framework/FailureLog.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

QString KeptFile::pathOf(const QString& path)
{
    // Anything but a link is its own place.
    if (FileCalls::kindOf(path) != FileCalls::Kind::Link)
        return path;
    const std::optional<QString> target = FileCalls::openedPath(path);
    if (!target)
        return path;
    const FileCalls::Status status = FileCalls::statusOf(*target);
    // For example, a link to a file the user owns in a dotfiles folder gives that file; a link to
    // a folder, to another user's file or to nothing gives the link's own path.
    return status.kind == FileCalls::Kind::File && status.owner == ::getuid() ? *target : path;
}

namespace {

// Where a write goes; a link that it replaces is told.
QString writtenPath(const QString& path)
{
    const QString place = KeptFile::pathOf(path);
    if (FileCalls::kindOf(place) == FileCalls::Kind::Link)
        qWarning("%s is a link to %s, which is no file of yours; it is replaced by a file of the program's own",
                 qUtf8Printable(FileName::shown(place)), qUtf8Printable(FileName::shown(FileCalls::linkTarget(place))));
    return place;
}

} // namespace

bool KeptFile::write(const QString& path, const QByteArray& data, QString* error)
{
    return AtomicFile::write(writtenPath(path), data, error);
}

std::optional<AtomicFile::Staged> KeptFile::stage(const QString& path, const QByteArray& data, std::optional<uint> mode,
                                                  QString* error)
{
    return AtomicFile::stage(writtenPath(path), data, mode, error);
}

bool KeptFile::append(const QString& path, const QByteArray& data, QString* error)
{
    const QString place = writtenPath(path);
    // A link left at the place is one not to follow: it gives way to a new file.
    if (FileCalls::kindOf(place) == FileCalls::Kind::Link)
        return AtomicFile::write(place, data, error);
    // Appending only adds bytes after what is there, so the old text stays whole.
    const int fd = ::open(FileName::encode(place).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC,
                          0600);
    // The reason names the place and the errno from open.
    if (fd < 0) {
        if (error)
            *error = FailureLog::reasonAt(place, errno);
        return false;
    }
    QFile file;
    // QFile takes the descriptor and closes it with itself; if it cannot take it, it is closed
    // here so it is not left open.
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle))
        ::close(fd);
    // A short write or a failed flush reports QFile's error.
    if (!file.isOpen() || file.write(data) != data.size() || !file.flush()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
