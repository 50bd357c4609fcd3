#include "platform/Keychain.h"

#include <gtest/gtest.h>

// The desktop's keychain, for real: the test environment runs an unlocked
// gnome-keyring on a private session bus.
TEST(KeychainService, ItemsAreAddedFoundReplacedAndDeleted)
{
    SecretServiceKeychain keychain;
    const QString service = QStringLiteral("Shelvana Library Password");
    const QString account = QStringLiteral("1234567890123");
    keychain.deletePassword(service, account);

    EXPECT_EQ(keychain.findPassword(service, account), std::nullopt);
    ASSERT_TRUE(keychain.addPassword(service, account, QStringLiteral("s3cret pässword")));
    EXPECT_EQ(keychain.findPassword(service, account), QStringLiteral("s3cret pässword"));
    EXPECT_EQ(keychain.findPassword(QStringLiteral("Other Service"), account), std::nullopt);
    ASSERT_TRUE(keychain.addPassword(service, account, QStringLiteral("second")));
    EXPECT_EQ(keychain.findPassword(service, account), QStringLiteral("second"));
    EXPECT_TRUE(keychain.deletePassword(service, account));
    EXPECT_EQ(keychain.findPassword(service, account), std::nullopt);
    EXPECT_FALSE(keychain.deletePassword(service, account));
}
