#pragma once

#include <QString>
#include <QStringList>

// The rules a library password follows, apart from any window.
namespace PasswordRules {

constexpr int minimumLength = 6;
constexpr int maximumLength = 30; // for new passwords and in the multi-unlock sheet

// Whether a key typed into a password field goes in: letters A-Z and a-z, digits,
// control keys (codes 0-31, such as Backspace, Tab and Escape) and forward delete.
// A key without text (an arrow key) counts as a control key.
bool isAcceptedKey(const QString& keyText);

// A new keychain account: the seconds since 1 January 1904 at `secondsSince1904`,
// as 13 decimal digits with leading zeros, counted up while another library has it.
QString newKeychainAccount(qint64 secondsSince1904, const QStringList& taken);
// The real-time clock (Clock::realtimeNs) in the same seconds.
qint64 secondsSince1904Now();

} // namespace PasswordRules
