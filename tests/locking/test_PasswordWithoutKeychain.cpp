// Without a Secret Service on the session bus: a copy that cannot be kept is
// reported, a read answers that it does not know (never "no copy"), the entry still
// gets its record, and no call waits.
#include "TestDir.h"
#include "WaitUntil.h"
#include "framework/FolderItem.h"
#include "framework/MessageBox.h"
#include "framework/ResourceFork.h"
#include "locking/PasswordEntry.h"
#include "locking/PasswordSaver.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

TEST(PasswordWithoutKeychain, TheAddIsReportedAndNothingIsFound)
{
    QStringList shown;
    MessageBox::setHook([&shown](const QString& text) { shown << text; });
    TestDir dir;
    const FolderItem entry(dir.filePath("Lib"));
    ASSERT_TRUE(entry.createEmptyFile());

    auto* saver = new PasswordSaver;
    saver->accnt = QStringLiteral("0003534000000");
    saver->KCpw = QStringLiteral("abc123");
    saver->pw = QStringLiteral("02record");
    saver->theLib = entry;
    saver->Run();
    // The keychain is asked after the save, off the main thread; its answer comes back.
    EXPECT_TRUE(waitUntil([&shown] { return !shown.isEmpty(); }));

    EXPECT_EQ(shown, QStringList{"An error was encountered trying to save the password to the keychain."});
    EXPECT_EQ(entry.openResourceFork()->getResource("ShvK", PasswordEntry::recordResource), "02record");
    EXPECT_EQ(PasswordEntry::keychainCopy(QStringLiteral("0003534000000")).kind, Keychain::Answer::NotKnown);
    MessageBox::setHook({});
}
