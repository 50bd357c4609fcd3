/*
 * Filters keys typed into password fields and names new keychain accounts by seconds counted from
 * 1904.
 */
#include "locking/PasswordRules.h"

#include "core/MainModuleUtilities.h"
#include "framework/Clock.h"

namespace {
constexpr qint64 secondsFrom1904To1970 = 2082844800;
constexpr int accountDigits = 13;
} // namespace

bool PasswordRules::isAcceptedKey(const QString& keyText)
{
    if (keyText.isEmpty())
        return true;
    const int c = keyText.at(0).unicode();
    // By code: 65-90 are A-Z, 48-57 digits, 97-122 a-z, 0-31 control keys and 127 forward delete.
    // Only the first character is checked.
    return MainModule::isInRange(c, 65, 90) || MainModule::isInRange(c, 48, 57) || MainModule::isInRange(c, 97, 122)
        || MainModule::isInRange(c, 0, 31) || c == 127;
}

QString PasswordRules::newKeychainAccount(qint64 secondsSince1904, const QStringList& taken)
{
    QString account;
    // Counts up one second per taken account: with 100 given and "0000000000100" taken, the result
    // is "0000000000101".
    for (qint64 seconds = secondsSince1904;; ++seconds) {
        account = QStringLiteral("%1").arg(seconds, accountDigits, 10, QLatin1Char('0'));
        if (!taken.contains(account))
            return account;
    }
}

qint64 PasswordRules::secondsSince1904Now()
{
    constexpr qint64 nanosecondsPerSecond = 1000000000;
    return Clock::realtimeNs() / nanosecondsPerSecond + secondsFrom1904To1970;
}
