#include "framework/AtomicFile.h"

#include "framework/RegularFile.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "framework/Unfinished.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// Writes what `fill` puts into a temporary sibling of path and renames it into
// place; `fill` answers false to give up. The sibling's name is short and leaves
// the target's out, so that every name that fits a file name can be written.
template <typename Fill>
bool replaceWith(const QString& path, QFileDevice::Permissions mode, QString* error, Fill fill)
{
    const QFileInfo target(path);
    QTemporaryFile temp(target.absolutePath() + "/.shv-XXXXXX");
    if (!temp.open())
        return fail(error, QStringLiteral("could not create a file beside %1: %2").arg(path, temp.errorString()));
    const Unfinished::Hold building(temp.handle());
    if (!fill(temp) || !temp.flush() || ::fsync(temp.handle()) != 0)
        return fail(error, QStringLiteral("could not write %1").arg(path));
    if (!temp.setPermissions(mode))
        return fail(error, temp.errorString());
    if (!FileCalls::rename(temp.fileName(), path))
        return fail(error, QStringLiteral("could not replace %1").arg(path));
    temp.setAutoRemove(false);
    if (!AtomicFile::syncFolder(target.absolutePath()))
        return fail(error, QStringLiteral("could not flush the folder of %1 to disk").arg(path));
    return true;
}

constexpr QFileDevice::Permissions PrivateMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

bool AtomicFile::syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool AtomicFile::write(const QString& path, const QByteArray& data, QString* error)
{
    const QFileInfo existing(path);
    if (existing.isDir())
        return fail(error, QStringLiteral("%1 is a folder").arg(path));
    const auto mode = existing.exists() ? QFile::permissions(path) : PrivateMode;
    return replaceWith(path, mode, error,
                       [&](QFile& out) { return out.write(data) == data.size(); });
}

bool AtomicFile::createEmpty(const QString& path, QString* error)
{
    const int fd = ::open(FileName::encode(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail(error, QStringLiteral("could not create %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    ::close(fd);
    return true;
}

bool AtomicFile::copy(const QString& from, const QString& to, QString* error)
{
    const RegularFile opened(from, RegularFile::Links::Follow);
    QFile source;
    if (!opened.isOpen())
        return fail(error, opened.lastError());
    if (!source.open(opened.descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return fail(error, source.errorString());
    if (QFileInfo(to).exists() || QFileInfo(to).isSymLink())
        return fail(error, QStringLiteral("%1 exists already").arg(to));
    return replaceWith(to, QFile::permissions(from), error, [&](QFile& out) {
        while (!source.atEnd()) {
            const QByteArray chunk = source.read(1 << 20);
            if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
                return false;
            if (out.write(chunk) != chunk.size())
                return false;
        }
        return true;
    });
}
