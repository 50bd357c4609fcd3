#pragma once

#include "platform/handover/HandOverMessage.h"

#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class HandOverConnection;
class HandOverRecords;

// Answers the hand-overs that reach the running instance's socket, on a thread of its
// own, so that a start is answered whatever the program's main thread is doing (a
// box, a sheet, a slow write). The connections are read side by side, each within a
// time of its own, so that no connection, silent or slow, delays another's answer.
// Every connection that is not closed by its sender before it sent anything is
// answered with one byte: "taken" only once the items are kept in a record, when there
// are records (see HandOverRecords); the record is promised only once the sender was
// told, and dropped when it could not be told (it gave up waiting). A message that is
// not a list of paths, one that cannot be kept, one whose sender cannot be told apart
// from a later process and one that does not end in time are refused, with the reason. Beyond the most connections it reads at once, the oldest
// makes room for the newest: what it sent by then is read and answered as any message
// is, and only one still coming is refused, as busy. A listener that is stopped tells
// the connections it is reading that the instance is quitting.
class HandOverListener {
public:
    // How a message that is whole is answered now; asked on the listener's thread.
    using Answering = std::function<HandOverMessage::Answer()>;
    // Items taken, called on the listener's thread after they were promised.
    using Taken = std::function<void(const QStringList& paths)>;

    // A listener that takes over the listening socket; records may be null: items are
    // then taken once read. Nothing, with the system's reason in why, when it cannot
    // run (no descriptor left to wake its thread, no thread): the socket is then still
    // the caller's.
    static std::unique_ptr<HandOverListener> start(int listener, const QString& name, HandOverRecords* records,
                                                   Answering answering, Taken taken, QString* why);
    ~HandOverListener(); // stops the thread and closes the socket and every connection
    HandOverListener(const HandOverListener&) = delete;
    HandOverListener& operator=(const HandOverListener&) = delete;

    // From now on every whole message is answered "quitting": the program is ending,
    // and what it took now would wait for its next start. Safe from any thread.
    void stopTaking() { m_taking = false; }

    // Runs after a message is kept and before its answer is sent. Only tests set one.
    static void setBeforeAnswer(std::function<void()> hook);

private:
    using Connection = std::unique_ptr<HandOverConnection>;

    HandOverListener(int listener, int stop, const QString& name, HandOverRecords* records, Answering answering,
                     Taken taken);
    void run();
    int waitMs() const;
    void acceptWaiting();
    void makeRoom();
    bool serve(HandOverConnection& connection);
    void answerWhole(const HandOverConnection& connection);
    void take(const HandOverConnection& connection, const QStringList& paths);
    std::optional<QString> identify(const HandOverConnection& connection);
    void refuse(const HandOverConnection& connection, HandOverMessage::Refusal why);

    int m_listener;
    int m_stop;
    QString m_name;
    HandOverRecords* m_records;
    Answering m_answering;
    Taken m_taken;
    std::atomic<bool> m_taking = true;
    // The listener thread's alone.
    std::vector<Connection> m_connections; // oldest first
    QDeadlineTimer m_acceptPause;          // no accepting until it expires
    bool m_acceptFailing = false;          // said once until an accept succeeds again
    std::thread m_thread;
};
