/*
 * Builds, stores and resolves the records that alias files keep of their targets. forTarget
 * records an existing path from one stat plus the volume that holds it. encode writes the fields
 * as a binary property list, and decodeFields reads them back, refusing anything that is not a
 * version-1 dictionary. resolve first looks at the stored path for an item of the recorded kind.
 * Failing that, it joins a matching volume's present mount point with the stored relative path.
 */
#include "platform/AliasRecord.h"

#include "formats/BinaryPlist.h"
#include "formats/PlistVariant.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "platform/PropertyList.h"
#include "platform/Volumes.h"

#include <QDir>

namespace {

using Field = BinaryPlist::Fields::Value;
using Kind = PlistVariant::Kind;

// A name or path whose bytes are not UTF-8 is no text (PlistVariant::isText): it is
// stored as data of its bytes, so the record stays a property list every reader
// takes.
QVariant storedName(const QString& name)
{
    return PlistVariant::isText(name) ? QVariant(name) : QVariant(FileName::encode(name));
}

QVariant storedNames(const QStringList& names)
{
    QVariantList stored;
    for (const QString& name : names)
        stored.append(storedName(name));
    return stored;
}

// Either form; a record written before data was used holds such a name as a string.
QString nameOf(const Field& value)
{
    return value.kind() == Kind::Data ? FileName::decode(value.bytes()) : value.toString();
}

// Property-list integers read as qint64; the record's are unsigned.
std::optional<quint64> uintOf(const Field& value)
{
    // A negative stored integer wraps to a large unsigned value; a value that is not an integer
    // gives nullopt.
    return value.kind() == Kind::Integer ? std::optional<quint64>(quint64(value.toInteger())) : std::nullopt;
}

// An item of the kind the record names at path, from one stat.
bool isTargetAt(const QString& path, bool isFolder, FileStamp* found)
{
    if (path.isEmpty())
        return false;
    const FileStamp stamp = FileStamp::of(path);
    // A file where a folder was recorded, or the reverse, counts as not found. found is written
    // only on success.
    if (!stamp.exists() || stamp.isFolder != isFolder)
        return false;
    if (found)
        *found = stamp;
    return true;
}

QString below(const QString& mountPoint, const QString& relative)
{
    // cleanPath folds a doubled slash: with mount point "/", "/" + "/" + "a/b" becomes "/a/b".
    return QDir::cleanPath(mountPoint + u'/' + relative);
}

using namespace Qt::Literals::StringLiterals;

// The keys in the order encode() stores them, in which they are read quickest.
enum Key { Inode, IsFolder, MountPoint, Names, Path, RelativePath, Server, Version, VolumeName, VolumeUuid };
const QList<QLatin1StringView>& keys()
{
    // The order must match the Key enum, since decodeFields reads each field by its enum value.
    static const QList<QLatin1StringView> keys{"inode"_L1,      "isFolder"_L1,     "mountPoint"_L1, "names"_L1,
                                               "path"_L1,       "relativePath"_L1, "server"_L1,     "version"_L1,
                                               "volumeName"_L1, "volumeUUID"_L1};
    return keys;
}

// Every field is checked; with whole, all are read, else those a resolve reads.
std::optional<AliasRecord> decodeFields(const QByteArray& bytes, bool whole)
{
    if (bytes.size() < 8 || !bytes.startsWith("bplist00"))
        return std::nullopt;
    const BinaryPlist::Fields dict(bytes, keys());
    // A missing or non-integer version gives nullopt, which never equals 1.
    if (!dict.isDictionary() || uintOf(dict.value(Version)) != quint64(AliasRecord::currentVersion))
        return std::nullopt;
    AliasRecord record;
    record.targetPath = nameOf(dict.value(Path));
    record.isFolder = dict.value(IsFolder).toBool();
    record.volumeName = nameOf(dict.value(VolumeName));
    record.volumeUuid = nameOf(dict.value(VolumeUuid));
    record.mountPoint = nameOf(dict.value(MountPoint));
    record.relativePath = nameOf(dict.value(RelativePath));
    if (!whole)
        return record;
    const Field names = dict.value(Names);
    const qsizetype count = names.size();
    record.names.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        record.names.append(nameOf(names.at(i)));
    record.serverName = nameOf(dict.value(Server));
    record.inode = uintOf(dict.value(Inode)).value_or(0);
    return record;
}

} // namespace

std::optional<AliasRecord> AliasRecord::forTarget(const QString& path)
{
    // A relative path is taken against the current directory before the stat, and cleaned only
    // afterwards.
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + u'/' + path;
    const FileCalls::Status status = FileCalls::statusOf(absolute);
    if (status.kind == FileCalls::Kind::Missing)
        return std::nullopt;
    AliasRecord record;
    record.targetPath = QDir::cleanPath(absolute);
    record.isFolder = status.kind == FileCalls::Kind::Folder;
    record.inode = status.inode;
    // Walks up with folderOf to the root, collecting each name: /a/b/c gives c, b, a.
    for (QString at = record.targetPath; at != QLatin1String("/"); at = FileCalls::folderOf(at))
        record.names.append(FileCalls::nameOf(at));
    if (const auto volume = Volumes::containing(record.targetPath)) {
        record.volumeName = volume->name;
        record.volumeUuid = volume->uuid;
        record.mountPoint = volume->mountPoint;
        record.serverName = volume->server;
        const QDir mount(volume->mountPoint); // fixed path: a mount point, compared as text
        // A mount point /m and target /m/x/y give x/y.
        record.relativePath = mount.relativeFilePath(record.targetPath);
    }
    return record;
}

QByteArray AliasRecord::encode() const
{
    // A QVariantMap keeps its keys sorted, which is the same order as the Key enum; the spellings
    // must match keys().
    const QVariantMap dict{
        {QStringLiteral("version"), qint64(currentVersion)},
        {QStringLiteral("path"), storedName(targetPath)},
        {QStringLiteral("isFolder"), isFolder},
        {QStringLiteral("names"), storedNames(names)},
        {QStringLiteral("volumeName"), storedName(volumeName)},
        {QStringLiteral("volumeUUID"), storedName(volumeUuid)},
        {QStringLiteral("mountPoint"), storedName(mountPoint)},
        {QStringLiteral("relativePath"), storedName(relativePath)},
        {QStringLiteral("server"), storedName(serverName)},
        {QStringLiteral("inode"), qint64(inode)},
    };
    return PropertyList::serialize(dict, PropertyList::Format::Binary);
}

std::optional<AliasRecord> AliasRecord::decode(const QByteArray& bytes)
{
    return decodeFields(bytes, true);
}

std::optional<AliasRecord> AliasRecord::decodeTarget(const QByteArray& bytes)
{
    return decodeFields(bytes, false);
}

QString AliasRecord::resolve(bool mount, FileStamp* found) const
{
    const QString atStoredPath = resolveAtStoredPath(found);
    // The volume search, which may mount, is tried only when the stored path holds no item of the
    // recorded kind.
    return atStoredPath.isEmpty() ? resolveOnVolume(mount, found) : atStoredPath;
}

QString AliasRecord::resolveAtStoredPath(FileStamp* found) const
{
    return isTargetAt(targetPath, isFolder, found) ? targetPath : QString();
}

QString AliasRecord::resolveOnVolume(bool mount, FileStamp* found) const
{
    // A record made with no containing volume has neither field, so no volume is searched.
    if (relativePath.isEmpty() && mountPoint.isEmpty())
        return {};
    // The UUID is tried first. Mounting is tried only with mount set and no UUID match, and a
    // volume with the same name is the last resort.
    auto volume = Volumes::withUuid(volumeUuid);
    if (!volume && mount && Volumes::mount(volumeUuid))
        volume = Volumes::withUuid(volumeUuid);
    if (!volume)
        volume = Volumes::withName(volumeName);
    if (volume && isTargetAt(below(volume->mountPoint, relativePath), isFolder, found))
        return below(volume->mountPoint, relativePath);
    return {};
}

QString AliasRecord::info(int index) const
{
    if (index == -2)
        return serverName;
    if (index == -1)
        return volumeName;
    // Indices past the name chain, and -3 or lower, give an empty string; index 0 is the target's
    // own name.
    return index >= 0 && index < names.size() ? names[index] : QString();
}
