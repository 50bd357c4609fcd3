// The main window's password operations.
#include "locking/PasswordAsking.h"

#include "artwork/Artwork.h"
#include "core/App.h"
#include "core/FailureNotice.h"
#include "core/MainModulePrefs.h"
#include "core/MainModuleProcesses.h"
#include "core/excetptionTracker.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "library/ChosenEntry.h"
#include "locking/EnterNewPasswordDlg.h"
#include "locking/EnterPasswordDlg.h"
#include "locking/KeychainCopies.h"
#include "locking/PasswordEntry.h"
#include "locking/PasswordFingerprints.h"
#include "locking/PasswordMatching.h"
#include "locking/PasswordQuestions.h"
#include "locking/PasswordRecord.h"
#include "locking/PasswordRules.h"
#include "locking/PasswordSaver.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"
#include "mainwindow/MetalButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <memory>

namespace {

enum Cell { NameCell = 0, RecordCell = 3, LockedCell = 4, AccountCell = 5 };

const QString lastSentence = QStringLiteral(
    "Passwords are case-sensitive, and must be at least six characters (letters and numbers only) long.");
const QString twoLines = QStringLiteral("\r\r");
// Said in the unlock sheet when the keychain could not say whether it keeps a copy,
// and when there is no keychain to ask.
const QString keychainNotAnswered = QStringLiteral("Your keychain did not answer, so the password is not filled in.");
const QString noKeychain = QStringLiteral("No keychain is running, so the password is not filled in.");
constexpr double quitLimit = 5000000; // microseconds for iPhoto to quit

bool isLocked(const QString& flag)
{
    return flag.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QString flagText(bool locked)
{
    return locked ? QStringLiteral("true") : QStringLiteral("false");
}

// A row's password cells, to put back when its entry would not take a change.
struct PasswordCells {
    QString record, locked, account;

    static PasswordCells of(const ListBox3& list, int row)
    {
        return {list.Cell(row, RecordCell), list.Cell(row, LockedCell), list.Cell(row, AccountCell)};
    }
    void writeTo(ListBox3& list, int row) const
    {
        list.setCell(row, RecordCell, record);
        list.setCell(row, LockedCell, locked);
        list.setCell(row, AccountCell, account);
    }
};

// Puts the cells back into the row of the entry, wherever a rebuild has put it.
void restoreRow(const QString& name, const PasswordCells& cells)
{
    ListBox3* list = ListWindow()->LibraryList();
    for (int row = 0; row < list->ListCount(); ++row) {
        if (list->Cell(row, NameCell) == name) {
            cells.writeTo(*list, row);
            list->viewport()->update();
            return;
        }
    }
}

FolderItem entryNamed(const QString& name)
{
    return App()->ListFolder.child(name);
}

QString listFolderPath()
{
    return App()->ListFolder.posixPath();
}

// An account made from the clock that no row has. The record of the accounts that may
// have a keychain copy is begun before it.
QString newAccount(const ListBox3& list)
{
    KeychainCopies::begin(listFolderPath());
    QStringList taken;
    for (int row = 0; row < list.ListCount(); ++row)
        taken.append(list.Cell(row, AccountCell));
    return PasswordRules::newKeychainAccount(PasswordRules::secondsSince1904Now(), taken);
}

bool rowInRange(const ListBox3& list, int row)
{
    return row >= 0 && row < list.ListCount();
}

// A saver of the record and account into the entry named; the caller says what
// happens to the keychain copy and runs it.
PasswordSaver* saverFor(const QString& name, const QString& record, const QString& account)
{
    auto* saver = new PasswordSaver;
    saver->accnt = account;
    saver->pw = record;
    saver->theLib = entryNamed(name);
    return saver;
}

// What the save after an unlock does to the keychain, from what the sheet showed and
// the box: a copy shown and unlocked with stays; one the user ticked the box for, or
// typed another password over, is made the typed one. Without a tick the keychain is
// left as it is, whatever it answers later; with the keychain not offered at all (there
// is none to offer), a copy goes, should one be found after all.
void keychainAfterUnlock(PasswordSaver& saver, bool offered, const Keychain::Answer& shown, bool ticked,
                         const QString& typed)
{
    if (!offered)
        return; // KCpw stays empty
    const bool unchanged = shown.kind == Keychain::Answer::Copy && shown.password == typed;
    if (ticked && !unchanged)
        saver.KCpw = typed;
    else
        saver.keychainUntouched = true;
}

// Takes the password away from the row, its entry and the keychain. When the entry
// keeps its resources the row keeps its password too, and the user is told why. The
// keychain copy's removal is on disk before the resources go.
bool removePassword(ListBox3& list, int row)
{
    const QString name = list.Cell(row, NameCell);
    const PasswordCells before = PasswordCells::of(list, row);
    const FileCalls::FailureWatch watch;
    const PasswordEntry::CopyRemoval removal = PasswordEntry::noteCopyRemoval(listFolderPath(), name, before.account,
                                                                              nullptr);
    if (removal == PasswordEntry::CopyRemoval::NotNoted) {
        FailureNotice::show(list.window(), QStringLiteral("remove the password of"), name, watch.reason());
        return false;
    }
    PasswordCells{}.writeTo(list, row);
    if (!PasswordEntry::remove(entryNamed(name), nullptr)) {
        before.writeTo(list, row);
        if (removal == PasswordEntry::CopyRemoval::Noted)
            PasswordEntry::forgetCopyRemoval(listFolderPath(), before.account);
        FailureNotice::show(list.window(), QStringLiteral("remove the password of"), name, watch.reason());
        return false;
    }
    if (removal == PasswordEntry::CopyRemoval::Noted)
        PasswordEntry::removeNotedCopy(listFolderPath(), before.account);
    return true;
}

// Asks for the current password in the unlock sheet set up to remove or to reset
// it: one button, the keychain copy filled in, the message in the room of the
// keychain row. Answers the sheet's result.
int askCurrentPassword(class ListWindow& window, const ListBox3& list, int row, bool removing)
{
    EnterPasswordDlg dlg(&window);
    dlg.alreadySavedST->hide();
    QString message = QStringLiteral("This Library is locked.  To %1 its password, you must first enter the current "
                                     "password below to unlock it.")
                          .arg(removing ? QStringLiteral("remove") : QStringLiteral("reset"));
    const Keychain::Answer copy = PasswordEntry::keychainCopy(listFolderPath(), list.Cell(row, AccountCell));
    if (copy.kind == Keychain::Answer::Copy) {
        dlg.passwordEF->setText(copy.password);
        dlg.passwordEF->selectAll();
    } else if (copy.kind == Keychain::Answer::NotKnown) {
        message += twoLines + (copy.noService ? noKeychain : keychainNotAnswered);
    }
    dlg.keychainCB->hide();
    dlg.PB.at(2)->hide();
    dlg.PB.at(3)->hide();
    dlg.PB.at(0)->setText(removing ? QStringLiteral("Remove") : QStringLiteral("Reset"));
    constexpr int keychainRow = 30;
    dlg.fitToMessage(message, -keychainRow);
    for (QWidget* control :
         {static_cast<QWidget*>(dlg.passwordEF), static_cast<QWidget*>(dlg.StaticText1), dlg.CapslockCanvas})
        dlg.shiftControl(control, keychainRow, 0);
    dlg.shiftControl(dlg.passwordMsgST, 0, keychainRow);
    dlg.record = list.Cell(row, RecordCell);
    dlg.emergencyDelete = removing;
    dlg.showOverMainWindow();
    return dlg.result;
}

// Whether iPhoto runs with this entry's library as its current one.
bool inUseByIPhoto(class ListWindow& window, const QString& name)
{
    if (!MainModule::isAppRunning(MainModule::iPhotoCreatorCode))
        return false;
    const FolderItem current = window.GetCurrentLibrary(MainModule::iPhotoCreatorCode);
    const FolderItem library = App()->resolveAlias(entryNamed(name), false);
    return current && library && current.absolutePath() == library.absolutePath();
}

// Unlocks every locked row whose record the typed password opens, and gives the
// "01" rows among them a new record (the selected row's is being saved already).
// Rows unlocked already need no check. The checks let the event loop run.
void unlockAllSharing(ListBox3& list, int selected, const QString& typed)
{
    const ChosenEntry chosen(list, selected);
    QStringList records;
    for (int row = 0; row < list.ListCount(); ++row) {
        if (row != selected && isLocked(list.Cell(row, LockedCell)))
            records.append(list.Cell(row, RecordCell));
    }
    const QSet<QString> opened = recordsOpenedBy(records, typed);
    selected = chosen.findAgain(list);
    if (selected < 0)
        return;
    list.setCell(selected, LockedCell, flagText(false));
    for (int row = 0; row < list.ListCount(); ++row) {
        const QString record = list.Cell(row, RecordCell);
        if (row == selected || !isLocked(list.Cell(row, LockedCell)) || !opened.contains(record))
            continue;
        list.setCell(row, LockedCell, flagText(false));
        if (PasswordRecord::isVersion1(record)) {
            const QString fresh = PasswordRecord::make(typed);
            PasswordFingerprints::instance().remember(fresh, typed);
            PasswordSaver* saver = saverFor(list.Cell(row, NameCell), fresh, list.Cell(row, AccountCell));
            saver->keychainUntouched = true;
            saver->Run();
        }
    }
}

} // namespace

UnlockAnswer askForPassword(class ListWindow& window, const QString& msg, bool returnEncoded, bool useKeychain,
                            bool multiUnlock)
{
    ListBox3& list = *window.LibraryList();
    const int row = list.ListIndex();
    if (!rowInRange(list, row))
        return {};
    const ChosenEntry chosen(list, row);
    const QString name = chosen.name();
    const QString account = list.Cell(row, AccountCell);
    const QString record = list.Cell(row, RecordCell);
    QString message = msg.isEmpty() ? QStringLiteral("This Library is locked.  Enter your password below to unlock it.")
                                    : msg;
    std::unique_ptr<EnterPasswordDlg> dlg(multiUnlock ? new EnterPasswordDlg2(&window) : new EnterPasswordDlg(&window));
    const Keychain::Answer copy = useKeychain ? PasswordEntry::keychainCopy(listFolderPath(), account)
                                              : Keychain::Answer::noCopy();
    // A keychain that is not there is not offered: the box is hidden as for a caller
    // that does not offer it.
    const bool offered = useKeychain && !copy.noService;
    if (copy.noService)
        message += twoLines + noKeychain;
    if (offered) {
        if (copy.kind == Keychain::Answer::Copy) {
            dlg->passwordEF->setText(copy.password);
            dlg->passwordEF->selectAll();
            dlg->keychainCB->hide();
            dlg->keychainCB->setChecked(true);
            dlg->alreadySavedST->show();
        } else if (copy.kind == Keychain::Answer::NotKnown) {
            message += twoLines + keychainNotAnswered
                     + QStringLiteral(" A copy it keeps stays as it is unless you tick the box below.");
        }
    } else {
        dlg->keychainCB->hide();
        dlg->setHeight(dlg->height() - dlg->keychainCB->height());
    }
    dlg->fitToMessage(message);
    dlg->record = record;
    dlg->showOverMainWindow();

    UnlockAnswer answer;
    const int result = dlg->result;
    if (result != EnterPasswordDlg::Unlock && result != EnterPasswordDlg::Reset && result != EnterPasswordDlg::Delete)
        return answer;
    answer.row = chosen.findAgain(list);
    if (answer.row < 0)
        return answer;
    switch (result) {
    case EnterPasswordDlg::Unlock: {
        const QString typed = dlg->typed();
        const QString fresh = PasswordRecord::make(typed);
        PasswordFingerprints& known = PasswordFingerprints::instance();
        known.remember(record, typed);
        known.remember(fresh, typed);
        PasswordSaver* saver = saverFor(name, fresh, account);
        keychainAfterUnlock(*saver, offered, copy, dlg->keychainCB->isChecked(), typed);
        saver->Run();
        answer.outcome = UnlockAnswer::Unlocked;
        answer.text = returnEncoded ? fresh : typed;
        answer.unlockAll = dlg->UnlockAllCB && dlg->UnlockAllCB->isChecked();
        break;
    }
    case EnterPasswordDlg::Reset:
        window.createPassword({}, true, true);
        answer.outcome = UnlockAnswer::Reset;
        break;
    case EnterPasswordDlg::Delete:
        answer.outcome = removePassword(list, answer.row) ? UnlockAnswer::Deleted : UnlockAnswer::Cancelled;
        break;
    }
    return answer;
}

int unlockSelectedRow(class ListWindow& window)
{
    const UnlockAnswer answer = askForPassword(window, {}, false, true, false);
    return answer.usable() ? answer.row : -1;
}

QString ListWindow::enterPassword(const QString& msg, bool returnEncoded, bool useKeychain)
{
    try {
        return askForPassword(*this, msg, returnEncoded, useKeychain, false).text;
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.enterPassword");
    }
}

QString ListWindow::enterPasswordForMultiUnlock(const QString& msg, bool returnEncoded, bool useKeychain,
                                                bool& unlockAll)
{
    try {
        const UnlockAnswer answer = askForPassword(*this, msg, returnEncoded, useKeychain, true);
        if (answer.outcome == UnlockAnswer::Unlocked)
            unlockAll = answer.unlockAll;
        return answer.text;
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.enterPasswordForMultiUnlock");
    }
}

// New records are always of the salted, slow kind; they have no layers to count.
QString ListWindow::encodePassword(const QString& pw, int)
{
    try {
        return PasswordRecord::make(pw);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.encodePassword");
    }
}

QString ListWindow::decodePassword(const QString& stored)
{
    try {
        return PasswordRecord::decodeVersion1(stored);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.decodePassword");
    }
}

// Always stores a record, never the password as typed; `encode` only says what is returned.
QString ListWindow::createPassword(const QString& msg, bool encode, bool store)
{
    try {
        ListBox3& list = *LibraryList();
        const int row = list.ListIndex();
        if (!rowInRange(list, row))
            return {};
        const ChosenEntry chosen(list, row);
        const QString name = chosen.name();
        const bool isProtected = !list.Cell(row, RecordCell).isEmpty();
        EnterNewPasswordDlg dlg(this);
        QString message = msg;
        QString account;
        if (!isProtected) {
            if (message.isEmpty())
                message =
                    QStringLiteral("The Library '%1' is not currently password protected.").arg(FileName::shown(name))
                    + twoLines
                    + QStringLiteral("To add password protection to this Library, enter a new password below and "
                                     "confirm it.")
                    + twoLines + lastSentence;
            account = newAccount(list);
        } else {
            if (message.isEmpty())
                message = QStringLiteral("The Library '%1' is already password protected.").arg(FileName::shown(name))
                        + twoLines
                        + QStringLiteral(
                              "To replace the exisiting password for this Library, enter a new password below "
                              "and confirm it.")
                        + twoLines + lastSentence;
            dlg.PB.at(0)->setText(QStringLiteral("Reset"));
            dlg.keychainCB->setText(QStringLiteral("Save new password to my keychain"));
            account = list.Cell(row, AccountCell);
            // A twin's keychain copy stays its own: the new password gets an account of its own.
            if (PasswordEntry::isAccountOfAnother(listFolderPath(), name, account))
                account = newAccount(list);
        }
        dlg.fitToMessage(message);
        dlg.showOverMainWindow();
        if (dlg.result != EnterNewPasswordDlg::Create)
            return {};
        const int now = chosen.findAgain(list);
        if (now < 0)
            return {};

        const QString plain = dlg.typed();
        const QString record = PasswordRecord::make(plain);
        PasswordFingerprints::instance().remember(record, plain);
        if (store) {
            const PasswordCells before = PasswordCells::of(list, now);
            PasswordCells{record, flagText(true), account}.writeTo(list, now);
            PasswordSaver* saver = saverFor(name, record, account);
            saver->KCpw = dlg.keychainCB->isChecked() ? plain : QString();
            saver->entryFailed = [name, before] { restoreRow(name, before); };
            saver->Run();
        }
        list.viewport()->update();
        return encode ? record : plain;
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.createPassword");
    }
}

void ListWindow::LockMB_Action()
{
    ListBox3& list = *LibraryList();
    const int row = list.ListIndex();
    if (!rowInRange(list, row))
        return;
    const ChosenEntry chosen(list, row);
    const QString name = chosen.name();
    if (list.Cell(row, RecordCell).isEmpty()) {
        createPassword({}, true, true);
    } else if (isLocked(list.Cell(row, LockedCell))) {
        const UnlockAnswer answer = askForPassword(*this, {}, false, true, true);
        if (answer.outcome == UnlockAnswer::Unlocked && answer.unlockAll)
            unlockAllSharing(list, answer.row, answer.text);
        else if (answer.usable())
            list.setCell(answer.row, LockedCell, flagText(false));
    } else {
        const bool inUse = inUseByIPhoto(*this, name);
        if (!inUse || PasswordQuestions::quitIPhotoAndLock()) {
            if (inUse)
                MainModule::quitApp(MainModule::iPhotoCreatorCode, quitLimit);
            const int now = chosen.findAgain(list);
            if (now >= 0) {
                lockClosingFile()->play();
                list.setCell(now, LockedCell, flagText(true));
            }
        }
    }
    list.viewport()->update();
    updateButtons();
    // The list is rebuilt from the entries, which the savers started above write at
    // the next turn of the event loop; posted after them, the rebuild reads what they
    // wrote (posted events keep their order).
    QMetaObject::invokeMethod(
        this,
        [this, name] {
            RefreshList(name, false, true);
            LibraryList()->viewport()->update();
            updateButtons();
        },
        Qt::QueuedConnection);
}

int ListWindow::lockedCount(bool locked)
{
    try {
        const ListBox3& list = *LibraryList();
        if (list.disabledNow)
            return 0;
        int count = 0;
        for (int row = 0; row < list.ListCount(); ++row) {
            if (!list.Cell(row, RecordCell).isEmpty() && isLocked(list.Cell(row, LockedCell)) == locked)
                ++count;
        }
        return count;
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.lockedCount");
    }
}

// Rows match through the passwords known this run (see PasswordFingerprints); a
// row whose password is unknown is matched by itself alone.
void ListWindow::lockMultipleLibraries(int row)
{
    try {
        ListBox3& list = *LibraryList();
        if (row == -1) {
            for (int i = 0; i < list.ListCount(); ++i) {
                if (!list.Cell(i, RecordCell).isEmpty())
                    list.setCell(i, LockedCell, flagText(true));
            }
        } else if (rowInRange(list, row) && !list.Cell(row, RecordCell).isEmpty()
                   && list.Cell(row, LockedCell).compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
            const QString record = list.Cell(row, RecordCell);
            const PasswordFingerprints& known = PasswordFingerprints::instance();
            for (int i = 0; i < list.ListCount(); ++i) {
                if (i == row || known.sharePassword(record, list.Cell(i, RecordCell)))
                    list.setCell(i, LockedCell, flagText(true));
            }
        } else {
            return;
        }
        list.viewport()->update();
        updateButtons();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.lockMultipleLibraries");
    }
}

void ListWindow::setLockButton()
{
    try {
        LockMB()->disabled = LibraryList()->ListIndex() < 0 || EditMode;
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.setLockButton");
    }
}

void ListWindow::deletePassword()
{
    try {
        ListBox3& list = *LibraryList();
        int row = list.ListIndex();
        if (!rowInRange(list, row))
            return;
        bool forgotten = false;
        if (isLocked(list.Cell(row, LockedCell))) {
            const ChosenEntry chosen(list, row);
            const int result = askCurrentPassword(*this, list, row, true);
            if (result == EnterPasswordDlg::IForgot) {
                if (!PasswordQuestions::deleteForgottenLibrary(FileName::shown(chosen.name())))
                    return;
                forgotten = true;
            } else if (result != EnterPasswordDlg::Unlock) {
                return;
            }
            row = chosen.findAgain(list);
            if (row < 0)
                return;
        }
        if (!removePassword(list, row))
            return;
        if (forgotten) {
            // Put back on every path: a value left false would reach "SV Prefs" at quit.
            const bool confirm = MainModule::ConfirmDelete;
            const auto restore = qScopeGuard([confirm] { MainModule::ConfirmDelete = confirm; });
            MainModule::ConfirmDelete = false;
            DeleteLibrary(row);
        }
        const int selected = list.ListIndex();
        RefreshList(rowInRange(list, selected) ? list.Cell(selected, NameCell) : QString(), false, true);
        LoadInfo();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.deletePassword");
    }
}

void ListWindow::resetPassword()
{
    try {
        ListBox3& list = *LibraryList();
        const int row = list.ListIndex();
        if (!rowInRange(list, row))
            return;
        if (isLocked(list.Cell(row, LockedCell))) {
            const ChosenEntry chosen(list, row);
            if (askCurrentPassword(*this, list, row, false) != EnterPasswordDlg::Unlock || chosen.findAgain(list) < 0)
                return;
        }
        createPassword(QStringLiteral("To reset the password for this Library, enter the desired new password below "
                                      "and confirm it.")
                           + twoLines + lastSentence,
                       true, true);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.resetPassword");
    }
}
