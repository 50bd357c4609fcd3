#pragma once

#include <QList>
#include <functional>

// Processes a test ends, each held by a pidfd from before it is checked: the signal
// reaches the process that was checked and found to be the test's, never one that took
// its id since (a pid is only a hint: the process it named may have ended meanwhile).
class HeldProcesses {
public:
    HeldProcesses() = default;
    ~HeldProcesses();
    HeldProcesses(const HeldProcesses&) = delete;
    HeldProcesses& operator=(const HeldProcesses&) = delete;

    // Kills (SIGKILL) the process with this id when `ours` answers true for it while it
    // is held; answers whether it was killed. An id already killed here is left alone.
    bool killIf(qint64 pid, const std::function<bool(qint64 pid)>& ours);
    // How many were killed.
    int size() const { return int(m_killed.size()); }
    // Whether every process killed has ended (a zombie too: it runs nothing).
    bool allEnded() const;

private:
    QList<std::pair<qint64, int>> m_killed; // pid and its pidfd
};
