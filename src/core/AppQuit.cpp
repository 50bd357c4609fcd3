// The quit sequence: the applications are left on a safe library, the settings are
// written, and the run logs its way out.
#include "core/App.h"
#include "core/AppQuit.h"

#include "core/MainModuleLog.h"
#include "core/PrefsWindows.h"
#include "core/QuitRegistration.h"
#include "core/excetptionTracker.h"
#include "framework/Beep.h"
#include "framework/MessageBox.h"
#include "mainwindow/ListWindow.h"

using namespace MainModule;

namespace {

// The main window makes libraries current for the applications.
class WindowRegistrar : public LibraryRegistrar {
public:
    void registerLibrary(const FolderItem& library, const QString& creatorCode) override
    {
        ListWindow()->registerLibrary(library, creatorCode);
    }
    FolderItem currentLibrary(const QString& creatorCode) override
    {
        return ListWindow()->GetCurrentLibrary(creatorCode);
    }
};

QString levelText(int level)
{
    return QStringLiteral("[Level: ") + QString::number(level) + QStringLiteral("]");
}

void logPreferencesAtQuit(const FolderItem& file)
{
    if (logMode <= 0)
        return;
    if (const auto bytes = file.readAll())
        makeLogEntry(PrefsFile::dumpText(QStringLiteral("Preferences at Quit:"), *bytes), -1);
}

} // namespace

bool App::FileQuit()
{
    try {
        WindowRegistrar registrar;
        QuitRegistration::replaceProtectedLibraries(QuitRegistration::libraryRows(), ListFolder, registrar);
        quit();
        return false;
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "App.FileQuit");
    }
}

bool App::CancelClose()
{
    try {
        const QString level = levelText(emergencyLevel);
        makeLogEntry(QStringLiteral("Application shutting down ") + level + QStringLiteral(" (Enter App.CancelClose)"), 1);
        // Settings that were never read this run must not replace the stored ones.
        if (emergencyLevel > 1 || !PrefsWindows::loaded()) {
            makeLogEntry(QStringLiteral("Application shutting down with no cleanup ") + level
                             + QStringLiteral(" (Exit App.CancelClose)"), -1);
            return false;
        }
        const FolderItem prefsFile = prefsFolder.child(QStringLiteral("SV Prefs"));
        if (!prefsFile) {
            Beep::beep();
            MessageBox::show(QStringLiteral("Could Not Find/Create Preferences File."));
            return false;
        }
        ListWindow()->saveInfoListRowData(true);
        if (!PrefsFile::save(prefsFile, PrefsFile::write(PrefsWindows::gather())))
            MessageBox::show(QStringLiteral("Preferences could not be saved."));
        QuittingNow = true;
        WindowRegistrar registrar;
        QuitRegistration::registerOnQuitLibrary(QuitRegistration::libraryRows(), ListFolder, registrar);
        logPreferencesAtQuit(prefsFile);
        makeLogEntry(QStringLiteral("Cleanup Complete.  Application shutting down ") + level
                         + QStringLiteral(" (Exit App.CancelClose)"), -1);
        return false;
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "App.CancelClose");
    }
}

void App::Close()
{
    try {
        makeLogEntry(QStringLiteral("Application shutting down (Enter App.Close)"), 1);
        makeLogEntry(QStringLiteral("Application shutting down (Exit App.Close)"), -1);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "App.Close");
    }
}

// An exception in the clean-up is reported, and the clean-up runs again with the
// higher level, as a second quit would; from the second on it only logs.
void connectQuitSequence(class App& app)
{
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [&app] {
        for (bool done = false; !done;) {
            try {
                app.CancelClose();
                done = true;
            } catch (RuntimeException& e) {
                app.UnhandledException(e);
                done = app.emergencyLevel > 2;
            }
        }
        if (QWidget* window = ListWindow())
            window->close();
        try {
            app.Close();
        } catch (RuntimeException& e) {
            app.UnhandledException(e);
        }
    });
}
