#pragma once

#include <QString>
#include <QStringList>

// One string or one array of strings under one key of another application's
// preference domain (current user, any host). An application id is a domain name
// ("com.apple.iPhoto") or the absolute path of a property list without ".plist".
//
// Every write is synchronized at once: a true answer means the value is on disk,
// a false one leaves the domain as it was and says why in error.
// A domain file that cannot be read back, or that is locked, is never written.
// Texts go to the domain as they are (Unicode); nothing is recoded.
namespace AppPreferences {

bool setString(const QString& applicationID, const QString& key, const QString& value, QString* error = nullptr);
// The string under the key; "" when there is none or it is no string.
QString getString(const QString& applicationID, const QString& key);

bool setArray(const QString& applicationID, const QString& key, const QStringList& values, QString* error = nullptr);
// Gives values as many elements as the stored array has items and fills those
// that are strings; the others keep their text. No array stored: values stay as
// they are.
void getArray(const QString& applicationID, const QString& key, QStringList& values);

}
