#include "platform/AliasFile.h"

#include "formats/ResourceMap.h"
#include "framework/FileCalls.h"
#include "framework/FileFacts.h"
#include "framework/Sidecar.h"

namespace AliasFile {
namespace {

// The record in the sidecar of an item of that kind: none while the item does not exist.
std::optional<AliasRecord> recordIn(FileCalls::Kind kind, const AppleDouble& sidecar)
{
    const QByteArray fork = sidecar.resourceFork();
    if (fork.isEmpty() || kind == FileCalls::Kind::Missing)
        return std::nullopt;
    const ResourceMap resources = ResourceMap::decode(fork);
    const ResourceMap::Resource* alis = resources.find("alis", 0);
    return AliasRecord::decode(alis ? alis->data : QByteArray());
}

std::optional<AliasRecord> linkRecord(const QString& path)
{
    return AliasRecord::forTarget(FileCalls::linkTarget(path));
}

// Whether the item is an alias, and the record it holds: its sidecar read once, for
// its flags and its fork alike.
struct Alias {
    bool is = false;
    std::optional<AliasRecord> record;
};

Alias aliasOf(const FolderItem& file)
{
    const QString path = file.posixPath();
    const FileCalls::Kind kind = FileCalls::kindOf(path);
    if (kind == FileCalls::Kind::Link)
        return {true, linkRecord(path)};
    const AppleDouble sidecar = Sidecar::read(path);
    if (!(sidecar.finderFlags() & FinderFlags::isAlias))
        return {};
    return {true, recordIn(kind, sidecar)};
}

} // namespace

std::optional<AliasRecord> storedRecord(const FolderItem& file)
{
    const QString path = file.posixPath();
    const FileCalls::Kind kind = FileCalls::kindOf(path);
    if (kind == FileCalls::Kind::Link)
        return linkRecord(path);
    return recordIn(kind, Sidecar::read(path));
}

FolderItem resolve(const FolderItem& file, bool mount, FileStamp* found)
{
    if (file.isNil())
        return {};
    const Alias alias = aliasOf(file);
    if (!alias.is)
        return file;
    const QString path = alias.record ? alias.record->resolve(mount, found) : QString();
    return path.isEmpty() ? FolderItem() : FolderItem(path);
}

QString info(const FolderItem& file, int index)
{
    if (file.isNil())
        return {};
    const Alias alias = aliasOf(file);
    return alias.record ? alias.record->info(index) : QString();
}

} // namespace AliasFile
