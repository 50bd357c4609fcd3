#pragma once

#include <QString>
#include <optional>

// The program's items in the Secret Service, asked through libsecret, which is loaded at
// the first call. Each item is a generic password named by service and account, in the
// shape the program has always given them (the schema "org.qt.keychain" with the
// attributes "server", "user" and "type"), so copies kept by earlier versions are found.
// The calls wait for the service, its unlock prompt included; they run no Qt event loop.
namespace SecretItems {

// What a lookup found: the password of an unlocked item, or no password and why none
// came; no password and no error where no item is there or none was unlocked.
struct Found {
    std::optional<QString> password;
    QString error;
};

Found find(const QString& service, const QString& account);
// Adds the item to the default collection, replacing one of the same service and
// account. Answers why it was not added; "" when it was.
QString add(const QString& service, const QString& account, const QString& password);
// Deletes the items of the service and account. Answers why the call failed; "" when it
// was made, whether or not an item went.
QString remove(const QString& service, const QString& account);

// How many items of the service and account the service keeps, locked or not, asked
// without unlocking any (a lookup that meets a dismissed unlock finds nothing); or why
// that cannot be asked, and whether that is for want of a service (none on the session
// bus or to be started there, or no bus).
struct Count {
    std::optional<qsizetype> items;
    QString why;
    bool noService = false;
};
Count count(const QString& service, const QString& account);

} // namespace SecretItems
