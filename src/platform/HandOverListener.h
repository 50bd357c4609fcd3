#pragma once

#include "platform/HandOverMessage.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <thread>

class HandOverRecords;

// Answers the hand-overs that reach the running instance's socket, on a thread of its
// own, so that a start is answered whatever the program's main thread is doing (a
// box, a sheet, a slow write). Connections are taken one at a time: each message is
// read to the sender's end and answered with one byte. "Taken" is said only once the
// items are kept in a record, when there are records (see HandOverRecords); the record
// is promised only once the sender was told, and dropped when it could not be told
// (it gave up waiting). A message that is not a list of paths, or one that cannot be
// kept, is refused. A listener that is stopped answers a message it is reading that
// the instance is quitting.
class HandOverListener {
public:
    // How a message that is whole is answered now; asked on the listener's thread.
    using Answering = std::function<HandOverMessage::Answer()>;
    // Items taken, called on the listener's thread after they were promised.
    using Taken = std::function<void(const QStringList& paths)>;

    // Takes over the listening socket; records may be null: items are then taken
    // once read.
    HandOverListener(int listener, const QString& name, HandOverRecords* records, Answering answering, Taken taken);
    ~HandOverListener(); // stops the thread and closes the socket
    HandOverListener(const HandOverListener&) = delete;
    HandOverListener& operator=(const HandOverListener&) = delete;

    // Runs after a message is kept and before its answer is sent. Only tests set one.
    static void setBeforeAnswer(std::function<void()> hook);

private:
    void run();
    void serve(int connection);
    bool readMessage(int connection, QByteArray* message) const;
    void take(int connection, const QByteArray& message, const QStringList& paths, qint64 senderPid);

    int m_listener;
    int m_stop;
    QString m_name;
    HandOverRecords* m_records;
    Answering m_answering;
    Taken m_taken;
    std::thread m_thread;
};
