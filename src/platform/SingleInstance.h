#pragma once

#include <QObject>
#include <QStringList>

class QSocketNotifier;

// One running instance of a program per user, known by its name. A second start
// hands the items it was given to the running one over a local socket that only
// this user can reach, and ends. Each side checks that the other is the same user.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Makes this start the running instance, or hands the items to the one that
    // runs (trying again briefly while it is still starting). True: this start goes
    // on as the running program; false: it handed over, or could not, and ends.
    // Of starts made at the same moment exactly one goes on.
    bool start(const QStringList& paths);
    // Passes the items to a running instance; true when one took them.
    bool handOver(const QStringList& paths) const;

signals:
    // A second start handed these items over (none: it only wants the window).
    void handedOver(const QStringList& paths);

private:
    enum class Claim { Listening, AnotherRuns, Failed };
    Claim listenUnlessRunning();
    void acceptConnections();
    void receiveFrom(int connection);
    QString socketPath() const;

    QString m_name;
    int m_listener = -1;
    QSocketNotifier* m_listening = nullptr;
};
