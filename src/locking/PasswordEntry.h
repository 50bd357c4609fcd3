#pragma once

#include "framework/FolderItem.h"

#include <QString>
#include <optional>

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

std::optional<QString> keychainCopy(const QString& account);
// Makes the keychain copy the given password; an empty one keeps no copy. Answers
// false when a copy was to be added and the keychain would not take it.
bool keepKeychainCopy(const QString& account, const QString& password);
void deleteKeychainCopy(const QString& account);

} // namespace PasswordEntry
