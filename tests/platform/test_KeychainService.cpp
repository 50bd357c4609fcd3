#include "KeychainAnswers.h"
#include "NoRoomForThreads.h"
#include "platform/Keychain.h"

#include <QTimer>
#include <cstdio>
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

// Where the system starts no thread to ask the keychain on, every call answers at once
// that it was not made, and why: a read is "not known", never a wait that does not end.
TEST(KeychainService, WhereNoThreadStartsEveryCallAnswersWhyAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            leaveNoRoomForThreads();
            SecretServiceKeychain keychain;
            const QString service = QStringLiteral("Shelvana Library Password");
            const QString account = QStringLiteral("1234567890125");
            const Keychain::Answer found = keychain.findPassword(service, account);
            const Keychain::Answer within = keychain.findPasswordWithin(service, account);
            const Keychain::Removal removal = keychain.deletePassword(service, account);
            const bool added = keychain.addPassword(service, account, QStringLiteral("abc"));
            bool laterRan = false;
            keychain.later(account, [&laterRan](Keychain&) { laterRan = true; });
            std::fprintf(stderr, "%s|%s|%s\n", qUtf8Printable(found.why), qUtf8Printable(within.why),
                         qUtf8Printable(removal.why));
            const bool notKnown = found.kind == Keychain::Answer::NotKnown && within.kind == Keychain::Answer::NotKnown;
            _exit(notKnown && removal.kind == Keychain::Removal::Refused && !added && !laterRan ? 0 : 3);
        },
        ::testing::ExitedWithCode(0),
        "the system would not start the thread the keychain is asked on[|]the system would not start the thread the "
        "keychain is asked on[|]the system would not start the thread the keychain is asked on");
}
