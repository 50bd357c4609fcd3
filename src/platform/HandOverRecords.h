#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The hand-overs a running instance has taken and not yet added, each kept whole in a
// file of its own in one folder, so that what a start was told is taken outlives a
// crash of the instance. A record holds the hand-over message as it came (see
// HandOverMessage) and goes through three names:
//   "<id>.<sender's pid>.pending"  written before the answer; not yet promised to anyone
//   "<id>"                         promised: the sender was answered "taken"
//   "<id>.begun"                   its items are being added
// Ids sort in the order the records were taken. Every step is a whole file or a
// rename, flushed to disk with its folder before the step is said to be done.
class HandOverRecords {
public:
    explicit HandOverRecords(const QString& folder);

    QString folder() const { return m_folder; }

    // ---- The running instance's listener ----
    // The message, kept under a new pending name for its sender; nullopt, with the
    // reason, when it could not be written whole.
    std::optional<QString> keep(const QByteArray& message, qint64 senderPid, QString* error = nullptr);
    // A pending record becomes promised; true also when its sender did that first.
    bool promise(const QString& pending);
    void drop(const QString& pending);
    // Pending records of instances that have ended: their senders were never told.
    void dropUnpromised();

    // ---- The sender ----
    // The sender's own pending record of this message is promised, as its answer said;
    // false when there is none (the instance promised it itself, or keeps none).
    bool promiseOwn(const QByteArray& message);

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
