// Without a Secret Service (none on the session bus, or no bus): a copy that cannot be
// kept is reported, a read answers that it does not know (never "no copy"), a removal
// answers that there is no service, the entry still gets its record, and no call waits.
#include "KeychainAnswers.h"
#include "QtPrinters.h"
#include "RealtimeAhead.h"
#include "RecordedWarnings.h"
#include "TestDir.h"
#include "WaitUntil.h"
#include "framework/FolderItem.h"
#include "framework/MessageBox.h"
#include "framework/ResourceFork.h"
#include "locking/KeychainCopies.h"
#include "locking/KeychainRemovals.h"
#include "locking/PasswordEntry.h"
#include "locking/PasswordRules.h"
#include "locking/PasswordSaver.h"

#include <QCoreApplication>
#include <QDir>
#include <atomic>
#include <gtest/gtest.h>

// An add refused for want of a service made no copy: the account is not left noted as
// one that may have one, so no removal is kept for it at every later start.
TEST(PasswordWithoutKeychain, TheAddIsReportedAndNothingIsFound)
{
    QStringList shown;
    MessageBox::setHook([&shown](const QString& text) { shown << text; });
    TestDir dir;
    const QString listFolder = dir.filePath("SVList");
    ASSERT_TRUE(QDir().mkdir(listFolder));
    const FolderItem entry(listFolder + "/Lib");
    ASSERT_TRUE(entry.createEmptyFile());
    {
        // Begun two days ago: the record answers for the accounts made now.
        const RealtimeAhead twoDaysEarlier(qint64(-2 * 24 * 3600) * 1000000000);
        KeychainCopies::begin(listFolder);
    }
    const QString account = PasswordRules::newKeychainAccount(PasswordRules::secondsSince1904Now(), {});

    auto* saver = new PasswordSaver;
    saver->accnt = account;
    saver->KCpw = QStringLiteral("abc123");
    saver->pw = QStringLiteral("02record");
    saver->theLib = entry;
    saver->Run();
    // The keychain is asked after the save, off the main thread; its answer comes back.
    EXPECT_TRUE(waitUntil([&shown] { return !shown.isEmpty(); }));

    EXPECT_EQ(shown, QStringList{"An error was encountered trying to save the password to the keychain."});
    EXPECT_EQ(entry.openResourceFork()->getResource("ShvK", PasswordEntry::recordResource), "02record");
    const Keychain::Answer found = PasswordEntry::keychainCopy(listFolder, account);
    EXPECT_EQ(found.kind, Keychain::Answer::NotKnown);
    EXPECT_TRUE(found.noService) << qPrintable(found.why);
    EXPECT_FALSE(KeychainCopies::mayHaveCopy(listFolder, account));
    MessageBox::setHook({});
}

// With no service to ask, a removal is kept for the next start only where a copy may
// be: under an account a copy was noted for, not under one made since the record of
// the copies was begun and never given one.
TEST(PasswordWithoutKeychain, ARemovalIsKeptOnlyWhereACopyMayBe)
{
    const Keychain::Removal removal = Keychain::instance().deletePassword(PasswordEntry::keychainService,
                                                                          QStringLiteral("0003534000000"));
    EXPECT_EQ(removal.kind, Keychain::Removal::NoService) << qPrintable(removal.why);

    for (const bool noted : {false, true}) {
        TestDir dir;
        const QString listFolder = dir.filePath("SVList");
        ASSERT_TRUE(QDir().mkdir(listFolder));
        {
            // Begun two days ago: the record answers for the accounts made now.
            const RealtimeAhead twoDaysEarlier(qint64(-2 * 24 * 3600) * 1000000000);
            KeychainCopies::begin(listFolder);
        }
        const QString account = PasswordRules::newKeychainAccount(PasswordRules::secondsSince1904Now(), {});
        if (noted) {
            ASSERT_TRUE(KeychainCopies::note(listFolder, account));
        }
        ASSERT_TRUE(KeychainRemovals::keep(listFolder, account));
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
        PasswordEntry::removeNotedCopy(listFolder, account);
        // Work for later is done in the order asked.
        std::atomic<bool> done = false;
        Keychain::instance().later(account, [&done](Keychain&) { done = true; });
        EXPECT_TRUE(waitUntil([&done] { return done.load(); }));
        qInstallMessageHandler(previous);

        EXPECT_EQ(KeychainRemovals::accounts(listFolder), noted ? QStringList{account} : QStringList())
            << (noted ? "noted" : "never noted");
        EXPECT_EQ(warnings.filter("could not be removed").size(), noted ? 1 : 0) << qPrintable(warnings.join('\n'));
    }
}
