#include "platform/handover/ProcessIdentity.h"

#include "framework/RegularFile.h"

#include <QStringList>

namespace {

constexpr qint64 procFileCap = 4096;
// The field of /proc/<pid>/stat that holds the start, counted after the name's ")".
constexpr int startField = 19;

QByteArray procFile(const QByteArray& path)
{
    return RegularFile::read(QString::fromLatin1(path), procFileCap, RegularFile::Links::Follow).value_or(QByteArray());
}

// The boot this system runs in, the same for every process until the next boot.
QString bootId()
{
    static const QString id = QString::fromLatin1(procFile("/proc/sys/kernel/random/boot_id").trimmed()).remove(u'-');
    return id;
}

// The start of the process, from its stat line; "" when there is none. The name in
// parentheses may hold blanks and parentheses itself: the fields follow its last ")".
QString startOf(qint64 pid)
{
    const QByteArray stat = procFile("/proc/" + QByteArray::number(pid) + "/stat");
    const qsizetype nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0)
        return {};
    const QList<QByteArray> fields = stat.mid(nameEnd + 1).simplified().split(' ');
    return fields.size() > startField ? QString::fromLatin1(fields[startField]) : QString();
}

} // namespace

namespace ProcessIdentity {

QString of(qint64 pid)
{
    const QString start = pid > 0 ? startOf(pid) : QString();
    if (start.isEmpty() || bootId().isEmpty())
        return {};
    return QStringLiteral("%1-%2-%3").arg(pid).arg(start, bootId());
}

bool isRunning(const QString& identity)
{
    const QStringList parts = identity.split(u'-');
    bool isNumber = false;
    const qint64 pid = parts.value(0).toLongLong(&isNumber);
    return parts.size() == 3 && isNumber && of(pid) == identity;
}

} // namespace ProcessIdentity
