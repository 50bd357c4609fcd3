#include "framework/AtomicFile.h"

#include "framework/RegularFile.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "framework/Unfinished.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// The permission bits of what an open descriptor or a path leads to; nullopt when
// there is nothing.
std::optional<mode_t> modeOf(int fd)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? std::optional<mode_t>(info.st_mode & 07777) : std::nullopt;
}

std::optional<mode_t> modeOf(const QString& path)
{
    struct stat info {};
    return ::stat(FileName::encode(path).constData(), &info) == 0 ? std::optional<mode_t>(info.st_mode & 07777)
                                                                  : std::nullopt;
}

using Put = std::function<bool(const QByteArray&)>;

// Writes what `fill` hands to its put into a temporary sibling of path and renames
// it into place; `fill` answers false to give up. The sibling's name is short and
// leaves the target's out, so that every name that fits a file name can be written.
// A sibling that did not take the target's place is removed again.
template <typename Fill>
bool replaceWith(const QString& path, mode_t mode, QString* error, Fill fill)
{
    const QString folder = QFileInfo(path).absolutePath();
    QString temp = folder + QStringLiteral("/.shv-XXXXXX");
    const int fd = FileCalls::createTemporary(&temp);
    if (fd < 0)
        return fail(error, QStringLiteral("could not create a file beside %1: %2").arg(path, qt_error_string()));
    const Unfinished::Hold building(fd);
    const bool written = fill([&](const QByteArray& bytes) { return FileCalls::write(fd, bytes, path); })
        && FileCalls::sync(fd, path) && ::fchmod(fd, mode) == 0;
    const bool placed = written && FileCalls::rename(temp, path);
    const QString why = qt_error_string();
    if (!placed)
        ::unlink(FileName::encode(temp).constData());
    ::close(fd); // the building lock is held until the file has its place
    if (!placed)
        return fail(error, QStringLiteral("could not %1 %2: %3")
                               .arg(written ? QStringLiteral("replace") : QStringLiteral("write"), path, why));
    if (!AtomicFile::syncFolder(folder))
        return fail(error, QStringLiteral("could not flush the folder of %1 to disk").arg(path));
    return true;
}

constexpr mode_t PrivateMode = S_IRUSR | S_IWUSR;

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
    return replaceWith(path, modeOf(path).value_or(PrivateMode), error, [&](const Put& put) { return put(data); });
}

bool AtomicFile::createEmpty(const QString& path, QString* error)
{
    const int fd = FileCalls::createNew(path, PrivateMode);
    if (fd < 0)
        return fail(error, QStringLiteral("could not create %1: %2").arg(path, qt_error_string()));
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
    return replaceWith(to, modeOf(opened.descriptor()).value_or(PrivateMode), error, [&](const Put& put) {
        while (!source.atEnd()) {
            const QByteArray chunk = source.read(1 << 20);
            if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
                return false;
            if (!put(chunk))
                return false;
        }
        return true;
    });
}
