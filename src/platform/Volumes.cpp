#include "platform/Volumes.h"

#include "framework/FileCalls.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSysInfo>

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

QList<Volume> systemTable()
{
    QFile info(QStringLiteral("/proc/self/mountinfo"));
    if (!info.open(QIODevice::ReadOnly))
        return {};
    return Volumes::parseMountInfo(
        info.readAll(), [](const QString& device) { return FileCalls::realPath(device); },
        linksByDevice(QStringLiteral("/dev/disk/by-uuid")), linksByDevice(QStringLiteral("/dev/disk/by-label")));
}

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
    return fakeTable ? *fakeTable : systemTable();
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
