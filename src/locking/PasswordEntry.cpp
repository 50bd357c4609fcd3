/*
 * Keeps a library entry's password record and keychain account in its resource fork, and keeps the
 * keychain's copy of that password in step with it. Keychain work is handed to Keychain::later
 * under the account, and two records beside the list folder follow it: KeychainCopies notes
 * accounts that may have a copy, and KeychainRemovals notes those whose copy must still go. To
 * take a password away, a removal is noted first (noteCopyRemoval) and the entry's resources are
 * removed. Only then is the copy removed (removeNotedCopy), or the note dropped
 * (forgetCopyRemoval) if the resources stay. retryKeychainRemovals tries again any removal still
 * recorded, and drops those whose account a listed entry still uses.
 */
#include "locking/PasswordEntry.h"

#include "framework/FailureLog.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "framework/ResourceFork.h"
#include "locking/KeychainCopies.h"
#include "locking/KeychainRemovals.h"
#include "locking/PasswordRecord.h"
#include "platform/Keychain.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

using FailureLog::fail;

// First warns of any failure; Retry warns only when KeychainRemovals::isNewFailure finds a reason
// different from the last one told.
enum class Attempt { First, Retry };

// Removes the copy under an account the removals' record keeps, and drops it from the
// record once it is gone; a removal the keychain did not make stays there, unless no
// keychain service is there to make it and no copy was ever known under the account.
// A retry that fails for the reason already told of says nothing new.
void removeKeptCopy(const QString& listFolder, const QString& account, Attempt attempt)
{
    // The delete runs when the keychain gets to it, so the record keeps the account until the
    // keychain's answer is known.
    Keychain::instance().later(account, [listFolder, account, attempt](Keychain& keychain) {
        const Keychain::Removal removal = keychain.deletePassword(PasswordEntry::keychainService, account);
        // With no service and no note of a copy, nothing can be there to remove, so the account
        // falls through to be dropped rather than retried at every start.
        if (removal.kind == Keychain::Removal::NoService && !KeychainCopies::mayHaveCopy(listFolder, account)) {
            qInfo("No keychain copy under the account %s is kept for removal: none was ever kept under it, and no "
                  "keychain service is there (%s)",
                  qUtf8Printable(account), qUtf8Printable(removal.why));
        } else if (!removal.isGone()) {
            // isNewFailure is evaluated first so that the reason is noted on every failure, a
            // first attempt included; a retry that fails the same way logs nothing.
            if (KeychainRemovals::isNewFailure(listFolder, removal.why) || attempt == Attempt::First)
                qWarning("The keychain copy under the account %s could not be removed: %s; it is tried again at "
                         "the next start",
                         qUtf8Printable(account), qUtf8Printable(removal.why));
            // The account stays in the removals' record to be tried again.
            return;
        }
        KeychainRemovals::drop(listFolder, account);
        // The no-service case also reaches the drop, so the copies' note is forgotten only when
        // the keychain says the copy is gone.
        if (removal.isGone())
            KeychainCopies::forget(listFolder, account);
    });
}

// The copy a read found goes; one the keychain cannot say it keeps stays.
void removeFoundCopy(Keychain& keychain, const QString& listFolder, const QString& account,
                     const Keychain::Answer& kept)
{
    // NotKnown is logged and then returns at the next check; NoCopy returns silently.
    if (kept.kind == Keychain::Answer::NotKnown)
        qWarning("A keychain copy under the account %s is left as it is, if there is one: %s", qUtf8Printable(account),
                 qUtf8Printable(kept.why));
    if (kept.kind != Keychain::Answer::Copy)
        return;
    const Keychain::Removal removal = keychain.deletePassword(PasswordEntry::keychainService, account);
    if (removal.isGone())
        KeychainCopies::forget(listFolder, account);
    else
        qWarning("The keychain copy under the account %s could not be removed: %s", qUtf8Printable(account),
                 qUtf8Printable(removal.why));
}

// A copy is noted before the keychain is asked to add it: an add that is cut short or
// answered late may have made it all the same. One refused for want of a service made
// none: the note goes, so that no removal is kept for it.
bool addCopy(Keychain& keychain, const QString& listFolder, const QString& account, const QString& password)
{
    // The account is noted before the add, so a copy made by an add that is cut short can still be
    // found for removal; if the note fails, no add is tried.
    if (!KeychainCopies::note(listFolder, account)) {
        qWarning("No keychain copy is kept under the account %s: the account cannot be noted as one that has a copy",
                 qUtf8Printable(account));
        return false;
    }
    if (keychain.addPassword(PasswordEntry::keychainService, account, password))
        return true;
    // After a refused add, the note goes only when a lookup shows no keychain service; any other
    // refusal may have left a copy, so the note stays.
    if (keychain.findPassword(PasswordEntry::keychainService, account).noService)
        KeychainCopies::forget(listFolder, account);
    return false;
}

} // namespace

bool PasswordEntry::write(const FolderItem& entry, const QString& record, const QString& account, QString* error)
{
    // A nil entry has no name to show, so the message is built with an empty one.
    if (entry.isNil() || !entry.exists())
        return fail(
            error, QStringLiteral("The library entry %1 is gone").arg(entry.isNil() ? QString() : entry.displayName()));
    const std::unique_ptr<ResourceFork> fork = entry.createResourceFork();
    if (!fork)
        return fail(error, QStringLiteral("The resources of %1 cannot be opened").arg(entry.displayName()));
    // Record and account are written as Latin-1 under resourceType; accountOf reads the account
    // back the same way.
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
    // No resource fork means no password resources, so the removal counts as done.
    if (!fork)
        return true;
    // The fork is written only when it holds either resource, so an entry without a password never
    // fails here.
    const bool held = fork->hasResource(resourceType, recordResource)
                   || fork->hasResource(resourceType, accountResource);
    if (held && !fork->removeResources(resourceType, {recordResource, accountResource}))
        return fail(error, QStringLiteral("The resources of %1 cannot be written: %2")
                               .arg(entry.displayName(), fork->lastError()));
    fork->close();
    return true;
}

Keychain::Answer PasswordEntry::keychainCopy(const QString& listFolder, const QString& account)
{
    // An entry without an account has no copy, and the keychain is not asked.
    if (account.isEmpty())
        return Keychain::Answer::noCopy();
    const Keychain::Answer found = Keychain::instance().findPasswordWithin(keychainService, account);
    if (found.kind == Keychain::Answer::NotKnown)
        qWarning("Whether the keychain keeps a copy under the account %s is not known: %s", qUtf8Printable(account),
                 qUtf8Printable(found.why));
    // A found copy is noted so that a later removeKeptCopy knows one existed under this account.
    if (found.kind == Keychain::Answer::Copy)
        KeychainCopies::note(listFolder, account);
    return found;
}

QString PasswordEntry::accountOf(const QString& listFolder, const QString& name)
{
    return QString::fromLatin1(ResourceFork(listFolder + u'/' + name).getResource(resourceType, accountResource));
}

bool PasswordEntry::isAccountOfAnother(const QString& listFolder, const QString& name, const QString& account)
{
    // Without this check, every entry without a password would count as sharing the empty account.
    if (account.isEmpty())
        return false;
    const QStringList names = FileCalls::names(listFolder, FileCalls::Order::AsListed);
    return std::any_of(names.begin(), names.end(), [&](const QString& other) {
        // Names beginning with a dot are skipped, so they never count as another entry.
        return other != name && !other.startsWith(u'.') && accountOf(listFolder, other) == account;
    });
}

void PasswordEntry::setKeychainCopy(const QString& listFolder, const QString& account, const QString& password,
                                    std::function<void()> refused)
{
    Keychain::instance().later(account, [listFolder, account, password = QString(password),
                                         refused = std::move(refused)](Keychain& keychain) mutable {
        // Looked up first, so an identical copy is not added again, and a found copy is noted even
        // when no add follows.
        const Keychain::Answer kept = keychain.findPassword(keychainService, account);
        if (kept.kind == Keychain::Answer::Copy)
            KeychainCopies::note(listFolder, account);
        bool refusedNow = false;
        if (password.isEmpty())
            removeFoundCopy(keychain, listFolder, account, kept);
        else if (kept.kind != Keychain::Answer::Copy || !PasswordRecord::sameSecret(kept.password, password))
            refusedNow = !addCopy(keychain, listFolder, account, password);
        // The captured password is overwritten once it has been used.
        password.fill(QChar(0));
        // With AutoConnection, refused runs at once if this is qApp's thread, and is queued to
        // that thread from any other.
        if (refusedNow && refused)
            QMetaObject::invokeMethod(qApp, refused, Qt::AutoConnection);
    });
}

PasswordEntry::CopyRemoval PasswordEntry::noteCopyRemoval(const QString& listFolder, const QString& name,
                                                          const QString& account, QString* error)
{
    if (account.isEmpty())
        return CopyRemoval::None;
    // A twin that uses the same account keeps the copy: nothing is recorded, and the caller
    // removes nothing.
    if (isAccountOfAnother(listFolder, name, account)) {
        qInfo("The keychain copy of %s's password is kept: another entry keeps its password under its account",
              qUtf8Printable(FileName::shown(name)));
        return CopyRemoval::None;
    }
    return KeychainRemovals::keep(listFolder, account, error) ? CopyRemoval::Noted : CopyRemoval::NotNoted;
}

void PasswordEntry::removeNotedCopy(const QString& listFolder, const QString& account)
{
    removeKeptCopy(listFolder, account, Attempt::First);
}

void PasswordEntry::forgetCopyRemoval(const QString& listFolder, const QString& account)
{
    KeychainRemovals::drop(listFolder, account);
}

void PasswordEntry::retryKeychainRemovals(const QString& listFolder, const QSet<QString>& listedAccounts)
{
    for (const QString& account : KeychainRemovals::accounts(listFolder)) {
        // A listed entry using the account still relies on its copy, so the pending removal is
        // dropped instead of retried.
        if (listedAccounts.contains(account)) {
            qInfo("The keychain copy under the account %s is no longer removed: a listed entry keeps its password "
                  "under it",
                  qUtf8Printable(account));
            KeychainRemovals::drop(listFolder, account);
        } else {
            removeKeptCopy(listFolder, account, Attempt::Retry);
        }
    }
}
