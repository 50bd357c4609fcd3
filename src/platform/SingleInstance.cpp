#include "platform/SingleInstance.h"

#include "framework/FileName.h"
#include "framework/MessageBox.h"
#include "platform/handover/HandOverSocket.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <unistd.h>
#include <utility>

namespace {

// A start that finds the lock held waits this long for its holder to take the items,
// or to end.
constexpr int answerMs = 5000;
constexpr int retryMs = 100;
// How long a start whose items were read and left unanswered waits to learn whether
// the instance ended (killed before it could answer) or lives on (a version before the
// answer, which took them).
constexpr int endingMs = 1000;
// How many instances in turn a start hands its items to, each of which read them and
// ended without answering, before it gives up: each is given the whole time to answer.
constexpr int instancesAtMost = 8;

QString shown(const QByteArray& path)
{
    return FileName::shown(FileName::decode(path));
}

} // namespace

SingleInstance::SingleInstance(const QString& name, const QString& family, const QString& lockedFolder, QObject* parent)
    : QObject(parent), m_name(name), m_lockedFolder(FileName::encode(lockedFolder)), m_folder(FileName::encode(family))
{
    if (!m_folder.isOpen())
        refuseFor(m_folder.path(), m_folder.failure());
}

SingleInstance::~SingleInstance()
{
    // The socket goes before the locks, and its name before it stops answering: a start
    // that gets the locks next makes its own, and one that connected meanwhile is told
    // this instance quits.
    if (m_listener) {
        ::unlinkat(m_folder.fd(), fileName(".socket").constData(), 0);
        m_listener.reset();
    }
    if (m_socketOwner >= 0)
        ::close(m_socketOwner);
}

void SingleInstance::keepRecordsIn(const QString& folder)
{
    m_records = std::make_unique<HandOverRecords>(folder);
}

QByteArray SingleInstance::fileName(const char* suffix) const
{
    return FileName::encode(m_name) + suffix;
}

QByteArray SingleInstance::lockPath() const
{
    return m_lockedFolder.isEmpty() ? m_folder.pathOf(fileName(".lock")) : m_lockedFolder;
}

// False when what is to be locked cannot be opened: the refusal says why.
bool SingleInstance::openLock()
{
    QString why;
    if (!m_lockedFolder.isEmpty()) {
        if (m_lock.openFolder(m_lockedFolder, fileName(".lock"), &why))
            return true;
    } else if (m_folder.isOpen()) {
        if (m_lock.openFile(m_folder.fd(), fileName(".lock"), lockPath(), &why))
            return true;
    } else {
        return false; // the private folder's refusal stands
    }
    refuseFor(lockPath(), why);
    return false;
}

// Where the program's folder keeps no locks, the lock beside the socket keeps the
// program to one instance in each session: the most that can be had there.
InstanceLock::State SingleInstance::tryLock()
{
    const InstanceLock::State state = m_lock.tryLock();
    if (state != InstanceLock::State::NoLocks || m_lockedFolder.isEmpty() || !m_folder.isOpen())
        return state;
    if (!m_sessionLockOpened) {
        m_sessionLockOpened = true;
        QString why;
        const QByteArray path = m_folder.pathOf(fileName(".lock"));
        if (!m_sessionLock.openFile(m_folder.fd(), fileName(".lock"), path, &why)) {
            qWarning("\"%s\" cannot be opened (%s)", qUtf8Printable(shown(path)), qUtf8Printable(why));
            return state;
        }
        qWarning("\"%s\" keeps no locks: \"%s\" is locked instead, which keeps %s to one instance in this "
                 "session only",
                 qUtf8Printable(shown(m_lockedFolder)), qUtf8Printable(shown(path)), qUtf8Printable(m_name));
    }
    return m_sessionLock.isOpen() ? m_sessionLock.tryLock() : state;
}

void SingleInstance::refuseFor(const QByteArray& path, const QString& reason)
{
    m_refusal = QStringLiteral("%1 cannot start, because it cannot use \"%2\": %3. Remove or repair it, then open %1 "
                               "again.")
                    .arg(m_name, shown(path), reason);
}

// Nobody answered at the socket, whose place is kept by a lock another process holds:
// that may be no instance of this program at all, so the refusal says only what is known.
QString SingleInstance::placeHeldRefusal(const QString& why) const
{
    return QStringLiteral("%1 cannot start, because %2, the lock of %1's hand-over socket, and nothing answers at "
                          "that socket. End the process that holds it, then open %1 again.")
        .arg(m_name, why);
}

// The lock is tried first: its holder is the running instance, which may still be on
// its way to listening, or quitting, and is given a few seconds to take the items or
// to end. A start that has a lock, or can have none, first looks whether an instance
// answers at the socket (one that runs under another lock, had while this one's
// could not be): it hands over to that one instead of running beside it.
SingleInstance::Start SingleInstance::start(const QStringList& paths)
{
    QDeadlineTimer deadline(answerMs);
    const HandOverSender sender(m_name, m_folder, m_records.get());
    HandOverSender::Reply heard{HandOverSender::Reply::Unreachable};
    QString placeHeld; // why the socket's place was another's at the last look, when its lock said so
    int instancesEnded = 0;
    for (bool opened = openLock(); opened && instancesEnded < instancesAtMost;) {
        const InstanceLock::State lock = tryLock();
        placeHeld.clear();
        if (lock != InstanceLock::State::Held) {
            if (!m_folder.isOpen()) {
                if (lock == InstanceLock::State::Had)
                    return Start::Running; // why was logged when no private folder could be had
                break;
            }
            QString why;
            const Listening listening = listen(&why);
            if (listening == Listening::Yes) {
                if (lock == InstanceLock::State::NoLocks)
                    qWarning("%s runs without a lock: its socket alone keeps a second instance from running",
                             qUtf8Printable(m_name));
                return Start::Running;
            }
            if (listening == Listening::AnotherRuns)
                placeHeld = why;
            if (listening == Listening::Failed) {
                if (lock == InstanceLock::State::Had) {
                    qWarning("%s: no hand-over socket in \"%s\" (%s); running without one", qUtf8Printable(m_name),
                             qUtf8Printable(shown(m_folder.path())), qUtf8Printable(why));
                    return Start::Running;
                }
                refuseFor(m_folder.pathOf(fileName(".socket")), why);
                break;
            }
        }
        if (!m_folder.isOpen())
            break; // no socket to reach: the refusal names the folder it needs
        const HandOverSender::Reply reply = sender.handOver(paths, deadline);
        if (reply.kind == HandOverSender::Reply::Taken)
            return Start::HandedOver;
        if (reply.kind == HandOverSender::Reply::Unanswered) {
            if (reachedLivesOn(reply.reached, lock)) {
                qWarning("%s read this start's items and closed without answering, as its version before the "
                         "answer does: they count as taken",
                         qUtf8Printable(m_name));
                return Start::HandedOver;
            }
            // It ended without taking them: this start runs in its place, or hands them
            // to the instance that took its place, which is given the whole time again.
            heard = reply;
            ++instancesEnded;
            deadline = QDeadlineTimer(answerMs);
            continue;
        }
        if (reply.kind != HandOverSender::Reply::Unreachable)
            heard = reply;
        if (reply.kind == HandOverSender::Reply::Refused || deadline.hasExpired()) {
            m_refusal = heard.kind == HandOverSender::Reply::Unreachable && !placeHeld.isEmpty()
                          ? placeHeldRefusal(placeHeld)
                          : sender.refusal(heard);
            break;
        }
        QThread::msleep(retryMs);
    }
    if (instancesEnded == instancesAtMost)
        m_refusal = sender.refusal(heard);
    qWarning("%s", qUtf8Printable(m_refusal));
    return Start::Refused;
}

// Whether the instance that read this start's items and closed without answering
// lives on, and so took them (its version before the answer does so): all the while a
// killed one takes to end, it still answers at the very socket file this start reached
// and, where another holds the lock, the lock stays held. A held lock alone says
// someone runs, not who: a start that took the ended instance's place holds it too,
// behind a socket file of its own, or none yet. Nor is a pid asked, which reads as 0
// from another pid namespace.
bool SingleInstance::reachedLivesOn(const HandOverSocket::FileId& reached, InstanceLock::State lock)
{
    const QDeadlineTimer ending(endingMs);
    for (;;) {
        if (lock == InstanceLock::State::Held && tryLock() != InstanceLock::State::Held)
            return false; // it ended, and the lock is this start's now
        if (!HandOverSocket::answersAt(m_folder, fileName(".socket"), reached))
            return false;
        if (ending.hasExpired())
            return true;
        QThread::msleep(retryMs);
    }
}

std::optional<int> SingleInstance::startOrEnd(const QStringList& paths)
{
    switch (start(paths)) {
    case Start::Running: return std::nullopt;
    case Start::HandedOver: return 0;
    case Start::Refused: break;
    }
    MessageBox::show(m_refusal); // stderr has it already
    return 1;
}

// Hand-overs that the instance had kept and never promised to senders that have ended
// are dropped before the first is answered. From the moment the program's event loop
// ends, every hand-over is answered that it quits, until the socket is gone: a start
// then waits for this instance to end and runs itself.
SingleInstance::Listening SingleInstance::listen(QString* why)
{
    int listener = -1;
    switch (HandOverSocket::place(m_folder, fileName(".socket"), &listener, &m_socketOwner, why)) {
    case HandOverSocket::Placed::Yes: break;
    case HandOverSocket::Placed::AnotherRuns: return Listening::AnotherRuns;
    case HandOverSocket::Placed::Failed: return Listening::Failed;
    }
    if (m_records)
        m_records->dropUnpromised();
    m_listener = HandOverListener::start(
        listener, m_name, m_records.get(), m_taking,
        [this](const QStringList& paths) {
            QMetaObject::invokeMethod(
                this, [this, paths] { emit handedOver(paths); }, Qt::QueuedConnection);
        },
        why);
    if (!m_listener) {
        // The name goes while the socket is still open, so that no start meanwhile
        // takes it for one an ended instance left and removes what another put there.
        ::unlinkat(m_folder.fd(), fileName(".socket").constData(), 0);
        ::close(listener);
        if (m_socketOwner >= 0)
            ::close(std::exchange(m_socketOwner, -1));
        return Listening::Failed;
    }
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] { m_listener->stopTaking(); });
    return Listening::Yes;
}
