// The saver and the removal against the desktop's keychain, for real: the test
// environment runs an unlocked gnome-keyring on a private session bus.
#include "KeychainAnswers.h"
#include "TestDir.h"
#include "framework/FolderItem.h"
#include "framework/MessageBox.h"
#include "framework/ResourceFork.h"
#include "locking/PasswordEntry.h"
#include "locking/PasswordSaver.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

QString freshAccount()
{
    return QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(1000000000), 13, 10, QLatin1Char('0'));
}

// Allocates the saver with new and never deletes it here. processEvents lets the work that Run
// queues go ahead. Sending the DeferredDelete events then carries out any deferred deletion the
// saver scheduled, so it is gone before the caller reads the keychain back.
void save(const FolderItem& entry, const QString& account, const QString& copy)
{
    auto* saver = new PasswordSaver;
    saver->accnt = account;
    saver->KCpw = copy;
    saver->pw = QStringLiteral("02record");
    saver->theLib = entry;
    saver->Run();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(PasswordKeychainService, SaverKeepsReplacesAndRemovesTheCopy)
{
    QStringList shown;
    // Every message box text is collected instead of shown. The last check requires that nothing
    // was shown at all, and the hook is cleared at the end.
    MessageBox::setHook([&shown](const QString& text) { shown << text; });
    // The list folder inside a folder of the test's own: the removals record is kept beside it.
    TestDir dir;
    const QString listFolder = dir.filePath("List");
    ASSERT_TRUE(QDir().mkdir(listFolder));
    const FolderItem entry(listFolder + "/Lib");
    ASSERT_TRUE(entry.createEmptyFile());
    // A random account per run keeps this test off any keychain entry an earlier run left behind
    // on the shared keyring.
    const QString account = freshAccount();

    save(entry, account, "abc123");
    EXPECT_EQ(PasswordEntry::keychainCopy(listFolder, account), Keychain::Answer::copy("abc123"));
    save(entry, account, "newpw1");
    EXPECT_EQ(PasswordEntry::keychainCopy(listFolder, account), Keychain::Answer::copy("newpw1"));
    // An empty copy asks the saver to drop the keychain entry, while the entry's record resource
    // is still written.
    save(entry, account, "");
    EXPECT_EQ(PasswordEntry::keychainCopy(listFolder, account), Keychain::Answer::noCopy());
    EXPECT_EQ(entry.openResourceFork()->getResource("ShvK", PasswordEntry::recordResource), "02record");

    save(entry, account, "abc123");
    // The order matters. The removal is noted while the entry still exists, since noting takes its
    // name. The entry is then deleted, and only afterwards is the noted copy removed from the
    // keychain using just the list folder and account.
    ASSERT_EQ(PasswordEntry::noteCopyRemoval(listFolder, "Lib", account, nullptr), PasswordEntry::CopyRemoval::Noted);
    ASSERT_TRUE(PasswordEntry::remove(entry, nullptr));
    PasswordEntry::removeNotedCopy(listFolder, account);
    EXPECT_EQ(PasswordEntry::keychainCopy(listFolder, account), Keychain::Answer::noCopy());
    // The short-circuit also accepts an entry whose resource fork no longer opens at all, as after
    // the entry itself has gone.
    EXPECT_FALSE(entry.openResourceFork() && entry.openResourceFork()->hasResource("ShvK", 1500));
    EXPECT_TRUE(shown.isEmpty()) << qPrintable(shown.join('\n'));
    MessageBox::setHook({});
}
