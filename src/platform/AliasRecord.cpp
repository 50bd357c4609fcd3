#include "platform/AliasRecord.h"

#include "platform/Volumes.h"

#include <QDir>
#include <QFileInfo>
#include <plist/plist.h>

#include <cstdlib>
#include <memory>
#include <sys/stat.h>

namespace {

using Plist = std::unique_ptr<void, decltype(&plist_free)>;

void setString(plist_t dict, const char* key, const QString& value)
{
    plist_dict_set_item(dict, key, plist_new_string(value.toUtf8().constData()));
}

QString stringAt(plist_t dict, const char* key)
{
    plist_t node = plist_dict_get_item(dict, key);
    if (!node || plist_get_node_type(node) != PLIST_STRING)
        return {};
    char* value = nullptr;
    plist_get_string_val(node, &value);
    const QString text = QString::fromUtf8(value);
    std::free(value);
    return text;
}

std::optional<quint64> uintAt(plist_t dict, const char* key)
{
    plist_t node = plist_dict_get_item(dict, key);
    if (!node || plist_get_node_type(node) != PLIST_UINT)
        return std::nullopt;
    uint64_t value = 0;
    plist_get_uint_val(node, &value);
    return value;
}

bool boolAt(plist_t dict, const char* key)
{
    plist_t node = plist_dict_get_item(dict, key);
    uint8_t value = 0;
    if (node && plist_get_node_type(node) == PLIST_BOOLEAN)
        plist_get_bool_val(node, &value);
    return value != 0;
}

// An item of the kind the record names at path.
bool isTargetAt(const QString& path, bool isFolder)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && info.isDir() == isFolder;
}

QString below(const QString& mountPoint, const QString& relative)
{
    return QDir::cleanPath(mountPoint + u'/' + relative);
}

} // namespace

std::optional<AliasRecord> AliasRecord::forTarget(const QString& path)
{
    const QFileInfo info(path);
    struct stat st {};
    if (!info.exists() || ::stat(QFile::encodeName(info.absoluteFilePath()).constData(), &st) != 0)
        return std::nullopt;
    AliasRecord record;
    record.targetPath = QDir::cleanPath(info.absoluteFilePath());
    record.isFolder = info.isDir();
    record.inode = st.st_ino;
    for (QString at = record.targetPath; at != QLatin1String("/"); at = QFileInfo(at).path())
        record.names.append(QFileInfo(at).fileName());
    if (const auto volume = Volumes::containing(record.targetPath)) {
        record.volumeName = volume->name;
        record.volumeUuid = volume->uuid;
        record.mountPoint = volume->mountPoint;
        record.serverName = volume->server;
        record.relativePath = QDir(volume->mountPoint).relativeFilePath(record.targetPath);
    }
    return record;
}

QByteArray AliasRecord::encode() const
{
    Plist dict(plist_new_dict(), plist_free);
    plist_dict_set_item(dict.get(), "version", plist_new_uint(CurrentVersion));
    setString(dict.get(), "path", targetPath);
    plist_dict_set_item(dict.get(), "isFolder", plist_new_bool(isFolder));
    plist_t chain = plist_new_array();
    for (const QString& name : names)
        plist_array_append_item(chain, plist_new_string(name.toUtf8().constData()));
    plist_dict_set_item(dict.get(), "names", chain);
    setString(dict.get(), "volumeName", volumeName);
    setString(dict.get(), "volumeUUID", volumeUuid);
    setString(dict.get(), "mountPoint", mountPoint);
    setString(dict.get(), "relativePath", relativePath);
    setString(dict.get(), "server", serverName);
    plist_dict_set_item(dict.get(), "inode", plist_new_uint(inode));
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(dict.get(), &bytes, &length);
    const QByteArray out(bytes, qsizetype(length));
    plist_to_bin_free(bytes);
    return out;
}

std::optional<AliasRecord> AliasRecord::decode(const QByteArray& bytes)
{
    if (bytes.size() < 8 || !bytes.startsWith("bplist00"))
        return std::nullopt;
    plist_t root = nullptr;
    plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &root);
    const Plist owner(root, plist_free);
    if (!root || plist_get_node_type(root) != PLIST_DICT)
        return std::nullopt;
    const auto version = uintAt(root, "version");
    if (!version || *version != CurrentVersion)
        return std::nullopt;
    AliasRecord record;
    record.targetPath = stringAt(root, "path");
    record.isFolder = boolAt(root, "isFolder");
    if (plist_t chain = plist_dict_get_item(root, "names");
        chain && plist_get_node_type(chain) == PLIST_ARRAY) {
        for (uint32_t i = 0; i < plist_array_get_size(chain); ++i) {
            plist_t item = plist_array_get_item(chain, i);
            char* name = nullptr;
            if (plist_get_node_type(item) == PLIST_STRING)
                plist_get_string_val(item, &name);
            record.names.append(QString::fromUtf8(name));
            std::free(name);
        }
    }
    record.volumeName = stringAt(root, "volumeName");
    record.volumeUuid = stringAt(root, "volumeUUID");
    record.mountPoint = stringAt(root, "mountPoint");
    record.relativePath = stringAt(root, "relativePath");
    record.serverName = stringAt(root, "server");
    record.inode = uintAt(root, "inode").value_or(0);
    return record;
}

QString AliasRecord::resolve(bool mount) const
{
    if (isTargetAt(targetPath, isFolder))
        return targetPath;
    if (relativePath.isEmpty() && mountPoint.isEmpty())
        return {};
    auto volume = Volumes::withUuid(volumeUuid);
    if (!volume && mount && Volumes::mount(volumeUuid))
        volume = Volumes::withUuid(volumeUuid);
    if (!volume)
        volume = Volumes::withName(volumeName);
    if (volume && isTargetAt(below(volume->mountPoint, relativePath), isFolder))
        return below(volume->mountPoint, relativePath);
    return {};
}

QString AliasRecord::info(int index) const
{
    if (index == -2)
        return serverName;
    if (index == -1)
        return volumeName;
    return index >= 0 && index < names.size() ? names[index] : QString();
}
