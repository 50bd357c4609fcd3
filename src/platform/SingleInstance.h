#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;

// One running Shelvana per user. A second start hands the items it was given to
// the running one over a local socket that only this user can reach, and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);

    // Passes the items to a running instance; true when one took them.
    bool handOver(const QStringList& paths) const;
    // Becomes the running instance; false when the socket cannot be made.
    bool listen();

signals:
    // A second start handed these items over (none: it only wants the window).
    void handedOver(const QStringList& paths);

private:
    void receive();
    QString socketPath() const;

    QString m_name;
    QLocalServer* m_server = nullptr;
};
