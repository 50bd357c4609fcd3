// The password operations of the main window on library rows made by the test:
// setting, unlocking (alone and all sharing a password), locking (one, all,
// matching), removing, resetting and the forgotten-password way out, with the
// rows, the entries' resources and the keychain checked after each.
#include "HandedOver.h"
#include "PasswordFixture.h"
#include "RealtimeAhead.h"
#include "RecordedWarnings.h"
#include "StubBundles.h"
#include "Version1Record.h"
#include "WaitUntil.h"
#include "WarningAnswers.h"
#include "core/App.h"
#include "core/AppEvents.h"
#include "core/MainModuleLog.h"
#include "core/MainModulePrefs.h"
#include "core/PrefsWindows.h"
#include "core/QuitRegistration.h"
#include "core/WarningDlg.h"
#include "framework/Beep.h"
#include "framework/FileName.h"
#include "framework/Timer.h"
#include "locking/EnterPasswordDlg.h"
#include "locking/KeychainCopies.h"
#include "locking/KeychainRemovals.h"
#include "locking/PasswordAsking.h"
#include "locking/PasswordEntry.h"
#include "locking/PasswordFingerprints.h"
#include "locking/PasswordRecord.h"
#include "locking/PasswordRules.h"
#include "mainwindow/ListBox3.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextEdit>
#include <QTimer>

namespace {

// Column indexes into a library row, as the tests read and write them: RecordCell holds the
// password record ("01…" or "02…", empty when unprotected), LockedCell holds "true" or "false",
// and AccountCell holds the 13-character keychain account. Rows built by hand with AddRow put the
// record, locked flag and account at these same indexes 3, 4 and 5.
enum { RecordCell = 3, LockedCell = 4, AccountCell = 5 };
// Indexes into a sheet's PB button list, used by PB.at and by press(). A removal's sheet keeps
// Unlock as its one visible button and relabels it "Remove", so index 0 stands for that button
// there too.
enum { Unlock = 0, Cancel = 1, Reset = 2, Delete = 3 };
// Every expectation on a copy looks it up under this service; "Other Program" serves below as a
// second service that must never be read.
const QString service = PasswordEntry::keychainService;

// Builds on PasswordFixture's window, svList entries folder, in-memory keychain, scripted sheets
// (script, press), runSavers and the cell and resource readers. Each test sets up its own rows and
// entries.
class ListWindowPasswordsTest : public PasswordFixture {
protected:
    bool opens(const QByteArray& record, const QString& password) const
    {
        // The stored record is taken byte for byte (Latin-1), as resource 1500 holds it, so a
        // record that differs in any byte from what the sheet wrote will not verify.
        return PasswordRecord::verifyPassword(QString::fromLatin1(record), password);
    }
    // Wrong text first, then Cancel: the sheet stays up after the wrong one.
    static Step wrongThenCancel(const QString& wrong)
    {
        // The Step is captured by value so it outlives this call and runs later, when the script
        // reaches the sheet.
        return [wrong](PasswordSheet& sheet) {
            // A reference dynamic_cast throws std::bad_cast if the sheet shown is not an unlock
            // sheet, so a wrong kind of sheet fails the step loudly.
            auto& unlock = dynamic_cast<EnterPasswordDlg&>(sheet);
            unlock.passwordEF->setText(wrong);
            unlock.PB.at(Unlock)->click();
            // A wrong password only clears the field: the sheet stays open, so the Cancel click
            // that follows reaches the same sheet and ends it.
            EXPECT_TRUE(unlock.passwordEF->text().isEmpty());
            unlock.PB.at(Cancel)->click();
        };
    }
    // Rows move when the list is rebuilt (RefreshList, a saver's rebuild, a delete), so the tests
    // find a library by the name in column 0 rather than by a remembered index.
    int rowOf(const QString& name) const
    {
        for (int row = 0; row < window->LibraryList()->ListCount(); ++row) {
            if (cell(row, 0) == name)
                return row;
        }
        // -1 means no row carries the name; tests assert this to show that a row is gone.
        return -1;
    }
    // Changes the list while a sheet is up, then answers the sheet.
    static Step afterChange(std::function<void()> change, Step answer)
    {
        // The change runs first, while the sheet is still up, so the answer that follows acts on a
        // list that was altered under the sheet.
        return [change, answer](PasswordSheet& sheet) {
            change();
            answer(sheet);
        };
    }
    // An entry named `name` for a library folder of `folder`, as adding one makes it.
    void makeEntry(const QString& name, const QString& folder)
    {
        // MakeAlias makes the entry in svList for a folder under Libraries/. It is renamed only
        // when the name it got differs, so an entry can be given a name unlike its folder (here
        // "Trip 2009" leading to "Another Trip").
        FolderItem entry = App()->MakeAlias(FolderItem(makeDir("Libraries/" + folder)), svList);
        if (entry.name() != name)
            entry.rename(name);
    }
};

// The ways a sheet asks for the selected row's password: to unlock it, alone or with
// the libraries that share it, and to remove it.
struct Asking {
    // Used in messages to tell the cases apart.
    const char* what;
    // Asks for the selected row's password on the given window; the sheet itself is answered by
    // whatever script() set up.
    std::function<void(class ListWindow&)> ask;
};
// askForPassword is called with the keychain offered (fourth argument true) and for one library
// only (fifth argument false).
const Asking unlocking{"unlock", [](class ListWindow& w) { askForPassword(w, {}, false, true, false); }};
// The same ask, but with the fifth argument true, which the tests use for an unlock of all the
// libraries sharing the password.
const Asking unlockingSeveral{"unlock of several",
                              [](class ListWindow& w) { askForPassword(w, {}, false, true, true); }};
// A removal goes through deletePassword, which shows a sheet only when the row is locked.
const Asking removing{"remove", [](class ListWindow& w) { w.deletePassword(); }};

} // namespace

// A Cancel first must leave the row unprotected and the keychain empty; the second press ticks the
// keychain box (third argument true), so the new password also gets a keychain copy.
TEST_F(ListWindowPasswordsTest, LockButtonSetsAPasswordOnAnUnprotectedLibrary)
{
    addLibrary("Lib");
    select(0);
    script({press(Cancel)});
    // The lock button on an unprotected row opens the sheet that sets a password.
    window->LockMB_Action();
    EXPECT_EQ(cell(0, RecordCell), "");
    EXPECT_EQ(keychain.count(), 0);

    script({press(Unlock, "abc123", true)});
    window->LockMB_Action();
    // The row is updated before any saver runs; the "02" prefix marks a record in the current
    // format.
    EXPECT_TRUE(cell(0, RecordCell).startsWith("02")) << "the row shows the password at once";
    EXPECT_EQ(cell(0, LockedCell), "true");
    // The savers write the entry and then rebuild the list, so the checks below read the rebuilt
    // row and the entry's resources.
    runSavers();
    // The lock button rebuilds the list from the entries once its saver has written
    // the entry: the rebuilt row (its date now read from the library) has the password.
    EXPECT_NE(cell(0, 1), "3/14/09") << "the list was rebuilt";
    EXPECT_TRUE(cell(0, RecordCell).startsWith("02"));
    EXPECT_EQ(cell(0, LockedCell), "true");
    const QString account = cell(0, AccountCell);
    // A new account is 13 characters long, the same length as the fixed accounts used elsewhere,
    // such as "0003534000009".
    EXPECT_EQ(account.size(), 13);
    // Resource 1500 of the entry holds the record and resource 1501 holds the account; both must
    // match the row exactly.
    EXPECT_EQ(resource("Lib", 1500), cell(0, RecordCell).toLatin1());
    EXPECT_EQ(resource("Lib", 1501), account.toLatin1());
    EXPECT_TRUE(opens(resource("Lib", 1500), "abc123"));
    // The copy exists only because the box was ticked; with the box unticked the keychain stays
    // empty, as in LockButtonOnALockedLibrary.
    EXPECT_EQ(keychain.copy(service, account), "abc123");
    EXPECT_TRUE(sounds.contains("lockOpeningFile"));
}

// A name that is not UTF-8 reads in the sheet with its bad bytes escaped.
TEST_F(ListWindowPasswordsTest, TheSheetShowsANameThatIsNotUtf8Escaped)
{
    // FileName::decode turns the raw bytes 0xFF 0xFE, which are not valid UTF-8, into a name that
    // can still be held in a QString.
    const QString name = FileName::decode("Bad\xFF\xFEName");
    addLibrary("Plain");
    FolderItem entry = svList.child("Plain");
    ASSERT_TRUE(entry.rename(name));
    // The row is renamed to match the renamed entry, so the sheet reads the odd name from the
    // list.
    window->LibraryList()->setCell(0, 0, name);
    select(0);
    QString message;
    script({[&message](PasswordSheet& sheet) {
        message = sheet.passwordMsgST->text();
        press(Cancel)(sheet);
    }});
    window->LockMB_Action();
    // Each bad byte is shown as a backslash-x escape, so "Bad\xFF\xFEName" reads as plain text in
    // the sheet's message.
    EXPECT_TRUE(message.startsWith("The Library 'Bad\\xFF\\xFEName' is not currently password protected."))
        << qPrintable(message);
    // The entry with the odd name is removed so it does not stay in the folder after the test.
    EXPECT_TRUE(entry.remove());
}

TEST_F(ListWindowPasswordsTest, LockButtonOnALockedLibrary)
{
    // Each case gives the record the library starts with, the answer to the unlock sheet, the
    // locked cell expected after, and whether the stored record must be rewritten.
    const struct {
        const char* what;
        QString record;
        Step step;
        QString locked;
        bool upgraded;
    } cases[] = {
        {"right password of an 01 record", version1Record("abc123", 3), press(Unlock, "abc123"), "false", true},
        {"right password of an 02 record", PasswordRecord::make("abc123"), press(Unlock, "abc123"), "false", true},
        {"Cancel", version1Record("abc123", 3), press(Cancel), "true", false},
        {"wrong password, then Cancel", version1Record("abc123", 3), wrongThenCancel("ABC123"), "true", false},
        {"a damaged record opens for nothing", "0149YWJj*TIz", wrongThenCancel("abc123"), "true", false},
        {"an empty 01 record opens for nothing", "0149", wrongThenCancel("abc123"), "true", false},
    };
    // Each case starts from an empty list and a fresh entry, so no record or rebuilt row from an
    // earlier case is left over.
    for (const auto& c : cases) {
        window->LibraryList()->DeleteAllRows();
        svList.child("Lib").remove();
        // The library is added locked (third argument true) under a fixed account, with no
        // keychain copy.
        addLibrary("Lib", c.record, true, "0003534000000");
        select(0);
        script({c.step});
        window->LockMB_Action();
        // An unlock rewrites the entry through a saver, so the stored record is compared only
        // after the savers have run.
        runSavers();
        EXPECT_EQ(cell(0, LockedCell), c.locked) << c.what;
        const QByteArray stored = resource("Lib", 1500);
        // After the rebuild the row must show exactly what the entry holds, whether it was
        // rewritten or not.
        EXPECT_EQ(cell(0, RecordCell), QString::fromLatin1(stored))
            << c.what << ": the rebuilt row has the entry's record";
        // A record counts as upgraded when the stored bytes differ from the ones given. A right
        // password upgrades both 01 and 02 records; Cancel, a wrong password and a record that
        // opens for nothing leave them as they were.
        EXPECT_EQ(stored != c.record.toLatin1(), c.upgraded) << c.what;
        if (c.upgraded) {
            // The upgrade writes a record in the "02" format that still opens with the same
            // password.
            EXPECT_TRUE(stored.startsWith("02")) << c.what;
            EXPECT_TRUE(opens(stored, "abc123")) << c.what;
        }
        // No step ticks the keychain box, so an unlock alone never adds a copy.
        EXPECT_EQ(keychain.count(), 0) << c.what << ": the keychain box was not ticked";
    }
}

TEST_F(ListWindowPasswordsTest, UnlockingAllSharingThePassword)
{
    // A, B and D share "shared1" in both record formats, C has another password, E is unprotected,
    // and F shares the password but is added unlocked (third argument false).
    addLibrary("A", version1Record("shared1", 2), true, "0003534000001");
    addLibrary("B", PasswordRecord::make("shared1"), true, "0003534000002");
    addLibrary("C", PasswordRecord::make("other22"), true, "0003534000003");
    addLibrary("D", version1Record("shared1", 5), true, "0003534000004");
    addLibrary("E");
    addLibrary("F", version1Record("shared1", 1), false, "0003534000005");
    // D already has a keychain copy of its own; it must survive the unlock of all rows.
    keychain.addPassword(service, "0003534000004", "shared1");
    select(0);
    // The fourth argument of press asks for every library sharing the password to be unlocked, not
    // only the selected one.
    script({press(Unlock, "shared1", false, true)});
    window->LockMB_Action();
    runSavers();
    EXPECT_EQ(cell(0, LockedCell), "false");
    EXPECT_EQ(cell(1, LockedCell), "false");
    // C is the only locked row left, since its password differs; E has no record to unlock.
    EXPECT_EQ(cell(2, LockedCell), "true");
    EXPECT_EQ(cell(3, LockedCell), "false");
    EXPECT_EQ(cell(4, RecordCell), "");
    // A and D started with 01 records; the unlock rewrites them as 02 records that open with the
    // shared password.
    for (const char* name : {"A", "D"}) {
        EXPECT_TRUE(resource(name, 1500).startsWith("02")) << name << " is given a hashed record";
        EXPECT_TRUE(opens(resource(name, 1500), "shared1")) << name;
    }
    EXPECT_EQ(keychain.copy(service, "0003534000004"), "shared1") << "another row's keychain copy stays";
    EXPECT_EQ(cell(5, LockedCell), "false");
    // F was unlocked already, so its 01 record is not rewritten even though it shares the
    // password.
    EXPECT_EQ(resource("F", 1500), version1Record("shared1", 1).toLatin1())
        << "a row unlocked already is left as it is";
}

TEST_F(ListWindowPasswordsTest, LockButtonLocksAnUnlockedLibrary)
{
    // The library is protected but unlocked, so the lock button locks it at once, without a sheet.
    addLibrary("Lib", version1Record("abc123", 1), false);
    select(0);
    window->LockMB_Action();
    EXPECT_EQ(cell(0, LockedCell), "true");
    EXPECT_EQ(sounds, QStringList{"lockClosingFile"});
    // With no row selected the button does nothing: no sound and no change.
    select(-1);
    window->LockMB_Action();
    EXPECT_EQ(sounds.size(), 1) << "no selected row: nothing happens";
}

// Locking a library that a running iPhoto has open asks first; "Yes" quits iPhoto.
TEST_F(ListWindowPasswordsTest, LockButtonOnALibraryInUseByIPhoto)
{
    // The creator code is a shared setting; it is saved here and set back after the last case.
    const QString savedCode = MainModule::iPhotoCreatorCode;
    // The stub bundle below gets a creator code of its own, and the window is told about the
    // library opened under that code.
    MainModule::iPhotoCreatorCode = uniqueCreatorCode();
    MainModule::saveIPhotoPrefs = false;
    // A stub program bundle in the test home, started and stopped by the cases below;
    // stubQuitRequests counts the quit requests it receives.
    const QString iPhoto = makeStubBundle(home() + "/Applications",
                                          {"iPhoto", MainModule::iPhotoCreatorCode, "com.apple.iPhoto"});
    const struct {
        const char* what;
        const char* registered; // the library iPhoto has open
        // answer -1 means the lock must ask nothing; 0 and 1 are the warning's buttons, Yes and
        // No.
        int answer;             // -1: no question expected; 0 Yes, 1 No
        bool quitAsked;
        const char* locked;
    } cases[] = {
        {"in use, Yes", "Lib", 0, true, "true"},
        {"in use, No", "Lib", 1, false, "false"},
        {"iPhoto has another library", "Other", -1, false, "true"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window->LibraryList()->DeleteAllRows();
        addLibrary("Lib", version1Record("abc123", 1), false);
        // Registers which library the stub has open; only the "Other" case registers a library
        // different from the selected one.
        window->registerLibrary(FolderItem(makeDir(QStringLiteral("Libraries/") + c.registered)),
                                MainModule::iPhotoCreatorCode);
        ASSERT_TRUE(startStub(iPhoto, {}));
        // Quit requests are counted before the lock, so a request made in an earlier case does not
        // count for this one.
        const int quitsBefore = stubQuitRequests(iPhoto);
        sounds.clear();
        select(0);
        QString question;
        // With a delay of 0 the lambda runs once the event loop turns inside the modal warning. If
        // no WarningDlg is the active modal widget, it returns and leaves the question empty.
        QTimer::singleShot(0, [&question, answer = c.answer] {
            auto* dlg = qobject_cast<class WarningDlg*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            question = dlg->WarningMsgST->toPlainText();
            // std::max keeps the index at 0 for the case that expects no question, so a warning
            // that shows up anyway is still answered and the expectation on the question reports
            // it.
            dlg->PB.at(size_t(std::max(answer, 0)))->click();
        });
        window->LockMB_Action();
        runSavers();
        // A question must have been asked exactly when the case gives an answer for it.
        EXPECT_EQ(!question.isEmpty(), c.answer >= 0) << qPrintable(question);
        EXPECT_EQ(stubQuitRequests(iPhoto) > quitsBefore, c.quitAsked);
        EXPECT_EQ(cell(0, LockedCell), c.locked);
        // The closing sound plays only when the library actually ended up locked; a No leaves it
        // unlocked and silent.
        EXPECT_EQ(sounds.contains("lockClosingFile"), QString(c.locked) == "true");
        // Each case stops the stub, so the next case starts it afresh.
        killStubs(iPhoto);
    }
    MainModule::iPhotoCreatorCode = savedCode;
}

TEST_F(ListWindowPasswordsTest, LockingAllAndLockingMatching)
{
    // Three records of the same password; only typedA and typedB are remembered with the password,
    // so the window can tell that they match, while neverTyped stays unknown.
    const QString typedA = PasswordRecord::make("match11"), typedB = PasswordRecord::make("match11");
    const QString neverTyped = PasswordRecord::make("match11");
    PasswordFingerprints::instance().remember(typedA, "match11");
    PasswordFingerprints::instance().remember(typedB, "match11");
    const struct {
        const char* what;
        int row;
        // The expected locked cell of rows A to F, in that order, after lockMultipleLibraries.
        QStringList locked; // after, by row
    } cases[] = {
        {"all", -1, {"true", "true", "true", "true", "false", "true"}},
        {"matching an unlocked row", 0, {"true", "true", "false", "true", "false", "true"}},
        {"matching a row whose password is unknown", 2, {"false", "false", "true", "false", "false", "false"}},
        {"matching a locked row", 5, {"false", "false", "false", "false", "false", "true"}},
        {"matching an unprotected row", 4, {"false", "false", "false", "false", "false", "false"}},
    };
    for (const auto& c : cases) {
        window->LibraryList()->DeleteAllRows();
        addLibrary("A", typedA, false);
        addLibrary("B", typedB, false);
        addLibrary("C", neverTyped, false);
        addLibrary("D", version1Record("match11", 2), false);
        addLibrary("E");
        // F shares typedA with A and is added locked only for the case that picks row 5.
        addLibrary("F", typedA, c.row == 5);
        window->lockMultipleLibraries(c.row);
        QStringList locked;
        for (int row = 0; row < 6; ++row)
            locked << cell(row, LockedCell);
        EXPECT_EQ(locked, c.locked) << c.what;
    }
    // Locking several rows plays no sound in any case, unlike the lock button.
    EXPECT_TRUE(sounds.isEmpty());
}

TEST_F(ListWindowPasswordsTest, LockedCount)
{
    // A is locked, B unlocked and C unprotected; D, E and F are added by hand to try other
    // spellings of the locked cell.
    addLibrary("A", version1Record("abc123", 1), true);
    addLibrary("B", version1Record("abc123", 1), false);
    addLibrary("C");
    window->LibraryList()->AddRow(QStringList{"D", "", "", version1Record("abc123", 1), "False", "", ""});
    window->LibraryList()->AddRow(QStringList{"E", "", "", version1Record("abc123", 1), "", "", ""});
    window->LibraryList()->AddRow(QStringList{"F", "", "", version1Record("abc123", 1), "TRUE", "", ""});
    // Locked rows are A and F, so "TRUE" counts as locked while "False" does not.
    EXPECT_EQ(window->lockedCount(true), 2);
    // Unlocked rows are B, D and E: a protected row with an empty locked cell counts as unlocked,
    // and C, with no record, is not counted at all.
    EXPECT_EQ(window->lockedCount(false), 3);
    // While the list is disabled the count is 0, whatever its rows hold.
    window->LibraryList()->disabledNow = true;
    EXPECT_EQ(window->lockedCount(true), 0);
}

TEST_F(ListWindowPasswordsTest, RemovingAPassword)
{
    const QString account = QStringLiteral("0003534000009");
    // Unlocked: nothing is asked.
    addLibrary("Lib", version1Record("abc123", 2), false, account);
    keychain.addPassword(service, account, "abc123");
    select(0);
    window->deletePassword();
    EXPECT_EQ(sheetsShown, 0);
    EXPECT_EQ(QStringList({cell(0, RecordCell), cell(0, LockedCell), cell(0, AccountCell)}), QStringList({"", "", ""}));
    // Both resources are emptied and the keychain copy is deleted along with the password.
    EXPECT_TRUE(resource("Lib", 1500).isEmpty());
    EXPECT_TRUE(resource("Lib", 1501).isEmpty());
    EXPECT_EQ(keychain.count(), 0);

    // Locked, with a keychain copy: the sheet opens filled in, with one button.
    window->LibraryList()->DeleteAllRows();
    svList.child("Lib").remove();
    addLibrary("Lib", PasswordRecord::make("abc123"), true, account);
    keychain.addPassword(service, account, "abc123");
    select(0);
    // On a locked row the sheet is filled from the keychain copy and offers only Remove: no Reset
    // button and no keychain box.
    script({[](PasswordSheet& sheet) {
        auto& unlock = dynamic_cast<EnterPasswordDlg&>(sheet);
        EXPECT_EQ(unlock.passwordEF->text(), "abc123");
        EXPECT_EQ(unlock.PB.at(Unlock)->text(), "Remove");
        EXPECT_FALSE(unlock.PB.at(Reset)->isVisibleTo(&unlock));
        EXPECT_FALSE(unlock.keychainCB->isVisibleTo(&unlock));
        EXPECT_TRUE(unlock.passwordMsgST->text().contains("To remove its password"));
        unlock.PB.at(Unlock)->click();
    }});
    window->deletePassword();
    EXPECT_EQ(cell(0, RecordCell), "");
    EXPECT_TRUE(resource("Lib", 1500).isEmpty());
    EXPECT_EQ(keychain.count(), 0);

    // Cancel leaves everything.
    window->LibraryList()->DeleteAllRows();
    // The entry from the previous part is overwritten by this addLibrary call; Cancel must leave
    // both the row and resource 1500 as they are.
    addLibrary("Lib", version1Record("abc123", 2), true, account);
    select(0);
    script({press(Cancel)});
    window->deletePassword();
    EXPECT_EQ(cell(0, RecordCell), version1Record("abc123", 2));
    EXPECT_FALSE(resource("Lib", 1500).isEmpty());
}

TEST_F(ListWindowPasswordsTest, ARemovalTheEntryDoesNotTakeKeepsThePassword)
{
    const QString account = QStringLiteral("0003534000009");
    addLibrary("Lib", version1Record("abc123", 2), false, account);
    keychain.addPassword(service, account, "abc123");
    // The entry is removed under the row, so the removal cannot be written; the row keeps its
    // password, account and keychain copy, and one warning says the password could not be removed.
    svList.child("Lib").remove();
    select(0);
    // WarningAnswers collects the text of each warning shown while it exists.
    WarningAnswers answers;
    window->deletePassword();
    EXPECT_EQ(cell(0, RecordCell), version1Record("abc123", 2));
    EXPECT_EQ(cell(0, LockedCell), "false");
    EXPECT_EQ(cell(0, AccountCell), account);
    EXPECT_EQ(keychain.copy(service, account), "abc123");
    EXPECT_EQ(answers.messages, QStringList{"Shelvana could not remove the password of \"Lib\"."});
}

TEST_F(ListWindowPasswordsTest, ANewPasswordTheEntryDoesNotTakeIsNotShownAsSet)
{
    addLibrary("Lib", version1Record("abc123", 2), false, "0003534000009");
    // A folder named "._Blocked" sits next to the empty "Blocked" entry made below; with it there,
    // the save of the new password is expected to fail.
    makeDir("Library/Preferences/Shelvana/SVList/._Blocked");
    window->LibraryList()->AddRow(QStringList{"Blocked", "", "2", "", "false", "", ""});
    svList.child("Blocked").createEmptyFile();
    select(1);
    script({press(Unlock, "newpw1")});
    // The row is selected beforehand, so the new password is made for "Blocked".
    window->createPassword({}, true, true);
    // The sheet's answer shows in the row before any saver has run.
    EXPECT_TRUE(cell(1, RecordCell).startsWith("02")) << "shown at once";
    WarningAnswers answers;
    // When the save fails, the row goes back to no record, "false" and no account, and exactly one
    // warning says the password could not be saved.
    runSavers();
    EXPECT_EQ(QStringList({cell(1, RecordCell), cell(1, LockedCell), cell(1, AccountCell)}),
              QStringList({"", "false", ""}));
    EXPECT_EQ(answers.messages.size(), 1);
    EXPECT_TRUE(answers.messages.value(0).startsWith("Shelvana could not save the password of \"Blocked\""));
}

TEST_F(ListWindowPasswordsTest, ForgottenPassword)
{
    const QString account = QStringLiteral("0003534000009");
    // Each pass starts from a locked library with a keychain copy; forgot() takes the sheet's
    // forgotten-password way out.
    for (const bool deleting : {false, true}) {
        window->LibraryList()->DeleteAllRows();
        svList.child("Lib").remove();
        addLibrary("Lib", PasswordRecord::make("abc123"), true, account);
        keychain.addPassword(service, account, "abc123");
        MainModule::ConfirmDelete = true;
        select(0);
        script({forgot()});
        // The warning that follows is answered with button 0 (keep) or 1 (delete); only a delete
        // clears the row, resource 1500 and the keychain copy.
        answerWarning(deleting ? 1 : 0);
        window->deletePassword();
        EXPECT_EQ(cell(0, RecordCell).isEmpty(), deleting);
        EXPECT_EQ(resource("Lib", 1500).isEmpty(), deleting);
        EXPECT_EQ(keychain.count(), deleting ? 0 : 1);
        // ConfirmDelete is set to true above; the forgotten-password way out must not change it.
        EXPECT_TRUE(MainModule::ConfirmDelete) << "the setting keeps its value";
    }
}

TEST_F(ListWindowPasswordsTest, ResettingAPassword)
{
    const QString account = QStringLiteral("0003534000009");
    const QString old = version1Record("abc123", 2);
    const struct {
        const char* what;
        bool locked;
        // The answers to each sheet in turn: a locked library shows the unlock sheet before the
        // new-password sheet, while an unlocked one goes straight to the new one.
        std::initializer_list<Step> steps;
        bool replaced;
    } cases[] = {
        {"locked, Cancel in the unlock sheet", true, {press(Cancel)}, false},
        {"locked, right password, Cancel in the new sheet", true, {press(Unlock, "abc123"), press(Cancel)}, false},
        {"locked, right password, a new one", true, {press(Unlock, "abc123"), press(Unlock, "newpw1")}, true},
        {"unlocked: straight to the new sheet", false, {press(Unlock, "newpw1")}, true},
    };
    for (const auto& c : cases) {
        window->LibraryList()->DeleteAllRows();
        svList.child("Lib").remove();
        addLibrary("Lib", old, c.locked, account);
        select(0);
        script(c.steps);
        window->resetPassword();
        runSavers();
        EXPECT_EQ(cell(0, RecordCell) != old, c.replaced) << c.what;
        EXPECT_EQ(opens(resource("Lib", 1500), "newpw1"), c.replaced) << c.what;
        // A reset that replaces the password leaves the library locked; a reset that is cancelled
        // leaves the locked cell as it was.
        EXPECT_EQ(cell(0, LockedCell), c.replaced || c.locked ? "true" : "false") << c.what;
        // Resetting keeps the row's keychain account in every case.
        EXPECT_EQ(cell(0, AccountCell), account) << c.what << ": the account is kept";
    }
}

TEST_F(ListWindowPasswordsTest, AskingEndsInAnOutcome)
{
    const QString account = QStringLiteral("0003534000009");
    const struct {
        const char* what;
        std::initializer_list<Step> steps;
        UnlockAnswer::Outcome outcome;
        bool usable;
        bool stillProtected;
    } cases[] = {
        {"Unlock", {press(Unlock, "abc123")}, UnlockAnswer::Unlocked, true, true},
        {"Cancel", {press(Cancel)}, UnlockAnswer::Cancelled, false, true},
        {"Reset", {press(Reset, "abc123"), press(Unlock, "newpw1")}, UnlockAnswer::Reset, false, true},
        {"Delete", {press(Delete, "abc123")}, UnlockAnswer::Deleted, true, false},
    };
    for (const auto& c : cases) {
        window->LibraryList()->DeleteAllRows();
        svList.child("Lib").remove();
        // A locked library with a fixed account and no keychain copy, so each sheet starts with an
        // empty field.
        addLibrary("Lib", "0149YWJjMTIz", true, account);
        select(0);
        script(c.steps);
        const UnlockAnswer answer = askForPassword(*window, {}, false, true, false);
        runSavers();
        EXPECT_EQ(answer.outcome, c.outcome) << c.what;
        EXPECT_EQ(answer.usable(), c.usable) << c.what;
        // Only an Unlocked outcome carries the typed text; Cancel, Reset and Delete return it
        // empty.
        EXPECT_EQ(answer.text, c.outcome == UnlockAnswer::Unlocked ? "abc123" : "") << c.what;
        // Delete is the only outcome that leaves the library unprotected, while its answer still
        // counts as usable for the command that asked.
        EXPECT_EQ(!cell(0, RecordCell).isEmpty(), c.stillProtected) << c.what;
        EXPECT_EQ(!resource("Lib", 1500).isEmpty(), c.stillProtected) << c.what;
    }
}

TEST_F(ListWindowPasswordsTest, TheKeychainCopyAfterAnUnlock)
{
    const QString account = QStringLiteral("0003534000009");
    const struct {
        const char* what;
        // The copy under our service before the unlock; nullopt means there is none.
        std::optional<QString> before; // of our service
        bool otherService;             // an item of another program with the same account
        bool useKeychain;
        bool tick;
        // The copy expected afterwards: a copy that differs is replaced by the password typed, and
        // with the keychain not offered any copy is deleted.
        std::optional<QString> after;
        // Whether the sheet should come up filled with the copy and say so.
        bool prefilled;
    } cases[] = {
        {"pre-filled, unchanged", "abc123", false, true, false, "abc123", true},
        {"pre-filled with another password, the right one typed", "old111", false, true, false, "abc123", true},
        {"not pre-filled, box ticked", std::nullopt, false, true, true, "abc123", false},
        {"not pre-filled, box unticked", std::nullopt, false, true, false, std::nullopt, false},
        {"keychain not offered: the copy goes", "abc123", false, false, false, std::nullopt, false},
        {"another program's item is not read", std::nullopt, true, true, false, std::nullopt, false},
    };
    for (const auto& c : cases) {
        window->LibraryList()->DeleteAllRows();
        svList.child("Lib").remove();
        // Both services are cleared first, so a copy left by an earlier case cannot fill the
        // sheet.
        keychain.deletePassword(service, account);
        keychain.deletePassword("Other Program", account);
        if (c.before)
            keychain.addPassword(service, account, *c.before);
        if (c.otherService)
            keychain.addPassword("Other Program", account, "abc123");
        // A locked library with a fixed account and no keychain copy of its own; any copy comes
        // from the case.
        addLibrary("Lib", "0149YWJjMTIz", true, account);
        select(0);
        script({[&c](PasswordSheet& sheet) {
            auto& unlock = dynamic_cast<EnterPasswordDlg&>(sheet);
            EXPECT_EQ(unlock.passwordEF->text(), c.prefilled ? *c.before : QString()) << c.what;
            EXPECT_EQ(unlock.alreadySavedST->isVisibleTo(&unlock), c.prefilled) << c.what;
            // Every case types the right password, so the outcome is always Unlocked and only the
            // keychain handling differs.
            unlock.passwordEF->setText("abc123");
            if (c.tick)
                unlock.keychainCB->setChecked(true);
            unlock.PB.at(Unlock)->click();
        }});
        // The fourth argument says whether the keychain is offered at all.
        EXPECT_EQ(askForPassword(*window, {}, false, c.useKeychain, false).outcome, UnlockAnswer::Unlocked) << c.what;
        runSavers();
        EXPECT_EQ(keychain.copy(service, account), c.after) << c.what;
    }
}

TEST_F(ListWindowPasswordsTest, NewAccountsDifferFromEveryOtherRow)
{
    addLibrary("A");
    addLibrary("B");
    select(0);
    script({press(Unlock, "abc123")});
    window->createPassword({}, true, true);
    select(1);
    // B's account is cleared before its password is made, so createPassword must make a new
    // account for it, and it must not be the one A was just given.
    window->LibraryList()->setCell(1, AccountCell, QString());
    script({press(Unlock, "abc123")});
    window->createPassword({}, true, true);
    EXPECT_EQ(cell(1, AccountCell).size(), 13);
    EXPECT_NE(cell(0, AccountCell), cell(1, AccountCell));
}

TEST_F(ListWindowPasswordsTest, NeitherTheLogNorTheWarningsHoldAPasswordOrARecord)
{
    // qInstallMessageHandler takes a plain function pointer, so the handler below is a lambda with
    // no captures and the list it fills has to be static.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& m) { warnings << m; });
    MainModule::logFile = svList.parent().child("SV Log");
    // Logging is turned on into "SV Log" beside the entries folder, so the log file is checked as
    // well.
    MainModule::logMode = 1;
    addLibrary("Lib");
    // A second library, "Gone", whose entry is removed below so its removal fails and leaves a
    // warning.
    addLibrary("Gone", version1Record("secret1", 1), false, "0003534000008");
    select(0);
    script({press(Unlock, "secret1", true)});
    // Set, unlock, reset and remove in turn, so every password sheet and every saver write has run
    // while logging.
    window->LockMB_Action(); // set
    script({press(Unlock, "secret1")});
    window->LockMB_Action(); // unlock
    script({press(Unlock, "secret2")});
    window->resetPassword(); // reset
    runSavers();
    // The record made by the reset is kept so a part of it can be searched for in the text
    // gathered below.
    const QString record = cell(0, RecordCell);
    script({press(Unlock, "secret2")});
    window->deletePassword(); // remove
    svList.child("Gone").remove();
    // The rows' order depends on the names, so "Gone" is found by its cell, not by its position.
    select(cell(0, 0) == "Gone" ? 0 : 1);
    WarningAnswers answers;
    window->deletePassword(); // a removal that fails and says why
    // The log settings and the message handler are set back before the files are read.
    MainModule::logMode = 0;
    MainModule::logFile = FolderItem();
    qInstallMessageHandler(previous);

    QFile log(svList.parent().child("SV Log").posixPath());
    const QString logged = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    // The log, the warnings, the fixture's messages and the warnings shown are joined, so one
    // search covers every place text goes.
    const QString all = logged + warnings.join('\n') + messages.join('\n') + answers.messages.join('\n');
    EXPECT_FALSE(warnings.isEmpty()) << "the failed removal leaves a warning";
    for (const QString& secret :
         {QStringLiteral("secret1"), QStringLiteral("secret2"), record.mid(2, 30), version1Record("secret1", 1)})
        EXPECT_FALSE(all.contains(secret)) << qPrintable(secret);
}

// While a sheet is up the list can be rebuilt under it (a library added and the list
// refreshed, as a second start hands one over): the sheet's buttons act on the library
// it named, wherever its row went, and one that is gone or replaced under its name
// gets nothing but a beep.
TEST_F(ListWindowPasswordsTest, TheSheetsButtonsActOnTheLibraryItNamed)
{
    // Beeps are counted through the Beep hook; the scope guard clears the hook when the test ends,
    // even when an ASSERT ends it early.
    int beeps = 0;
    Beep::setHook([&beeps] { ++beeps; });
    const auto unhook = qScopeGuard([] { Beep::setHook({}); });
    const QString tripAccount = QStringLiteral("0003534000001"), workAccount = QStringLiteral("0003534000002");
    // A new entry and a rebuilt list, with "Archive" named in the RefreshList call; "Trip 2009" is
    // still there.
    const auto added = [this] {
        makeEntry("Archive", "Archive");
        window->RefreshList("Archive", false, true);
    };
    // The entry of the library the sheet named is removed before the list is rebuilt.
    const auto gone = [this] {
        svList.child("Trip 2009").remove();
        window->RefreshList("Work", false, true);
    };
    // An entry of the same name now leads to another folder, so the name alone would pick the
    // wrong library.
    const auto replaced = [this] {
        svList.child("Trip 2009").remove();
        makeEntry("Trip 2009", "Another Trip");
        window->RefreshList("Work", false, true);
    };
    const struct {
        const char* what;
        std::function<void()> change;
        int button;
        bool acted;
    } cases[] = {
        {"unlock, a library added", added, Unlock, true},
        {"delete, a library added", added, Delete, true},
        {"unlock, the entry gone", gone, Unlock, false},
        {"unlock, the entry leading to another library", replaced, Unlock, false},
        {"delete, the entry leading to another library", replaced, Delete, false},
    };
    for (const auto& c : cases) {
        window->LibraryList()->DeleteAllRows();
        // Entries left by an earlier case are removed, so each case starts from the same three
        // libraries.
        for (const char* name : {"Archive", "Family Photos", "Trip 2009", "Work"}) {
            if (svList.child(name).exists())
                svList.child(name).remove();
        }
        addLibrary("Family Photos");
        // "Trip 2009" and "Work" are locked with different passwords and copies; "abc123", the one
        // the sheet is answered with, opens only "Trip 2009".
        addLibrary("Trip 2009", PasswordRecord::make("abc123"), true, tripAccount);
        addLibrary("Work", PasswordRecord::make("other1"), true, workAccount);
        const QByteArray workRecord = resource("Work", 1500);
        keychain.addPassword(service, tripAccount, "abc123");
        keychain.addPassword(service, workAccount, "other1");
        // Row 1 is "Trip 2009", the library the sheet will name.
        select(1);
        beeps = 0;
        script({afterChange(c.change, press(c.button, "abc123"))});
        window->LockMB_Action();
        runSavers();

        // A single beep stands for a button that found its library gone or replaced, and nothing
        // else happens then.
        EXPECT_EQ(beeps, c.acted ? 0 : 1) << c.what;
        // "Work" is never touched, in any case: still locked, same record, same copy.
        EXPECT_EQ(cell(rowOf("Work"), LockedCell), "true") << c.what;
        EXPECT_EQ(resource("Work", 1500), workRecord) << c.what;
        EXPECT_EQ(keychain.copy(service, workAccount), "other1") << c.what;
        // The added "Archive" is never given a password.
        EXPECT_TRUE(resource("Archive", 1500).isEmpty()) << c.what;
        if (!c.acted) {
            EXPECT_EQ(keychain.copy(service, tripAccount), "abc123") << c.what;
            // With the entry replaced, nothing is written into the entry that now has the name.
            EXPECT_TRUE(resource("Trip 2009", 1500).isEmpty()) << c.what << ": nothing written into another entry";
            continue;
        }
        const int trip = rowOf("Trip 2009");
        // After acting, the row of the library the sheet named is selected again wherever it
        // moved.
        EXPECT_EQ(window->LibraryList()->ListIndex(), trip) << c.what << ": the sheet's library selected again";
        EXPECT_NE(cell(trip, LockedCell), "true") << c.what;
        if (c.button == Unlock) {
            EXPECT_TRUE(opens(resource("Trip 2009", 1500), "abc123")) << c.what;
        } else {
            EXPECT_TRUE(cell(trip, RecordCell).isEmpty()) << c.what;
            EXPECT_TRUE(resource("Trip 2009", 1500).isEmpty()) << c.what;
            // Delete also removes the keychain copy of that library's account.
            EXPECT_FALSE(keychain.copy(service, tripAccount)) << c.what;
        }
    }
}

// Delete in the unlock sheet leaves the library without a password: the command
// that asked goes on with it.
TEST_F(ListWindowPasswordsTest, DeleteInTheUnlockSheetLetsTheCommandGoOn)
{
    const bool confirm = MainModule::ConfirmDelete;
    // ConfirmDelete is set back when the test ends, even after a failed ASSERT.
    const auto restore = qScopeGuard([confirm] { MainModule::ConfirmDelete = confirm; });
    MainModule::ConfirmDelete = true;
    addLibrary("Family Photos");
    addLibrary("Trip 2009", PasswordRecord::make("abc123"), true, "0003534000001");
    select(1);
    // Delete in the unlock sheet, answered with the right password, removes the password before
    // the rename goes on.
    script({press(Delete, "abc123")});
    window->renameLibrary(1);
    // The rename went on into edit mode on a row that is now unprotected.
    EXPECT_TRUE(window->EditMode) << "the rename goes on";
    EXPECT_EQ(cell(1, LockedCell), "false");
    EXPECT_TRUE(cell(1, RecordCell).isEmpty());
    // The cell editor is stopped by hand, so the next command does not run while a rename is still
    // open.
    window->EditCellTimer()->setMode(0);
    window->EditMode = false;

    addLibrary("Work", PasswordRecord::make("other1"), true, "0003534000002");
    select(2);
    script({press(Delete, "other1")});
    // With ConfirmDelete on, the library deletion asks again once the password is gone; button 1
    // confirms it.
    answerWarning(1);
    window->DeleteLibrary(2);
    EXPECT_FALSE(svList.child("Work").exists()) << "the deletion goes on";
    EXPECT_EQ(rowOf("Work"), -1);
    EXPECT_NE(rowOf("Trip 2009"), -1);
}

// Folders a second start hands over while the unlock sheet is up wait for it: the
// rows stay as the sheet found them, the library the sheet named is the one
// unlocked, and every folder is added once it has closed.
TEST_F(ListWindowPasswordsTest, FoldersHandedOverWhileTheUnlockSheetIsUpWaitForIt)
{
    // Default window settings are applied so the handed-over folders are added as a new start
    // would add them; PrefsWindows::forget at the end drops them again.
    PrefsWindows::apply(PrefsWindows::defaults());
    // The tip about an empty folder is turned off, so no extra dialog shows up while the folders
    // are added.
    MainModule::supressTipEmptyFolder = true;
    addLibrary("Mid", PasswordRecord::make("abc123"));
    addLibrary("Top", PasswordRecord::make("other1"));
    select(0);
    QStringList folders;
    // 300 folders, numbered with three zero-padded digits ("Lib 000" to "Lib 299").
    for (int n = 0; n < 300; ++n)
        folders << makeDir(QStringLiteral("Handed/Lib %1").arg(n, 3, 10, QLatin1Char('0')));
    QStringList rowsUnderTheSheet;
    script({[&](PasswordSheet& sheet) {
        // The step schedules its work and then shows the sheet modally, so the timer fires while
        // the sheet is up: the folders are handed over, the rows are read, and only then is the
        // sheet answered.
        QTimer::singleShot(0, [&] {
            HandedOver::take(folders);
            for (int row = 0; row < window->LibraryList()->ListCount(); ++row)
                rowsUnderTheSheet << cell(row, 0);
            press(Unlock, "abc123")(sheet);
        });
        sheet.ShowModalWithin(window);
    }});
    window->LockMB_Action();
    runSavers();
    // Under the sheet the list still had only its two rows; the handed-over folders had not been
    // added yet.
    EXPECT_EQ(rowsUnderTheSheet, QStringList({"Mid", "Top"}));
    // The folders are added once the sheet has closed, possibly later, so the test waits until all
    // 302 rows are there.
    ASSERT_TRUE(waitUntil([this] { return window->LibraryList()->ListCount() == 302; }));
    QStringList expected{"Mid", "Top"};
    for (int n = 0; n < 300; ++n)
        expected << QStringLiteral("Lib %1").arg(n, 3, 10, QLatin1Char('0'));
    QStringList rows;
    for (int row = 0; row < window->LibraryList()->ListCount(); ++row) {
        rows << cell(row, 0);
        if (cell(row, 0) == "Mid" || cell(row, 0) == "Top") {
            // Only "Mid", the library the sheet named, is unlocked; "Top" stays locked.
            EXPECT_EQ(cell(row, LockedCell), cell(row, 0) == "Mid" ? "false" : "true") << qPrintable(cell(row, 0));
        }
    }
    // Both lists are sorted, since only the set of rows is checked, not their order.
    rows.sort();
    expected.sort();
    EXPECT_EQ(rows, expected);
    PrefsWindows::forget();
}

// Deleting a locked library whose password has a keychain copy, as the user does it
// (Confirm Delete off, the unlock sheet filled from the keychain): the unlock's save
// finds its entry gone and says nothing, the row is gone when the delete returns, and
// once the keychain has answered no copy is left, however the keyring answers. A
// removal the keychain could not make is logged with its reason.
TEST_F(ListWindowPasswordsTest, DeletingALockedLibrarySaysNothingAndLeavesNoCopy)
{
    using Keyring = MemoryKeychain::Keyring;
    const bool confirm = MainModule::ConfirmDelete;
    const auto restore = qScopeGuard([confirm] { MainModule::ConfirmDelete = confirm; });
    // With Confirm Delete off, DeleteLibrary asks only for the password, as the user would meet
    // it.
    MainModule::ConfirmDelete = false;
    const QString account = QStringLiteral("0003534000009");
    const struct {
        const char* what;
        Keyring keyring;
        bool filled;
        // The keychain warnings expected in order; only a missing keyring leaves any, one for the
        // lookup and one for the removal.
        QStringList logged;
    } cases[] = {
        {"keyring unlocked", Keyring::Unlocked, true, {}},
        {"keyring locked behind its prompt", Keyring::Locked, true, {}},
        {"no keyring",
         Keyring::Absent,
         false,
         {"is not known: No keychain service available", "could not be removed: No keychain service available"}},
    };
    for (const auto& c : cases) {
        // The copy is stored while the keyring is unlocked; then the keyring is set to the case's
        // state for the delete.
        keychain.keyring = Keyring::Unlocked;
        keychain.addPassword(service, account, "abc123");
        keychain.keyring = c.keyring;
        window->LibraryList()->DeleteAllRows();
        addLibrary("Family Photos");
        addLibrary("Trip", PasswordRecord::make("abc123"), true, account);
        select(1);
        script({[&c](PasswordSheet& sheet) {
            auto& unlock = dynamic_cast<EnterPasswordDlg&>(sheet);
            // A missing keyring cannot fill the sheet; both other keyrings fill it with the copy.
            EXPECT_EQ(unlock.passwordEF->text() == "abc123", c.filled) << c.what;
            unlock.passwordEF->setText("abc123");
            unlock.PB.at(Unlock)->click();
        }});
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
        WarningAnswers answers;

        // The row and the entry must be gone when DeleteLibrary returns, before the savers have
        // run.
        window->DeleteLibrary(1);
        EXPECT_EQ(rowOf("Trip"), -1) << c.what << ": the row is gone at once";
        EXPECT_NE(rowOf("Family Photos"), -1) << c.what;
        EXPECT_FALSE(svList.child("Trip").exists()) << c.what;
        runSavers();
        // Keychain work goes on in the background, so the test waits until nothing is pending
        // before reading the results.
        EXPECT_TRUE(waitUntil([this] { return keychain.pending() == 0; })) << c.what;
        qInstallMessageHandler(previous);

        EXPECT_EQ(answers.messages, QStringList()) << c.what;
        EXPECT_EQ(messages, QStringList()) << c.what;
        // The keyring is unlocked again only so the copy can be read back.
        keychain.keyring = Keyring::Unlocked;
        // An unlocked keyring and one locked behind its prompt both lose the copy; only the
        // missing keyring keeps it.
        EXPECT_EQ(keychain.copy(service, account).has_value(), c.keyring == Keyring::Absent)
            << c.what << ": only a keyring that is not there keeps its copy";
        const QStringList logged = warnings.filter("keychain");
        ASSERT_EQ(logged.size(), c.logged.size()) << c.what << ": " << qPrintable(logged.join('\n'));
        for (int i = 0; i < logged.size(); ++i)
            EXPECT_TRUE(logged[i].contains(c.logged[i])) << c.what << ": " << qPrintable(logged[i]);
        // The copy and the other library's entry are removed, so the next case starts the same
        // way.
        keychain.deletePassword(service, account);
        svList.child("Family Photos").remove();
    }
}

// Two entries under one keychain account, as a copy of an entry made by hand has:
// removing or resetting the password of one leaves the other's copy as it was; a
// new password gets an account of its own.
TEST_F(ListWindowPasswordsTest, ATwinsKeychainCopyStaysAsItWas)
{
    const QString account = QStringLiteral("0003534000009");
    const struct {
        const char* what;
        bool resetting;
        bool locked;
    } cases[] = {
        {"remove, unlocked", false, false},
        {"remove, locked", false, true},
        {"reset, unlocked", true, false},
        {"reset, locked", true, true},
    };
    for (const auto& c : cases) {
        window->LibraryList()->DeleteAllRows();
        const QString record = PasswordRecord::make("abc123");
        // Both entries hold the same record and account, as a copy of an entry made by hand would;
        // the keychain keeps one copy for the two.
        addLibrary("Original", record, c.locked, account);
        addLibrary("Twin", record, true, account);
        keychain.addPassword(service, account, "abc123");
        select(0);
        QList<Step> steps;
        // The unlock sheet of a locked Original is filled from the keychain, so pressing Unlock
        // with no text is enough.
        if (c.locked)
            steps << press(Unlock);
        // The new password's box is ticked, so a reset saves a copy under the new account.
        if (c.resetting)
            steps << press(Unlock, "newpw1", true);
        pendingSteps = steps;

        if (c.resetting)
            window->resetPassword();
        else
            window->deletePassword();
        runSavers();

        // The twin's copy under the shared account is still "abc123" after every case.
        EXPECT_EQ(keychain.copy(service, account), "abc123") << c.what << ": the twin's copy";
        EXPECT_EQ(resource("Twin", PasswordEntry::accountResource), account.toLatin1()) << c.what;
        const int original = rowOf("Original");
        ASSERT_NE(original, -1) << c.what;
        if (c.resetting) {
            // A reset gives Original an account of its own, 13 characters long, with the new copy
            // stored under it.
            const QString own = cell(original, AccountCell);
            EXPECT_NE(own, account) << c.what;
            EXPECT_EQ(own.size(), 13) << c.what;
            EXPECT_EQ(resource("Original", PasswordEntry::accountResource), own.toLatin1()) << c.what;
            EXPECT_EQ(keychain.copy(service, own), "newpw1") << c.what;
            EXPECT_TRUE(opens(resource("Original", PasswordEntry::recordResource), "newpw1")) << c.what;
        } else {
            // A removal clears Original's record and account while the shared copy stays for the
            // twin.
            EXPECT_TRUE(cell(original, RecordCell).isEmpty()) << c.what;
            EXPECT_TRUE(resource("Original", PasswordEntry::accountResource).isEmpty()) << c.what;
        }
        // Two copies after a reset (the twin's and Original's new one), one after a removal.
        EXPECT_EQ(keychain.count(), c.resetting ? 2 : 1) << c.what;
        EXPECT_EQ(messages, QStringList()) << c.what;
        // The keychain is emptied between cases, so the counts above start from nothing.
        keychain.clear();
    }
}

// A keychain that does not answer holds the user up for a few seconds at most: the
// sheet then asks for the password by hand, for an unlock as for a removal.
TEST_F(ListWindowPasswordsTest, AKeychainThatDoesNotAnswerLeavesTheSheetToAskByHand)
{
    const QString account = QStringLiteral("0003534000009");
    const Asking cases[] = {unlocking, removing};
    keychain.addPassword(service, account, "abc123");
    for (const auto& c : cases) {
        window->LibraryList()->DeleteAllRows();
        addLibrary("Lib", PasswordRecord::make("abc123"), true, account);
        select(0);
        bool byHand = false;
        QString message;
        script({[&byHand, &message](PasswordSheet& sheet) {
            auto& unlock = dynamic_cast<EnterPasswordDlg&>(sheet);
            // An empty field means the sheet stopped waiting for the keychain and opened without
            // the copy.
            byHand = unlock.passwordEF->text().isEmpty();
            message = unlock.passwordMsgST->text();
            unlock.PB.at(Cancel)->click();
        }});
        // hold() keeps the keychain from answering until release(), so the sheet has to give up
        // waiting.
        keychain.hold();
        c.ask(*window);
        // The keychain answers only after the ask has returned.
        keychain.release();
        EXPECT_TRUE(byHand) << c.what << ": the sheet waited for the keychain";
        EXPECT_TRUE(message.contains("Your keychain did not answer, so the password is not filled in."))
            << c.what << ": " << qPrintable(message);
        svList.child("Lib").remove();
    }
}

// A keychain that cannot say whether it keeps a copy (it answers only after the sheet
// stopped waiting, or its unlock is dismissed) has that copy left as it is by the save
// after an unlock by hand, unless the user ticks the box: the sheet says the keychain
// did not answer and offers the box, and a late answer changes nothing.
TEST_F(ListWindowPasswordsTest, AKeychainThatCannotSayKeepsItsCopy)
{
    using Keyring = MemoryKeychain::Keyring;
    const QString account = QStringLiteral("0003534000009");
    const struct {
        const char* what;
        // true: the keychain is held until after the sheet, so its answer comes too late.
        bool late; // answers after the sheet stopped waiting
        Keyring keyring;
        bool tick;
        // The copy expected after the unlock: the old one stays unless the box is ticked.
        QString after;
    } cases[] = {
        {"answered late, box unticked", true, Keyring::Unlocked, false, "old111"},
        {"answered late, box ticked", true, Keyring::Unlocked, true, "abc123"},
        {"unlock dismissed, box unticked", false, Keyring::Dismissed, false, "old111"},
    };
    for (const auto& c : cases) {
        keychain.clear();
        // The stored copy differs from the library's password, so a late answer that was used
        // would show up as a changed copy.
        keychain.addPassword(service, account, "old111");
        window->LibraryList()->DeleteAllRows();
        svList.child("Lib").remove();
        addLibrary("Lib", PasswordRecord::make("abc123"), true, account);
        select(0);
        script({[&c](PasswordSheet& sheet) {
            auto& unlock = dynamic_cast<EnterPasswordDlg&>(sheet);
            EXPECT_TRUE(unlock.passwordEF->text().isEmpty()) << c.what;
            EXPECT_TRUE(unlock.passwordMsgST->text().contains("Your keychain did not answer")) << c.what;
            // Because the keychain could not say whether it keeps a copy, the sheet offers the
            // box, unticked, and does not claim a copy is saved.
            EXPECT_TRUE(unlock.keychainCB->isVisibleTo(&unlock)) << c.what;
            EXPECT_FALSE(unlock.alreadySavedST->isVisibleTo(&unlock)) << c.what;
            EXPECT_FALSE(unlock.keychainCB->isChecked()) << c.what;
            unlock.passwordEF->setText("abc123");
            unlock.keychainCB->setChecked(c.tick);
            unlock.PB.at(Unlock)->click();
        }});
        // The keyring state and the hold are set after the script is given, and before the ask
        // that shows the sheet.
        keychain.keyring = c.keyring;
        if (c.late)
            keychain.hold();
        EXPECT_EQ(askForPassword(*window, {}, false, true, false).outcome, UnlockAnswer::Unlocked) << c.what;
        keychain.release();
        runSavers();
        // The late answer and any save are allowed to finish before the copy is read.
        EXPECT_TRUE(waitUntil([this] { return keychain.pending() == 0; })) << c.what;
        EXPECT_EQ(keychain.copy(service, account), c.after) << c.what;
        EXPECT_TRUE(opens(resource("Lib", PasswordEntry::recordResource), "abc123")) << c.what;
        EXPECT_EQ(messages, QStringList()) << c.what;
    }
    keychain.clear();
}

// With no keychain service at all, the sheets say so: the unlock sheet neither speaks
// of a copy the keychain keeps nor offers to save to it, and a removal's sheet does not
// say that the keychain did not answer. Nothing is lost of a copy kept all the same.
TEST_F(ListWindowPasswordsTest, WithNoKeychainTheSheetsOfferNone)
{
    const QString account = QStringLiteral("0003534000009");
    const Asking cases[] = {unlocking, unlockingSeveral, removing};
    for (const auto& c : cases) {
        keychain.clear();
        keychain.addPassword(service, account, "abc123");
        // The copy is stored first; then the keyring is made absent, so the copy is there but
        // cannot be reached.
        keychain.keyring = MemoryKeychain::Keyring::Absent;
        window->LibraryList()->DeleteAllRows();
        svList.child("Lib").remove();
        addLibrary("Lib", PasswordRecord::make("abc123"), true, account);
        select(0);
        QString message;
        bool offered = true;
        script({[&](PasswordSheet& sheet) {
            auto& unlock = dynamic_cast<EnterPasswordDlg&>(sheet);
            message = unlock.passwordMsgST->text();
            // Neither the box nor the "already saved" line may be visible when there is no
            // keychain service.
            offered = unlock.keychainCB->isVisibleTo(&unlock) || unlock.alreadySavedST->isVisibleTo(&unlock);
            EXPECT_TRUE(unlock.passwordEF->text().isEmpty()) << c.what;
            unlock.passwordEF->setText("abc123");
            unlock.PB.at(Unlock)->click();
        }});
        c.ask(*window);
        runSavers();
        EXPECT_TRUE(waitUntil([this] { return keychain.pending() == 0; })) << c.what;

        // The sheet names the missing keychain instead of saying that it did not answer.
        EXPECT_TRUE(message.contains("No keychain is running, so the password is not filled in."))
            << c.what << ": " << qPrintable(message);
        EXPECT_FALSE(message.contains("did not answer")) << c.what << ": " << qPrintable(message);
        EXPECT_FALSE(message.contains("copy it keeps")) << c.what << ": " << qPrintable(message);
        EXPECT_FALSE(offered) << c.what << ": the sheet offers a keychain that is not there";
        // The copy made before the keychain went away is still there afterwards.
        EXPECT_EQ(keychain.copy(service, account), "abc123") << c.what;
        EXPECT_EQ(messages, QStringList()) << c.what;
    }
    keychain.clear();
}

// A removal the keychain does not make (its unlock dismissed, or no keychain at all)
// is logged with its reason and kept for the next start, which makes it, unless a
// listed entry keeps its password under the account by then; a start that fails as
// the removal did is not logged again.
TEST_F(ListWindowPasswordsTest, ARemovalTheKeychainDoesNotMakeIsKeptAndTriedAgain)
{
    using Keyring = MemoryKeychain::Keyring;
    const QString account = QStringLiteral("0003534000009");
    // The folder under which KeychainRemovals keeps the removals still to be made.
    const QString listFolder = svList.posixPath();
    const struct {
        const char* what;
        Keyring keyring;
        const char* reason;
        bool listedAgain;
    } cases[] = {
        {"unlock dismissed", Keyring::Dismissed, "The unlock prompt was dismissed", false},
        {"no keyring", Keyring::Absent, "No keychain service available", false},
        {"the account listed again before the start", Keyring::Dismissed, "dismissed", true},
    };
    for (const auto& c : cases) {
        keychain.keyring = Keyring::Unlocked;
        keychain.addPassword(service, account, "abc123");
        window->LibraryList()->DeleteAllRows();
        const QString record = PasswordRecord::make("abc123");
        // An unlocked library, so deletePassword removes the password without a sheet and then
        // tries the keychain removal.
        addLibrary("Lib", record, false, account);
        select(0);
        keychain.keyring = c.keyring;
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
        window->deletePassword();
        EXPECT_TRUE(waitUntil([this] { return keychain.pending() == 0; })) << c.what;
        qInstallMessageHandler(previous);
        const QStringList logged = warnings.filter("could not be removed");
        // Exactly one warning, with the keychain's reason and never the password.
        ASSERT_EQ(logged.size(), 1) << c.what << ": " << qPrintable(warnings.join('\n'));
        EXPECT_TRUE(logged[0].contains(c.reason)) << c.what << ": " << qPrintable(logged[0]);
        EXPECT_FALSE(logged[0].contains("abc123")) << c.what;
        // The failed removal is kept under its account for the next start.
        EXPECT_EQ(KeychainRemovals::accounts(listFolder), QStringList{account}) << c.what;

        // A start that meets the same keychain says nothing new.
        warnings.clear();
        qInstallMessageHandler(recordWarning);
        // A start that meets the same keychain state fails the same way; the reason is not new, so
        // nothing more is logged and the removal stays kept.
        PasswordEntry::retryKeychainRemovals(listFolder, {});
        EXPECT_TRUE(waitUntil([this] { return keychain.pending() == 0; })) << c.what;
        qInstallMessageHandler(previous);
        EXPECT_EQ(warnings, QStringList()) << c.what;
        EXPECT_EQ(KeychainRemovals::accounts(listFolder), QStringList{account}) << c.what;

        keychain.keyring = Keyring::Unlocked;
        if (c.listedAgain)
            addLibrary("Copy", record, true, account);
        // The second argument is the set of accounts that listed entries still use; an account in
        // it keeps its copy, and the kept removal is dropped either way.
        PasswordEntry::retryKeychainRemovals(listFolder, c.listedAgain ? QSet{account} : QSet<QString>());
        EXPECT_EQ(keychain.copy(service, account).has_value(), c.listedAgain) << c.what;
        EXPECT_EQ(KeychainRemovals::accounts(listFolder), QStringList()) << c.what;
        keychain.deletePassword(service, account);
        for (const QString& name : {QStringLiteral("Lib"), QStringLiteral("Copy")})
            svList.child(name).remove();
    }
}

// With no keychain service to make it, a removal is kept for the next start only under
// an account that may have a copy: one a copy was saved or found under in an earlier
// session (the record of the copies on disk is all that says so), one made before that
// record was begun, and every one while it is missing or cannot be read. An account
// given its password since, and never a copy, leaves no removal and no warning behind,
// whether its password or its entry goes, or a start retries a removal a kill left.
TEST_F(ListWindowPasswordsTest, WithoutAKeychainServiceARemovalIsKeptOnlyWhereACopyMayBe)
{
    using Keyring = MemoryKeychain::Keyring;
    const bool confirm = MainModule::ConfirmDelete;
    const auto restore = qScopeGuard([confirm] { MainModule::ConfirmDelete = confirm; });
    MainModule::ConfirmDelete = false;
    const QString listFolder = svList.posixPath();
    const QString record = PasswordRecord::make("abc123");
    // The lock button gives the unprotected "Lib" its password, the keychain box as given.
    const auto protect = [this, &listFolder](bool keychainBox) {
        {
            // Begun two days ago: the record answers for the accounts made now.
            const RealtimeAhead twoDaysEarlier(qint64(-2 * 24 * 3600) * 1000000000);
            KeychainCopies::begin(listFolder);
        }
        addLibrary("Lib");
        select(0);
        script({press(Unlock, "abc123", keychainBox)});
        window->LockMB_Action();
        runSavers();
    };
    // An account made from the clock now, as a new password gets one.
    const auto newAccount = [] { return PasswordRules::newKeychainAccount(PasswordRules::secondsSince1904Now(), {}); };
    enum class Gone { Password, Entry, AtTheStart };
    const struct {
        const char* what;
        std::function<void()> before; // with a keychain service, leaving "Lib" protected
        Gone gone;
        // Whether a removal must be kept for the next start, and a warning naming its account
        // logged.
        bool kept;
    } cases[] = {
        {"never a copy, password removed", [&] { protect(false); }, Gone::Password, false},
        {"never a copy, entry deleted", [&] { protect(false); }, Gone::Entry, false},
        {"never a copy, the start retries", [&] { protect(false); }, Gone::AtTheStart, false},
        {"a copy saved, password removed", [&] { protect(true); }, Gone::Password, true},
        {"a copy saved, entry deleted", [&] { protect(true); }, Gone::Entry, true},
        {"a copy found by an unlock",
         [&] {
             protect(false);
             // A copy put in the keychain under Lib's account; the unlock that follows finds it,
             // and after that the record of the copies holds the account.
             keychain.addPassword(service, cell(0, AccountCell), "abc123");
             select(0);
             script({press(Unlock)});
             EXPECT_EQ(askForPassword(*window, {}, false, true, false).outcome, UnlockAnswer::Unlocked);
             runSavers();
         },
         Gone::Password, true},
        {"the record of the copies cannot be read",
         [&] {
             protect(false);
             // The record is opened for writing, which empties it, and is left with only its first
             // bytes, so it cannot be read back.
             QFile file(KeychainCopies::recordPath(listFolder));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("{\"since\": ");
         },
         Gone::Password, true},
        {"made before the record of the copies was begun",
         [&] {
             // The fixed account "0003534000009" was made long before the record is begun just
             // below.
             addLibrary("Lib", record, false, QStringLiteral("0003534000009"));
             KeychainCopies::begin(listFolder);
         },
         Gone::Password, true},
        {"no record of the copies", [&] { addLibrary("Lib", record, false, newAccount()); }, Gone::Password, true},
    };
    for (const auto& c : cases) {
        keychain.clear();
        window->LibraryList()->DeleteAllRows();
        svList.child("Lib").remove();
        // Both records are removed, so each case begins with no record of copies and no removals
        // kept.
        for (const QString& kept : {KeychainCopies::recordPath(listFolder), KeychainRemovals::recordPath(listFolder)})
            QFile::remove(kept);
        c.before();
        ASSERT_EQ(rowOf("Lib"), 0) << c.what;
        // Each case's account comes from the row, since most are made during the case.
        const QString account = cell(0, AccountCell);
        ASSERT_EQ(account.size(), 13) << c.what;

        keychain.keyring = Keyring::Absent;
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
        // The row is marked unlocked, so both the password removal and the entry delete go ahead
        // without a sheet.
        window->LibraryList()->setCell(0, LockedCell, "false");
        select(0);
        switch (c.gone) {
        case Gone::Password: window->deletePassword(); break;
        case Gone::Entry: window->DeleteLibrary(0); break;
        case Gone::AtTheStart:
            // A delete killed after the removal was noted, which the start finished.
            ASSERT_TRUE(KeychainRemovals::keep(listFolder, account));
            window->LibraryList()->DeleteAllRows();
            svList.child("Lib").remove();
            PasswordEntry::retryKeychainRemovals(listFolder, {});
            break;
        }
        EXPECT_TRUE(waitUntil([this] { return keychain.pending() == 0; })) << c.what;
        qInstallMessageHandler(previous);

        // A removal is kept only for an account that may have a copy; the "never a copy" cases
        // leave none.
        EXPECT_EQ(KeychainRemovals::accounts(listFolder), c.kept ? QStringList{account} : QStringList()) << c.what;
        // Each kept removal logs one warning naming its account, and the cases that keep none log
        // nothing about it.
        EXPECT_EQ(warnings.filter(account).size(), c.kept ? 1 : 0) << c.what << ": " << qPrintable(warnings.join('\n'));
        EXPECT_EQ(messages, QStringList()) << c.what;
    }
    keychain.clear();
}
