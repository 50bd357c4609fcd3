#pragma once

#include <QString>
#include <QStringList>

// Keychain copies whose removal has not happened yet: asked for and not answered, or
// refused, dismissed or given up by the keychain. Their accounts are kept in the record
// "SV Keychain Removals" beside the list folder, written whole, so that a removal cut
// short by the end of the program is tried again at its next start. Safe to call from
// any thread.
//
// A record that cannot be read whole (a link, a folder, one cut short, unreadable or
// too large) is never overwritten unread (see KeptRecord): it is set aside, and every
// whole account that could be read from it is written into a new one.
namespace KeychainRemovals {

QString recordPath(const QString& listFolder);
// The accounts kept, in the order they were added.
QStringList accounts(const QString& listFolder);
// Both answer whether the record says so now; a failure is logged with its reason.
bool keep(const QString& listFolder, const QString& account, QString* error = nullptr);
bool drop(const QString& listFolder, const QString& account);
// Whether a removal that failed for this reason is news: the record notes the last
// reason told, so that a keychain that fails the same way at every start is told of once.
// Notes the reason.
bool isNewFailure(const QString& listFolder, const QString& why);

} // namespace KeychainRemovals
