/*
 * Moves each kept hand-over through its states by renaming one file in m_folder: writePending
 * names it for its sender, promise cuts that name to the bare id, begin adds the begun suffix and
 * remove deletes it. A record's state, instance and sender live only in its name, which the
 * helpers below take apart.
 */
#include "platform/handover/HandOverRecords.h"

#include "framework/AtomicFile.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "framework/RegularFile.h"
#include "framework/Unfinished.h"
#include "platform/handover/HandOverMessage.h"
#include "platform/handover/ProcessIdentity.h"

#include <QDateTime>

#include <atomic>
#include <unistd.h>

namespace {

const QString pendingSuffix = QStringLiteral(".pending");
const QString begunSuffix = QStringLiteral(".begun");

// Milliseconds since the epoch, padded to sort as numbers, then this process and a
// count of its own: names sort in the order taken and no two are alike.
QString newId()
{
    // The counter is shared across threads and the time is zero-padded to 15 digits, so that ids
    // compare as text in time order: 42 ms gives "000000000000042-<pid>-<n>".
    static std::atomic<quint64> taken{0};
    return QStringLiteral("%1-%2-%3")
        .arg(QDateTime::currentMSecsSinceEpoch(), 15, 10, QLatin1Char('0'))
        .arg(::getpid())
        .arg(++taken);
}

// Text before the first dot: "<id>.<sender>.pending" and "<id>.begun" both give "<id>".
QString idOf(const QString& name)
{
    return name.section(u'.', 0, 0);
}

// The instance's pid in an id.
qint64 instanceOf(const QString& id)
{
    return id.section(u'-', 1, 1).toLongLong();
}

// The sender named in a pending record's name.
QString senderOf(const QString& pending)
{
    return pending.section(u'.', 1, 1);
}

QString pendingSuffixOf(const QString& sender)
{
    return u'.' + sender + pendingSuffix;
}

} // namespace

HandOverRecords::HandOverRecords(const QString& folder) : m_folder(folder) {}

std::optional<QString> HandOverRecords::writePending(const QByteArray& message, const QString& sender, QString* error)
{
    if (sender.isEmpty()) {
        if (error)
            *error = QStringLiteral("the process that sent them has no identity");
        return std::nullopt;
    }
    FileCalls::makeFolders(m_folder, 0700);
    const QString name = newId() + pendingSuffixOf(sender);
    if (!AtomicFile::write(path(name), message, error))
        return std::nullopt;
    return name;
}

bool HandOverRecords::promise(const QString& pending)
{
    // The rename to the bare id is the promise; the folder sync is what makes it outlast a crash.
    if (!FileCalls::rename(path(pending), path(idOf(pending))))
        return errno == ENOENT; // its sender was first
    return AtomicFile::syncFolder(m_folder);
}

void HandOverRecords::drop(const QString& pending)
{
    FileCalls::unlink(path(pending));
}

void HandOverRecords::dropUnpromised()
{
    QStringList names = FileCalls::names(m_folder);
    Unfinished::sweep(m_folder, names);
    for (const QString& name : names)
        if (name.endsWith(pendingSuffix) && !ProcessIdentity::isRunning(senderOf(name)))
            FileCalls::unlink(path(name));
}

bool HandOverRecords::promiseOwn(const QByteArray& message, qint64 instancePid)
{
    // Pending records carry their sender's identity in their names, so without one this process
    // can match none.
    const QString own = ProcessIdentity::of(::getpid());
    if (own.isEmpty())
        return false;
    for (const QString& name : FileCalls::names(m_folder)) {
        // Named for this process, taken by instancePid when one is given, and holding exactly this
        // message: the first such record is promised and the search ends there.
        if (name.endsWith(pendingSuffixOf(own)) && (instancePid == 0 || instanceOf(idOf(name)) == instancePid)
            && RegularFile::read(path(name), HandOverMessage::largest, RegularFile::Links::Refuse)
                   == std::optional(message))
            return promise(name);
    }
    return false;
}

QList<HandOverRecords::Record> HandOverRecords::waiting() const
{
    QList<Record> records;
    for (const QString& name : FileCalls::names(m_folder)) {
        // Dot-prefixed and pending names are skipped; everything else in the folder is read as a
        // record, a begun one when it ends in ".begun".
        if (name.startsWith(u'.') || name.endsWith(pendingSuffix))
            continue;
        QString why;
        const std::optional<QByteArray> bytes = RegularFile::read(path(name), HandOverMessage::largest,
                                                                  RegularFile::Links::Refuse, &why);
        const std::optional<QStringList> paths = bytes ? HandOverMessage::read(*bytes) : std::nullopt;
        if (!paths) {
            qWarning("\"%s\" holds no handed-over items%s%s; it is left as it is",
                     qUtf8Printable(FileName::shown(path(name))), why.isEmpty() ? "" : ": ", qUtf8Printable(why));
            continue;
        }
        records.append({name, *paths, name.endsWith(begunSuffix)});
    }
    return records;
}

std::optional<QString> HandOverRecords::begin(const Record& record)
{
    // A begun record keeps its name, so begin may be called again after a run that ended while
    // adding it.
    if (record.begun)
        return record.name;
    const QString begun = record.name + begunSuffix;
    // A rename that succeeded but whose folder sync failed still answers nullopt, though the file
    // already has its begun name.
    if (!FileCalls::rename(path(record.name), path(begun)) || !AtomicFile::syncFolder(m_folder))
        return std::nullopt;
    return begun;
}

bool HandOverRecords::remove(const QString& name)
{
    return FileCalls::unlink(path(name)) && AtomicFile::syncFolder(m_folder);
}
