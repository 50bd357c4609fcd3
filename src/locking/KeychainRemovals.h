#pragma once

#include <QString>
#include <QStringList>

// Keychain copies whose removal has not happened yet: asked for and not answered, or
// refused, dismissed or given up by the keychain. Their accounts are kept in the record
// "SV Keychain Removals" beside the list folder, written whole, so that a removal cut
// short by the end of the program is tried again at its next start. Safe to call from
// any thread.
namespace KeychainRemovals {

QString recordPath(const QString& listFolder);
// The accounts kept, in the order they were added.
QStringList accounts(const QString& listFolder);
// Both answer whether the record says so now; a failure is logged with its reason.
bool keep(const QString& listFolder, const QString& account);
bool drop(const QString& listFolder, const QString& account);

} // namespace KeychainRemovals
