#include "platform/handover/ProcessIdentity.h"

#include "framework/RegularFile.h"

#include <QStringList>
#include <mutex>

namespace {

constexpr qint64 procFileCap = 4096;
// The field of /proc/<pid>/stat that holds the start, counted after the name's ")".
constexpr int startField = 19;

struct ProcFile {
    std::optional<QByteArray> bytes;
    bool missing = false;
    QString why;
};

ProcFile procFile(const QString& path)
{
    RegularFile file(path, RegularFile::Links::Follow);
    ProcFile read{file.readAll(procFileCap), file.isMissing(), {}};
    if (!read.bytes)
        read.why = file.lastError();
    return read;
}

// The boot this system runs in, the same for every process until the next boot. Kept
// once read: a read that failed (no descriptor left) is tried again next time.
QString bootId(QString* why)
{
    static std::mutex guard;
    static QString id;
    const std::lock_guard lock(guard);
    if (id.isEmpty()) {
        const ProcFile read = procFile(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        id = QString::fromLatin1(read.bytes.value_or(QByteArray()).trimmed()).remove(u'-');
        if (id.isEmpty())
            *why = read.bytes ? QStringLiteral("/proc/sys/kernel/random/boot_id is empty") : read.why;
    }
    return id;
}

// The start of the process, from its stat line: the fields follow the name's last
// ")", as the name in parentheses may hold blanks and parentheses itself.
QString startOf(const QByteArray& stat)
{
    const qsizetype nameEnd = stat.lastIndexOf(')');
    const QList<QByteArray> fields = stat.mid(nameEnd + 1).simplified().split(' ');
    return nameEnd >= 0 && fields.size() > startField ? QString::fromLatin1(fields[startField]) : QString();
}

} // namespace

namespace ProcessIdentity {

Reading read(qint64 pid)
{
    if (pid <= 0)
        return {{}, true, QStringLiteral("its pid reads as 0, as a process in another PID namespace does")};
    const ProcFile stat = procFile(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.bytes)
        return {{}, stat.missing, stat.why};
    const QString start = startOf(*stat.bytes);
    if (start.isEmpty())
        return {{}, false, QStringLiteral("/proc/%1/stat holds no start").arg(pid)};
    QString why;
    const QString boot = bootId(&why);
    if (boot.isEmpty())
        return {{}, false, why};
    return {QStringLiteral("%1-%2-%3").arg(pid).arg(start, boot), false, {}};
}

QString of(qint64 pid)
{
    return read(pid).identity;
}

bool isRunning(const QString& identity)
{
    const QStringList parts = identity.split(u'-');
    bool isNumber = false;
    const qint64 pid = parts.value(0).toLongLong(&isNumber);
    return parts.size() == 3 && isNumber && of(pid) == identity;
}

} // namespace ProcessIdentity
