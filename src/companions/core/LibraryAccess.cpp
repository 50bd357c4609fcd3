#include "companions/core/LibraryAccess.h"

#include "formats/ResourceMap.h"
#include "framework/FolderItem.h"
#include "framework/Sidecar.h"
#include "locking/PasswordEntry.h"
#include "locking/PasswordRecord.h"
#include "platform/AliasFile.h"

#include <QFileInfo>

namespace {

// Aliases of aliases are followed this far; a longer chain is taken for a loop.
constexpr int longestAliasChain = 16;
// Far above any record the main program writes (under 200 bytes).
constexpr qsizetype largestRecord = 64 * 1024;

enum class RecordRead { None, Record, Unreadable };

RecordRead readRecord(const QString& path, QByteArray& record)
{
    const QFileInfo sidecarFile(Sidecar::pathFor(path));
    if (!sidecarFile.exists() || sidecarFile.size() == 0)
        return RecordRead::None;
    const AppleDouble sidecar = Sidecar::read(path);
    const QByteArray fork = sidecar.resourceFork();
    if (fork.isEmpty()) {
        // A sidecar with bytes that reads as holding nothing is a damaged one.
        const bool unread = sidecar.finderInfo().count('\0') == AppleDouble::FinderInfoSize;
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

} // namespace

QString resolveAliasForPath(const QString& path)
{
    if (path.isEmpty())
        return {};
    FolderItem item(path);
    if (!item.isAlias())
        return path;
    for (int link = 0; link < longestAliasChain; ++link) {
        item = AliasFile::resolve(item, false);
        if (!item)
            return {};
        if (!item.isAlias())
            return item.posixPath();
    }
    return {};
}

LibraryPassword LibraryPassword::read(const QString& aliasPath)
{
    LibraryPassword password;
    // A link whose library is gone is still an entry, and its record still counts.
    const QFileInfo entry(aliasPath);
    if (aliasPath.isEmpty() || !(entry.exists() || entry.isSymLink()))
        return password;
    QByteArray record;
    switch (readRecord(aliasPath, record)) {
    case RecordRead::None:
        break;
    case RecordRead::Unreadable:
        password.m_protected = true;
        break;
    case RecordRead::Record:
        password.m_protected = true;
        password.m_record = QString::fromUtf8(record);
        break;
    }
    return password;
}

bool LibraryPassword::matches(const QString& typed) const
{
    return m_protected && !m_record.isEmpty() && PasswordRecord::verifyPassword(m_record, typed);
}
