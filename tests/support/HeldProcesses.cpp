#include "HeldProcesses.h"

#include <algorithm>
#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Called through syscall(): the C library's header declares these without C linkage.
int pidfdOpen(qint64 pid)
{
    return int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
}

bool pidfdKill(int fd)
{
    return ::syscall(SYS_pidfd_send_signal, fd, SIGKILL, nullptr, 0) == 0;
}

} // namespace

HeldProcesses::~HeldProcesses()
{
    for (const auto& [pid, fd] : m_killed)
        ::close(fd);
}

bool HeldProcesses::killIf(qint64 pid, const std::function<bool(qint64 pid)>& ours)
{
    if (pid <= 0 || std::any_of(m_killed.begin(), m_killed.end(), [pid](const auto& k) { return k.first == pid; }))
        return false;
    const int fd = pidfdOpen(pid);
    if (fd < 0)
        return false;
    // Checked once held: if the id names another process by now, the one held has
    // ended and the signal below reaches nothing.
    if (!ours(pid) || !pidfdKill(fd)) {
        ::close(fd);
        return false;
    }
    m_killed.append({pid, fd});
    return true;
}

bool HeldProcesses::allEnded() const
{
    return std::all_of(m_killed.begin(), m_killed.end(), [](const auto& k) {
        pollfd ended{k.second, POLLIN, 0};
        return ::poll(&ended, 1, 0) == 1;
    });
}
