#include "KeychainAnswers.h"
#include "platform/Keychain.h"

#include <QTimer>
#include <gtest/gtest.h>

// The desktop's keychain, for real: the test environment runs an unlocked
// gnome-keyring on a private session bus.
TEST(KeychainService, ItemsAreAddedFoundReplacedAndDeleted)
{
    SecretServiceKeychain keychain;
    const QString service = QStringLiteral("Shelvana Library Password");
    const QString account = QStringLiteral("1234567890123");
    keychain.deletePassword(service, account);

    EXPECT_EQ(keychain.findPassword(service, account), Keychain::Answer::noCopy());
    ASSERT_TRUE(keychain.addPassword(service, account, QStringLiteral("s3cret pässword")));
    EXPECT_EQ(keychain.findPassword(service, account), Keychain::Answer::copy(QStringLiteral("s3cret pässword")));
    EXPECT_EQ(keychain.findPassword(QStringLiteral("Other Service"), account), Keychain::Answer::noCopy());
    ASSERT_TRUE(keychain.addPassword(service, account, QStringLiteral("second")));
    EXPECT_EQ(keychain.findPassword(service, account), Keychain::Answer::copy(QStringLiteral("second")));
    EXPECT_EQ(keychain.deletePassword(service, account), Keychain::Removal::removed());
    EXPECT_EQ(keychain.findPassword(service, account), Keychain::Answer::noCopy());
    EXPECT_EQ(keychain.deletePassword(service, account), Keychain::Removal::noCopy());
}

// The caller of a call waits for the service without running its event loop, so no
// work queued before the call runs inside it. Calls and work for later are carried
// out one at a time in the order asked.
TEST(KeychainService, TheCallerRunsNoEventLoop)
{
    SecretServiceKeychain keychain;
    const QString service = QStringLiteral("Shelvana Library Password");
    const QString account = QStringLiteral("1234567890124");
    bool queuedRan = false;
    QTimer::singleShot(0, [&queuedRan] { queuedRan = true; });

    ASSERT_TRUE(keychain.addPassword(service, account, QStringLiteral("abc123")));
    EXPECT_EQ(keychain.findPassword(service, account), Keychain::Answer::copy(QStringLiteral("abc123")));
    Keychain::Answer seenLater;
    bool laterRan = false;
    keychain.later(account, [&](Keychain& k) {
        seenLater = k.findPassword(service, account);
        laterRan = true;
    });
    EXPECT_EQ(keychain.deletePassword(service, account), Keychain::Removal::removed());
    EXPECT_FALSE(queuedRan) << "the caller's queued work ran inside a keychain call";
    EXPECT_TRUE(laterRan) << "a call is answered after the work asked for before it";
    EXPECT_EQ(seenLater, Keychain::Answer::copy(QStringLiteral("abc123")))
        << "work for later runs after the calls asked before it";
}
