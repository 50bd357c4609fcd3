/*
 * Sets a kernel (inotify) watch on one folder, but only when the folder lies on a local file
 * system, and later reports whether any notice since then counts as a change. The constructor
 * leaves m_fd at -1 when the folder name is empty, the file system is not local, or the watch
 * cannot be set, and sawChange answers true at once for that. Otherwise sawChange reads the
 * waiting notices without blocking. The first notice that counts closes the descriptor, so every
 * later call answers true without reading.
 */
#include "framework/FolderWatch.h"

#include "framework/FileName.h"

#include <cerrno>
#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr uint32_t changes = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_MOVED_FROM
                           | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

constexpr long zfsMagic = 0x2fc12fc1;

// File systems only this machine writes to, whose every change the kernel's notices see.
bool isLocal(const QByteArray& path)
{
    struct statfs info {};
    // A folder whose file system cannot be asked gets no watch, so every question about it answers
    // "changed".
    if (::statfs(path.constData(), &info) != 0)
        return false;
    switch (long(info.f_type)) {
    case EXT4_SUPER_MAGIC:
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case F2FS_SUPER_MAGIC:
    case zfsMagic: return true;
    default: return false;
    }
}

void closeFd(int& fd)
{
    if (fd >= 0)
        ::close(std::exchange(fd, -1));
}

} // namespace

FolderWatch::FolderWatch(const QString& folder)
{
    const QByteArray path = FileName::encode(folder);
    if (folder.isEmpty() || !isLocal(path))
        return;
    // IN_NONBLOCK makes read fail with EAGAIN when no notice waits, so sawChange returns instead
    // of blocking.
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // IN_ONLYDIR makes the watch fail on anything but a folder; closing leaves m_fd at -1.
    if (m_fd >= 0 && ::inotify_add_watch(m_fd, path.constData(), changes | IN_ONLYDIR) < 0)
        closeFd(m_fd);
}

FolderWatch::~FolderWatch()
{
    closeFd(m_fd);
}

// The moved-from watch is left at -1, so its destructor closes nothing.
FolderWatch::FolderWatch(FolderWatch&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

FolderWatch& FolderWatch::operator=(FolderWatch&& other) noexcept
{
    if (this != &other) {
        closeFd(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

// A lost queue's overflow and the watch's end are changes too.
bool FolderWatch::sawChange(const std::function<bool(const QString& name)>& counts)
{
    constexpr uint32_t written = IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB;
    // With no watch the loop is skipped and the answer is true.
    bool changed = m_fd < 0;
    while (!changed) {
        alignas(inotify_event) char notices[16384];
        const ssize_t got = ::read(m_fd, notices, sizeof notices);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == EAGAIN)
            return false;
        // A read of 0 bytes, or an error other than EINTR or EAGAIN, counts as a change.
        changed = got <= 0;
        for (ssize_t at = 0; !changed && at < got;) {
            const auto* notice = reinterpret_cast<const inotify_event*>(notices + at);
            // Any bit outside written (a create, delete, move, queue overflow or end of watch)
            // counts at once, and so does a notice with no name, which is about the folder itself;
            // an IN_MODIFY on "a.txt" counts only if counts("a.txt") says so.
            changed = (notice->mask & ~written) != 0 || notice->len == 0
                   || counts(FileName::decode(QByteArray(notice->name)));
            // Each record is the fixed header followed by len bytes of padded name.
            at += ssize_t(sizeof(inotify_event) + notice->len);
        }
    }
    closeFd(m_fd);
    return true;
}
