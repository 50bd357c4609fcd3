// The key filter of the password fields and new keychain accounts.
#include "locking/PasswordRules.h"

#include <gtest/gtest.h>

TEST(PasswordRules, KeyFilter)
{
    // Only ASCII letters and digits pass, plus backspace, tab, escape, delete and keys without
    // text. The refused '@' (64) sits just before 'A' (65), '`' (96) just before 'a' (97), and '{'
    // (123) just after 'z' (122).
    const struct {
        const char* what;
        QString key;
        bool accepted;
    } cases[] = {
        {"capital", "Q", true},
        {"small", "q", true},
        {"digit", "7", true},
        {"backspace", "\b", true},
        {"tab", "\t", true},
        {"escape", "\x1b", true},
        {"forward delete", "\x7f", true},
        {"arrow (no text)", "", true},
        {"space", " ", false},
        {"hyphen", "-", false},
        {"underscore", "_", false},
        {"full stop", ".", false},
        {"accented", QString(QChar(0xE9)), false},
        {"at", "@", false},
        {"grave (96)", "`", false},
        {"brace (123)", "{", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PasswordRules::isAcceptedKey(c.key), c.accepted) << c.what;
}

TEST(PasswordRules, NewAccountsAreThirteenDigitsAndUnique)
{
    // The account is the given seconds since 1904, zero-padded to thirteen digits. While the
    // result is taken it goes up by one. With "…000" and "…001" taken, "…002" comes back, and the
    // empty entry in the taken list changes nothing.
    const struct {
        const char* what;
        qint64 seconds;
        QStringList taken;
        QString account;
    } cases[] = {
        {"free", 3534000000, {}, "0003534000000"},
        {"taken in the same second", 3534000000, {"0003534000000"}, "0003534000001"},
        {"several taken", 3534000000, {"", "0003534000001", "0003534000000"}, "0003534000002"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PasswordRules::newKeychainAccount(c.seconds, c.taken), c.account) << c.what;
    // The current time also fits in thirteen digits.
    EXPECT_EQ(PasswordRules::newKeychainAccount(PasswordRules::secondsSince1904Now(), {}).size(), 13);
}
