#include "platform/Volumes.h"

#include "framework/FileCalls.h"
#include "framework/FileStamp.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QSysInfo>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr int mountLimitMs = 30000;
constexpr int killedLimitMs = 1000; // for a killed udisksctl to be reaped

std::optional<QList<Volume>> fakeTable;
std::function<bool(const QString&)> mountHook;

const QStringList networkTypes = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "afpfs", "fuse.sshfs", "9p"};

// mountinfo writes blanks, tabs, newlines and backslashes as \ooo.
QString unescapeOctal(const QByteArray& field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(code));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return QString::fromUtf8(out);
}

// udev names links in /dev/disk with \xHH escapes.
QString unescapeHex(QString name)
{
    qsizetype at;
    while ((at = name.indexOf(QLatin1String("\\x"))) >= 0) {
        bool ok = false;
        const int code = name.mid(at + 2, 2).toInt(&ok, 16);
        if (!ok)
            break;
        name.replace(at, 4, QChar(code));
    }
    return name;
}

// The links of a /dev/disk folder, by the canonical device they point to.
QHash<QString, QString> linksByDevice(const QString& folder)
{
    QHash<QString, QString> result;
    for (const QString& link : FileCalls::names(folder, FileCalls::Order::AsListed))
        result.insert(FileCalls::realPath(folder + u'/' + link), unescapeHex(link));
    return result;
}

QString serverOf(const QString& fsType, const QString& source)
{
    if (!networkTypes.contains(fsType))
        return {};
    if (source.startsWith(QLatin1String("//")))
        return source.mid(2).section(u'/', 0, 0);
    return source.section(u':', 0, 0).section(u'@', -1);
}

constexpr char mountInfoPath[] = "/proc/self/mountinfo";
const QString uuidLinks = QStringLiteral("/dev/disk/by-uuid");
const QString labelLinks = QStringLiteral("/dev/disk/by-label");

QList<Volume> systemTable()
{
    QFile info(QString::fromLatin1(mountInfoPath)); // fixed path
    if (!info.open(QIODevice::ReadOnly))
        return {};
    return Volumes::parseMountInfo(
        info.readAll(), [](const QString& device) { return FileCalls::realPath(device); }, linksByDevice(uuidLinks),
        linksByDevice(labelLinks));
}

// The system's table, kept while nothing it is made of has changed, so that a list
// whose every row asks for its volume reads it once rather than once a row: the kernel
// marks the open mount table when a mount comes, goes or changes, udev's link folders
// take a new stamp when a link is made, removed or pointed elsewhere, and the root's
// name is the host's.
class KeptTable {
public:
    QList<Volume> current()
    {
        const QMutexLocker locked(&m_lock);
        if (m_table && holds())
            return *m_table;
        m_table.reset();
        const Sources sources = watch();
        QList<Volume> table = systemTable();
        if (sources.settled) {
            m_table = table;
            m_sources = sources;
        }
        return table;
    }

private:
    struct Sources {
        FileStamp uuids, labels;
        QString host;
        bool settled = false;
    };

    // Opens the mount table to be watched (a change from then on marks it) and stamps
    // the link folders, before the table is read.
    Sources watch()
    {
        if (m_mounts < 0)
            m_mounts = ::open(mountInfoPath, O_RDONLY | O_CLOEXEC);
        else
            marked(); // clears the mark of the change about to be read
        const qint64 began = FileStamp::clockNs();
        Sources sources{FileStamp::of(uuidLinks), FileStamp::of(labelLinks), QSysInfo::machineHostName()};
        const auto settled = [began](const FileStamp& folder) { return !folder.exists() || folder.isSettled(began); };
        sources.settled = m_mounts >= 0 && settled(sources.uuids) && settled(sources.labels);
        return sources;
    }

    bool marked() const
    {
        pollfd mounts{m_mounts, POLLPRI, 0};
        return ::poll(&mounts, 1, 0) != 0;
    }

    bool holds() const
    {
        return !marked() && FileStamp::of(uuidLinks) == m_sources.uuids && FileStamp::of(labelLinks) == m_sources.labels
            && QSysInfo::machineHostName() == m_sources.host;
    }

    QMutex m_lock;
    int m_mounts = -1; // the mount table, open for its marks for the program's life
    std::optional<QList<Volume>> m_table;
    Sources m_sources;
};

} // namespace

QList<Volume> Volumes::parseMountInfo(const QByteArray& mountInfo,
                                      const std::function<QString(const QString&)>& canonicalDevice,
                                      const QHash<QString, QString>& uuids, const QHash<QString, QString>& labels)
{
    QList<Volume> volumes;
    for (const QByteArray& line : mountInfo.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype dash = fields.indexOf("-");
        if (fields.size() < 5 || dash < 6 || dash + 2 >= fields.size())
            continue;
        Volume v;
        v.mountPoint = unescapeOctal(fields[4]);
        const QString fsType = QString::fromUtf8(fields[dash + 1]);
        v.device = unescapeOctal(fields[dash + 2]);
        v.server = serverOf(fsType, v.device);
        const QString canonical = v.device.startsWith(u'/') ? canonicalDevice(v.device) : QString();
        v.uuid = uuids.value(canonical);
        v.name = labels.value(canonical);
        if (v.name.isEmpty())
            v.name = v.mountPoint == QLatin1String("/") ? QSysInfo::machineHostName() : FileCalls::nameOf(v.mountPoint);
        volumes.append(v);
    }
    return volumes;
}

QList<Volume> Volumes::mounted()
{
    static KeptTable system;
    return fakeTable ? *fakeTable : system.current();
}

std::optional<Volume> Volumes::containing(const QString& path)
{
    std::optional<Volume> best;
    for (const Volume& v : mounted()) {
        const bool inside = v.mountPoint == QLatin1String("/") || path == v.mountPoint
                         || path.startsWith(v.mountPoint + u'/');
        if (inside && (!best || v.mountPoint.size() >= best->mountPoint.size()))
            best = v;
    }
    return best;
}

std::optional<Volume> Volumes::withUuid(const QString& uuid)
{
    for (const Volume& v : mounted())
        if (!uuid.isEmpty() && v.uuid == uuid)
            return v;
    return std::nullopt;
}

std::optional<Volume> Volumes::withName(const QString& name)
{
    for (const Volume& v : mounted())
        if (!name.isEmpty() && v.name.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return std::nullopt;
}

bool Volumes::mount(const QString& uuid)
{
    if (uuid.isEmpty() || uuid.contains(u'/'))
        return false;
    if (mountHook)
        return mountHook(uuid);
    QProcess udisks;
    udisks.start(QStringLiteral("udisksctl"), {"mount", "--no-user-interaction", "-b", "/dev/disk/by-uuid/" + uuid});
    if (udisks.waitForFinished(mountLimitMs))
        return udisks.exitStatus() == QProcess::NormalExit && udisks.exitCode() == 0;
    // Not left to the destructor, which would wait as long again.
    qWarning("udisksctl did not mount the disk %s within %d s", qUtf8Printable(uuid), mountLimitMs / 1000);
    udisks.kill();
    udisks.waitForFinished(killedLimitMs);
    return false;
}

void Volumes::setFakeTable(std::optional<QList<Volume>> table)
{
    fakeTable = std::move(table);
}

void Volumes::setMountHook(std::function<bool(const QString&)> hook)
{
    mountHook = std::move(hook);
}
