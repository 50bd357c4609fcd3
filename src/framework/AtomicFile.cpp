#include "framework/AtomicFile.h"

#include "framework/FailureLog.h"
#include "framework/FileCalls.h"
#include "framework/FileFacts.h"
#include "framework/FileName.h"
#include "framework/RegularFile.h"
#include "framework/Unfinished.h"

#include <cerrno>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using FailureLog::fail;

// The working file of one write, made in the target's folder by the folder's own
// bytes and held before it has a name, so that no sweep of the folder can take it;
// removed, while still held, when it is not renamed into place.
class WorkFile {
public:
    explicit WorkFile(const QString& folder) : m_path(folder + QStringLiteral("/.shv-XXXXXX"))
    {
        m_fd = FileCalls::createUnnamed(m_path);
        if (m_fd >= 0) {
            m_claim = std::make_unique<Unfinished::Claim>(m_fd);
            if (FileCalls::linkIn(m_fd, &m_path))
                return;
        }
        const bool refused = FileCalls::refusesUnnamed(errno);
        drop();
        if (refused)
            createNamed();
    }
    ~WorkFile()
    {
        if (m_fd >= 0 && !m_placed)
            ::unlink(FileName::encode(m_path).constData());
        drop();
    }
    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;

    int handle() const { return m_fd; }
    QString path() const { return m_path; }
    void placed() { m_placed = true; }

private:
    // Where the system makes or names no unnamed file, the file is made under its
    // name; a sweep may take it before it is held, and then another is made.
    void createNamed()
    {
        const QString pattern = m_path;
        m_claim = Unfinished::claimedAsMade([&]() -> std::unique_ptr<Unfinished::Claim> {
            drop();
            m_path = pattern;
            m_fd = FileCalls::createTemporary(&m_path);
            return m_fd < 0 ? nullptr : std::make_unique<Unfinished::Claim>(m_fd, m_path);
        });
        if (!m_claim)
            drop();
    }
    void drop()
    {
        const int error = errno;
        m_claim.reset();
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        errno = error;
    }

    QString m_path;
    int m_fd = -1;
    bool m_placed = false;
    std::unique_ptr<Unfinished::Claim> m_claim; // held until the file is placed or gone
};

// The folder refused the new file: the file is named, and the folder that refused it.
QString notCreatedBeside(const QString& path)
{
    return QStringLiteral("could not write %1: %2")
        .arg(FileName::shown(path), FailureLog::reasonAt(FileCalls::folderOf(path), errno));
}

using Put = std::function<bool(const QByteArray&)>;

// Writes what `fill` hands to its put into a working file beside path, given its
// mode and flushed; `fill` answers false to give up. The working file's name is short
// and leaves the target's out, so that every name that fits a file name can be written.
template <typename Fill>
std::unique_ptr<WorkFile> filled(const QString& path, uint mode, QString* error, Fill fill)
{
    auto work = std::make_unique<WorkFile>(FileCalls::folderOf(path));
    if (work->handle() < 0)
        return fail(error, notCreatedBeside(path)), nullptr;
    const Put put = [&](const QByteArray& bytes) { return FileCalls::write(work->handle(), bytes, path); };
    const bool written = fill(put);
    // The mode is set before the flush, so that it is on disk with the bytes.
    if (written && ::fchmod(work->handle(), mode_t(mode)) != 0)
        return fail(error, QStringLiteral("could not set the mode of %1: %2")
                               .arg(FileName::shown(path), qt_error_string(errno))),
               nullptr;
    if (!written || !FileCalls::sync(work->handle(), path))
        return fail(error, QStringLiteral("could not write %1: %2").arg(FileName::shown(path), qt_error_string(errno))),
               nullptr;
    return work;
}

bool placed(WorkFile& work, const QString& path, QString* error)
{
    if (!FileCalls::rename(work.path(), path))
        return fail(error,
                    QStringLiteral("could not replace %1: %2").arg(FileName::shown(path), qt_error_string(errno)));
    work.placed();
    // The new file is in place and read by everyone from now on: a flush that fails
    // is told to the log only, and the write has succeeded.
    const FileCalls::FailureWatch watch;
    if (!AtomicFile::syncFolder(FileCalls::folderOf(path)))
        qWarning("Could not flush the folder of %s to disk: %s", qUtf8Printable(FileName::shown(path)),
                 qUtf8Printable(watch.reason()));
    return true;
}

template <typename Fill>
bool replaceWith(const QString& path, uint mode, QString* error, Fill fill)
{
    const std::unique_ptr<WorkFile> work = filled(path, mode, error, fill);
    return work && placed(*work, path, error);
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
    std::optional<Staged> staged = stage(path, data, std::nullopt, error);
    return staged && staged->place(error);
}

struct AtomicFile::Staged::Work {
    std::unique_ptr<WorkFile> file;
};

AtomicFile::Staged::Staged(const QString& target, std::unique_ptr<Work> work)
    : m_target(target), m_work(std::move(work))
{
}
AtomicFile::Staged::Staged(Staged&&) noexcept = default;
AtomicFile::Staged& AtomicFile::Staged::operator=(Staged&&) noexcept = default;
AtomicFile::Staged::~Staged() = default;

bool AtomicFile::Staged::place(QString* error)
{
    if (!m_work)
        return fail(error, QStringLiteral("%1 was put in place already").arg(FileName::shown(m_target)));
    const std::unique_ptr<Work> work = std::move(m_work);
    return placed(*work->file, m_target, error);
}

std::optional<AtomicFile::Staged> AtomicFile::stage(const QString& path, const QByteArray& data,
                                                    std::optional<uint> mode, QString* error)
{
    // The rename replaces a link itself, whatever it leads to, so its target's mode,
    // another's file perhaps, is none of the new file's.
    const FileCalls::Kind kind = FileCalls::kindOf(path);
    if (kind == FileCalls::Kind::Folder)
        return fail(error, QStringLiteral("%1 is a folder").arg(FileName::shown(path))), std::nullopt;
    const uint kept = kind == FileCalls::Kind::File ? FileCalls::statusOf(path).mode & keptBits : privateMode;
    std::unique_ptr<WorkFile> work = filled(path, mode.value_or(kept), error,
                                            [&](const Put& put) { return put(data); });
    if (!work)
        return std::nullopt;
    return Staged(path, std::make_unique<Staged::Work>(Staged::Work{std::move(work)}));
}

bool AtomicFile::createEmpty(const QString& path, QString* error)
{
    const int fd = FileCalls::createNew(path, privateMode);
    if (fd < 0)
        return fail(error,
                    QStringLiteral("could not create %1: %2").arg(FileName::shown(path), qt_error_string(errno)));
    ::close(fd);
    return true;
}

bool AtomicFile::copy(const QString& from, const QString& to, QString* error)
{
    const RegularFile opened(from, RegularFile::Links::Follow);
    if (!opened.isOpen())
        return fail(error, opened.lastError());
    if (isPresent(to))
        return fail(error, QStringLiteral("%1 exists already").arg(FileName::shown(to)));
    struct stat source {};
    if (::fstat(opened.descriptor(), &source) != 0)
        return fail(error, FailureLog::reasonAt(from, errno));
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
