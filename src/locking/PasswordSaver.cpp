#include "locking/PasswordSaver.h"

#include "core/FailureNotice.h"
#include "core/excetptionTracker.h"
#include "framework/AfterModal.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "framework/MessageBox.h"
#include "locking/PasswordEntry.h"
#include "mainwindow/ListWindow.h"

#include <QCoreApplication>
#include <QScopeGuard>

PasswordSaver::PasswordSaver() = default;

// The copy in this object at least goes; the copies Qt made on the way cannot be reached.
PasswordSaver::~PasswordSaver()
{
    KCpw.fill(QChar(0));
}

void PasswordSaver::Run()
{
    // Posted, so that work posted after this call sees the entry written.
    QMetaObject::invokeMethod(
        this,
        [this] {
            const auto done = qScopeGuard([this] { deleteLater(); });
            Event_Run();
        },
        Qt::QueuedConnection);
}

void PasswordSaver::Event_Run()
{
    try {
        if (theLib.isNil())
            return;
        if (!theLib.exists()) {
            entryGone();
            return;
        }
        const FileCalls::FailureWatch watch;
        if (!PasswordEntry::write(theLib, pw, accnt, nullptr)) {
            if (entryFailed)
                entryFailed();
            FailureNotice::show(ListWindow(), QStringLiteral("save the password of"), theLib.name(), watch.reason());
            return;
        }
        if (keychainUntouched)
            return;
        const QString listFolder = theLib.parent().posixPath();
        if (PasswordEntry::isAccountOfAnother(listFolder, theLib.name(), accnt)) {
            qInfo("The keychain copy of %s's password is left as it is: another entry keeps its password under "
                  "its account",
                  qUtf8Printable(FileName::shown(theLib.name())));
            return;
        }
        PasswordEntry::setKeychainCopy(listFolder, accnt, KCpw, [] {
            // The keychain may answer a save long after it was asked for, while a sheet or
            // box is up that is about something else: the message waits for it to close.
            AfterModal::run(qApp, [] {
                MessageBox::show(
                    QStringLiteral("An error was encountered trying to save the password to the keychain."));
            });
        });
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "PasswordSaver.Run");
    }
}

// The entry was deleted or renamed after the save was asked for, on purpose: there is
// nothing to save the password to and nothing to tell, and no keychain copy is made
// for an entry that is not there.
void PasswordSaver::entryGone()
{
    qInfo("The password of %s is not saved: the entry is gone", qUtf8Printable(FileName::shown(theLib.name())));
    if (entryFailed)
        entryFailed();
}
