#include "locking/PasswordSaver.h"

#include "core/FailureNotice.h"
#include "core/excetptionTracker.h"
#include "framework/FileCalls.h"
#include "framework/MessageBox.h"
#include "locking/PasswordEntry.h"
#include "mainwindow/ListWindow.h"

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
        const FileCalls::FailureWatch watch;
        if (!PasswordEntry::write(theLib, pw, accnt, nullptr)) {
            if (entryFailed)
                entryFailed();
            FailureNotice::show(ListWindow(), QStringLiteral("save the password of"), theLib.name(), watch.reason());
            return;
        }
        if (!keychainUntouched && !PasswordEntry::keepKeychainCopy(accnt, KCpw))
            MessageBox::show(QStringLiteral("An error was encountered trying to save the password to the keychain."));
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "PasswordSaver.Run");
    }
}
