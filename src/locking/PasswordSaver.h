#pragma once

#include "framework/FolderItem.h"

#include <QObject>
#include <QString>
#include <functional>

// Writes a library's password where it is kept (see PasswordEntry): the record and
// the account into the entry, then the keychain copy as KCpw asks (empty: none).
// Run() returns at once; the work happens at the next turn of the event loop, and
// the object deletes itself after it.
//
// When the entry cannot take the record, the keychain is left alone, a box says
// that Shelvana could not save the password of the library, and entryFailed runs
// (its owner puts the row's old values back). An entry deleted or renamed meanwhile
// ends the save quietly: entryFailed runs and the keychain is left alone. The
// keychain copy is changed after the save, as PasswordEntry says, and left as it is
// when another entry keeps its password under the same account; a keychain that
// will not take the copy gets the message box about the keychain, once no sheet or
// box is up.
class PasswordSaver : public QObject {
    Q_OBJECT
public:
    PasswordSaver();
    ~PasswordSaver() override;

    QString accnt;
    QString KCpw;
    QString pw;
    FolderItem theLib;
    bool keychainUntouched = false; // only the entry changes; the keychain is left as it is
    std::function<void()> entryFailed;

    void Run();

private:
    void Event_Run();
    void entryGone();
};
