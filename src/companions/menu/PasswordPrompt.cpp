/*
 * Runs the password exchange in the shared password window, modally, on a local event loop that
 * exec() spins until the Unlock or Cancel handler calls finish(). Wrong tries are handled in place
 * without leaving the loop. finish stores the window's frame, clears and hides the window, reports
 * a failed save, and only then quits the loop, so exec returns the result.
 */
#include "companions/menu/PasswordPrompt.h"

#include "companions/launcher/PasswordWindow.h"
#include "companions/menu/DefaultsFailure.h"
#include "companions/menu/MenuDefaults.h"
#include "framework/FileCalls.h"
#include "framework/WindowPlacement.h"

#include <QEventLoop>
#include <QLineEdit>

const QString PasswordPrompt::lockedMessage = QStringLiteral(
    "This Library is locked.  Enter the password below to unlock it.");
const QString PasswordPrompt::invalidMessage = QStringLiteral(
    "Invalid password.  Enter the correct password below to unlock this Library.");

PasswordPrompt::PasswordPrompt(const QString& itemTitle, std::function<bool(const QString&)> check,
                               std::function<void()> buzz)
    : m_window(std::make_unique<PasswordWindow>()), m_check(std::move(check)), m_buzz(std::move(buzz))
{
    m_window->setObjectName(QStringLiteral("passwordDialog"));
    m_window->setWindowTitle(QStringLiteral("Library Locked: ") + itemTitle);
    m_window->setWindowModality(Qt::ApplicationModal);
    m_window->setMessage(lockedMessage);
    connect(m_window.get(), &PasswordWindow::unlockClicked, this, &PasswordPrompt::pwUnlock);
    connect(m_window.get(), &PasswordWindow::cancelClicked, this, &PasswordPrompt::pwCancel);
}

PasswordPrompt::~PasswordPrompt() = default;

bool PasswordPrompt::exec()
{
    // With a saved frame, the window is placed there and shown by hand with focus in the field;
    // otherwise present() shows it.
    if (const auto frame = MenuDefaults::passwordDialogFrame()) {
        WindowPlacement::placeWindow(m_window.get(), frame->topLeft(), frame->size());
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
        m_window->passwordField()->setFocus();
    } else {
        m_window->present();
    }
    QEventLoop loop;
    // m_loop lets finish() quit this loop; it is reset afterwards so a later finish() finds no
    // loop to quit.
    m_loop = &loop;
    loop.exec();
    m_loop = nullptr;
    return m_unlocked;
}

void PasswordPrompt::pwUnlock()
{
    if (m_check(m_window->typed())) {
        finish(true);
        return;
    }
    m_buzz();
    m_window->setMessage(invalidMessage);
    m_window->clearTyped();
}

void PasswordPrompt::pwCancel()
{
    finish(false);
}

void PasswordPrompt::finish(bool unlocked)
{
    m_unlocked = unlocked;
    // The watch is made before the write so that reason() can draw on what it saw during it.
    const FileCalls::FailureWatch watch;
    QString error;
    const bool saved = MenuDefaults::setPasswordDialogFrame(m_window->geometry(), &error);
    // The field is cleared before hiding, so no typed password stays in the window.
    m_window->clearTyped();
    m_window->hide();
    if (!saved)
        DefaultsFailure::tell(nullptr, DefaultsFailure::text(QStringLiteral("the password window's place"),
                                                             DefaultsFailure::reason(watch, error)));
    // m_loop is null when finish runs outside exec, for example when the handlers are called
    // directly.
    if (m_loop)
        m_loop->quit();
}
