#include "platform/InstanceLock.h"

#include "framework/FileCalls.h"
#include "framework/FileName.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

InstanceLock::Fault& fault()
{
    static InstanceLock::Fault current;
    return current;
}

// A try of one lock call: 0 when the lock is had, else -1 with errno set; a held
// lock fails with EWOULDBLOCK, whichever call found it.
int tryCall(InstanceLock::Call call, int fd)
{
    if (fault()) {
        if (const int injected = fault()(call, fd)) {
            errno = injected;
            return -1;
        }
    }
    if (call == InstanceLock::Call::Flock)
        return ::flock(fd, LOCK_EX | LOCK_NB);
    // An open file description's lock, like flock's: no other descriptor of the file
    // that this process closes releases it.
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &whole) == 0)
        return 0;
    if (errno == EACCES || errno == EAGAIN)
        errno = EWOULDBLOCK;
    return -1;
}

QString shown(const QByteArray& path)
{
    return FileName::shown(FileName::decode(path));
}

} // namespace

InstanceLock::~InstanceLock()
{
    // Closing the descriptors releases the lock.
    for (const int fd : {m_file, m_folder})
        if (fd >= 0)
            ::close(fd);
}

void InstanceLock::setFault(Fault f)
{
    fault() = std::move(f);
}

bool InstanceLock::openFolder(const QByteArray& path, const QByteArray& lockFileName, QString* why)
{
    const auto open = [&path] { return ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); };
    m_folder = open();
    if (m_folder < 0 && errno == ENOENT && FileCalls::makeFolders(FileName::decode(path), 0700))
        m_folder = open();
    if (m_folder < 0) {
        *why = qt_error_string(errno);
        return false;
    }
    m_path = path;
    m_lockFileName = lockFileName;
    m_way = Way::Folder;
    return true;
}

bool InstanceLock::openFile(int folder, const QByteArray& lockFileName, const QByteArray& path, QString* why)
{
    m_file = ::openat(folder, lockFileName.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (m_file < 0) {
        *why = qt_error_string(errno);
        return false;
    }
    m_path = path;
    m_way = Way::FileFlock;
    return true;
}

// The folder's lock file, made once and kept: another start may be locking it.
bool InstanceLock::openLockFile()
{
    m_file = ::openat(m_folder, m_lockFileName.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                      0600);
    if (m_file >= 0) {
        m_path += '/' + m_lockFileName;
        return true;
    }
    qWarning("\"%s\" keeps no lock for the running instance: its lock file \"%s\" cannot be opened (%s)",
             qUtf8Printable(shown(m_path)), m_lockFileName.constData(), qUtf8Printable(qt_error_string(errno)));
    return false;
}

// Each way that fails for any reason but a holder is left for the next, for good.
InstanceLock::State InstanceLock::tryLock()
{
    for (;;) {
        const Way way = m_way;
        if (way == Way::None)
            return State::NoLocks;
        const int fd = way == Way::Folder ? m_folder : m_file;
        if (tryCall(way == Way::FileRecord ? Call::RecordLock : Call::Flock, fd) == 0)
            return State::Had;
        if (errno == EWOULDBLOCK)
            return State::Held;
        const QString reason = qt_error_string(errno);
        switch (way) {
        case Way::Folder:
            qWarning("\"%s\" cannot be locked as a folder (%s); its lock file is locked instead",
                     qUtf8Printable(shown(m_path)), qUtf8Printable(reason));
            m_way = openLockFile() ? Way::FileFlock : Way::None;
            break;
        case Way::FileFlock:
            qWarning("\"%s\" cannot be locked with flock (%s); a record lock is taken instead",
                     qUtf8Printable(shown(m_path)), qUtf8Printable(reason));
            m_way = Way::FileRecord;
            break;
        case Way::FileRecord:
            qWarning("\"%s\" cannot be locked (%s): its file system keeps no locks", qUtf8Printable(shown(m_path)),
                     qUtf8Printable(reason));
            m_way = Way::None;
            break;
        case Way::None: break;
        }
    }
}
