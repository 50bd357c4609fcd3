// Writing a password where it is kept: the entry's resources and the keychain copy.
#include "PasswordFixture.h"
#include "WaitUntil.h"
#include "WarningAnswers.h"

#include "locking/PasswordEntry.h"
#include "locking/PasswordSaver.h"

#include <QApplication>
#include <QDialog>

namespace {

// Taken from PasswordEntry so the memory keychain is read and seeded under the same service the
// saver writes to.
const QString service = PasswordEntry::keychainService;
const QString account = QStringLiteral("0003534000000");
const QString keychainMessage = QStringLiteral("An error was encountered trying to save the password to the keychain.");

class PasswordSaverTest : public PasswordFixture {
protected:
    bool save(const FolderItem& entry, const QString& keychainCopy)
    {
        // Set only through entryFailed, which the saver calls when the entry cannot take the
        // record; the return value is its negation.
        bool failed = false;
        auto* saver = new PasswordSaver;
        saver->accnt = account;
        saver->KCpw = keychainCopy;
        saver->pw = QStringLiteral("02record");
        saver->theLib = entry;
        saver->entryFailed = [&failed] { failed = true; };
        saver->Run();
        // Checked immediately after Run. An empty record resource shows that Run only queues the
        // write, and runSavers then drives the queued work to its end.
        EXPECT_TRUE(resource("Lib", PasswordEntry::recordResource).isEmpty()) << "Run returns before the work";
        runSavers();
        return !failed;
    }
};

} // namespace

// A copy is replaced by the add itself, so a refused add leaves the copy that was
// kept; and a keychain that cannot say whether it keeps one has nothing removed.
TEST_F(PasswordSaverTest, WritesTheEntryThenKeepsTheKeychainCopyAsAsked)
{
    using Keyring = MemoryKeychain::Keyring;
    // Dismissed and Absent keyrings cannot tell whether a copy is kept. With no copy wanted, the
    // old one must therefore survive rather than be removed blindly.
    const struct {
        const char* what;
        std::optional<QString> before;
        QString copy;
        bool refuseAdds;
        Keyring keyring;
        std::optional<QString> after;
        QStringList shown;
    } cases[] = {
        {"no copy wanted, none kept", std::nullopt, "", false, Keyring::Unlocked, std::nullopt, {}},
        {"a copy wanted, none kept", std::nullopt, "abc123", false, Keyring::Unlocked, "abc123", {}},
        {"the same copy kept", "abc123", "abc123", false, Keyring::Unlocked, "abc123", {}},
        {"no copy wanted, one kept", "old111", "", false, Keyring::Unlocked, std::nullopt, {}},
        {"another copy wanted", "old111", "new222", false, Keyring::Unlocked, "new222", {}},
        {"the keychain refuses", std::nullopt, "abc123", true, Keyring::Unlocked, std::nullopt, {keychainMessage}},
        {"the keychain refuses another copy: the kept one stays",
         "old111",
         "new222",
         true,
         Keyring::Unlocked,
         "old111",
         {keychainMessage}},
        {"no copy wanted, the keychain's unlock dismissed", "old111", "", false, Keyring::Dismissed, "old111", {}},
        {"no copy wanted, no keychain service", "old111", "", false, Keyring::Absent, "old111", {}},
    };
    for (const auto& c : cases) {
        messages.clear();
        // The keychain and the entry are rebuilt for every case, so no copy or record from an
        // earlier case can satisfy the checks.
        keychain.clear();
        if (c.before)
            keychain.addPassword(service, account, *c.before);
        keychain.failAdds = c.refuseAdds;
        keychain.keyring = c.keyring;
        const FolderItem entry = svList.child("Lib");
        entry.remove();
        entry.createEmptyFile();

        EXPECT_TRUE(save(entry, c.copy)) << c.what;
        // Keychain calls finish asynchronously, so the checks wait until none is pending before
        // reading the copy back.
        EXPECT_TRUE(waitUntil([this] { return keychain.pending() == 0; })) << c.what;
        EXPECT_EQ(resource("Lib", PasswordEntry::recordResource), "02record") << c.what;
        EXPECT_EQ(resource("Lib", PasswordEntry::accountResource), account.toLatin1()) << c.what;
        EXPECT_EQ(keychain.copy(service, account), c.after) << c.what;
        EXPECT_EQ(messages, c.shown) << c.what;
    }
    keychain.clear();
}

// An entry deleted or renamed after the save was asked for is no failure: the user
// did that on purpose, and nothing is said. One that cannot be written is reported.
TEST_F(PasswordSaverTest, AnEntryThatCannotTakeTheRecordLeavesTheKeychainAlone)
{
    // An entry that is missing is not created, so the save simply fails. For the other case, a
    // directory sits where the sidecar file ("._" plus the entry's name) must go, so the entry
    // exists but its resources cannot be written.
    const struct {
        const char* what;
        bool makeEntry;
        bool blockSidecar;
        bool reported;
    } cases[] = {
        {"entry gone", false, false, false},
        {"sidecar cannot be written", true, true, true},
    };
    for (const auto& c : cases) {
        messages.clear();
        const FolderItem entry = svList.child(QString::fromLatin1(c.what));
        if (c.makeEntry)
            entry.createEmptyFile();
        if (c.blockSidecar)
            makeDir("Library/Preferences/Shelvana/SVList/._" + QString::fromLatin1(c.what));
        keychain.addPassword(service, account, "old111");

        // WarningAnswers collects the entry-failure warnings separately from the fixture's
        // keychain messages. The test expects one of these and none of the other.
        WarningAnswers answers;
        EXPECT_FALSE(save(entry, "new222")) << c.what << ": the row gets its old values back";
        const QStringList reported{QString("Shelvana could not save the password of \"%1\".").arg(c.what)};
        EXPECT_EQ(answers.messages, c.reported ? reported : QStringList()) << c.what;
        EXPECT_TRUE(messages.isEmpty()) << c.what;
        // The save fails before the keychain is touched, so the old copy survives even though a
        // new one was asked for.
        EXPECT_EQ(keychain.copy(service, account), "old111") << c.what;
        EXPECT_EQ(entry.exists(), c.makeEntry) << c.what << ": nothing made in its place";
    }
}

TEST_F(PasswordSaverTest, NoEntryNoWork)
{
    keychain.addPassword(service, account, "old111");
    // An empty FolderItem makes the save a no-op that still succeeds. The empty copy would
    // otherwise remove the kept "old111".
    EXPECT_TRUE(save(FolderItem(), ""));
    EXPECT_EQ(keychain.copy(service, account), "old111");
    EXPECT_TRUE(messages.isEmpty());
}

// The keychain may refuse a copy while a sheet is up for something else: its message
// waits until that sheet has closed, instead of landing over it.
TEST_F(PasswordSaverTest, TheKeychainsRefusalWaitsForTheSheetThatIsUp)
{
    keychain.failAdds = true;
    const FolderItem entry = svList.child("Lib");
    entry.createEmptyFile();
    // A window-modal dialog on the fixture's window stands in for a sheet already up, and becomes
    // the active modal widget.
    QDialog sheet(window);
    sheet.setWindowModality(Qt::WindowModal);
    sheet.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &sheet);

    // The save itself reports success: the refused keychain add is only a message, not an entry
    // failure.
    EXPECT_TRUE(save(entry, "abc123"));
    QCoreApplication::processEvents();
    EXPECT_EQ(messages, QStringList()) << "the message came over the sheet";
    sheet.hide();
    // Hiding the sheet releases the queued keychain message, which arrives asynchronously, hence
    // the wait.
    EXPECT_TRUE(waitUntil([this] { return !messages.isEmpty(); }));
    EXPECT_EQ(messages, QStringList{keychainMessage});
}
