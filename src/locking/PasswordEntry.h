#pragma once

#include "framework/FolderItem.h"
#include "platform/Keychain.h"

#include <QSet>
#include <QString>
#include <functional>

// Where a library's password lives: resources ShvK 1500 (the record) and 1501 (the
// keychain account) of its entry, the alias file in "SVList" itself (never the
// library it points to); and, only while the user wants one, a plain copy in the
// keychain under the service "Shelvana Library Password" and the library's account.
namespace PasswordEntry {

inline const QString keychainService = QStringLiteral("Shelvana Library Password");
constexpr int recordResource = 1500;
constexpr int accountResource = 1501;
inline const QString resourceType = QStringLiteral("ShvK");

// Writes the record and the account in one write. Fails (with the reason) when the entry is
// gone or its resources cannot be written.
bool write(const FolderItem& entry, const QString& record, const QString& account, QString* error);
// Removes both resources; an entry without them is done already.
bool remove(const FolderItem& entry, QString* error);

// The keychain copy, as the keychain answers within a few seconds (Keychain::answerBound):
// past them, not known (logged with why, as every "not known"). No account has no copy.
// A copy found is noted (KeychainCopies) in the list folder's program folder.
Keychain::Answer keychainCopy(const QString& listFolder, const QString& account);
// The account the entry keeps its password under, read from its resources; "" for none.
QString accountOf(const QString& listFolder, const QString& name);
// Whether another entry of the list folder keeps its password under the account, as
// a copy of an entry made by hand does. Such a copy is shared: it is never replaced
// or removed for one of them.
bool isAccountOfAnother(const QString& listFolder, const QString& name, const QString& account);

// The two changes of a keychain copy are made after the keychain's earlier calls and
// never inside the caller's step (Keychain::later): the caller's change is complete
// before the keychain is asked, however long it takes to answer.
//
// Makes the copy the given password, replacing another; an empty one keeps no copy:
// one found is removed, and one the keychain cannot say it keeps is left as it is
// (logged). `refused` runs on the main thread when a copy was to be added and the
// keychain would not take it, or the account could not be noted as one that has a copy
// (KeychainCopies) before it was asked; the copy kept before, if any, stays then.
void setKeychainCopy(const QString& listFolder, const QString& account, const QString& password,
                     std::function<void()> refused);
// Removing the entry's copy takes three steps around the one that deletes the entry's
// files or its password resources. Before it, noteCopyRemoval keeps the account for
// removal (KeychainRemovals), on disk, unless another entry keeps its password under it:
// a kill from there on leaves the removal to the next start. After it, removeNotedCopy
// asks the keychain; or, when the entry kept its password, forgetCopyRemoval drops the
// account again. A removal the keychain does not make stays kept, logged with its reason,
// and one the program's end cuts short is logged as such; retryKeychainRemovals tries
// them again. Where no keychain service is there to make it, a removal is kept only for
// an account that may have a copy (KeychainCopies).
enum class CopyRemoval {
    None,     // no account, or another entry keeps its password under it: nothing to remove
    Noted,    // kept for removal
    NotNoted, // the account could not be kept: *error says why, and nothing may be deleted
};
CopyRemoval noteCopyRemoval(const QString& listFolder, const QString& name, const QString& account, QString* error);
void removeNotedCopy(const QString& listFolder, const QString& account);
void forgetCopyRemoval(const QString& listFolder, const QString& account);
// The start: tries the kept removals again, each while no row of the list (the accounts
// given) keeps its password under the account (the copy is that entry's then, and
// stays). A failure for the reason the last one was told of is not logged again.
void retryKeychainRemovals(const QString& listFolder, const QSet<QString>& listedAccounts);

} // namespace PasswordEntry
