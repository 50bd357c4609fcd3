#include "locking/PasswordEntry.h"

#include "framework/FailureLog.h"
#include "framework/ResourceFork.h"
#include "locking/PasswordRecord.h"
#include "platform/Keychain.h"

namespace {

using FailureLog::fail;

} // namespace

bool PasswordEntry::write(const FolderItem& entry, const QString& record, const QString& account, QString* error)
{
    if (entry.isNil() || !entry.exists())
        return fail(
            error, QStringLiteral("The library entry %1 is gone").arg(entry.isNil() ? QString() : entry.displayName()));
    const std::unique_ptr<ResourceFork> fork = entry.createResourceFork();
    if (!fork)
        return fail(error, QStringLiteral("The resources of %1 cannot be opened").arg(entry.displayName()));
    if (!fork->addResources(resourceType, {{recordResource, record.toLatin1()}, {accountResource, account.toLatin1()}}))
        return fail(error, QStringLiteral("The resources of %1 cannot be written: %2")
                               .arg(entry.displayName(), fork->lastError()));
    fork->close();
    return true;
}

bool PasswordEntry::remove(const FolderItem& entry, QString* error)
{
    if (entry.isNil() || !entry.exists())
        return fail(
            error, QStringLiteral("The library entry %1 is gone").arg(entry.isNil() ? QString() : entry.displayName()));
    const std::unique_ptr<ResourceFork> fork = entry.openResourceFork();
    if (!fork)
        return true;
    const bool held = fork->hasResource(resourceType, recordResource)
                   || fork->hasResource(resourceType, accountResource);
    if (held && !fork->removeResources(resourceType, {recordResource, accountResource}))
        return fail(error, QStringLiteral("The resources of %1 cannot be written: %2")
                               .arg(entry.displayName(), fork->lastError()));
    fork->close();
    return true;
}

std::optional<QString> PasswordEntry::keychainCopy(const QString& account)
{
    if (account.isEmpty())
        return std::nullopt;
    return Keychain::instance().findPassword(keychainService, account);
}

bool PasswordEntry::keepKeychainCopy(const QString& account, const QString& password)
{
    Keychain& keychain = Keychain::instance();
    const std::optional<QString> kept = keychain.findPassword(keychainService, account);
    if (kept && PasswordRecord::sameSecret(*kept, password))
        return true;
    if (kept)
        keychain.deletePassword(keychainService, account);
    return password.isEmpty() || keychain.addPassword(keychainService, account, password);
}

void PasswordEntry::deleteKeychainCopy(const QString& account)
{
    if (!account.isEmpty())
        Keychain::instance().deletePassword(keychainService, account);
}
