// Not a test: shows each password sheet and question the way the main window's
// operations set them up, over the main window, and saves a picture of the screen
// for each into the folder given (run it on a display, e.g. under Xvfb).
#include "TestMain.h"

#include "MemoryKeychain.h"
#include "ScreenPictures.h"
#include "core/App.h"
#include "core/Menu.h"
#include "core/WarningDlg.h"
#include "framework/KeyState.h"
#include "framework/MessageBox.h"
#include "locking/EnterNewPasswordDlg.h"
#include "locking/EnterPasswordDlg.h"
#include "locking/PasswordEntry.h"
#include "locking/PasswordQuestions.h"
#include "locking/PasswordRecord.h"
#include "mainwindow/CarbonEvents.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <functional>

namespace {

QString outFolder;

void snap(const QString& name)
{
    ScreenPictures::snap(outFolder, name);
}

// Each sheet shown gets the next of these before its picture is taken.
QList<std::pair<QString, std::function<void(PasswordSheet&)>>> sheets;

void showSheet(PasswordSheet& sheet)
{
    const auto [name, prepare] = sheets.takeFirst();
    const QRect main = ListWindow()->geometry();
    sheet.move(main.left() + (main.width() - sheet.width()) / 2, main.top());
    sheet.show();
    sheet.Event_Activate();
    if (prepare)
        prepare(sheet);
    snap(name);
    sheet.PB.at(1)->click();
}

void snapNextDialog(const QString& name)
{
    ScreenPictures::snapNextDialog(outFolder, name);
}

void type(PasswordSheet& sheet, const char* field, const QString& text)
{
    sheet.findChild<QLineEdit*>(field)->setText(text);
}

} // namespace

int main(int argc, char** argv)
{
    prepareTestEnvironment();
    class App app(argc, argv);
    useTestPalette();
    outFolder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    MemoryKeychain keychain;
    Keychain::setInstance(&keychain);
    MessageBox::setHook({});
    Menu();
    App()->ListFolder = FolderItem(QDir::homePath() + "/SVList");
    App()->ListFolder.createAsFolder();
    PasswordSheet::setShowHook(showSheet);

    class ListWindow* window = ListWindow();
    window->resize(640, 400);
    window->move(60, 40);
    window->show();
    ListBox3* list = window->LibraryList();
    const QString record = PasswordRecord::make("abc123");
    const auto addRow = [&](const QString& name, const QString& rec, const QString& locked, const QString& account) {
        // Real entries: the lock button rebuilds the list from them.
        const QString folder = QDir::homePath() + "/Libraries/" + name;
        QDir().mkpath(folder);
        const FolderItem entry = App()->MakeAlias(FolderItem(folder), App()->ListFolder);
        if (!rec.isEmpty())
            PasswordEntry::write(entry, rec, account, nullptr);
        list->AddRow(QStringList{name, "3/14/09", "2", rec, locked, account, "0;0"});
    };
    addRow("Family Photos", record, "true", "0003534000001");
    addRow("Holidays 2008", record, "true", "0003534000002");
    addRow("Work", "", "false", "");
    ScreenPictures::settle();

    // The lock button on a locked library: the multi-unlock sheet, then with caps lock.
    list->setListIndex(0);
    sheets = {{"multi-unlock", [](PasswordSheet& s) { type(s, "passwordEF", "abc123"); }}};
    window->LockMB_Action();
    // The plain unlock sheet, then filled from the keychain, then with caps lock on.
    sheets = {{"unlock", [](PasswordSheet& s) { type(s, "passwordEF", "abc1"); }}};
    window->enterPassword({}, false, true);
    keychain.addPassword(PasswordEntry::keychainService, "0003534000001", "abc123");
    sheets = {{"unlock-already-saved", {}}};
    window->enterPassword({}, false, true);
    // A keychain that cannot say whether it keeps a copy: the sheets ask by hand and say why.
    keychain.keyring = MemoryKeychain::Keyring::Dismissed;
    sheets = {{"unlock-keychain-not-answered", {}}};
    window->enterPassword({}, false, true);
    sheets = {{"unlock-remove-keychain-not-answered", {}}};
    window->deletePassword();
    keychain.keyring = MemoryKeychain::Keyring::Unlocked;
    KeyState::setFakeCapsLock(true);
    sheets = {{"unlock-caps-lock", [](PasswordSheet& s) { type(s, "passwordEF", "abc"); }}};
    window->enterPassword({}, false, false);
    KeyState::setFakeCapsLock(std::nullopt);
    // Remove (with "I Forgot My Password" held up) and Reset.
    sheets = {{"unlock-remove-i-forgot", [](PasswordSheet& s) {
                   s.CarbonEvents1_KeyboardRawKeyModifiersChanged(CarbonEvents::cmdKey | CarbonEvents::optionKey
                                                                  | CarbonEvents::controlKey);
               }}};
    window->deletePassword();
    sheets = {{"unlock-reset", {}}};
    window->resetPassword();
    // The new-password sheet: a new password (with caps lock), and a replacement.
    list->setListIndex(2);
    KeyState::setFakeCapsLock(true);
    sheets = {{"new-password", [](PasswordSheet& s) {
                   type(s, "PasswordEF", "abc123");
                   type(s, "ConfirmEF", "abc123");
                   // The window system of the pictures gives no focus; the caps-lock sign follows the field last focused.
                   static_cast<EnterNewPasswordDlg&>(s).hasFocus = 1;
                   s.CarbonEvents1_KeyboardRawKeyModifiersChanged(CarbonEvents::alphaLock);
               }}};
    window->LockMB_Action();
    KeyState::setFakeCapsLock(std::nullopt);
    list->setListIndex(1);
    list->setCell(1, 4, "false");
    sheets = {{"new-password-replace", {}}};
    window->createPassword({}, true, true);
    // The questions and the keychain error box.
    snapNextDialog("in-use-question");
    PasswordQuestions::quitIPhotoAndLock();
    snapNextDialog("forgotten-password-question");
    PasswordQuestions::deleteForgottenLibrary("Family Photos");
    snapNextDialog("keychain-error");
    MessageBox::show("An error was encountered trying to save the password to the keychain.");
    return 0;
}
