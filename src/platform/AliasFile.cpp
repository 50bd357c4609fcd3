#include "platform/AliasFile.h"

#include "framework/FileCalls.h"
#include "framework/ResourceFork.h"

namespace AliasFile {

std::optional<AliasRecord> storedRecord(const FolderItem& file)
{
    if (FileCalls::kindOf(file.posixPath()) == FileCalls::Kind::Link)
        return AliasRecord::forTarget(FileCalls::linkTarget(file.posixPath()));
    const auto fork = file.openResourceFork();
    return fork ? AliasRecord::decode(fork->getResource("alis", 0)) : std::nullopt;
}

FolderItem resolve(const FolderItem& file, bool mount)
{
    if (file.isNil())
        return {};
    if (!file.isAlias())
        return file;
    const auto record = storedRecord(file);
    const QString path = record ? record->resolve(mount) : QString();
    return path.isEmpty() ? FolderItem() : FolderItem(path);
}

QString info(const FolderItem& file, int index)
{
    if (file.isNil() || !file.isAlias())
        return {};
    const auto record = storedRecord(file);
    return record ? record->info(index) : QString();
}

} // namespace AliasFile
