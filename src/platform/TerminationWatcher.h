#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

// Tells when a watched application has ended: each poll looks at the process list
// and reports every watched bundle that has no process left. A bundle is reported
// once per run: it is reported again when it runs anew and ends.
class TerminationWatcher : public QObject {
    Q_OBJECT
public:
    explicit TerminationWatcher(QObject* parent = nullptr, int intervalMs = 500);

    void watch(const QString& bundle);
    void unwatch(const QString& bundle);

signals:
    void terminated(const QString& bundle);

private:
    void poll();

    QTimer m_timer;
    QSet<QString> m_watched;
    QSet<QString> m_seenRunning;
};
