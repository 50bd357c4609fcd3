#pragma once

#include "platform/handover/HandOverMessage.h"
#include "platform/handover/HandOverSocket.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <functional>

class HandOverRecords;
class PrivateFolder;

// The second start's end of the hand-over: it sends its items to the running instance
// at the socket named name, and hears what became of them. The message is sent once:
// only an instance that never read it whole, or answered that it cannot take it yet,
// is sent it again by the caller. Taken when the instance says so. Unanswered when it
// read the message to its end and closed without a word: the version before the
// answer does so having taken the items, an instance killed before it could answer
// does so having taken nothing; the caller tells which by whether the instance it
// reached, known by its socket file, lives on. A start whose time runs out shuts its
// receiving side, after which no answer can be sent to it: an answer already sent is
// still heard, and the instance drops the items of one it could not send, so the two
// agree whichever comes first.
class HandOverSender {
public:
    // records: where the instance keeps hand-overs (see HandOverRecords), or null.
    HandOverSender(const QString& name, const PrivateFolder& folder, HandOverRecords* records);

    struct Reply {
        enum Kind { Taken, NotYet, Quitting, Refused, NoAnswer, Unanswered, Unreachable } kind;
        HandOverMessage::Refusal why = HandOverMessage::Refusal::Unknown; // of a refusal
        HandOverSocket::FileId reached{}; // the socket file the message went to, once it went
    };
    Reply handOver(const QStringList& paths, const QDeadlineTimer& deadline) const;

    // What a start whose items were not taken tells the user, by what it heard last.
    QString refusal(const Reply& heard) const;

    // Runs once a connection is made, before the message is sent. Only tests set one.
    static void setAfterConnect(std::function<void()> hook);

private:
    Reply heardFrom(int socket, const QByteArray& message, const QDeadlineTimer& deadline) const;
    Reply answered(int socket, char byte, const QByteArray& message) const;
    QString refusedText(HandOverMessage::Refusal why) const;

    QString m_name;
    const PrivateFolder& m_folder;
    HandOverRecords* m_records;
};
