// The application's own events and the menu handlers bound to it.
#include "core/App.h"
#include "core/AppEvents.h"

#include "core/MainModuleUtilities.h"
#include "core/Menu.h"
#include "core/PrefsWindows.h"
#include "core/excetptionTracker.h"
#include "framework/Beep.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"
#include "prefs/AboutWindow.h"
#include "prefs/PrefsWindow.h"

void showMainWindow()
{
    class ListWindow* window = ListWindow();
    window->show();
    window->raise();
    window->activateWindow();
}

// Only a start that got its folders and settings reacts to activation.
void connectApplicationEvents(class App& app)
{
    const auto changed = [&app](Qt::ApplicationState state) {
        if (!PrefsWindows::loaded())
            return;
        if (state == Qt::ApplicationActive)
            app.Activate();
        else if (state == Qt::ApplicationInactive)
            app.Deactivate();
    };
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &app, changed);
}

void bindApplicationMenuHandlers(class App& app)
{
    const std::pair<const char*, bool (App::*)()> handlers[] = {
        {"AppleAboutShelvana", &App::AppleAboutShelvana},
        {"FilePreferences", &App::FilePreferences},
        {"FileQuit", &App::FileQuit},
        {"WindowShelvana", &App::WindowShelvana},
        {"WindowCloseWindow", &App::WindowCloseWindow},
    };
    for (const auto& [name, handler] : handlers)
        Menu()->bindHandler(&app, QString::fromLatin1(name), [&app, handler = handler] {
            return (app.*handler)();
        });
}

void openItems(class App& app, const QStringList& paths)
{
    if (!PrefsWindows::loaded())
        return;
    for (const QString& path : paths)
        app.OpenDocument(FolderItem(path));
}

void openHandedOverItems(class App& app, const QStringList& paths)
{
    if (!PrefsWindows::loaded())
        return;
    showMainWindow();
    openItems(app, paths);
}

// Each activation rebuilds the list, keeping the selected entry and the lock states.
void App::Activate()
{
    try {
        class ListWindow* window = ListWindow();
        ListBox3* list = window->LibraryList();
        list->disableChange = true;
        const int selected = list->ListIndex();
        window->RefreshList(selected >= 0 ? list->Cell(selected, 0) : QString(), false, true);
        list->disableChange = false;
        window->LoadInfo();
        if (libListHasFocus)
            list->setFocus();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "App.Activate");
    }
}

void App::Deactivate()
{
    try {
        ListWindow()->saveInfoListRowData(false);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "App.Deactivate");
    }
}

// An item opened with the program: a folder becomes a library entry, a file the
// selected library's thumbnail; a volume is refused.
void App::OpenDocument(const FolderItem& item)
{
    try {
        if (!item)
            return;
        class ListWindow* window = ListWindow();
        if (item.isVolume())
            Beep::beep();
        else if (item.isDirectory())
            window->AddItem(item, true);
        else
            window->setThumbnail(window->LibraryList()->ListIndex(), item);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "App.OpenDocument");
    }
}

bool App::AppleAboutShelvana()
{
    try {
        showMainWindow();
        AboutWindow()->ShowModal();
        return false;
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "App.AppleAboutShelvana");
    }
}

bool App::FilePreferences()
{
    try {
        PrefsWindow()->setPrefsControls(-1);
        showMainWindow();
        PrefsWindow()->ShowWithin(ListWindow());
        return false;
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "App.FilePreferences");
    }
}

bool App::WindowShelvana()
{
    try {
        ListWindow()->setVisible(!ListWindow()->isVisible());
        return false;
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "App.WindowShelvana");
    }
}

bool App::WindowCloseWindow()
{
    try {
        if (QWidget* front = MainModule::frontWindow())
            front->close();
        return false;
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "App.WindowCloseWindow");
    }
}
