#pragma once

#include "platform/InstanceLock.h"
#include "platform/handover/HandOverListener.h"
#include "platform/handover/HandOverMessage.h"
#include "platform/handover/HandOverRecords.h"
#include "platform/handover/HandOverSender.h"
#include "platform/handover/HandOverSocket.h"
#include "platform/handover/PrivateFolder.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// One running instance of a program per user, known by its name: the lock that marks
// it and the decision of each start, to run or to hand over. The running one holds
// the program's lock (see InstanceLock) for the object's whole life, so that what only
// one process may do runs in that one. The lock is on the folder the program is given,
// where it keeps what it writes: every start that would write there meets that lock,
// whatever its session's runtime and temporary folders. A program given no folder,
// whose instances can spoil nothing of each other's, locks "<name>.lock" in the
// private folder (see PrivateFolder), so the lock is only as wide as that folder; so
// is the lock of a folder whose file system keeps no locks. Where no lock can be had
// there at all, the socket and the lock its instance holds beside it (see
// HandOverSocket) keep a second instance from running.
// A second start hands the items it was given to the running one over its socket
// ("<name>.socket" in the private folder, see HandOverSocket), once, and ends once the
// running one has answered that it took them (see HandOverSender and
// HandOverListener). A socket that answers is never replaced, whatever lock was had.
// An instance that read the items and closed without answering took them only if it
// lives on (the version before the answer), still holding the lock behind the socket
// file the start reached. One that ended gives way: the start goes on as a fresh one
// when the lock comes free to it, and hands its items over again to another start
// that took the ended one's place.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `name` names the program's socket and lock; `family` the private folders, when
    // they are another program's. lockedFolder (made when missing, following a link)
    // is the folder whose lock marks the running instance; empty, the lock is the
    // private folder's "<name>.lock".
    SingleInstance(const QString& name, const QString& family, const QString& lockedFolder, QObject* parent = nullptr);
    // A program whose private folders are named for itself.
    SingleInstance(const QString& name, const QString& lockedFolder, QObject* parent = nullptr)
        : SingleInstance(name, name, lockedFolder, parent)
    {
    }
    ~SingleInstance() override;

    // Running: this start holds the lock and goes on as the running program (with no
    // socket when none could be made: it is the only one all the same, and a later
    // start says so). HandedOver: another runs and took the items.
    // Refused: the lock is another's (or could not be had) and no one took the items
    // within a few seconds, also while the running one quits until it has ended;
    // refusal() says why and what to do. Of starts made at the same moment exactly one
    // runs.
    enum class Start { Running, HandedOver, Refused };
    Start start(const QStringList& paths);
    // start(), for a program's main: nothing when this start runs, else the exit
    // status, after telling a refused start's reason in a message box and on stderr.
    std::optional<int> startOrEnd(const QStringList& paths);
    QString refusal() const { return m_refusal; }

    // Where hand-overs are kept until they are added (see HandOverRecords), set before
    // start(): the running instance says "taken" only once a hand-over is kept there,
    // and a start told so makes sure its record counts. Without a folder, items are
    // taken once read.
    void keepRecordsIn(const QString& folder);

    // How the running program answers a whole hand-over now: Taken (the answer when
    // none is set), NotYet while it cannot take items yet, Quitting once it takes none
    // any more. Asked on the listener's own thread, never the main one's, so that it
    // answers whatever the main thread does: it must be safe to call from there. Set
    // before start().
    using Taking = std::function<HandOverMessage::Answer()>;
    void setTaking(Taking taking) { m_taking = std::move(taking); }

signals:
    // A second start handed these items over (none: it only wants the window), and was
    // told they were taken; where records are kept, they are in a record by then.
    void handedOver(const QStringList& paths);

private:
    bool openLock();
    InstanceLock::State tryLock();
    bool reachedLivesOn(const HandOverSocket::FileId& reached, InstanceLock::State lock);
    enum class Listening { Yes, AnotherRuns, Failed };
    Listening listen(QString* why);
    QByteArray fileName(const char* suffix) const;
    QByteArray lockPath() const;
    void refuseFor(const QByteArray& path, const QString& reason);
    QString placeHeldRefusal(const QString& why) const;

    QString m_name;
    QByteArray m_lockedFolder;
    PrivateFolder m_folder;
    InstanceLock m_lock;
    InstanceLock m_sessionLock; // only where the locked folder keeps no locks
    bool m_sessionLockOpened = false;
    std::unique_ptr<HandOverRecords> m_records;
    std::unique_ptr<HandOverListener> m_listener; // while this is the running instance with a socket
    int m_socketOwner = -1;                       // the lock held beside the socket while it is this instance's
    QString m_refusal;
    Taking m_taking;
};
