// The application's own events and the menu handlers bound to it.
#include "core/AppEvents.h"
#include "core/App.h"

#include "core/AppQuit.h"
#include "core/FreeNames.h"
#include "core/MainModuleUtilities.h"
#include "core/Menu.h"
#include "core/PrefsWindows.h"
#include "core/excetptionTracker.h"
#include "framework/AfterModal.h"
#include "framework/Beep.h"
#include "framework/FileStamp.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"
#include "prefs/AboutWindow.h"
#include "prefs/PrefsWindow.h"

#include <utility>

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
        Menu()->bindHandler(&app, QString::fromLatin1(name), [&app, handler = handler] { return (app.*handler)(); });
}

void openItems(class App& app, const QStringList& paths)
{
    if (!PrefsWindows::loaded())
        return;
    QList<FolderItem> items;
    for (const QString& path : paths)
        items << FolderItem(path);
    app.OpenDocuments(items);
}

// The window comes forward only once no sheet, box or name edit is up: raised under
// one, it would take the keys from the window the user is answering.
void openHandedOverItems(class App& app)
{
    if (!PrefsWindows::loaded())
        return;
    AfterModal::run(&app, showMainWindow);
    app.handOvers.addWaiting();
}

HandOverMessage::Answer handOverAnswer()
{
    return quitAskedFor() ? HandOverMessage::Answer::Quitting : HandOverMessage::Answer::Taken;
}

namespace {

// What an activation does: the list rebuilt (keeping the selected entry and the lock
// states) where it must be, the drawer's library loaded, the focus given back.
void activate(class App& app, bool rebuild)
{
    class ListWindow* window = ListWindow();
    ListBox3* list = window->LibraryList();
    if (rebuild) {
        const Hold::Holder quiet(list->disableChange);
        const int selected = list->ListIndex();
        window->RefreshList(selected >= 0 ? list->Cell(selected, 0) : QString(), false, true);
    }
    window->LoadInfo();
    if (app.libListHasFocus)
        list->setFocus();
}

} // namespace

// Each activation rebuilds the list, keeping the selected entry and the lock states;
// the one that ends the start does only when the start's list may be out of date, and
// asks that only once the window is first drawn, with the start's rows.
void App::Activate()
{
    try {
        class ListWindow* window = ListWindow();
        const auto rebuildOnceDrawn = [this] {
            try {
                activate(*this, true);
            } catch (RuntimeException& e) {
                excetptionTracker::escalate(e, "App.Activate");
            }
        };
        if (window->startReadings.checkOnceDrawn(*window, rebuildOnceDrawn))
            activate(*this, false);
        else
            activate(*this, !window->startReadings.takeShowsTheStartsList(*window));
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
        OpenDocuments({item});
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "App.OpenDocument");
    }
}

// Items opened together, each as OpenDocument takes it, with the list rebuilt once
// for the folders added in a row (before a picture, which goes to the row selected
// then): it ends as opening them one by one would.
void App::OpenDocuments(const QList<FolderItem>& items)
{
    try {
        class ListWindow* window = ListWindow();
        const FreeNames::Batch names(ListFolder);
        QString added; // the last entry added and not yet shown
        const auto showAdded = [&] {
            if (!added.isEmpty())
                window->showAddedEntry(std::exchange(added, {}));
        };
        for (const FolderItem& item : items) {
            if (!item)
                continue;
            if (item.isVolume()) {
                Beep::beep();
            } else if (item.isDirectory()) {
                if (const FolderItem entry = window->addEntry(item); !entry.isNil())
                    added = entry.name();
            } else {
                showAdded();
                window->setThumbnail(window->LibraryList()->ListIndex(), item);
            }
        }
        showAdded();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "App.OpenDocuments");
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
