#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The hand-overs a running instance has taken and not yet added, each kept whole in a
// file of its own in one folder, so that what a start was told is taken outlives a
// crash of the instance. A record holds the hand-over message as it came (see
// HandOverMessage) and goes through three names:
//   "<id>.<sender>.pending"  written before the answer; not yet promised to anyone
//   "<id>"                   promised: the sender was answered "taken"
//   "<id>.begun"             its items are being added
// Ids sort in the order the records were taken, and name the instance that took them
// ("<time>-<instance's pid>-<count>"); the sender is named by its ProcessIdentity.
// Every step is a whole file or a rename, flushed to disk with its folder before the
// step is said to be done.
class HandOverRecords {
public:
    explicit HandOverRecords(const QString& folder);

    QString folder() const { return m_folder; }

    // ---- The running instance's listener ----
    // The message, kept under a new pending name for its sender, named by its
    // ProcessIdentity read while it is known to run (connected, not yet answered);
    // nullopt, with the reason, when it could not be written whole, or when the sender
    // has no identity: a record named for no sender could be dropped by a later
    // instance after the sender was told "taken", so none is kept.
    std::optional<QString> writePending(const QByteArray& message, const QString& sender, QString* error = nullptr);
    // A pending record becomes promised; true also when its sender did that first.
    bool promise(const QString& pending);
    void drop(const QString& pending);
    // Before a new instance listens: pending records whose sender has ended (it was
    // never told "taken", or it was and promised the record itself), and what a write
    // that was killed left. A pending record whose sender still runs stays: it may have
    // been told "taken" by the instance that ended, and promises the record itself.
    void dropUnpromised();

    // ---- The sender ----
    // The sender's own pending record of this message, kept by the instance whose pid
    // is given (0: any), is promised, as that instance's answer said; false when there
    // is none (the instance promised it itself, or keeps none).
    bool promiseOwn(const QByteArray& message, qint64 instancePid = 0);

    // ---- Adding ----
    struct Record {
        QString name;
        QStringList paths;
        bool begun = false; // a run began adding its items and may have ended first
    };
    // The promised and begun records, oldest first. A record that is no message is
    // left where it is, with a warning.
    QList<Record> waiting() const;
    // Marks the record as being added; its new name, or nullopt when it cannot be.
    std::optional<QString> begin(const Record& record);
    bool remove(const QString& name);

private:
    QString path(const QString& name) const { return m_folder + u'/' + name; }
    QString m_folder;
};
