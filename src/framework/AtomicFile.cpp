#include "framework/AtomicFile.h"

#include "framework/FailureLog.h"
#include "framework/FileCalls.h"
#include "framework/FileFacts.h"
#include "framework/FileName.h"
#include "framework/RegularFile.h"
#include "framework/Unfinished.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using FailureLog::fail;

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The working file of one write, made in the target's folder by the folder's own
// bytes; removed, while still held, when it is not renamed into place.
class WorkFile {
public:
    explicit WorkFile(const QString& folder) : m_path(folder + QStringLiteral("/.shv-XXXXXX"))
    {
        m_fd = FileCalls::createTemporary(&m_path);
    }
    ~WorkFile()
    {
        if (m_fd < 0)
            return;
        if (!m_placed)
            ::unlink(FileName::encode(m_path).constData());
        ::close(m_fd);
    }
    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;

    int handle() const { return m_fd; }
    QString path() const { return m_path; }
    void placed() { m_placed = true; }

private:
    QString m_path;
    int m_fd = -1;
    bool m_placed = false;
};

QString notCreatedBeside(const QString& path)
{
    return QStringLiteral("could not create a file beside %1: %2").arg(path, systemError());
}

using Put = std::function<bool(const QByteArray&)>;

// Writes what `fill` hands to its put into a temporary sibling of path and renames
// it into place; `fill` answers false to give up. The sibling's name is short and
// leaves the target's out, so that every name that fits a file name can be written.
template <typename Fill>
bool replaceWith(const QString& path, uint mode, QString* error, Fill fill)
{
    const QString folder = FileCalls::folderOf(path);
    WorkFile work(folder);
    if (work.handle() < 0)
        return fail(error, notCreatedBeside(path));
    const Unfinished::Claim building(work.handle());
    const Put put = [&](const QByteArray& bytes) { return FileCalls::write(work.handle(), bytes, path); };
    if (!fill(put) || !FileCalls::sync(work.handle(), path))
        return fail(error, QStringLiteral("could not write %1: %2").arg(path, systemError()));
    if (::fchmod(work.handle(), mode_t(mode)) != 0)
        return fail(error, QStringLiteral("could not set the mode of %1: %2").arg(path, systemError()));
    if (!FileCalls::rename(work.path(), path))
        return fail(error, QStringLiteral("could not replace %1: %2").arg(path, systemError()));
    work.placed();
    if (!AtomicFile::syncFolder(folder))
        return fail(error, QStringLiteral("could not flush the folder of %1 to disk").arg(path));
    return true;
}

// A replaced or copied file keeps its read, write and execute bits only, as it
// always has.
constexpr uint keptBits = 0777;
constexpr uint privateMode = S_IRUSR | S_IWUSR;

} // namespace

bool AtomicFile::syncFolder(const QString& folder)
{
    return FileCalls::syncFolder(folder);
}

bool AtomicFile::write(const QString& path, const QByteArray& data, QString* error)
{
    const FileCalls::Status existing = FileCalls::statusOf(path);
    if (existing.kind == FileCalls::Kind::Folder)
        return fail(error, QStringLiteral("%1 is a folder").arg(path));
    const uint mode = existing.kind == FileCalls::Kind::Missing ? privateMode : existing.mode & keptBits;
    return replaceWith(path, mode, error, [&](const Put& put) { return put(data); });
}

bool AtomicFile::mayReplace(const QString& path, QString* error)
{
    if (FileCalls::statusOf(path).kind == FileCalls::Kind::Folder)
        return fail(error, QStringLiteral("%1 is a folder").arg(path));
    const WorkFile trial(FileCalls::folderOf(path));
    return trial.handle() >= 0 || fail(error, notCreatedBeside(path));
}

bool AtomicFile::createEmpty(const QString& path, QString* error)
{
    const int fd = FileCalls::createNew(path, privateMode);
    if (fd < 0)
        return fail(error, QStringLiteral("could not create %1: %2").arg(path, systemError()));
    ::close(fd);
    return true;
}

bool AtomicFile::copy(const QString& from, const QString& to, QString* error)
{
    const RegularFile opened(from, RegularFile::Links::Follow);
    if (!opened.isOpen())
        return fail(error, opened.lastError());
    if (isPresent(to))
        return fail(error, QStringLiteral("%1 exists already").arg(to));
    struct stat source {};
    if (::fstat(opened.descriptor(), &source) != 0)
        return fail(error, QStringLiteral("%1: %2").arg(from, systemError()));
    return replaceWith(to, source.st_mode & keptBits, error, [&](const Put& put) {
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        for (off_t at = 0;;) {
            const ssize_t got = ::pread(opened.descriptor(), chunk.data(), size_t(chunk.size()), at);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return got == 0;
            if (!put(QByteArray::fromRawData(chunk.constData(), got)))
                return false;
            at += got;
        }
    });
}
