#include "library/LibraryLaunch.h"

#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "framework/KeyState.h"
#include "framework/MessageBox.h"
#include "framework/Timer.h"
#include "mainwindow/ListWindow.h"
#include "platform/Bundle.h"

#include <QLabel>

namespace LibraryLaunch {

namespace {

enum AfterLaunch { Nothing = 0, HideWindow = 1, MinimiseWindow = 2, QuitProgram = 3 };

} // namespace

void launchWithLibrary(class ListWindow& window, const Target& target, bool useDefault)
{
    window.registerLibrary(useDefault ? FolderItem() : window.selectedLibrary(), target.creatorCode);
    if (KeyState::commandKey()) {
        showRegisteredNotice(window, target.registeredText);
        return;
    }
    if (findApplication(target))
        openApplication(window, target.location);
}

void showRegisteredNotice(class ListWindow& window, const QString& text)
{
    window.WarningST()->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    window.WarningST()->setText(text);
    window.WarningST()->show();
    window.HideTextTimer()->setMode(1);
}

bool findApplication(const Target& target)
{
    target.location = App()->validateApp(target.location, target.creatorCode, true);
    if (target.location && target.location.exists())
        return true;
    MessageBox::show(target.notFoundText);
    return false;
}

void openApplication(class ListWindow& window, const FolderItem& application)
{
    if (!Bundle::launch(application.posixPath(), {}, true))
        qWarning("%s could not be started", qUtf8Printable(application.posixPath()));
    switch (MainModule::QuitOnSelect2) {
    case HideWindow:
        window.hide();
        break;
    case MinimiseWindow:
        window.showMinimized();
        break;
    case QuitProgram:
        App()->quit();
        break;
    default:
        break;
    }
}

}
