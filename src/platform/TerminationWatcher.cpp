/*
 * Polls the process list on a timer that runs only while some bundle is watched. Each poll
 * collects the watched bundles that have a process and emits terminated for those in the previous
 * poll's set but not this one's. The new set then replaces the old. A bundle that was not running
 * when watched is reported only after a poll has seen it run.
 */
#include "platform/TerminationWatcher.h"

#include "platform/ProcessList.h"

#include <QDir>

TerminationWatcher::TerminationWatcher(QObject* parent, int intervalMs) : QObject(parent)
{
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &TerminationWatcher::poll);
}

void TerminationWatcher::watch(const QString& bundle)
{
    // Cleaned so that watch and unwatch agree on differently spelled paths.
    const QString path = QDir::cleanPath(bundle);
    m_watched.insert(path);
    if (ProcessList::isBundleRunning(path))
        m_seenRunning.insert(path);
    if (!m_timer.isActive())
        m_timer.start();
}

void TerminationWatcher::unwatch(const QString& bundle)
{
    m_watched.remove(QDir::cleanPath(bundle));
    m_seenRunning.remove(QDir::cleanPath(bundle));
    if (m_watched.isEmpty())
        m_timer.stop();
}

void TerminationWatcher::poll()
{
    QSet<QString> running;
    for (const RunningProcess& p : ProcessList::processes()) {
        if (m_watched.contains(p.bundle))
            running.insert(p.bundle);
    }
    // Seen {A, B} before and {A} now gives ended {B}.
    const QSet<QString> ended = m_seenRunning - running;
    m_seenRunning = running;
    for (const QString& bundle : ended)
        emit terminated(bundle);
}
