/*
 * Opens a path with open(2), then checks with fstat on that same descriptor that it is a regular
 * file, and keeps the reason when it is not. Reads go through pread at explicit offsets and are
 * bounded by the size fstat gave or by a cap. readOnce retries EINTR and turns O_NONBLOCK off on
 * EAGAIN; fill repeats readOnce up to a length; readAll, readAt and readWhole are built on these.
 * Every failure sets m_error, and failAt also records whether the cause was a shortage of the
 * system's room. One program-wide watcher hears each path the constructor opens or refuses.
 */
#include "framework/RegularFile.h"

#include "framework/FailureLog.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A function-local static, so the single watcher exists from its first use, whatever order statics
// are built in.
RegularFile::OpenWatcher& openWatcher()
{
    static RegularFile::OpenWatcher current;
    return current;
}

// Called only for modes fstat showed are not regular; anything not matched here is reported as "no
// regular file".
QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("no regular file");
}

} // namespace

RegularFile::RegularFile(const QString& path, Links links) : m_path(path)
{
    open(links);
    // The watcher hears of the path after the open, whether it succeeded or not.
    if (openWatcher())
        openWatcher()(path);
}

void RegularFile::open(Links links)
{
    const QString& path = m_path;
    // O_NONBLOCK: opening a FIFO with no writer would wait for one.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (links == Links::Refuse ? O_NOFOLLOW : 0);
    const int fd = ::open(FileName::encode(path).constData(), flags);
    if (fd < 0) {
        const int error = errno;
        // Only ENOENT counts as missing; EACCES, for one, leaves m_missing false.
        m_missing = error == ENOENT;
        // With O_NOFOLLOW, open fails with ELOOP when the last component is a symbolic link, and
        // that case gets its own reason.
        if (error == ELOOP && links == Links::Refuse)
            fail(QStringLiteral("%1 is a symbolic link").arg(FileName::shown(path)));
        else
            failAt(error);
        return;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        failAt(errno);
        ::close(fd);
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        fail(QStringLiteral("%1 is %2").arg(FileName::shown(path), kindOf(info.st_mode)));
        ::close(fd);
        return;
    }
    // O_NONBLOCK, needed for the open, is left on: a regular file's reads wait for
    // the disk regardless, which saves a call per file.
    m_fd = fd;
    // The stamp comes from the open descriptor, so it describes the file that will be read.
    m_stamp = FileStamp::of(info);
}

void RegularFile::setOpenWatcher(OpenWatcher watcher)
{
    openWatcher() = std::move(watcher);
}

RegularFile::~RegularFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool RegularFile::fail(const QString& why)
{
    m_error = why;
    return false;
}

bool RegularFile::failAt(int error)
{
    m_forNow = FileCalls::isShortOfRoom(error);
    return fail(FailureLog::reasonAt(m_path, error));
}

std::optional<QByteArray> RegularFile::readAll(qint64 cap)
{
    if (m_fd < 0)
        return std::nullopt;
    // Refused before reading when the descriptor already shows more than cap.
    if (size() > cap) {
        fail(QStringLiteral("%1 is larger than %2 bytes").arg(FileName::shown(m_path)).arg(cap));
        return std::nullopt;
    }
    // One byte beyond the size, so growth is noticed: size 100, cap 1000 gives 101 bytes; size 10,
    // cap 10 gives 11.
    QByteArray bytes(qsizetype(size() < cap ? size() + 1 : cap + 1), Qt::Uninitialized);
    qint64 filled = 0;
    while (filled <= cap) {
        if (filled == bytes.size())
            bytes.resize(qsizetype(std::min(cap + 1, 2 * filled)));
        const qint64 wanted = bytes.size() - filled;
        const qint64 got = readOnce(bytes.data() + filled, wanted, filled);
        if (got < 0)
            return std::nullopt;
        filled += got;
        // A short read that reached the size the descriptor gave is the end: no
        // further read is needed to learn it.
        if (got == 0 || (got < wanted && filled >= size()))
            break;
    }
    // Only a file that grew past cap since the open gets here.
    if (filled > cap) {
        fail(QStringLiteral("%1 is larger than %2 bytes").arg(FileName::shown(m_path)).arg(cap));
        return std::nullopt;
    }
    bytes.truncate(qsizetype(filled));
    return bytes;
}

std::optional<QByteArray> RegularFile::readAt(qint64 offset, qint64 length)
{
    if (m_fd < 0)
        return std::nullopt;
    // Offset 90, size 100, length 50 gives 10 bytes; an offset at or past the size gives 0.
    QByteArray bytes(qsizetype(std::clamp<qint64>(size() - offset, 0, length)), Qt::Uninitialized);
    const qint64 filled = fill(bytes.data(), bytes.size(), offset);
    if (filled < 0)
        return std::nullopt;
    bytes.truncate(qsizetype(filled));
    return bytes;
}

bool RegularFile::readWhole(char* into)
{
    const qint64 filled = fill(into, size(), 0);
    if (filled >= 0 && filled < size())
        fail(QStringLiteral("%1 was cut short while it was read").arg(FileName::shown(m_path)));
    // A failed read (-1) also gives false, with the reason failAt kept.
    return filled == size();
}

qint64 RegularFile::fill(char* into, qint64 length, qint64 offset)
{
    if (m_fd < 0)
        return -1;
    qint64 filled = 0;
    while (filled < length) {
        const qint64 got = readOnce(into + filled, length - filled, offset + filled);
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        filled += got;
    }
    return filled;
}

qint64 RegularFile::readOnce(char* into, qint64 length, qint64 offset)
{
    for (;;) {
        // pread leaves the descriptor's own file position untouched.
        const ssize_t got = ::pread(m_fd, into, size_t(length), off_t(offset));
        if (got >= 0)
            return got;
        if (errno == EAGAIN) {
            // A file system that does honour O_NONBLOCK: from here on, wait.
            fcntl(m_fd, F_SETFL, fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
        } else if (errno != EINTR) {
            failAt(errno);
            return -1;
        }
    }
}

std::optional<QByteArray> RegularFile::read(const QString& path, qint64 cap, Links links, QString* error)
{
    // The descriptor is closed when file goes out of scope.
    RegularFile file(path, links);
    std::optional<QByteArray> bytes = file.readAll(cap);
    if (!bytes && error)
        *error = file.lastError();
    return bytes;
}
