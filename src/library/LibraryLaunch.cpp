/*
 * Carries out launching an application on a library from the list window, with registration
 * through LibraryRegistration over the list's rows, message boxes for failures, and then finding,
 * starting and applying the quit-on-select action. launchOther chains mayRegister, then
 * registerFor, then either showStatus (Command held) or launchApplication. mayRegister must come
 * first because it only prepares the writes, so a refusal leaves every domain unwritten.
 */
#include "library/LibraryLaunch.h"

#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "framework/FileName.h"
#include "framework/KeyState.h"
#include "framework/MessageBox.h"
#include "framework/Timer.h"
#include "library/LibraryRegistration.h"
#include "library/QuitForLaunch.h"
#include "library/RegistrationTargets.h"
#include "mainwindow/ListWindow.h"
#include "platform/Bundle.h"

#include <QLabel>

namespace LibraryLaunch {

namespace {

// These are the values MainModule::QuitOnSelect2 takes; any other value leaves the window as it
// is.
enum QuitOnSelect { StayOpen = 0, HideWindow = 1, Minimise = 2, QuitProgram = 3 };

} // namespace

void launchOther(class ListWindow& window, bool useDefault, const QString& creatorCode, FolderItem& application,
                 const QString& notFoundText, const QString& registeredText)
{
    // Short-circuiting keeps registerFor from running once mayRegister has refused.
    if (!mayRegister(window, useDefault, creatorCode) || !registerFor(window, useDefault, creatorCode))
        return;
    // Command is read only after registration, so the library stays registered even when the
    // application is not started.
    if (KeyState::commandKey()) {
        showStatus(window, registeredText);
        return;
    }
    launchApplication(window, application, creatorCode, notFoundText);
}

bool registerFor(class ListWindow& window, bool useDefault, const QString& creatorCode)
{
    RegistrationOutcome outcome = LibraryRegistration::ofLibraryList(*window.LibraryList())
                                      .registerLibrary(useDefault ? FolderItem() : window.selectedLibrary(),
                                                       creatorCode);
    // Only a failed registration's text is passed through QuitForLaunch::told for this creator
    // code.
    if (!outcome.registered)
        outcome.failure = QuitForLaunch::told(creatorCode, outcome.failure);
    return tell(outcome);
}

bool mayRegister(class ListWindow& window, bool useDefault, const QString& creatorCode)
{
    const QString refusal = LibraryRegistration::ofLibraryList(*window.LibraryList())
                                .refusal(useDefault ? FolderItem() : window.selectedLibrary(), creatorCode);
    if (refusal.isEmpty())
        return true;
    MessageBox::show(QuitForLaunch::told(creatorCode, refusal));
    return false;
}

bool tell(const RegistrationOutcome& outcome)
{
    if (!outcome.failure.isEmpty())
        MessageBox::show(outcome.failure);
    return outcome.registered;
}

void showStatus(class ListWindow& window, const QString& text)
{
    window.WarningST()->setText(text);
    window.WarningST()->show();
    window.HideTextTimer()->setMode(1);
}

bool launchApplication(class ListWindow& window, FolderItem& application, const QString& creatorCode,
                       const QString& notFoundText, const std::function<void()>& beforeLaunch)
{
    // validateApp's answer replaces the caller's setting even when it then proves not to be a
    // valid folder.
    application = App()->validateApp(application, creatorCode, true);
    if (!App()->validFolder(application)) {
        MessageBox::show(notFoundText);
        return false;
    }
    if (beforeLaunch)
        beforeLaunch();
    QString why;
    // The reason from Bundle::launch goes into both the log line and the message that names the
    // library still registered.
    if (Bundle::launch(application.posixPath(), {}, true, &why)) {
        applyQuitOnSelect(window);
        return true;
    }
    const QString told = RegistrationValues::notStartedMessage(RegistrationValues::applicationOf(creatorCode),
                                                               RegistrationValues::currentLibrary(creatorCode), why);
    qWarning("%s could not be started: %s", qUtf8Printable(FileName::shown(application.posixPath())),
             qUtf8Printable(why));
    MessageBox::show(told);
    return true;
}

void applyQuitOnSelect(class ListWindow& window)
{
    switch (MainModule::QuitOnSelect2) {
    case HideWindow: window.hide(); break;
    case Minimise: window.showMinimized(); break;
    case QuitProgram: App()->quit(); break;
    default: break;
    }
}

}
