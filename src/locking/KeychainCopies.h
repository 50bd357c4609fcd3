#pragma once

#include <QString>

// Which keychain accounts may have a copy. The record "SV Keychain Copies" beside the
// list folder is begun before the first account it must know of is made, and from
// then on holds every account a copy was saved under (noted before the keychain is
// asked to add it) or that a read found one under, until the copy is known to be gone.
// Accounts are made from the clock (PasswordRules::newKeychainAccount): one made before
// the record was begun (a day after it was made), or not made from the clock, may have
// a copy the record never heard of, and so may every account while there is no record
// to go by; one dated in the future, whose clock cannot be trusted, may have one too. A
// record that cannot be read is never overwritten (see KeptRecord): it is set aside,
// and a new one begun, from a day later on, with every account read from it. Safe to
// call from any thread.
namespace KeychainCopies {

QString recordPath(const QString& listFolder);
// Begins the record where there is none, from a day after now on.
void begin(const QString& listFolder);
// Whether the account may have a keychain copy: false only for one the record knows
// to have had none.
bool mayHaveCopy(const QString& listFolder, const QString& account);
// Notes that the account may have a copy. Answers whether the record says so now; a
// failure is logged with its reason.
bool note(const QString& listFolder, const QString& account, QString* error = nullptr);
// The account's copy is known to be gone.
void forget(const QString& listFolder, const QString& account);

} // namespace KeychainCopies
