#include "companions/core/LibraryAccess.h"

#include "formats/ResourceMap.h"
#include "framework/FileCalls.h"
#include "framework/FileFacts.h"
#include "framework/FolderItem.h"
#include "framework/Sidecar.h"
#include "locking/PasswordEntry.h"
#include "locking/PasswordRecord.h"
#include "platform/AliasFile.h"

#include <optional>

namespace {

// Aliases of aliases are followed this far; a longer chain is taken for a loop.
constexpr int longestAliasChain = 16;
// Far above any record the main program writes (under 200 bytes).
constexpr qsizetype largestRecord = 64 * 1024;

enum class RecordRead { None, Record, Unreadable };

RecordRead readRecord(const QString& path, const AppleDouble& sidecar, QByteArray& record)
{
    const QByteArray fork = sidecar.resourceFork();
    if (fork.isEmpty()) {
        // A sidecar with bytes that reads as holding nothing is a damaged one.
        const bool unread = sidecar.finderInfo().count('\0') == AppleDouble::finderInfoSize
                         && FileCalls::sizeOf(Sidecar::pathFor(path)) > 0;
        return unread ? RecordRead::Unreadable : RecordRead::None;
    }
    const auto map = ResourceMap::read(fork);
    if (!map)
        return RecordRead::Unreadable;
    const auto* found = map->find(PasswordEntry::resourceType.toLatin1(), qint16(PasswordEntry::recordResource));
    if (!found || found->data.isEmpty())
        return RecordRead::None;
    if (found->data.size() > largestRecord)
        return RecordRead::Unreadable;
    record = found->data;
    return RecordRead::Record;
}

// Follows an alias that resolved to item on, while it leads to further aliases.
QString followChain(FolderItem item, int links)
{
    for (int link = 0; link < links; ++link) {
        if (!item.isAlias())
            return item.posixPath();
        item = AliasFile::resolve(item, false);
        if (!item)
            return {};
    }
    return item.isAlias() ? QString() : item.posixPath();
}

// The first link of the chain, from the entry's sidecar as read: nullopt for no
// alias, "" for an alias that does not resolve.
std::optional<QString> firstTarget(const QString& entryPath, const AppleDouble& sidecar)
{
    std::optional<AliasRecord> record;
    const FileCalls::Kind kind = FileCalls::kindOf(entryPath);
    if (kind == FileCalls::Kind::Link) {
        record = AliasRecord::forTarget(FileCalls::linkTarget(entryPath));
    } else if (!(sidecar.finderFlags() & FinderFlags::isAlias)) {
        return std::nullopt;
    } else if (kind != FileCalls::Kind::Missing && !sidecar.resourceFork().isEmpty()) {
        const ResourceMap fork = ResourceMap::decode(sidecar.resourceFork());
        const auto* alis = fork.find("alis", 0);
        record = alis ? AliasRecord::decode(alis->data) : std::nullopt;
    }
    return record ? record->resolve(false) : QString();
}

} // namespace

QString resolveAliasForPath(const QString& path)
{
    if (path.isEmpty())
        return {};
    const FolderItem item(path);
    if (!item.isAlias())
        return path;
    const FolderItem first = AliasFile::resolve(item, false);
    return first ? followChain(first, longestAliasChain - 1) : QString();
}

LibraryPassword LibraryPassword::read(const QString& aliasPath)
{
    // A link whose library is gone is still an entry, and its record still counts.
    if (aliasPath.isEmpty() || !isPresent(aliasPath))
        return {};
    return fromSidecar(aliasPath, Sidecar::read(aliasPath));
}

LibraryPassword LibraryPassword::fromSidecar(const QString& aliasPath, const AppleDouble& sidecar)
{
    LibraryPassword password;
    QByteArray record;
    switch (readRecord(aliasPath, sidecar, record)) {
    case RecordRead::None: break;
    case RecordRead::Unreadable: password.m_protected = true; break;
    case RecordRead::Record:
        password.m_protected = true;
        password.m_record = QString::fromUtf8(record);
        break;
    }
    return password;
}

LibraryEntryFile LibraryEntryFile::read(const QString& aliasPath)
{
    LibraryEntryFile file;
    if (aliasPath.isEmpty())
        return file;
    const AppleDouble sidecar = Sidecar::read(aliasPath);
    const std::optional<QString> first = firstTarget(aliasPath, sidecar);
    if (!first)
        file.target = aliasPath;
    else if (!first->isEmpty())
        file.target = followChain(FolderItem(*first), longestAliasChain - 1);
    if (isPresent(aliasPath))
        file.password = LibraryPassword::fromSidecar(aliasPath, sidecar);
    return file;
}

bool LibraryPassword::matches(const QString& typed) const
{
    return m_protected && !m_record.isEmpty() && PasswordRecord::verifyPassword(m_record, typed);
}
