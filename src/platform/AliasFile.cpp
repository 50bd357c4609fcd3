#include "platform/AliasFile.h"

#include "framework/ResourceFork.h"

#include <QFileInfo>

namespace AliasFile {

std::optional<AliasRecord> storedRecord(const FolderItem& file)
{
    const QFileInfo link(file.posixPath());
    if (link.isSymLink())
        return AliasRecord::forTarget(link.symLinkTarget());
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
